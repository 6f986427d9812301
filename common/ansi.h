#pragma once
// The files of both programs are Windows-1254 text.
#include <QByteArray>
#include <QString>

namespace Ansi {
QString decode(const QByteArray &bytes);
QByteArray encode(const QString &text);
} // namespace Ansi
