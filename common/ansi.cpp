#include "ansi.h"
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

} // namespace Ansi
