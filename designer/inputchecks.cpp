/*
 * Implements the designer's input checks. IsNumberIn reads the digits by hand, and the file-name
 * test trims a device stem the way the code below does. Each small static check returns a message
 * or an empty text. firstProblem runs a list of them in order and returns the first message, so
 * TextProblem, FormNameProblem and SideFileNameProblem differ only in which checks they chain and
 * in what order.
 */
#include "inputchecks.h"
#include "ansi.h"
#include "strutils.h"

#include <initializer_list>

namespace InputChecks {

bool IsNumberIn(const QString &text, int low, int high)
{
    // Two digits at most keeps value at or below 99 before any range test; an empty text is
    // refused here too.
    if (text.isEmpty() || text.size() > 2)
        return false;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
        value = value * 10 + (c.unicode() - u'0');
    }
    // "07" within 1 to 99 reads as 7 and passes, while "0" reads as 0 and fails a low of 1.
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

bool IsWindowsFileName(const QString &name)
{
    // Empty passes, so a caller that must refuse an empty name has to check for it itself.
    if (name.isEmpty())
        return true;
    for (const QChar c : name)
        if (QStringView(u"/\\:*?\"<>|").contains(c))
            return false;
    // Also "." and "..", and every name of dots alone.
    if (name.endsWith(u'.') || name.endsWith(u' '))
        return false;
    // Windows takes the part before the first dot, blanks at its end left
    // out, for the device name.
    const QString stem = name.left(name.indexOf(u'.')).toUpper();
    // indexOf gives -1 without a dot and left(-1) keeps the whole name, so the stem of "nul .fmt"
    // is "NUL " and, with the trailing blanks dropped, the device is "NUL", which is refused.
    qsizetype end = stem.size();
    while (end > 0 && stem.at(end - 1) == u' ')
        --end;
    const QStringView device = QStringView(stem).left(end);
    for (const char *d : { "CON", "PRN", "AUX", "NUL" })
        if (device == QLatin1String(d))
            return false;
    // Only a fourth character of 1 to 9 or superscript one, two or three counts, so "COM0" and
    // "LPT10" pass.
    if (device.size() == 4 && (device.startsWith(u"COM") || device.startsWith(u"LPT"))) {
        const QChar digit = device.at(3);
        if ((digit >= u'1' && digit <= u'9') || digit == u'\u00B9' || digit == u'\u00B2' || digit == u'\u00B3')
            return false;
    }
    return true;
}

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

QString FileNameProblem(const QString &what, const QString &name)
{
    if (IsWindowsFileName(name))
        return QString();
    return what
        + QStringLiteral(" içinde \"/\", \"\\\", \":\", \"*\", \"?\", \"<\", \">\", \"|\" ve çift tırnak (\") karakterleri "
                         "kullanılamaz; ad nokta ya da boşlukla bitemez, yalnız noktalardan oluşamaz ve CON, PRN, AUX, "
                         "NUL, COM1-COM9, LPT1-LPT9 (uzantılı da olsa) olamaz: Windows bu adla dosya tutamaz.");
}

using Check = QString (*)(const QString &what, const QString &text);

// The message of the first check that refuses the text.
static QString firstProblem(const QString &what, const QString &text, std::initializer_list<Check> checks)
{
    // The list order decides which message is shown when several checks would refuse the same
    // text.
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
    // The file-name check runs last, so a name holding "=" gets the separator message rather than
    // the file-name one.
    return firstProblem(what, text, { separatorProblem, controlProblem, codePageProblem, FileNameProblem });
}

QString SideFileNameProblem(const QString &what, const QString &text)
{
    // Separators are left out here, so "a=b" passes for the side file.
    return firstProblem(what, text, { controlProblem, codePageProblem, FileNameProblem });
}

} // namespace InputChecks
