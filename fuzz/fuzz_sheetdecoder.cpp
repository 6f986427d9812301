// Fuzz target: the first bytes pick a field (rows and columns, minimum level,
// difference value, value characters), the rest is the sheet reply; both
// decoders run and small fields are checked against a plain walk.
#include "sheetdecoder.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

using namespace SheetDecoder;

namespace {

void Require(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// Reads the input front to back, and bytes past the end read as 0. So even an empty input yields a
// full set of choices and an empty reply.
class Input {
public:
    Input(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }

    // Mostly small numbers around the sheet, sometimes an extreme or any int.
    int Coordinate()
    {
        const uint8_t b = Byte();
        // Bytes 0 to 0xF7 give b - 64, that is -64 to 183, so 0x41 gives row or column 1. Bytes
        // 0xF8 to 0xFD give fixed extremes, and 0xFE or 0xFF read four more bytes as a big-endian
        // signed 32-bit value.
        switch (b) {
        case 0xF8: return INT_MIN;
        case 0xF9: return INT_MAX;
        case 0xFA: return INT_MIN + 1;
        case 0xFB: return INT_MAX - 1;
        case 0xFC: return INT_MAX / 2;
        case 0xFD: return -(INT_MAX / 2);
        case 0xFE:
        case 0xFF: {
            uint32_t v = 0;
            for (int i = 0; i < 4; ++i)
                v = (v << 8) | Byte();
            return int(int32_t(v));
        }
        default: return int(b) - 64;
        }
    }

    int MinimumLevel()
    {
        const uint8_t b = Byte();
        if (b >= 0xF8)
            return b == 0xF8 ? INT_MIN : INT_MAX;
        // b % 20 - 2 spans -2 to 17, reaching past both ends of the -1 to 16 levels MarkLevel
        // returns. For example, 0x05 gives 3.
        return int(b % 20) - 2;
    }

    double Difference()
    {
        const uint8_t b = Byte();
        switch (b) {
        case 0xF0: return std::numeric_limits<double>::quiet_NaN();
        case 0xF1: return std::numeric_limits<double>::infinity();
        case 0xF2: return -std::numeric_limits<double>::infinity();
        case 0xF3: return -1.0;
        case 0xF4: return 1e300;
        // Any other byte gives b / 8: 0 to 31.875 in steps of 0.125, so 0x10 gives 2.0. Bytes 0xF0
        // to 0xF4 give NaN, both infinities, a negative value and a huge one.
        default: return b / 8.0;
        }
    }

    QString Values()
    {
        const size_t wanted = Byte(); // read before the rest is measured
        // The length byte is consumed before the remainder is measured, so n counts only what
        // follows it. A length of 10 with 4 bytes left gives 4 characters, one per byte through
        // Latin-1.
        const size_t n = std::min<size_t>(wanted, m_size - m_pos);
        const QString s = QString::fromLatin1(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(n));
        m_pos += n;
        return s;
    }

    // The rest as its own buffer of exactly its size.
    QByteArray Rest() const
    {
        if (m_pos >= m_size)
            return QByteArray();
        // A separate buffer of exactly the remaining size, with nothing after the reply's last
        // byte.
        return QByteArray(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(m_size - m_pos));
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

// Computed in 64 bits, so the range INT_MIN to INT_MAX counts 2^32 positions without overflow.
qint64 Count(int a, int b) { return std::llabs(qint64(b) - qint64(a)) + 1; }

// The choice at one output position, walked position by position.
QChar PlainChoice(const QByteArray &sheet, bool horizontal, qint64 fixed, int a, int b, int minimumLevel,
                  const QString &values, double difference)
{
    // Walks from a toward b. It skips positions beyond int, positions outside the reply (level
    // -1), positions without a value character and marks below the minimum. With levels 5 then 7
    // and a difference of 1, the choice is values[0] and then values[1]; with a difference of 2 it
    // becomes '*'.
    bool found = false;
    int best = 0;
    QChar chosen;
    const qint64 n = Count(a, b);
    for (qint64 k = 0; k < n; ++k) {
        const qint64 p = a <= b ? qint64(a) + k : qint64(a) - k;
        const qint64 row = horizontal ? fixed : p;
        const qint64 column = horizontal ? p : fixed;
        if (row < INT_MIN || row > INT_MAX || column < INT_MIN || column > INT_MAX)
            continue;
        const int level = MarkLevel(sheet, int(row), int(column));
        if (level < 0 || k >= values.size())
            continue;
        if (level < minimumLevel)
            continue;
        if (!found) {
            found = true;
            best = level;
            chosen = values.at(k);
        } else if (double(std::abs(best - level)) <= difference) {
            chosen = u'*';
            best = level;
        } else if (level > best) {
            chosen = values.at(k);
            best = level;
        }
    }
    return found ? chosen : QChar(u' ');
}

QString PlainDecode(const QByteArray &sheet, bool horizontal, int firstRow, int lastRow, int firstColumn,
                    int lastColumn, int minimumLevel, const QString &values, double difference)
{
    const int a = horizontal ? firstRow : firstColumn;
    const int b = horizontal ? lastRow : lastColumn;
    // The output never exceeds MaxFieldWidth characters, whatever the span.
    const qint64 n = std::min<qint64>(Count(a, b), MaxFieldWidth);
    QString out;
    for (qint64 i = 0; i < n; ++i) {
        const qint64 p = a <= b ? qint64(a) + i : qint64(a) - i;
        // A horizontal field gives one character per row, each chosen across the columns; a
        // vertical field gives one per column, chosen across the rows.
        out.append(horizontal
                       ? PlainChoice(sheet, true, p, firstColumn, lastColumn, minimumLevel, values, difference)
                       : PlainChoice(sheet, false, p, firstRow, lastRow, minimumLevel, values, difference));
    }
    return out;
}

void CheckText(const QString &text, qint64 width, const QString &values)
{
    // Its length is the position count capped at MaxFieldWidth, and each character is a space, '*'
    // or one of the field's values.
    Require(text.size() == std::min<qint64>(width, MaxFieldWidth), "field width");
    for (QChar c : text)
        Require(c == u' ' || c == u'*' || values.contains(c), "character not from the field");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Input in(data, size);
    const int firstRow = in.Coordinate();
    const int lastRow = in.Coordinate();
    const int firstColumn = in.Coordinate();
    const int lastColumn = in.Coordinate();
    const int minimumLevel = in.MinimumLevel();
    const double difference = in.Difference();
    const QString values = in.Values();
    const QByteArray sheet = in.Rest();

    const QString vertical =
        DecodeVerticalField(sheet, firstRow, lastRow, firstColumn, lastColumn, minimumLevel, values, difference);
    const QString horizontal =
        DecodeHorizontalField(sheet, firstRow, lastRow, firstColumn, lastColumn, minimumLevel, values, difference);
    // The vertical text has one character per column and the horizontal text one per row.
    CheckText(vertical, Count(firstColumn, lastColumn), values);
    CheckText(horizontal, Count(firstRow, lastRow), values);

    for (int row : {firstRow, lastRow}) {
        for (int column : {firstColumn, lastColumn}) {
            const int level = MarkLevel(sheet, row, column);
            Require(level >= -1 && level <= 16, "mark level range");
            Require(level != ((column & 1) ? 1 : 16), "odd columns skip level 1, even ones stop at 15");
            // Two columns share a byte at index BytesPerRow * (row - 1) + (column + 1) / 2. For
            // example, row 1, column 3 needs index 2 to lie inside the reply, so the reply must
            // hold at least 3 bytes.
            const bool inside = row >= 1 && column >= 1 && column <= Columns &&
                                qint64(BytesPerRow) * (row - 1) + (column + 1) / 2 < sheet.size();
            Require(inside == (level >= 0), "inside the reply");
        }
    }

    // Small fields against the plain walk, which visits every position.
    if (Count(firstRow, lastRow) <= 200 && Count(firstColumn, lastColumn) <= 200) {
        // The cap of 200 per axis bounds the plain walk at 40,000 MarkLevel calls per decoder.
        Require(vertical == PlainDecode(sheet, false, firstRow, lastRow, firstColumn, lastColumn, minimumLevel,
                                        values, difference),
                "vertical field differs from the plain walk");
        Require(horizontal == PlainDecode(sheet, true, firstRow, lastRow, firstColumn, lastColumn, minimumLevel,
                                          values, difference),
                "horizontal field differs from the plain walk");
    }

    // Padding never shortens the text. Values "AB" with 5 rows give length 5, and "ABCDEF" with 3
    // rows stays at 6.
    const QString padded = PadRight(values, Count(firstRow, lastRow));
    Require(padded.startsWith(values), "padding cut the text");
    Require(padded.size() == std::max<qint64>(values.size(), std::min<qint64>(Count(firstRow, lastRow), MaxFieldWidth)),
            "padded length");
    return 0;
}
