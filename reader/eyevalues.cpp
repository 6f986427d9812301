/*
 * Turns the console's eye-value text into an EyeTable and gives the grid its column names.
 * ParseEyeValues splits the text into lines, cuts each line at its commas and converts every piece
 * through toNumber. It stops with a message at the first value that is not a number or the first
 * line with too many values.
 */
#include "eyevalues.h"
#include "strutils.h"

namespace EyeValues {

QStringList FieldNames()
{
    QStringList names;
    names.reserve(FieldCount);
    // The timing-mark column comes first and numbered columns follow, so 49 fields give "tm", "1"
    // up to "48".
    names << QStringLiteral("tm");
    for (int i = 1; i < FieldCount; ++i)
        names << QString::number(i);
    return names;
}

} // namespace EyeValues

namespace {

bool toNumber(const QString &text, double &out)
{
    if (!StrUtils::IsFloatText(text, u'.'))
        return false;
    bool ok = false;
    out = StrUtils::Trim(text).toDouble(&ok);
    return ok;
}

} // namespace

EyeTable ParseEyeValues(const QString &consoleText)
{
    EyeTable table;
    const QStringList lines = StrUtils::SplitLines(consoleText);

    const qsizetype count = qMin<qsizetype>(lines.size(), EyeValues::MaxLines);
    for (qsizetype l = 0; l < count; ++l) {
        const QString &line = lines.at(l);
        if (line.isEmpty())
            break;
        QList<std::optional<double>> row(EyeValues::FieldCount);
        int field = 0;
        qsizetype start = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            if (line.at(i) != u',')
                continue;
            const QString value = line.mid(start, i - start);
            start = i + 1;
            // Fires only at the 50th comma, so a line of exactly 49 values is whole; the rows
            // appended before it stay in the table.
            if (field >= EyeValues::FieldCount) {
                table.error = QStringLiteral("%1. satırda 49'dan fazla değer var; okuma bu satırda durdu").arg(l + 1);
                return table;
            }
            double v = 0;
            if (!toNumber(value, v)) {
                table.error = QStringLiteral("'%1' is not a valid floating point value").arg(value);
                return table;
            }
            row[field++] = v;
        }
        table.rows.append(row);
    }
    return table;
}
