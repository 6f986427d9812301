#include "inputchecks.h"
#include "ansi.h"
#include "strutils.h"

#include <initializer_list>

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

bool HasPathSeparator(const QString &text) { return text.contains(u'/') || text.contains(u'\\'); }

static QString separatorProblem(const QString &what, const QString &text)
{
    if (HasSeparator(text))
        return what + QStringLiteral(" içinde \"=\", \"[\", \"]\" ve \"~\" karakterleri kullanılamaz.");
    return QString();
}

static QString controlProblem(const QString &what, const QString &text)
{
    if (StrUtils::HasControlCharacter(text))
        return what + QStringLiteral(" içinde satır sonu ve kontrol karakterleri kullanılamaz.");
    return QString();
}

static QString codePageProblem(const QString &what, const QString &text)
{
    const QString foreign = Ansi::FirstNotEncodable(text);
    if (!foreign.isEmpty())
        return what + QStringLiteral(" içinde \"%1\" karakteri kullanılamaz: FMT dosyası bu karakteri tutamaz.").arg(foreign);
    return QString();
}

static QString pathProblem(const QString &what, const QString &text)
{
    if (HasPathSeparator(text))
        return what + QStringLiteral(" içinde \"/\" ve \"\\\" karakterleri kullanılamaz.");
    return QString();
}

using Check = QString (*)(const QString &what, const QString &text);

// The message of the first check that refuses the text.
static QString firstProblem(const QString &what, const QString &text, std::initializer_list<Check> checks)
{
    for (const Check check : checks)
        if (QString message = check(what, text); !message.isEmpty())
            return message;
    return QString();
}

QString TextProblem(const QString &what, const QString &text)
{
    return firstProblem(what, text, { separatorProblem, controlProblem, codePageProblem });
}

QString FormNameProblem(const QString &what, const QString &text)
{
    return firstProblem(what, text, { separatorProblem, controlProblem, codePageProblem, pathProblem });
}

QString SideFileNameProblem(const QString &what, const QString &text)
{
    return firstProblem(what, text, { controlProblem, codePageProblem, pathProblem });
}

} // namespace InputChecks
