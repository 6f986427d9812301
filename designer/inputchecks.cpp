#include "inputchecks.h"
#include "ansi.h"

namespace InputChecks {

bool IsNumberIn(const QString &text, int low, int high)
{
    if (text.isEmpty() || text.size() > 2)
        return false;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value >= low && value <= high;
}

QString NumberProblem(const QString &what, const QString &text, int low, int high)
{
    if (IsNumberIn(text, low, high))
        return QString();
    return QStringLiteral("%1 %2 ile %3 arasında bir tam sayı olmalıdır.").arg(what).arg(low).arg(high);
}

bool HasSeparator(const QString &text)
{
    for (const QChar c : text)
        if (c == u'=' || c == u'[' || c == u']' || c == u'~')
            return true;
    return false;
}

QString TextProblem(const QString &what, const QString &text)
{
    if (HasSeparator(text))
        return what + QStringLiteral(" içinde \"=\", \"[\", \"]\" ve \"~\" karakterleri kullanılamaz.");
    const QString foreign = Ansi::FirstNotEncodable(text);
    if (!foreign.isEmpty())
        return what + QStringLiteral(" içinde \"%1\" karakteri kullanılamaz: FMT dosyası bu karakteri tutamaz.").arg(foreign);
    return QString();
}

} // namespace InputChecks
