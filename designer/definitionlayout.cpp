/*
 * Reads and writes definition lines by fixed places counted from 1. Copy is the one slicing step:
 * the header accessors and FieldFromLine cut the lines with it. HeaderLine, FieldLine and
 * CloseLine rebuild lines with PadTwoDigits, so each number lands at its place only when it has
 * one or two characters.
 */
#include "definitionlayout.h"
#include "designgeometry.h"
#include "strutils.h"

#include <QRegularExpression>

namespace DefinitionLayout {

QString Copy(const QString &s, qsizetype pos, qsizetype count)
{
    // A position below 1 counts as 1, and the count is clipped at the end: Copy("ABCDE", 4, 5)
    // gives "DE".
    if (pos < 1)
        pos = 1;
    if (count < 1 || pos > s.size())
        return QString();
    return s.mid(pos - 1, qMin(count, s.size() - (pos - 1)));
}

QString BracketText(const QString &line)
{
    const qsizetype open = line.indexOf(u'[');
    const qsizetype close = line.indexOf(u']');
    // Only the first "[" and the first "]" count: "a]b[c]" gives empty.
    if (open < 0 || close < open)
        return QString();
    return line.mid(open + 1, close - open - 1);
}

// "7" gives "07"; an empty text stays empty, so a missing number shifts every later place by two.
QString PadTwoDigits(const QString &s) { return s.size() == 1 ? u'0' + s : s; }

QString TwoDigits(int n) { return PadTwoDigits(QString::number(n)); }

QString HeaderTmSay(const QString &header) { return Copy(header, 1, 2); }
QString HeaderSutunSay(const QString &header) { return Copy(header, 4, 2); }
QString HeaderTmYon(const QString &header) { return Copy(header, 9, 1); }
QString HeaderFormad(const QString &header) { return Copy(header, 11, header.size()); }

// The characters at places 1 and 2 are trimmed and parsed; a text that is not an integer, an empty
// one included, throws.
int HeaderTmCount(const QString &header) { return StrUtils::StrToInt(HeaderTmSay(header)); }

bool HeaderTmOnLeft(const QString &header) { return HeaderTmYon(header) == QLatin1String("T"); }

QString HeaderLine(const QString &tmSay, const QString &sutunSay, const QString &tmYon, const QString &formad)
{
    return PadTwoDigits(tmSay) + u'=' + PadTwoDigits(sutunSay) + QLatin1String("=3=") + tmYon + u'=' + formad;
}

DefinitionRow FieldFromLine(const QString &line, bool *hasDirection)
{
    DefinitionRow r;
    r.TmBas = Copy(line, 1, 2);
    r.TmBit = Copy(line, 4, 2);
    r.Sutunbas = Copy(line, 7, 2);
    r.SutunBit = Copy(line, 10, 2);
    r.HSabit = Copy(line, 13, 1);
    r.YatDik = Copy(line, 15, 1);
    // From place 17 up to the line's last two characters: in "01=02=03=04=H=Y=ABC=X=[Ad]" the part
    // is "ABC=X=[A" and Deger "ABC"; without "=X" Deger is empty.
    const QString part = Copy(line, 17, line.size() - 18);
    const qsizetype x = part.indexOf(QLatin1String("=X"));
    r.Deger = x < 0 ? QString() : part.left(x);
    // After the values' "=X=" up to a "~".
    const qsizetype xs = 16 + r.Deger.size() + 3;
    const qsizetype tilde = line.indexOf(u'~', xs);
    r.XSabit = xs < line.size() ? line.mid(xs, tilde < 0 ? -1 : tilde - xs) : QString();
    r.AlanAd = BracketText(line);
    // The line must end in "]~" with nothing after it or exactly two digits: "]~12" gives "12",
    // "]~" a direction that is present but empty, "]~1" no match.
    static const QRegularExpression suffix(QStringLiteral("\\]~([0-9]{2})?$"));
    const QRegularExpressionMatch m = suffix.match(line);
    r.OkumaYon = m.captured(1);
    if (hasDirection)
        *hasDirection = m.hasMatch();
    return r;
}

DefinitionRow ParseFieldLine(const QString &line, bool tmOnLeft)
{
    bool hasDirection = false;
    DefinitionRow r = FieldFromLine(line, &hasDirection);
    // Only a line without the "]~" ending gets a direction from its pairs; a pair that is not a
    // number counts as 0.
    if (!hasDirection) {
        using StrUtils::StrToIntDef;
        r.OkumaYon = DesignGeometry::DirectionFromPairs(StrToIntDef(r.TmBas, 0), StrToIntDef(r.TmBit, 0),
                                                        StrToIntDef(r.Sutunbas, 0), StrToIntDef(r.SutunBit, 0), tmOnLeft);
    }
    return r;
}

QString FieldLine(const DefinitionRow &r)
{
    // Only the four numbers are padded; the other parts go in as they stand.
    return PadTwoDigits(r.TmBas) + u'=' + PadTwoDigits(r.TmBit) + u'=' + PadTwoDigits(r.Sutunbas) + u'='
        + PadTwoDigits(r.SutunBit) + u'=' + r.HSabit + u'=' + r.YatDik + u'=' + r.Deger + QLatin1String("=X=[")
        + r.AlanAd + u']';
}

// An empty OkumaYon leaves the line ending in "]~", which FieldFromLine reads back as present but
// empty, and so as "11".
QString CloseLine(const DefinitionRow &r) { return FieldLine(r) + u'~' + r.OkumaYon; }

} // namespace DefinitionLayout
