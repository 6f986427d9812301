#include "definitiontext.h"
#include "formdefinition.h"
#include "strutils.h"

namespace DefinitionText {

const QString SideLeft = QStringLiteral("SOLDA");
const QString SideRight = QStringLiteral("SAĞDA");

HeaderEdits HeaderFromLine(const QString &line)
{
    using namespace DefinitionLayout;
    HeaderEdits e;
    e.FormAd = HeaderFormad(line);
    e.TMSayi = HeaderTmSay(line);
    e.SutSayi = HeaderSutunSay(line);
    e.TMYer = HeaderTmOnLeft(line) ? SideLeft : SideRight;
    return e;
}

GridRow CellsFromLine(const QString &line)
{
    const DefinitionRow f = DefinitionLayout::FieldFromLine(line);
    GridRow r;
    r[ColName] = f.AlanAd;
    r[ColFirstRow] = f.TmBas;
    r[ColLastRow] = f.TmBit;
    r[ColFirstCol] = f.Sutunbas;
    r[ColLastCol] = f.SutunBit;
    r[ColArrangement] = f.YatDik;
    r[ColValues] = f.Deger;
    return r;
}

QString LengthOf(const GridRow &row)
{
    // As the reader program gives the field its width.
    const bool horizontal = FormDefinition::IsHorizontal(row[ColArrangement]);
    const QString &first = row[horizontal ? ColFirstRow : ColFirstCol];
    const QString &last = row[horizontal ? ColLastRow : ColLastCol];
    const qint64 b = StrUtils::StrToInt(last);
    const qint64 a = StrUtils::StrToInt(first);
    return QString::number(FormDefinition::RangeLength(a, b));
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
    return DefinitionLayout::HeaderLine(edits.TMSayi, edits.SutSayi, SideLetter(edits.TMYer), edits.FormAd);
}

QString FieldLine(const GridRow &row)
{
    DefinitionRow f;
    f.TmBas = row[ColFirstRow];
    f.TmBit = row[ColLastRow];
    f.Sutunbas = row[ColFirstCol];
    f.SutunBit = row[ColLastCol];
    f.HSabit = QStringLiteral("H");
    f.YatDik = row[ColArrangement];
    f.Deger = row[ColValues];
    f.AlanAd = row[ColName];
    return DefinitionLayout::FieldLine(f);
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
