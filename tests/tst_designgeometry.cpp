// The design surface's arithmetic without a window: rounding, the numbers
// shown for a point, the cells a rectangle covers, and the lines of the
// design load and close with the placement of their pictures.
#include "designgeometry.h"
#include "definitionlayout.h"
#include "errors.h"

#include <QtTest>

using namespace DesignGeometry;
using namespace DefinitionLayout;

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
    void header();
};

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
    QFETCH(int, a);
    QTEST(Trunc(a), "trunc");
    QTEST(Nearest(a), "nearest");
    QTEST(SnapNearest(a), "snapped");
}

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
    const bool rowsBack = direction.at(0) == u'2';
    const bool colsBack = direction.at(1) == u'2';
    QCOMPARE(PlacementOf(numbers[0], numbers[1], numbers[2], numbers[3], rowsBack, colsBack, 60, left), picture);
    const FieldNumbers n = NumbersOf(picture, rowsBack, colsBack, 60, left);
    QCOMPARE((QList<int>{ n.TmBas, n.TmBit, n.Sutunbas, n.SutunBit }), numbers);
}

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
    QFETCH(QRect, rect);
    QFETCH(bool, left);
    QFETCH(QList<int>, numbers);
    const FieldNumbers n = NumbersOfSelection(rect, left);
    QCOMPARE((QList<int>{ n.TmBas, n.TmBit, n.Sutunbas, n.SutunBit }), numbers);
    // A picture between grid lines: its left is cut, its top snapped.
    QCOMPARE(EditSelection(QRect(12 * 17 + 16, 9 * 17 + 9, 20, 30)), QRect(12 * 17, 10 * 17, 20, 30));
}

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

void TestDesignGeometry::parseFieldLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("left");
    QTest::addColumn<QStringList>("expected"); // TmBas, TmBit, Sutunbas, SutunBit, HSabit, YatDik, Deger, XSabit, OkumaYon, AlanAd
    QTest::newRow("closed line") << "01=29=05=19=H=D=ABC=X=[AD]~21" << false
                                 << QStringList{ "01", "29", "05", "19", "H", "D", "ABC", "[AD]", "21", "AD" };
    QTest::newRow("bare suffix") << "01=29=05=19=H=D=ABC=X=[AD]~" << false
                                 << QStringList{ "01", "29", "05", "19", "H", "D", "ABC", "[AD]", "", "AD" };
    QTest::newRow("saved, right, forward") << "01=10=12=10=H=Y=ABC=X=[S]" << false
                                           << QStringList{ "01", "10", "12", "10", "H", "Y", "ABC", "[S]", "11", "S" };
    QTest::newRow("saved, right, reversed") << "10=01=10=12=H=Y=ABC=X=[S]" << false
                                            << QStringList{ "10", "01", "10", "12", "H", "Y", "ABC", "[S]", "22", "S" };
    QTest::newRow("saved, left, forward") << "51=47=12=14=H=D=ABCDE=X=[L]" << true
                                          << QStringList{ "51", "47", "12", "14", "H", "D", "ABCDE", "[L]", "11", "L" };
    QTest::newRow("saved, left, reversed") << "47=51=14=12=H=D=ABCDE=X=[L]" << true
                                           << QStringList{ "47", "51", "14", "12", "H", "D", "ABCDE", "[L]", "22", "L" };
    QTest::newRow("one-bubble X") << "05=05=07=07=H=D=X=X=[T]" << false
                                  << QStringList{ "05", "05", "07", "07", "H", "D", "X", "[T]", "11", "T" };
    QTest::newRow("values ending in X") << "05=07=07=07=H=D=ABX=X=[T]" << false
                                        << QStringList{ "05", "07", "07", "07", "H", "D", "ABX", "[T]", "11", "T" };
    QTest::newRow("values starting with X") << "05=07=07=07=H=D=XYZ=X=[T]~11" << false
                                            << QStringList{ "05", "07", "07", "07", "H", "D", "XYZ", "[T]", "11", "T" };
    QTest::newRow("tilde in the name") << "10=01=10=12=H=Y=ABC=X=[A~12B]" << false
                                       << QStringList{ "10", "01", "10", "12", "H", "Y", "ABC", "[A", "22", "A~12B" };
}

void TestDesignGeometry::parseFieldLine()
{
    QFETCH(QString, line);
    QFETCH(bool, left);
    QFETCH(QStringList, expected);
    const DefinitionRow r = ParseFieldLine(line, left);
    QCOMPARE((QStringList{ r.TmBas, r.TmBit, r.Sutunbas, r.SutunBit, r.HSabit, r.YatDik, r.Deger, r.XSabit, r.OkumaYon, r.AlanAd }),
             expected);
}

void TestDesignGeometry::loadedLinesComeBackUnchanged_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("left");
    QTest::addColumn<QString>("closed");
    QTest::newRow("right, forward") << "01=10=12=10=H=Y=ABC=X=[S]" << false << "01=10=12=10=H=Y=ABC=X=[S]~11";
    QTest::newRow("right, reversed") << "10=01=10=12=H=Y=ABC=X=[S]" << false << "10=01=10=12=H=Y=ABC=X=[S]~22";
    QTest::newRow("left, reversed rows") << "47=51=12=14=H=D=ABCDE=X=[L]" << true << "47=51=12=14=H=D=ABCDE=X=[L]~21";
    QTest::newRow("closed, left") << "51=47=12=14=H=D=ABCDE=X=[L]~11" << true << "51=47=12=14=H=D=ABCDE=X=[L]~11";
    QTest::newRow("X value") << "05=05=07=07=H=D=X=X=[T]" << false << "05=05=07=07=H=D=X=X=[T]~11";
    QTest::newRow("bare suffix") << "05=06=07=07=H=D=AB=X=[T]~" << false << "05=06=07=07=H=D=AB=X=[T]~";
}

void TestDesignGeometry::loadedLinesComeBackUnchanged()
{
    QFETCH(QString, line);
    QFETCH(bool, left);
    DefinitionRow r = ParseFieldLine(line, left);
    const QRect p = PlacementOf(r.TmBas.toInt(), r.TmBit.toInt(), r.Sutunbas.toInt(), r.SutunBit.toInt(), r.RowsBackward(),
                                r.ColumnsBackward(), 60, left);
    const FieldNumbers n = NumbersOf(p, r.RowsBackward(), r.ColumnsBackward(), 60, left);
    r.TmBas = TwoDigits(n.TmBas);
    r.TmBit = TwoDigits(n.TmBit);
    r.Sutunbas = TwoDigits(n.Sutunbas);
    r.SutunBit = TwoDigits(n.SutunBit);
    QTEST(CloseLine(r), "closed");
}

void TestDesignGeometry::header()
{
    QCOMPARE(HeaderTmCount("60=48=3=T=A"), 60);
    QVERIFY(HeaderTmOnLeft("60=48=3=T=A"));
    QVERIFY(!HeaderTmOnLeft("60=48=3=D=A"));
    QVERIFY_THROWS_EXCEPTION(EConvertError, HeaderTmCount("9=48=3=T=A"));
    QCOMPARE(TwoDigits(5), QStringLiteral("05"));
    QCOMPARE(TwoDigits(-1), QStringLiteral("-1"));
    QCOMPARE(TwoDigits(123), QStringLiteral("123"));
}

QTEST_APPLESS_MAIN(TestDesignGeometry)
#include "tst_designgeometry.moc"
