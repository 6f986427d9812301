#pragma once
// Data files: one data line per sheet, Windows-1254, CR LF after every line.
#include <QString>
#include <QStringList>

namespace DataFile {

// A name that stays inside the data folder: no path separator, no NUL.
bool IsBareName(const QString &name);

// The file's bytes for the lines read: every line ends with CR LF; no line,
// or one empty line, is an empty file.
QByteArray Encode(const QStringList &lines);

// Writes the whole file, replacing the old one only once the new content is
// complete; throws EFCreateError ("Cannot create file ...") and leaves the old file.
void Save(const QString &path, const QStringList &lines);

// The file's lines; a line end after the last line is no further line.
// Throws EFOpenError ("Cannot open file ...").
QStringList Load(const QString &path);

// Why sabit, the constant of the field named alanAd, cannot go into every
// data line: a control character 00-1F (a CR or LF would split each record)
// or a character that the code page cannot hold, which the message names.
// Empty when it can.
QString ConstantProblem(const QString &alanAd, const QString &sabit);

// Why the operator's line cannot go into the data file: a character that the
// code page cannot hold, which the message names. Empty when it can.
QString LineProblem(const QString &line);

} // namespace DataFile
