#pragma once
// Writing a whole file so that the old one is replaced only by complete new content.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace SaveFile {

// Writes bytes to path through a temporary file that replaces the old one
// once complete; throws EFCreateError ("Cannot create file ...") and leaves
// the old file as it was, also where what stands there is no regular file.
void Write(const QString &path, const QByteArray &bytes);

// Lines as Windows-1254, every line (the last included) ended by CR LF.
QByteArray EncodeLines(const QStringList &lines);

// The file-create error for path with the system's reason.
QString CreateErrorText(const QString &path, const QString &reason);

} // namespace SaveFile
