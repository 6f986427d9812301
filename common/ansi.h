#pragma once
// The files of both programs are Windows-1254 text.
#include <QByteArray>
#include <QString>

namespace Ansi {
QString decode(const QByteArray &bytes);
QByteArray encode(const QString &text);

// A whole Windows-1254 text file; throws EFOpenError ("Cannot open file ...").
QString ReadFile(const QString &path);
} // namespace Ansi
