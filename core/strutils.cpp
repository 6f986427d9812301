/*
 * Text helpers shared by the reader and the designer. They trim by character code, parse decimal
 * integers strictly, split lines on CR LF, LF or CR, check the shape of a floating-point number
 * and build small message texts. StrToInt, TryStrToInt and StrToIntDef all trim and then call
 * parseInt, so they accept the same texts and differ only in how they fail.
 */
#include "strutils.h"

#include <algorithm>
#include "errors.h"

namespace StrUtils {

QString TrimLeft(const QString &s)
{
    qsizetype i = 0;
    // Compares codes, so tabs, line ends and other control characters are cut along with blanks,
    // while characters above 32 such as a non-breaking space stay.
    while (i < s.size() && s.at(i).unicode() <= 32)
        ++i;
    return s.mid(i);
}

QString TrimRight(const QString &s)
{
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1).unicode() <= 32)
        --n;
    return s.left(n);
}

QString Trim(const QString &s) { return TrimLeft(TrimRight(s)); }

static bool parseInt(const QString &t, int &out)
{
    if (t.isEmpty())
        return false;
    qsizetype i = 0;
    bool neg = false;
    if (t.at(0) == u'+' || t.at(0) == u'-') {
        neg = t.at(0) == u'-';
        i = 1;
    }
    // A lone "+" or "-" has no digits and fails.
    if (i >= t.size())
        return false;
    qint64 v = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // Only ASCII digits count; any other character, a blank inside the number included, fails
        // the whole text.
        if (c < u'0' || c > u'9')
            return false;
        v = v * 10 + (c.unicode() - u'0');
        // Checked after every digit, so a long digit string stops before v can overflow;
        // 2147483648 is still allowed here so that "-2147483648" passes, and the range test below
        // rejects "+2147483648".
        if (v > qint64(2147483648LL))
            return false;
    }
    if (neg)
        v = -v;
    if (v > 2147483647LL || v < -2147483648LL)
        return false;
    out = int(v);
    return true;
}

int StrToInt(const QString &s)
{
    const QString t = Trim(s);
    int v = 0;
    if (!parseInt(t, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(t));
    return v;
}

bool TryStrToInt(const QString &s, int &value) { return parseInt(Trim(s), value); }

int StrToIntDef(const QString &s, int fallback)
{
    int v = 0;
    return parseInt(Trim(s), v) ? v : fallback;
}

QStringList SplitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines << text.mid(start, i - start);
            // CR LF ends one line, not two: "a\r\n\r\nb" gives "a", "" and "b".
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // After a final line end start equals the size, so no empty last line is added; an empty text
    // gives an empty list.
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

bool IsFloatText(const QString &text, QChar decimalSeparator)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    // Only the blank character is skipped here, not tabs, unlike Trim.
    while (i < n && text.at(i) == u' ')
        ++i;
    qsizetype end = n;
    while (end > i && text.at(end - 1) == u' ')
        --end;
    if (i < end && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    int digits = 0;
    bool separator = false;
    for (; i < end; ++i) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9') {
            ++digits;
        } else if (c == decimalSeparator && !separator) {
            separator = true;
        } else {
            break;
        }
    }
    // At least one digit is needed: "." and "-" fail, while "5." and ".5" pass.
    if (digits == 0)
        return false;
    if (i < end && (text.at(i) == u'E' || text.at(i) == u'e')) {
        ++i;
        if (i < end && (text.at(i) == u'+' || text.at(i) == u'-'))
            ++i;
        int expDigits = 0;
        while (i < end && text.at(i) >= u'0' && text.at(i) <= u'9') {
            ++i;
            ++expDigits;
        }
        // An exponent mark needs digits: "1e" and "1e+" fail, "1e+3" passes.
        if (expDigits == 0)
            return false;
    }
    // Anything unread before the trailing blanks fails the text, e.g. the second separator of
    // "1.2.3".
    return i == end;
}

QString WithFullStop(const QString &s)
{
    if (s.endsWith(u'.'))
        return s;
    return s + u'.';
}

bool HasControlCharacter(const QString &text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x20; });
}

} // namespace StrUtils
