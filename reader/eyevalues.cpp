#include "eyevalues.h"

namespace EyeValues {

QStringList FieldNames()
{
    QStringList names;
    names.reserve(FieldCount);
    names << QStringLiteral("tm");
    for (int i = 1; i < FieldCount; ++i)
        names << QString::number(i);
    return names;
}

} // namespace EyeValues

namespace {

// A decimal number with optional sign, fraction and exponent, blanks allowed
// around it; nothing else (no hexadecimal, no infinity).
bool toNumber(const QString &text, double &out)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    while (b < e && text.at(b) == u' ')
        ++b;
    while (e > b && text.at(e - 1) == u' ')
        --e;
    if (b == e)
        return false;
    qsizetype i = b;
    auto digits = [&] {
        const qsizetype start = i;
        while (i < e && text.at(i) >= u'0' && text.at(i) <= u'9')
            ++i;
        return i - start;
    };
    if (text.at(i) == u'+' || text.at(i) == u'-')
        ++i;
    qsizetype n = digits();
    if (i < e && text.at(i) == u'.') {
        ++i;
        n += digits();
    }
    if (n == 0)
        return false;
    if (i < e && (text.at(i) == u'e' || text.at(i) == u'E')) {
        ++i;
        if (i < e && (text.at(i) == u'+' || text.at(i) == u'-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    if (i != e)
        return false;
    bool ok = false;
    const double v = text.mid(b, e - b).toDouble(&ok);
    if (!ok)
        return false;
    out = v;
    return true;
}

} // namespace

EyeTable ParseEyeValues(const QString &consoleText)
{
    EyeTable table;
    QString text = consoleText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList lines = text.split(u'\n');
    // A final line break closes the last line; it opens no empty one.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();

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
