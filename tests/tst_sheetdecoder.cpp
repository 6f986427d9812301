// Mark decoding of sheet replies: levels, walking order, double marks,
// blanks and positions outside the reply.
#include "sheetdecoder.h"

#include <QtTest>

#include <climits>

using namespace SheetDecoder;

namespace {

// A reply of whole 25-byte rows and a closing CR. It lies between guard bytes
// of FFh, and every row's lead byte is FFh too, so a read of anything that is
// not a column's byte shows up as a dark mark.
class Reply {
public:
    // Number of FFh bytes placed before and after the reply, so a read that strays a little past
    // either end lands on a dark byte.
    static constexpr qsizetype Guard = 64;

    // A complete reply of 25-byte rows plus the closing CR: Reply(2) is 2 * 25 + 1 = 51 bytes,
    // with the CR at index 50.
    explicit Reply(int rows) : Reply(qsizetype(rows) * BytesPerRow + 1, rows) {}

    // A reply of exactly `size` bytes (rows beyond it cut off).
    static Reply OfSize(qsizetype size, int rows) { return Reply(size, rows); }

    // Writes one 4-bit half of the byte that a pair of columns shares and leaves the other half as
    // it was. Rows and columns count from 1, and half must fit in 4 bits because it is shifted or
    // ORed in without a mask.
    void SetHalf(int row, int column, int half)
    {
        // Byte 0 of a row is its lead byte, so columns 1 and 2 use byte 1 and columns 47 and 48
        // use byte 24. Row 2, column 47 is reply index 25 + 24 = 49.
        char &b = m_storage[Guard + BytesPerRow * (row - 1) + (column + 1) / 2];
        // Odd columns take the high half and even columns the low half.
        if (column % 2)
            b = char((uchar(b) & 0x0F) | (half << 4));
        else
            b = char((uchar(b) & 0xF0) | half);
    }

    // Gives the position the level: odd columns 0, 2..16, even columns 0..15.
    void SetLevel(int row, int column, int level)
    {
        // An odd column stores its level minus one in the high half, so half 0 already means level
        // 0 and level 1 has no encoding. Level 9, for example, is stored as half 8.
        if (column % 2) {
            QVERIFY2(level != 1 && level >= 0 && level <= 16, "odd columns have no level 1");
            SetHalf(row, column, level == 0 ? 0 : level - 1);
        } else {
            // Even columns store the level itself in the low half.
            QVERIFY(level >= 0 && level <= 15);
            SetHalf(row, column, level);
        }
    }

    // "row:column:level" entries separated by blanks.
    void SetMarks(const QString &marks)
    {
        // "2:5:9 3:5:12" sets row 2, column 5 to level 9 and row 3, column 5 to level 12. An empty
        // string sets nothing and leaves every column at level 0.
        const QStringList entries = marks.split(u' ', Qt::SkipEmptyParts);
        for (const QString &e : entries) {
            const QStringList p = e.split(u':');
            QCOMPARE(p.size(), 3);
            SetLevel(p[0].toInt(), p[1].toInt(), p[2].toInt());
        }
    }

    // Wraps the storage without copying and skips the front guard, so the array is valid only
    // while this Reply is alive. The bytes just past m_size are the rear guard or dark cut-off
    // bytes.
    QByteArray Sheet() const { return QByteArray::fromRawData(m_storage.constData() + Guard, m_size); }

private:
    // Storage is sized for the full reply even when size is smaller, so SetMarks can still write
    // into rows that the reply cuts off.
    Reply(qsizetype size, int rows) : m_size(size)
    {
        const qsizetype full = qsizetype(rows) * BytesPerRow + 1;
        // Layout is Guard FFh bytes, then the reply area, then Guard FFh bytes. The reply area
        // starts as zeros, so every column reads as level 0 until it is marked.
        m_storage = QByteArray(Guard, char(0xFF)) + QByteArray(qMax(size, full), 0) + QByteArray(Guard, char(0xFF));
        for (int r = 0; r < rows; ++r)
            m_storage[Guard + r * BytesPerRow] = char(0xFF);
        // Only a reply of exactly the full length ends in a CR. OfSize(28, 2) has no CR, and its
        // bytes 28 to 50 are dark.
        if (size == full)
            m_storage[Guard + size - 1] = '\r';
        // Bytes of a cut-off reply are dark too.
        for (qsizetype i = size; i < full; ++i)
            m_storage[Guard + i] = char(0xFF);
    }

    // Front guard, reply area and rear guard live in one buffer, so reads just past the reply hit
    // FFh.
    QByteArray m_storage;
    // Length of the reply as seen through Sheet(), guards excluded.
    qsizetype m_size;
};

// n spaces: the decoders put a blank wherever nothing is marked.
QString Blanks(int n) { return QString(n, u' '); }

} // namespace

// Data-driven tests of MarkLevel, both field decoders and PadRight; each slot ending in _data
// feeds rows to the slot of the same name.
class TestSheetDecoder : public QObject {
    Q_OBJECT

private slots:
    void markLevelHalves_data();
    void markLevelHalves();
    void markLevelAddressing();
    void markLevelOutside_data();
    void markLevelOutside();

    void vertical_data();
    void vertical();
    void horizontal_data();
    void horizontal();

    void hugeRanges_data();
    void hugeRanges();
    void truncatedReply();
    void allZeroReply();

    void padRight_data();
    void padRight();
};

// Each row gives a byte, the level its high half means for an odd column, and the level its low
// half means for an even column. For 5Ah, high 5 plus one gives odd level 6, and low Ah gives even
// level 10.
void TestSheetDecoder::markLevelHalves_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("oddLevel");
    QTest::addColumn<int>("evenLevel");

    QTest::newRow("00h") << 0x00 << 0 << 0;
    QTest::newRow("5Ah") << 0x5A << 6 << 10;
    QTest::newRow("A5h") << 0xA5 << 11 << 5;
    QTest::newRow("high 1 is level 2") << 0x10 << 2 << 0;
    QTest::newRow("high 2 is level 3") << 0x20 << 3 << 0;
    QTest::newRow("high 14 is level 15") << 0xE0 << 15 << 0;
    // The top high half, 15, maps to 16, the highest level.
    QTest::newRow("high 15 is level 16") << 0xF0 << 16 << 0;
    QTest::newRow("low 1") << 0x01 << 0 << 1;
    QTest::newRow("low 3") << 0x03 << 0 << 3;
    QTest::newRow("low 15") << 0x0F << 0 << 15;
    QTest::newRow("FFh") << 0xFF << 16 << 15;
}

void TestSheetDecoder::markLevelHalves()
{
    QFETCH(int, byte);
    QFETCH(int, oddLevel);
    QFETCH(int, evenLevel);

    // Puts the byte at both ends of the reply: row 2, columns 47 and 48 are index 49, and row 1,
    // columns 1 and 2 are index 1.
    Reply reply(2);
    reply.SetHalf(2, 47, byte >> 4);
    reply.SetHalf(2, 48, byte & 0x0F);
    reply.SetHalf(1, 1, byte >> 4);
    reply.SetHalf(1, 2, byte & 0x0F);
    const QByteArray sheet = reply.Sheet();
    // Confirms the helper wrote the intended bytes, so a failure below lies in MarkLevel.
    QCOMPARE(uchar(sheet.at(1)), uchar(byte));
    QCOMPARE(uchar(sheet.at(49)), uchar(byte));

    QCOMPARE(MarkLevel(sheet, 1, 1), oddLevel);
    QCOMPARE(MarkLevel(sheet, 1, 2), evenLevel);
    QCOMPARE(MarkLevel(sheet, 2, 47), oddLevel);
    QCOMPARE(MarkLevel(sheet, 2, 48), evenLevel);
}

void TestSheetDecoder::markLevelAddressing()
{
    // Every column byte of three rows holds its own index; lead bytes are FFh.
    QByteArray sheet(3 * BytesPerRow + 1, 0);
    // Indices run from 0 to 75, so char(i) keeps each one, and reading the wrong byte yields a
    // wrong level.
    for (int i = 0; i < sheet.size(); ++i)
        sheet[i] = (i % BytesPerRow == 0) ? char(0xFF) : char(i);
    for (int row = 1; row <= 3; ++row) {
        for (int column = 1; column <= Columns; ++column) {
            const uchar b = uchar(sheet.at(BytesPerRow * (row - 1) + (column + 1) / 2));
            QCOMPARE(b, uchar(BytesPerRow * (row - 1) + (column + 1) / 2));
            // Reference rule: an odd column is its high half plus one, or 0 when that half is
            // zero; an even column is its low half. Byte 26 (1Ah) gives row 2 column 1 level 2 and
            // column 2 level 10.
            const int expected = (column % 2) ? ((b >> 4) ? (b >> 4) + 1 : 0) : (b & 0x0F);
            QCOMPARE(MarkLevel(sheet, row, column), expected);
        }
    }
    // Columns 1 and 2 share the row's 2nd byte, 47 and 48 its 25th.
    sheet[BytesPerRow + 1] = char(0x5A);
    // 5Ah in row 2's second byte: high 5 gives 6 and low Ah gives 10.
    QCOMPARE(MarkLevel(sheet, 2, 1), 6);
    QCOMPARE(MarkLevel(sheet, 2, 2), 10);
    sheet[2 * BytesPerRow - 1] = char(0xA5);
    QCOMPARE(MarkLevel(sheet, 2, 47), 11);
    QCOMPARE(MarkLevel(sheet, 2, 48), 5);
}

// Each position here is a lead byte, the CR, a guard or lies wholly outside the reply, and
// MarkLevel must answer -1 rather than the level of a dark FFh.
void TestSheetDecoder::markLevelOutside_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");

    // The reply has two rows and a CR; lead bytes and guards are FFh.
    QTest::newRow("row 0") << 0 << 1;
    QTest::newRow("row -1") << -1 << 2;
    QTest::newRow("row INT_MIN") << INT_MIN << 1;
    // Row 3, column 1 would be index 51, one past the 51-byte reply whose index 50 is the CR.
    QTest::newRow("row 3 (only the CR)") << 3 << 1;
    QTest::newRow("row 4") << 4 << 48;
    QTest::newRow("row INT_MAX") << INT_MAX << 1;
    // Column 0 maps to byte 0 of the row, which is its lead byte.
    QTest::newRow("column 0 (lead byte)") << 1 << 0;
    // Column 49 maps to (49 + 1) / 2 = 25, which is row 2's lead byte.
    QTest::newRow("column 49 (next lead byte)") << 1 << 49;
    QTest::newRow("column 50") << 1 << 50;
    QTest::newRow("column -1") << 1 << -1;
    QTest::newRow("column INT_MIN") << 2 << INT_MIN;
    QTest::newRow("column INT_MAX") << 2 << INT_MAX;
}

void TestSheetDecoder::markLevelOutside()
{
    QFETCH(int, row);
    QFETCH(int, column);
    Reply reply(2);
    QCOMPARE(MarkLevel(reply.Sheet(), row, column), -1);
    // An empty reply has no positions, so every row and column gives -1.
    QCOMPARE(MarkLevel(QByteArray(), row, column), -1);
}

namespace {

// Columns shared by vertical_data and horizontal_data: row count, marks as "row:column:level",
// inclusive row and column ranges (the first may exceed the last), the minimum level that counts
// as a mark, the value characters, the allowed level difference and the expected text.
void addDecodeColumns()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("marks");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<int>("firstColumn");
    QTest::addColumn<int>("lastColumn");
    QTest::addColumn<int>("minimumLevel");
    QTest::addColumn<QString>("values");
    QTest::addColumn<double>("difference");
    QTest::addColumn<QString>("expected");
}

} // namespace

// The vertical decoder gives one character per column, walking from firstColumn to lastColumn.
// Inside a column it walks the rows, and the n-th row walked picks values[n] when marked. An
// unmarked column is a blank, and a double mark is *.
void TestSheetDecoder::vertical_data()
{
    addDecodeColumns();
    const QString digits = QStringLiteral("0123456789");

    // One position.
    QTest::newRow("one position marked") << 3 << "2:5:9" << 2 << 2 << 5 << 5 << 3 << "A" << 3.0 << "A";
    // Level 9 meets minimum 3 and picks the only value character; level 2 falls below it and
    // leaves a blank.
    QTest::newRow("one position unmarked") << 3 << "2:5:2" << 2 << 2 << 5 << 5 << 3 << "A" << 3.0 << " ";

    // The field NO: rows 5 to 14 of column 12.
    QTest::newRow("NO row 5") << 16 << "5:12:12" << 5 << 14 << 12 << 12 << 3 << digits << 3.0 << "0";
    // Walking rows 5 to 14, row 5 picks values[0] ("0") and row 14 picks values[9] ("9").
    QTest::newRow("NO row 14") << 16 << "14:12:12" << 5 << 14 << 12 << 12 << 3 << digits << 3.0 << "9";
    // Row 9 is the fifth row walked from 5, so it picks values[4], "4".
    QTest::newRow("NO row 9") << 16 << "9:12:7" << 5 << 14 << 12 << 12 << 3 << digits << 3.0 << "4";
    QTest::newRow("NO blank") << 16 << "" << 5 << 14 << 12 << 12 << 3 << digits << 3.0 << " ";
    // Rows 4 and 15 and columns 11 and 13 all lie outside the field, so the field stays blank.
    QTest::newRow("NO mark outside the rows") << 16 << "4:12:15 15:12:15 9:11:15 9:13:15" << 5 << 14 << 12 << 12
                                              << 3 << digits << 3.0 << " ";

    // Reversed ranges: the first value character belongs to the start value.
    QTest::newRow("reversed rows, row 10") << 10 << "10:1:12" << 10 << 1 << 1 << 1 << 3 << digits << 3.0 << "0";
    // Walking rows 10 down to 1 makes row 10 index 0 and row 1 index 9.
    QTest::newRow("reversed rows, row 1") << 10 << "1:1:12" << 10 << 1 << 1 << 1 << 3 << digits << 3.0 << "9";
    // Column 3 is marked in row 1, column 4 in row 2, column 5 in row 4, and column 6 is unmarked,
    // giving 0, 1, 3 and a blank.
    QTest::newRow("columns forward") << 10 << "1:3:9 2:4:9 4:5:9" << 1 << 10 << 3 << 6 << 3 << digits << 3.0
                                     << "013 ";
    // Reversing only the columns reverses the text and leaves each picked character as it was.
    QTest::newRow("columns reversed") << 10 << "1:3:9 2:4:9 4:5:9" << 1 << 10 << 6 << 3 << 3 << digits << 3.0
                                      << " 310";
    // Walking rows 10 down to 1 makes row 1 index 9, row 2 index 8 and row 4 index 6, read from
    // column 6 down to 3.
    QTest::newRow("both reversed") << 10 << "1:3:9 2:4:9 4:5:9" << 10 << 1 << 6 << 3 << 3 << digits << 3.0
                                   << " 689";

    // Double marks, difference 3, levels met in walking order (rows 1, 2, 3).
    QTest::newRow("9,12 double") << 3 << "1:2:9 2:2:12" << 1 << 3 << 2 << 2 << 3 << "abc" << 3.0 << "*";
    // 12 - 8 = 4 exceeds 3, so the darker row 2 counts alone.
    QTest::newRow("8,12 darker wins") << 3 << "1:2:8 2:2:12" << 1 << 3 << 2 << 2 << 3 << "abc" << 3.0 << "b";
    QTest::newRow("12,8 lighter ignored") << 3 << "1:2:12 2:2:8" << 1 << 3 << 2 << 2 << 3 << "abc" << 3.0 << "a";
    // 10 and 8 lie within 3 of each other and form a double. The expected c shows that 12 is
    // measured against the 8: 12 - 8 = 4 > 3.
    QTest::newRow("10,8,12") << 3 << "1:2:10 2:2:8 3:2:12" << 1 << 3 << 2 << 2 << 3 << "abc" << 3.0 << "c";
    // 12 and 10 form a double, and 6 is more than 3 lighter, so it leaves the double in place.
    QTest::newRow("12,10,6") << 3 << "1:2:12 2:2:10 3:2:6" << 1 << 3 << 2 << 2 << 3 << "abc" << 3.0 << "*";
    // The same positions walked the other way: 12, 8, 10 ends in a double.
    QTest::newRow("10,8,12 walked back") << 3 << "1:2:10 2:2:8 3:2:12" << 3 << 1 << 2 << 2 << 3 << "abc" << 3.0
                                         << "*";
    // With difference 0, equal levels still make a double, while 7 then 8 lets the darker 8 win.
    QTest::newRow("equal levels") << 3 << "1:2:7 3:2:7" << 1 << 3 << 2 << 2 << 3 << "abc" << 0.0 << "*";
    QTest::newRow("difference 0, one apart") << 3 << "1:2:7 3:2:8" << 1 << 3 << 2 << 2 << 3 << "abc" << 0.0 << "c";
    // 12 - 10 = 2 stays within 2.5, making a double; 13 - 10 = 3 exceeds it, so row 2 wins.
    QTest::newRow("difference 2.5, two apart") << 3 << "1:2:10 2:2:12" << 1 << 3 << 2 << 2 << 3 << "abc" << 2.5
                                               << "*";
    QTest::newRow("difference 2.5, three apart") << 3 << "1:2:10 2:2:13" << 1 << 3 << 2 << 2 << 3 << "abc" << 2.5
                                                 << "b";
    // 6 and 7 form a double, and 15 replaces it by being 8 darker.
    QTest::newRow("double replaced by darker") << 4 << "1:2:6 2:2:7 3:2:15" << 1 << 4 << 2 << 2 << 3 << "abcd"
                                               << 3.0 << "c";

    // Minimum level: equal is a mark, below is not.
    QTest::newRow("odd column high half 2 at min 3") << 2 << "1:1:3" << 1 << 2 << 1 << 1 << 3 << "ab" << 3.0 << "a";
    // In an odd column, level 3 is high half 2 and level 2 is high half 1. The minimum compares
    // levels, not raw halves.
    QTest::newRow("odd column high half 1 at min 3") << 2 << "1:1:2" << 1 << 2 << 1 << 1 << 3 << "ab" << 3.0 << " ";
    QTest::newRow("even column low half 3 at min 3") << 2 << "2:2:3" << 1 << 2 << 2 << 2 << 3 << "ab" << 3.0 << "b";
    QTest::newRow("even column low half 2 at min 3") << 2 << "2:2:2" << 1 << 2 << 2 << 2 << 3 << "ab" << 3.0 << " ";
    // At minimum 16 only an odd column's top half counts. Even columns reach 15 at most, so column
    // 2 is blank.
    QTest::newRow("min 16 darkest only") << 2 << "1:1:16 2:2:15" << 1 << 2 << 1 << 2 << 16 << "ab" << 3.0 << "a ";

    // Minimum level 0: every position inside the reply is a mark.
    QTest::newRow("min 0, unmarked, two rows") << 2 << "" << 1 << 2 << 1 << 3 << 0 << "ab" << 0.0 << "***";
    // Every reply byte is zero, so at minimum 0 both rows are equal level-0 marks and each column
    // is a double. With one row walked, each column picks values[0].
    QTest::newRow("min 0, unmarked, one row") << 2 << "" << 2 << 2 << 1 << 3 << 0 << "ab" << 0.0 << "aaa";
    // A negative minimum behaves like 0.
    QTest::newRow("min -5 like 0") << 2 << "" << 1 << 2 << 7 << 7 << -5 << "ab" << 0.0 << "*";
    // At minimum 1 the all-zero columns give 48 blanks for 48 columns.
    QTest::newRow("unmarked, min 1") << 4 << "" << 1 << 4 << 1 << 48 << 1 << "abcd" << 3.0 << Blanks(48);

    // Positions outside the reply count as unmarked, even at minimum 0.
    QTest::newRow("row 0 and below") << 2 << "1:4:9" << -2 << 1 << 4 << 4 << 3 << "abcd" << 3.0 << "d";
    // Rows -2, -1 and 0 are walked and use up values[0] to values[2], so row 1 picks "d". Even at
    // minimum 0, row 0 is no mark, and row 1 alone picks values[1].
    QTest::newRow("row 0, min 0") << 2 << "" << 0 << 1 << 4 << 4 << 0 << "ab" << 0.0 << "b";
    QTest::newRow("rows beyond the reply") << 2 << "2:4:9" << 2 << 5 << 4 << 4 << 3 << "abcd" << 3.0 << "a";
    // Rows 5, 4 and 3 lie beyond the 2-row reply, and row 2, the fourth row walked, picks "d".
    QTest::newRow("rows beyond the reply, min 0") << 2 << "" << 5 << 2 << 4 << 4 << 0 << "abcd" << 0.0 << "d";
    // No walked row lies in the reply, so both columns are blank even at minimum 0.
    QTest::newRow("rows only beyond the reply") << 2 << "" << 3 << 9 << 1 << 2 << 0 << "abcdefg" << 0.0 << "  ";
    // Column 0 is a lead byte, outside the field, so it is blank ahead of column 1's "a".
    QTest::newRow("column 0, min 0") << 2 << "1:1:9" << 1 << 1 << 0 << 1 << 0 << "a" << 0.0 << " a";
    QTest::newRow("columns 49 and 50, min 0") << 2 << "1:48:9" << 1 << 1 << 48 << 50 << 0 << "a" << 0.0 << "a  ";
    // Columns -3 to 1 give five characters, and only column 1 is in the reply.
    QTest::newRow("negative columns") << 2 << "1:1:9" << 1 << 1 << -3 << 1 << 3 << "a" << 3.0 << "    a";

    // Value characters shorter than the positions.
    QTest::newRow("mark beyond the values") << 5 << "4:1:9" << 1 << 5 << 1 << 1 << 3 << "ab" << 3.0 << " ";
    // A mark in row 4 would need values[3], which "ab" lacks, so the column stays blank; a mark in
    // row 2 picks "b".
    QTest::newRow("mark within the values") << 5 << "2:1:9" << 1 << 5 << 1 << 1 << 3 << "ab" << 3.0 << "b";
    // With one value character, rows 2 to 5 have none. Their level-0 marks make no double, so each
    // column picks "a".
    QTest::newRow("short values, min 0") << 5 << "" << 1 << 5 << 1 << 2 << 0 << "a" << 0.0 << "aa";
    // Row 1, walked last, would need values[4] and is ignored, so row 5's "a" stands alone.
    QTest::newRow("short values, reversed") << 5 << "5:1:9 1:1:9" << 5 << 1 << 1 << 1 << 3 << "ab" << 3.0 << "a";
    // With no value characters nothing can be picked, so every column is blank even at minimum 0.
    QTest::newRow("empty values") << 5 << "1:1:16 2:2:15" << 1 << 5 << 1 << 4 << 0 << "" << 3.0 << Blanks(4);
}

// Builds the reply from the row's marks and compares the decoded vertical field with the expected
// text.
void TestSheetDecoder::vertical()
{
    QFETCH(int, rows);
    QFETCH(QString, marks);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    QFETCH(int, firstColumn);
    QFETCH(int, lastColumn);
    QFETCH(int, minimumLevel);
    QFETCH(QString, values);
    QFETCH(double, difference);
    QFETCH(QString, expected);

    Reply reply(rows);
    reply.SetMarks(marks);
    QCOMPARE(DecodeVerticalField(reply.Sheet(), firstRow, lastRow, firstColumn, lastColumn, minimumLevel, values,
                                 difference),
             expected);
}

// The horizontal decoder swaps the roles: one character per row from firstRow to lastRow, and
// inside a row the n-th column walked picks values[n].
void TestSheetDecoder::horizontal_data()
{
    addDecodeColumns();
    const QString abcd = QStringLiteral("ABCD");

    QTest::newRow("one position marked") << 3 << "3:7:9" << 3 << 3 << 7 << 7 << 3 << "Z" << 3.0 << "Z";
    // Row 1 is marked in column 1, row 2 in column 2, row 3 in column 4, and row 4 is unmarked,
    // giving A, B, D and a blank.
    QTest::newRow("rows forward") << 4 << "1:1:9 2:2:9 3:4:9" << 1 << 4 << 1 << 4 << 3 << abcd << 3.0 << "ABD ";
    QTest::newRow("rows reversed") << 4 << "1:1:9 2:2:9 3:4:9" << 4 << 1 << 1 << 4 << 3 << abcd << 3.0 << " DBA";
    // Walking columns 4 down to 1 makes column 4 index 0 and column 1 index 3, so row 1 gives D
    // and row 3 gives A.
    QTest::newRow("columns reversed") << 4 << "1:1:9 2:2:9 3:4:9" << 1 << 4 << 4 << 1 << 3 << abcd << 3.0
                                      << "DCA ";
    QTest::newRow("columns 45 to 48") << 1 << "1:48:9" << 1 << 1 << 45 << 48 << 3 << abcd << 3.0 << "D";
    // Walking from 48 down, column 48 comes first and picks values[0].
    QTest::newRow("columns 48 to 45") << 1 << "1:48:9" << 1 << 1 << 48 << 45 << 3 << abcd << 3.0 << "A";

    // Double marks along the columns, difference 3.
    QTest::newRow("9,12 double") << 1 << "1:2:9 1:4:12" << 1 << 1 << 2 << 4 << 3 << "abc" << 3.0 << "*";
    QTest::newRow("8,12 darker wins") << 1 << "1:2:8 1:3:12" << 1 << 1 << 2 << 4 << 3 << "abc" << 3.0 << "b";
    QTest::newRow("12,8 lighter ignored") << 1 << "1:2:12 1:3:8" << 1 << 1 << 2 << 4 << 3 << "abc" << 3.0 << "a";
    QTest::newRow("10,8,12") << 1 << "1:2:10 1:3:8 1:4:12" << 1 << 1 << 2 << 4 << 3 << "abc" << 3.0 << "c";
    QTest::newRow("12,10,6") << 1 << "1:2:12 1:3:10 1:4:6" << 1 << 1 << 2 << 4 << 3 << "abc" << 3.0 << "*";
    QTest::newRow("10,8,12 walked back") << 1 << "1:2:10 1:3:8 1:4:12" << 1 << 1 << 4 << 2 << 3 << "abc" << 3.0
                                         << "*";
    QTest::newRow("difference 2.5, two apart") << 1 << "1:2:10 1:3:12" << 1 << 1 << 2 << 3 << 3 << "ab" << 2.5
                                               << "*";
    QTest::newRow("difference 2.5, three apart") << 1 << "1:2:10 1:3:13" << 1 << 1 << 2 << 3 << 3 << "ab" << 2.5
                                                 << "b";

    // Level 5 at minimum 5 is a mark; level 4 is not.
    QTest::newRow("min equal") << 1 << "1:3:5" << 1 << 1 << 1 << 4 << 5 << abcd << 3.0 << "C";
    QTest::newRow("min below") << 1 << "1:3:4" << 1 << 1 << 1 << 4 << 5 << abcd << 3.0 << " ";
    QTest::newRow("min 0, unmarked") << 3 << "" << 1 << 3 << 1 << 4 << 0 << abcd << 0.0 << "***";
    // One column is walked per row, so each level-0 row picks values[0].
    QTest::newRow("min 0, one column") << 3 << "" << 1 << 3 << 9 << 9 << 0 << abcd << 0.0 << "AAA";
    QTest::newRow("unmarked, min 1") << 63 << "" << 1 << 63 << 1 << 48 << 1 << QString(48, u'x') << 3.0
                                     << Blanks(63);

    // Outside the reply.
    QTest::newRow("rows 0 and beyond") << 2 << "1:1:9 2:2:9" << 0 << 3 << 1 << 2 << 3 << "ab" << 3.0 << " ab ";
    // Rows 0 and 3, or -1, 0, 3 and 4, lie outside the 2-row reply and give blanks around the rows
    // inside it.
    QTest::newRow("rows outside, min 0") << 2 << "" << -1 << 4 << 1 << 1 << 0 << "a" << 0.0 << "  aa  ";
    QTest::newRow("column 0, min 0") << 1 << "" << 1 << 1 << 0 << 1 << 0 << "ab" << 0.0 << "b";
    // Columns 47 and 48 are both level-0 marks and form a double; columns 49 and 50 add nothing.
    QTest::newRow("columns 47 to 50, min 0") << 1 << "" << 1 << 1 << 47 << 50 << 0 << "wxyz" << 0.0 << "*";
    // Columns 49 and 50 fall on a lead byte or beyond it, so neither row has a mark.
    QTest::newRow("columns 49 to 50, min 0") << 2 << "" << 1 << 2 << 49 << 50 << 0 << "yz" << 0.0 << "  ";
    // Walking from 50 down, column 47 is the fourth column walked and picks "d".
    QTest::newRow("columns 50 to 47, min 0") << 1 << "1:47:9" << 1 << 1 << 50 << 47 << 3 << "abcd" << 0.0 << "d";

    QTest::newRow("mark beyond the values") << 1 << "1:4:9" << 1 << 1 << 1 << 4 << 3 << "abc" << 3.0 << " ";
    QTest::newRow("short values, min 0") << 2 << "" << 1 << 2 << 1 << 4 << 0 << "a" << 0.0 << "aa";
    // With no value characters every row is blank.
    QTest::newRow("empty values") << 2 << "1:1:16" << 1 << 2 << 1 << 4 << 0 << "" << 3.0 << "  ";
}

// Works like vertical(), but through DecodeHorizontalField.
void TestSheetDecoder::horizontal()
{
    QFETCH(int, rows);
    QFETCH(QString, marks);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    QFETCH(int, firstColumn);
    QFETCH(int, lastColumn);
    QFETCH(int, minimumLevel);
    QFETCH(QString, values);
    QFETCH(double, difference);
    QFETCH(QString, expected);

    Reply reply(rows);
    reply.SetMarks(marks);
    QCOMPARE(DecodeHorizontalField(reply.Sheet(), firstRow, lastRow, firstColumn, lastColumn, minimumLevel, values,
                                   difference),
             expected);
}

// Ranges span up to the whole int range. The text must stop at MaxFieldWidth characters, and head
// lists the only characters that are not blank.
void TestSheetDecoder::hugeRanges_data()
{
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<int>("firstColumn");
    QTest::addColumn<int>("lastColumn");
    QTest::addColumn<QString>("head");

    // The reply has 2 rows; row 1 column 1 and row 2 column 2 are marked.
    QTest::newRow("vertical, all columns") << false << 1 << 2 << INT_MIN << INT_MAX << "";
    // Starting at column 1, columns 1 and 2 pick "a" (row 1) and "b" (row 2), and the rest are
    // blank.
    QTest::newRow("vertical, columns from 1") << false << 1 << 2 << 1 << INT_MAX << "ab";
    QTest::newRow("vertical, columns from INT_MAX down") << false << 1 << 2 << INT_MAX << INT_MIN << "";
    // An empty head means no character of the capped text comes from a marked position.
    QTest::newRow("vertical, all rows") << false << INT_MIN << INT_MAX << 1 << 2 << "";
    QTest::newRow("vertical, rows from 1") << false << 1 << INT_MAX << 1 << INT_MAX << "ab";
    QTest::newRow("vertical, rows from INT_MAX down") << false << INT_MAX << INT_MIN << 1 << 2 << "";
    QTest::newRow("horizontal, all rows") << true << INT_MIN << INT_MAX << 1 << 2 << "";
    QTest::newRow("horizontal, rows from 1") << true << 1 << INT_MAX << 1 << INT_MAX << "ab";
    QTest::newRow("horizontal, rows from INT_MAX down") << true << INT_MAX << INT_MIN << 1 << 2 << "";
    QTest::newRow("horizontal, all columns") << true << 1 << 2 << INT_MIN << INT_MAX << "";
    QTest::newRow("horizontal, columns from INT_MIN up") << true << 1 << 2 << INT_MIN << 2 << "";
}

// Decodes a 2-row reply with row 1, column 1 and row 2, column 2 marked, in the chosen direction.
void TestSheetDecoder::hugeRanges()
{
    QFETCH(bool, horizontal);
    QFETCH(int, firstRow);
    QFETCH(int, lastRow);
    QFETCH(int, firstColumn);
    QFETCH(int, lastColumn);
    QFETCH(QString, head);

    Reply reply(2);
    reply.SetMarks(QStringLiteral("1:1:9 2:2:9"));
    const QString values = QStringLiteral("ab");
    const QString text = horizontal
        ? DecodeHorizontalField(reply.Sheet(), firstRow, lastRow, firstColumn, lastColumn, 3, values, 3.0)
        : DecodeVerticalField(reply.Sheet(), firstRow, lastRow, firstColumn, lastColumn, 3, values, 3.0);
    // The width is computed in 64 bits because INT_MAX - INT_MIN overflows int: INT_MIN to INT_MAX
    // gives 2^32.
    const qint64 width = horizontal ? qAbs(qint64(lastRow) - firstRow) + 1 : qAbs(qint64(lastColumn) - firstColumn) + 1;
    // The output width is the field's span, capped at MaxFieldWidth.
    QCOMPARE(qint64(text.size()), qMin<qint64>(width, MaxFieldWidth));
    // The text must be the head followed by blanks for the rest of the width.
    QCOMPARE(text, head + Blanks(int(text.size() - head.size())));
}

void TestSheetDecoder::truncatedReply()
{
    // A reply that ends inside row 2, after the byte of columns 3 and 4.
    Reply reply = Reply::OfSize(BytesPerRow + 3, 2);
    // The 28-byte reply holds row 1 in full, then row 2's lead byte and the bytes for columns 1-2
    // and 3-4, with no CR. So column 4 is readable and column 5 is not.
    reply.SetMarks(QStringLiteral("2:1:9 2:3:9 2:4:9"));
    const QByteArray sheet = reply.Sheet();
    QCOMPARE(MarkLevel(sheet, 2, 4), 9);
    QCOMPARE(MarkLevel(sheet, 2, 5), -1);
    QCOMPARE(MarkLevel(sheet, 2, 48), -1);
    // Columns 5 and 6 exist only in row 1, whose level 0 is below minimum 3, so both are blank.
    QCOMPARE(DecodeVerticalField(sheet, 1, 2, 1, 6, 3, QStringLiteral("xy"), 3.0), QStringLiteral("y yy  "));
    // Column 1 has row 1 at 0 and row 2 at 9, so row 2 wins. Column 2 has both rows at 0, a
    // double. Columns 5 and 6 have row 1 alone, giving "x".
    QCOMPARE(DecodeVerticalField(sheet, 1, 2, 1, 6, 0, QStringLiteral("xy"), 0.0), QStringLiteral("y*yyxx"));
    // Row 1's columns 4 to 6 are all level 0, a double; row 2 has only column 4, "a"; row 3 lies
    // beyond the reply.
    QCOMPARE(DecodeHorizontalField(sheet, 1, 3, 4, 6, 0, QStringLiteral("abc"), 0.0), QStringLiteral("*a "));
    // From column 6 down, columns 4, 3 and 1 at level 9 are values[2], [3] and [5]. Equal levels
    // make a double.
    QCOMPARE(DecodeHorizontalField(sheet, 2, 2, 6, 1, 3, QStringLiteral("abcdef"), 3.0), QStringLiteral("*"));
    // Columns 6 and 5 are cut off, which leaves column 4 as values[2].
    QCOMPARE(DecodeHorizontalField(sheet, 2, 2, 6, 4, 3, QStringLiteral("abc"), 3.0), QStringLiteral("c"));
}

void TestSheetDecoder::allZeroReply()
{
    // 63 rows of zeros, lead bytes included, with no CR. No position reaches a minimum of 1.
    const QByteArray sheet(63 * BytesPerRow + 1, 0);
    for (int column = 1; column <= Columns; ++column)
        QCOMPARE(MarkLevel(sheet, 63, column), 0);
    const QString letters = QStringLiteral("ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ");
    QCOMPARE(DecodeVerticalField(sheet, 1, 63, 1, 48, 1, QString(63, u'x'), 3.0), Blanks(48));
    // Rows 29 to 1 match the 29 value characters, walked from column 48 down, and the result is
    // still all blank.
    QCOMPARE(DecodeVerticalField(sheet, 29, 1, 48, 1, 1, letters, 3.0), Blanks(48));
    QCOMPARE(DecodeHorizontalField(sheet, 1, 63, 1, 48, 1, QString(48, u'x'), 3.0), Blanks(63));
    QCOMPARE(DecodeHorizontalField(sheet, 63, 1, 29, 1, 1, letters, 3.0), Blanks(63));
    // At minimum 0 the same reply is all double marks.
    QCOMPARE(DecodeVerticalField(sheet, 1, 63, 1, 48, 0, QString(63, u'x'), 3.0), QString(48, u'*'));
}

// PadRight pads with spaces up to length, returns longer text whole, and caps the padding at
// MaxFieldWidth.
void TestSheetDecoder::padRight_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<QString>("expected");

    QTest::newRow("two to five") << "ab" << qint64(5) << "ab   ";
    QTest::newRow("six to three") << "abcdef" << qint64(3) << "abcdef";
    QTest::newRow("empty to two") << "" << qint64(2) << "  ";
    QTest::newRow("same length") << "abc" << qint64(3) << "abc";
    // A zero or negative length leaves the text as it is.
    QTest::newRow("length 0") << "a" << qint64(0) << "a";
    QTest::newRow("negative length") << "a" << qint64(-7) << "a";
    QTest::newRow("turkish") << "ĞŞ" << qint64(3) << "ĞŞ ";
    // A length of 2^32 does not fit an int, and the result is MaxFieldWidth blanks.
    QTest::newRow("beyond the widest field") << "" << (qint64(1) << 32) << Blanks(MaxFieldWidth);
    // A 5000-character text comes back unchanged for a length of 2^40.
    QTest::newRow("long text never cut") << QString(5000, u'x') << (qint64(1) << 40) << QString(5000, u'x');
}

void TestSheetDecoder::padRight()
{
    QFETCH(QString, text);
    QFETCH(qint64, length);
    QFETCH(QString, expected);
    QCOMPARE(PadRight(text, length), expected);
}

// Runs the tests without a GUI application object. The .moc include provides the meta-object code
// that Q_OBJECT needs for a class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestSheetDecoder)
#include "tst_sheetdecoder.moc"
