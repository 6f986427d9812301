#include "definitiontext.h"
#include "strutils.h"

namespace DefinitionText {

const QString SideLeft = QStringLiteral("SOLDA");
const QString SideRight = QStringLiteral("SAĞDA");

QString Copy(const QString &s, qsizetype pos, qsizetype count)
{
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
    if (open < 0 || close < open)
        return QString();
    return line.mid(open + 1, close - open - 1);
}

HeaderEdits HeaderFromLine(const QString &line)
{
    HeaderEdits e;
    e.FormAd = Copy(line, 11, line.size());
    e.TMSayi = Copy(line, 1, 2);
    e.SutSayi = Copy(line, 4, 2);
    e.TMYer = Copy(line, 9, 1) == QLatin1String("T") ? SideLeft : SideRight;
    return e;
}

GridRow CellsFromLine(const QString &line)
{
    GridRow r;
    r[ColName] = BracketText(line);
    r[ColFirstRow] = Copy(line, 1, 2);
    r[ColLastRow] = Copy(line, 4, 2);
    r[ColFirstCol] = Copy(line, 7, 2);
    r[ColLastCol] = Copy(line, 10, 2);
    r[ColArrangement] = Copy(line, 15, 1);
    const QString part = Copy(line, 17, line.size() - 18);
    const qsizetype x = part.indexOf(QLatin1String("=X"));
    r[ColValues] = x < 0 ? QString() : part.left(x);
    return r;
}

QString LengthOf(const GridRow &row)
{
    const bool vertical = row[ColArrangement] == QLatin1String("D");
    const QString &first = row[vertical ? ColFirstCol : ColFirstRow];
    const QString &last = row[vertical ? ColLastCol : ColLastRow];
    const qint64 b = StrUtils::StrToInt(last);
    const qint64 a = StrUtils::StrToInt(first);
    return QString::number(qAbs(b - a) + 1);
}

void TextToGrid(const QStringList &lines, HeaderEdits &edits, GridRows &rows)
{
    rows.clear();
    rows.resize(qMax<qsizetype>(0, lines.size() - 1));
    edits = HeaderFromLine(lines.isEmpty() ? QString() : lines.constFirst());
    for (qsizetype n = 1; n < lines.size(); ++n) {
        GridRow &r = rows[n - 1];
        r = CellsFromLine(lines.at(n));
        r[ColLength] = LengthOf(r);
    }
}

void ComputeStarts(qsizetype lineCount, GridRows &rows)
{
    const qsizetype n = qMin(lineCount - 1, rows.size());
    for (qsizetype r = 0; r < n; ++r) {
        if (r == 0) {
            rows[r][ColStart] = QStringLiteral("1");
            continue;
        }
        const qint64 start = StrUtils::StrToInt(rows[r - 1][ColStart]);
        const qint64 length = StrUtils::StrToInt(rows[r - 1][ColLength]);
        rows[r][ColStart] = QString::number(start + length);
    }
}

QString PadTwoDigits(const QString &s) { return s.size() == 1 ? u'0' + s : s; }

bool IsEmptyRow(const GridRow &row)
{
    for (int c = ColName; c <= ColValues; ++c)
        if (!row[c].isEmpty())
            return false;
    return true;
}

QString SideLetter(const QString &tmYer) { return tmYer == SideLeft ? QStringLiteral("T") : QStringLiteral("D"); }

QString HeaderLine(const HeaderEdits &edits)
{
    return PadTwoDigits(edits.TMSayi) + u'=' + PadTwoDigits(edits.SutSayi) + QLatin1String("=3=")
        + SideLetter(edits.TMYer) + u'=' + edits.FormAd;
}

QString FieldLine(const GridRow &row)
{
    return PadTwoDigits(row[ColFirstRow]) + u'=' + PadTwoDigits(row[ColLastRow]) + u'='
        + PadTwoDigits(row[ColFirstCol]) + u'=' + PadTwoDigits(row[ColLastCol]) + QLatin1String("=H=")
        + row[ColArrangement] + u'=' + row[ColValues] + QLatin1String("=X=[") + row[ColName] + u']';
}

QStringList GridToText(const HeaderEdits &edits, const GridRows &rows)
{
    QStringList text{ HeaderLine(edits) };
    for (const GridRow &r : rows)
        if (!IsEmptyRow(r))
            text << FieldLine(r);
    return text;
}

QStringList SideFileLines(const QString &formName, const GridRows &rows)
{
    QStringList lines{ formName };
    for (const GridRow &r : rows)
        lines << r[ColName] + u':' + r[ColStart] + u'-' + r[ColLength];
    return lines;
}

} // namespace DefinitionText
