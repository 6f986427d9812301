// The design surface's arithmetic without a window: rounding, the numbers
// shown for a point, the cells a rectangle covers, and the lines of the
// design load and close with the placement of their pictures.
#include "designgeometry.h"
#include "designrows.h"
#include "errors.h"

#include <QtTest>

using namespace DesignGeometry;

// QtTest runs each private slot as a test function. A slot ending in _data runs first and fills a
// table, and the test of the same name then runs once for each row of that table.
class TestDesignGeometry : public QObject {
    Q_OBJECT
private slots:
    void rounding_data();
    void rounding();
    void labels_data();
    void labels();
    void cellsRect_data();
    void cellsRect();
    void placementAndClose_data();
    void placementAndClose();
    void editedAndPastedNumbers_data();
    void editedAndPastedNumbers();
    void heldSelectionHeight_data();
    void heldSelectionHeight();
    void parseFieldLine_data();
    void parseFieldLine();
    void loadedLinesComeBackUnchanged_data();
    void loadedLinesComeBackUnchanged();
    void inReadingOrder_data();
    void inReadingOrder();
    void header();
};

// On a 17-pixel cell, Trunc goes toward zero, so -26 gives -1 where a floor would give -2. Nearest
// rounds by magnitude, so 9/17 gives 1 and -26/17 gives -2. The snapped column is always nearest
// times 17, as in 100 → 6 → 102 and 93 → 5 → 85.
void TestDesignGeometry::rounding_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("trunc");
    QTest::addColumn<int>("nearest");
    QTest::addColumn<int>("snapped");
    QTest::newRow("0") << 0 << 0 << 0 << 0;
    QTest::newRow("8") << 8 << 0 << 0 << 0;
    QTest::newRow("9") << 9 << 0 << 1 << 17;
    QTest::newRow("-8") << -8 << 0 << 0 << 0;
    QTest::newRow("-9") << -9 << 0 << -1 << -17;
    QTest::newRow("-26") << -26 << -1 << -2 << -34;
    QTest::newRow("scroll 100") << 100 << 5 << 6 << 102;
    QTest::newRow("scroll 93") << 93 << 5 << 5 << 85;
}

void TestDesignGeometry::rounding()
{
    // QTEST fetches each expected column itself, so a is the only value fetched by hand.
    QFETCH(int, a);
    QTEST(Trunc(a), "trunc");
    QTEST(Nearest(a), "nearest");
    QTEST(SnapNearest(a), "snapped");
}

// A row label is y/17+1 with no upper bound, so 2000 gives 118. With marks on the left a column is
// x/17+1. With marks on the right it is 50 - x/17, so 833 gives 1 and 870, past the sheet, gives
// -1.
void TestDesignGeometry::labels_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("left");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::newRow("right, first pixel") << 0 << 0 << false << 1 << 50;
    QTest::newRow("right, cell's last pixel") << 16 << 16 << false << 1 << 50;
    QTest::newRow("right, last cell") << 833 << 17 << false << 2 << 1;
    QTest::newRow("right, last pixel") << 849 << 40 << false << 3 << 1;
    QTest::newRow("left, first pixel") << 0 << 0 << true << 1 << 1;
    QTest::newRow("left, last pixel") << 849 << 0 << true << 1 << 50;
    QTest::newRow("beyond the sheet") << 870 << 2000 << true << 118 << 52;
    QTest::newRow("right of the right sheet") << 870 << 0 << false << 1 << -1;
}

void TestDesignGeometry::labels()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, left);
    QTEST(RowLabel(y), "row");
    QTEST(ColumnLabel(x, left), "column");
}

// Row r starts at (r-1)*17. A column starts at (index+1)*17, where index is c-1 with marks on the
// left and 50-c with marks on the right, so one right-hand cell lands at 850. The two corners may
// come in either order and give the same rect.
void TestDesignGeometry::cellsRect_data()
{
    QTest::addColumn<QList<int>>("cells"); // row A, column A, row B, column B
    QTest::addColumn<bool>("left");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("one cell, left") << QList<int>{ 1, 1, 1, 1 } << true << QRect(17, 0, 17, 17);
    QTest::newRow("one cell, right") << QList<int>{ 1, 1, 1, 1 } << false << QRect(850, 0, 17, 17);
    QTest::newRow("down and right, left") << QList<int>{ 10, 12, 14, 14 } << true << QRect(204, 153, 51, 85);
    QTest::newRow("up and left, left") << QList<int>{ 14, 14, 10, 12 } << true << QRect(204, 153, 51, 85);
    // Marks on the right: column 14 from the right is index 36.
    QTest::newRow("right marks") << QList<int>{ 3, 14, 5, 12 } << false << QRect(629, 34, 51, 51);
}

void TestDesignGeometry::cellsRect()
{
    QFETCH(QList<int>, cells);
    QFETCH(bool, left);
    QTEST(CellsRect(cells[0], cells[1], cells[2], cells[3], left), "rect");
}

// Forward means top to bottom and left to right on screen. With marks on the left, rows count from
// the bottom, so rows 51 to 47 of 60 are screen rows 10 to 14 (y 153, height 85). With marks on
// the right, columns 12 to 10 are indices 38 to 40 (x 663). A '2' swaps the pair it governs. The
// last row shows placement is not clipped: rows 62 to 65 give y 1037 and columns 55 to 52 give x
// -68.
void TestDesignGeometry::placementAndClose_data()
{
    QTest::addColumn<QList<int>>("numbers"); // TmBas, TmBit, Sutunbas, SutunBit
    QTest::addColumn<QString>("direction");
    QTest::addColumn<bool>("left");
    QTest::addColumn<QRect>("picture");
    QTest::newRow("left, forward") << QList<int>{ 51, 47, 12, 14 } << "11" << true << QRect(204, 153, 51, 85);
    QTest::newRow("left, rows up") << QList<int>{ 47, 51, 12, 14 } << "21" << true << QRect(204, 153, 51, 85);
    QTest::newRow("right, forward") << QList<int>{ 1, 10, 12, 10 } << "11" << false << QRect(663, 0, 51, 170);
    QTest::newRow("right, columns backward") << QList<int>{ 1, 10, 10, 12 } << "12" << false << QRect(663, 0, 51, 170);
    QTest::newRow("right, both backward") << QList<int>{ 10, 1, 10, 12 } << "22" << false << QRect(663, 0, 51, 170);
    QTest::newRow("off the sheet") << QList<int>{ 62, 65, 55, 52 } << "11" << false << QRect(-68, 1037, 68, 68);
}

void TestDesignGeometry::placementAndClose()
{
    QFETCH(QList<int>, numbers);
    QFETCH(QString, direction);
    QFETCH(bool, left);
    QFETCH(QRect, picture);
    // The direction text has two characters, the first for rows and the second for columns, and
    // only '2' means backward.
    const bool rowsBack = direction.at(0) == u'2';
    const bool colsBack = direction.at(1) == u'2';
    QCOMPARE(PlacementOf(numbers[0], numbers[1], numbers[2], numbers[3], rowsBack, colsBack, 60, left), picture);
    // NumbersOf must undo PlacementOf. With the same flags and 60 rows, the picture gives back the
    // four numbers in their stored order.
    const FieldNumbers n = NumbersOf(picture, rowsBack, colsBack, 60, left);
    QCOMPARE((QList<int>{ n.TmBas, n.TmBit, n.Sutunbas, n.SutunBit }), numbers);
}

// NumbersOfSelection returns each pair in ascending order on either side. The picture at x 204
// covers left columns 12 to 14 and right columns 39 down to 37, which come back as 37, 39. Rows
// are 10 to 12, counted from the top in both cases.
void TestDesignGeometry::editedAndPastedNumbers_data()
{
    QTest::addColumn<QRect>("rect"); // a picture on the plane, or the paste point and the copied size
    QTest::addColumn<bool>("left");
    QTest::addColumn<QList<int>>("numbers"); // TmBas, TmBit, Sutunbas, SutunBit

    // Columns 12 to 14 from the left, rows 10 to 12.
    const QRect picture(12 * 17, 9 * 17, 3 * 17, 3 * 17);
    QTest::newRow("picture, marks on the right") << picture << false << QList<int>{ 10, 12, 37, 39 };
    QTest::newRow("picture, marks on the left") << picture << true << QList<int>{ 10, 12, 12, 14 };
    // A paste point in a cell's right half: the marks on the left round to
    // the next grid line, the marks on the right take the cell under it.
    const QRect paste(12 * 17 + 12, 9 * 17 + 12, 3 * 17 + 10, 3 * 17 + 10);
    QTest::newRow("paste point, marks on the left") << paste << true << QList<int>{ 10, 13, 13, 15 };
    QTest::newRow("paste point, marks on the right") << paste << false << QList<int>{ 10, 13, 36, 39 };
}

void TestDesignGeometry::editedAndPastedNumbers()
{
    // The EditSelection check does not use this row's data, so it repeats for every row. There,
    // 220 truncates to 204, 162 (9.5 cells) rounds to 170, and the 20 by 30 size is kept.
    QFETCH(QRect, rect);
    QFETCH(bool, left);
    QFETCH(QList<int>, numbers);
    const FieldNumbers n = NumbersOfSelection(rect, left);
    QCOMPARE((QList<int>{ n.TmBas, n.TmBit, n.Sutunbas, n.SutunBit }), numbers);
    // A picture between grid lines: its left is cut, its top snapped.
    QCOMPARE(EditSelection(QRect(12 * 17 + 16, 9 * 17 + 9, 20, 30)), QRect(12 * 17, 10 * 17, 20, 30));
}

// The height runs from the later of the top's row and firstRow down to row 60. A top of 153 is row
// 10, so firstRow 5 or 10 gives 51 rows and firstRow 20 gives 41. A top on row 60 keeps one row.
void TestDesignGeometry::heldSelectionHeight_data()
{
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("height");
    QTest::newRow("rectangle at the first row") << 10 << 9 * 17 << 51 * 17;
    QTest::newRow("rectangle below the first row") << 5 << 9 * 17 << 51 * 17;
    QTest::newRow("rectangle above the first row") << 20 << 9 * 17 << 41 * 17;
    QTest::newRow("last row") << 60 << 59 * 17 << 17;
}

// Holding the last row at 60 ends the rectangle at the sheet's last row at most.
void TestDesignGeometry::heldSelectionHeight()
{
    QFETCH(int, firstRow);
    QFETCH(int, top);
    QTEST(HeldSelectionHeight(firstRow, 60, top), "height");
}

// Splits and parses one saved line into the field and keeps the raw text beside it, as a loaded
// design entry would hold it.
static DesignedField fieldOf(const QString &line)
{
    DesignedField d;
    d.field = FormDefinition::ParseField(FormDefinition::SplitFields(line));
    d.line = line;
    return d;
}

// A saved line holds TmBas, TmBit, Sutunbas, SutunBit, HSabit, YatDik, Deger and XSabit, then the
// name in brackets. The reading direction is not stored but comes from the order of each pair.
// With marks on the right, falling rows or rising columns read backward; on the left, rising rows
// or falling columns do; equal numbers read forward. Numbers come back as two digits with blanks
// dropped, so " 5 " gives "05".
void TestDesignGeometry::parseFieldLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("left");
    QTest::addColumn<QStringList>("expected"); // TmBas, TmBit, Sutunbas, SutunBit, HSabit, YatDik, Deger, XSabit, OkumaYon, AlanAd
    QTest::newRow("saved, right, forward") << "01=10=12=10=H=Y=ABC=X=[S]" << false
                                           << QStringList{ "01", "10", "12", "10", "H", "Y", "ABC", "X", "11", "S" };
    QTest::newRow("saved, right, reversed") << "10=01=10=12=H=Y=ABC=X=[S]" << false
                                            << QStringList{ "10", "01", "10", "12", "H", "Y", "ABC", "X", "22", "S" };
    QTest::newRow("saved, left, forward") << "51=47=12=14=H=D=ABCDE=X=[L]" << true
                                          << QStringList{ "51", "47", "12", "14", "H", "D", "ABCDE", "X", "11", "L" };
    QTest::newRow("saved, left, reversed") << "47=51=14=12=H=D=ABCDE=X=[L]" << true
                                           << QStringList{ "47", "51", "14", "12", "H", "D", "ABCDE", "X", "22", "L" };
    QTest::newRow("one-bubble X") << "05=05=07=07=H=D=X=X=[T]" << false
                                  << QStringList{ "05", "05", "07", "07", "H", "D", "X", "X", "11", "T" };
    QTest::newRow("blanks and one digit") << " 5 =14= 12=12=H= D =0123456789= X=[NO]" << false
                                          << QStringList{ "05", "14", "12", "12", "H", "D", "0123456789", " ", "11", "NO" };
    QTest::newRow("tilde in the name") << "10=01=10=12=H=Y=ABC=X=[A~12B]" << false
                                       << QStringList{ "10", "01", "10", "12", "H", "Y", "ABC", "X", "22", "A~12B" };
}

// A loaded field's design entry holds the numbers and texts the reader reads.
void TestDesignGeometry::parseFieldLine()
{
    QFETCH(QString, line);
    QFETCH(bool, left);
    QFETCH(QStringList, expected);
    const DefinitionRow r = DesignRows::RowOf(fieldOf(line), 0, left);
    QCOMPARE((QStringList{ r.TmBas, r.TmBit, r.Sutunbas, r.SutunBit, r.HSabit, r.YatDik, r.Deger, r.XSabit, r.OkumaYon, r.AlanAd }),
             expected);
}

// The lines include some partly or wholly off the 60-row, 50-column sheet, and numbers near the
// int limits, -2000000000 and 2000000000.
void TestDesignGeometry::loadedLinesComeBackUnchanged_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("left");
    QTest::newRow("right, forward") << "01=10=12=10=H=Y=ABC=X=[S]" << false;
    QTest::newRow("right, reversed") << "10=01=10=12=H=Y=ABC=X=[S]" << false;
    QTest::newRow("left, reversed rows") << "47=51=12=14=H=D=ABCDE=X=[L]" << true;
    QTest::newRow("left, forward") << "51=47=12=14=H=D=ABCDE=X=[L]" << true;
    QTest::newRow("X value") << "05=05=07=07=H=D=X=X=[T]" << false;
    QTest::newRow("past the last row") << "55=70=07=07=H=Y=A=X=[T]" << false;
    QTest::newRow("past the last row, left") << "05=-3=07=07=H=Y=A=X=[T]" << true;
    QTest::newRow("columns 49 to 60") << "05=05=49=60=H=D=A=X=[T]" << true;
    QTest::newRow("wholly off the sheet") << "70=99=60=90=H=D=A=X=[T]" << false;
    QTest::newRow("far off") << "1=2000000000=-2000000000=3=H=D=A=X=[T]" << false;
}

// Placed and closed without a move, a field keeps its numbers; its picture
// shows the cells of the sheet it covers.
void TestDesignGeometry::loadedLinesComeBackUnchanged()
{
    QFETCH(QString, line);
    QFETCH(bool, left);
    const DesignedField d = fieldOf(line);
    DefinitionRow r = DesignRows::RowOf(d, 0, left);
    // ClosedNumbers is given this same rect below, as a picture that has not been moved.
    r.Placed = DesignRows::PictureRect(r, 60, left);
    r.PlacedDirection = r.OkumaYon;
    // Every line, however far off, must give a picture inside the sheet that is at least one Pitch
    // wide and high.
    QVERIFY(SheetBounds(60).contains(r.Placed));
    QVERIFY(r.Placed.width() >= Pitch && r.Placed.height() >= Pitch);
    // Closing with the unmoved picture returns the loaded numbers, off-sheet ones included, rather
    // than numbers read back from the picture.
    const FieldNumbers n = DesignRows::ClosedNumbers(r, r.Placed, 60, left);
    QCOMPARE((QList<int>{ n.TmBas, n.TmBit, n.Sutunbas, n.SutunBit }),
             (QList<int>{ d.field.TmBas, d.field.TmBit, d.field.Sutunbas, d.field.SutunBit }));
    // On the sheet the picture's own numbers are the field's too.
    const auto onSheet = [](int n, int last) { return n >= 1 && n <= last; };
    // The check applies only when all four numbers are on the sheet. An off-sheet line's picture
    // sits inside the sheet, so reading it back would give other numbers.
    if (onSheet(d.field.TmBas, 60) && onSheet(d.field.TmBit, 60) && onSheet(d.field.Sutunbas, Columns)
        && onSheet(d.field.SutunBit, Columns)) {
        const FieldNumbers p = NumbersOf(r.Placed, r.RowsBackward(), r.ColumnsBackward(), 60, left);
        QCOMPARE((QList<int>{ p.TmBas, p.TmBit, p.Sutunbas, p.SutunBit }),
                 (QList<int>{ d.field.TmBas, d.field.TmBit, d.field.Sutunbas, d.field.SutunBit }));
    }
    // Moved by a cell, it takes the picture's numbers.
    const FieldNumbers moved = DesignRows::ClosedNumbers(r, r.Placed.translated(0, Pitch), 60, left);
    // One Pitch down is one row, so the closed TmBas must follow the moved picture rather than the
    // loaded line.
    QCOMPARE(moved.TmBas, NumbersOf(r.Placed.translated(0, Pitch), r.RowsBackward(), r.ColumnsBackward(), 60, left).TmBas);
    // Placing and closing must leave the parsed field that FieldOf rebuilds from the row equal to
    // the one loaded.
    QCOMPARE(DesignRows::FieldOf(r), d.field);
}

// The shown numbers depend only on the direction and the side, not on the order the field was
// drawn in. Rows rise unless rows read backward. Columns rise with marks on the left and fall with
// marks on the right, and a backward column flag reverses them.
void TestDesignGeometry::inReadingOrder_data()
{
    QTest::addColumn<bool>("left");
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QList<int>>("shown"); // rows 1 to 6 from the top, columns 3 to 5 from the marks
    QTest::newRow("left, 11") << true << "11" << QList<int>{ 1, 6, 3, 5 };
    QTest::newRow("left, 22") << true << "22" << QList<int>{ 6, 1, 5, 3 };
    QTest::newRow("right, 11") << false << "11" << QList<int>{ 1, 6, 5, 3 };
    QTest::newRow("right, 12") << false << "12" << QList<int>{ 1, 6, 3, 5 };
    QTest::newRow("right, 21") << false << "21" << QList<int>{ 6, 1, 5, 3 };
}

// The row dialog's numbers run as the field is read, whichever way it was drawn.
void TestDesignGeometry::inReadingOrder()
{
    QFETCH(bool, left);
    QFETCH(QString, direction);
    // Both drawn orders, 6 to 1 with 5 to 3 and 1 to 6 with 3 to 5, must give the same shown row.
    for (const FieldNumbers drawn : { FieldNumbers{ 6, 1, 5, 3 }, FieldNumbers{ 1, 6, 3, 5 } }) {
        const FieldNumbers n = InReadingOrder(drawn, direction.at(0) == u'2', direction.at(1) == u'2', left);
        QTEST((QList<int>{ n.TmBas, n.TmBit, n.Sutunbas, n.SutunBit }), "shown");
    }
}

// TwoDigits pads 5 to "05", while -1 and 123 keep their own width.
void TestDesignGeometry::header()
{
    QCOMPARE(FormDefinition::TwoDigits(5), QStringLiteral("05"));
    QCOMPARE(FormDefinition::TwoDigits(-1), QStringLiteral("-1"));
    QCOMPARE(FormDefinition::TwoDigits(123), QStringLiteral("123"));
}

// QTEST_APPLESS_MAIN builds main without an application object, so none of these tests can open a
// widget.
QTEST_APPLESS_MAIN(TestDesignGeometry)
#include "tst_designgeometry.moc"
