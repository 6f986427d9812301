/*
 * Converts between Windows-1254 bytes and Qt strings, falling back to Latin-1 when the platform
 * has no such codec, and reads whole files through the same decoding.
 */
#include "ansi.h"
#include "errors.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace Ansi {

QString decode(const QByteArray &bytes)
{
    QStringDecoder d("windows-1254");
    if (!d.isValid())
        return QString::fromLatin1(bytes);
    return d.decode(bytes);
}

QByteArray encode(const QString &text)
{
    QStringEncoder e("windows-1254");
    if (!e.isValid())
        return text.toLatin1();
    return e.encode(text);
}

QString ReadFile(const QString &path)
{
    QFile f(path);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly))
        bytes = f.readAll();
    // A failed open and a read error both throw EFOpenError with the native path and Qt's error
    // text; an empty readable file gives an empty string.
    if (!f.isOpen() || f.error() != QFileDevice::NoError)
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(QDir::toNativeSeparators(path), f.errorString()));
    return decode(bytes);
}

} // namespace Ansi
