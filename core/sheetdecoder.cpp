#include "sheetdecoder.h"

#include <algorithm>

namespace SheetDecoder {

namespace {

// Byte index (from 0) of row and column in the reply, or -1 when the
// position lies outside it.
inline qint64 ByteIndex(qint64 size, qint64 row, qint64 column)
{
    if (row < 1 || column < 1 || column > Columns)
        return -1;
    const qint64 index = BytesPerRow * (row - 1) + (column + 1) / 2;
    return index < size ? index : -1;
}

inline int LevelOf(unsigned char byte, qint64 column)
{
    if (column & 1) {
        // Ceil((byte AND F0h) / 15): 0 for a blank half, otherwise half + 1.
        const int h = byte >> 4;
        return h == 0 ? 0 : h + 1;
    }
    return byte & 0x0F;
}

// Last row that holds at least one byte of the reply; 0 for an empty reply.
inline qint64 LastRow(qint64 size)
{
    return size <= 0 ? 0 : (size - 1) / BytesPerRow + 1;
}

// Offsets walked from start to end (inclusive) whose position lies within
// [lo, hi] and whose offset has a value character: [kFirst, kLast].
// Empty when kFirst > kLast.
struct OffsetSpan {
    qint64 kFirst;
    qint64 kLast;
};

inline OffsetSpan Span(qint64 start, qint64 end, qint64 lo, qint64 hi, qint64 valueCount)
{
    const qint64 kMax = std::min(start <= end ? end - start : start - end, valueCount - 1);
    if (start <= end)
        return {std::max<qint64>(0, lo - start), std::min(kMax, hi - start)};
    return {std::max<qint64>(0, start - hi), std::min(kMax, start - lo)};
}

inline qint64 OutputCount(qint64 start, qint64 end)
{
    const qint64 n = (start <= end ? end - start : start - end) + 1;
    return std::min<qint64>(n, MaxFieldWidth);
}

// The choice at one output position among its marks in walking order.
class Choice {
public:
    Choice(int minimumLevel, double differenceValue)
        : m_min(minimumLevel), m_difference(differenceValue) {}

    void Visit(int level, QChar value)
    {
        if (level < m_min)
            return;
        if (!m_found) {
            m_found = true;
            m_best = level;
            m_char = value;
            return;
        }
        const int d = m_best > level ? m_best - level : level - m_best;
        if (double(d) <= m_difference) {
            m_char = u'*';
            m_best = level;
        } else if (level > m_best) {
            m_char = value;
            m_best = level;
        }
    }

    QChar Result() const { return m_found ? m_char : QChar(u' '); }

private:
    int m_min;
    double m_difference;
    bool m_found = false;
    int m_best = 0;
    QChar m_char;
};

// One character per output position walked from outFirst to outLast; at each
// the candidates walked from candFirst to candLast, the offset from candFirst
// choosing the value character. Outputs are rows and candidates columns for a
// horizontal field, the other way round for a vertical one.
QString Decode(const QByteArray &sheet, qint64 outFirst, qint64 outLast, qint64 candFirst, qint64 candLast,
               bool outputsAreRows, int minimumLevel, const QString &values, double differenceValue)
{
    const qint64 size = sheet.size();
    const unsigned char *bytes = reinterpret_cast<const unsigned char *>(sheet.constData());
    const QChar *chars = values.constData();
    const qint64 rowsInReply = LastRow(size);
    const qint64 outLimit = outputsAreRows ? rowsInReply : Columns;
    const qint64 candLimit = outputsAreRows ? Columns : rowsInReply;
    const qint64 outputs = OutputCount(outFirst, outLast);
    const qint64 step = outFirst <= outLast ? 1 : -1;
    const qint64 candStep = candFirst <= candLast ? 1 : -1;
    const OffsetSpan span = Span(candFirst, candLast, 1, candLimit, values.size());

    QString out;
    out.reserve(outputs);
    for (qint64 i = 0; i < outputs; ++i) {
        const qint64 o = outFirst + step * i;
        Choice choice(minimumLevel, differenceValue);
        if (o >= 1 && o <= outLimit) {
            for (qint64 k = span.kFirst; k <= span.kLast; ++k) {
                const qint64 c = candFirst + candStep * k;
                const qint64 row = outputsAreRows ? o : c;
                const qint64 column = outputsAreRows ? c : o;
                const qint64 index = ByteIndex(size, row, column);
                if (index >= 0)
                    choice.Visit(LevelOf(bytes[index], column), chars[k]);
            }
        }
        out.append(choice.Result());
    }
    return out;
}

} // namespace

int MarkLevel(const QByteArray &sheet, int row, int column)
{
    const qint64 index = ByteIndex(sheet.size(), row, column);
    if (index < 0)
        return -1;
    return LevelOf(static_cast<unsigned char>(sheet.at(index)), column);
}

QString DecodeVerticalField(const QByteArray &sheet, int firstRow, int lastRow, int firstColumn, int lastColumn,
                            int minimumLevel, const QString &values, double differenceValue)
{
    return Decode(sheet, firstColumn, lastColumn, firstRow, lastRow, false, minimumLevel, values, differenceValue);
}

QString DecodeHorizontalField(const QByteArray &sheet, int firstRow, int lastRow, int firstColumn, int lastColumn,
                              int minimumLevel, const QString &values, double differenceValue)
{
    return Decode(sheet, firstRow, lastRow, firstColumn, lastColumn, true, minimumLevel, values, differenceValue);
}

QString PadRight(const QString &text, qint64 length)
{
    const qint64 target = std::min<qint64>(length, MaxFieldWidth);
    if (target <= text.size())
        return text;
    QString out = text;
    out.resize(target, u' ');
    return out;
}

} // namespace SheetDecoder
