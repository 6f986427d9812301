// The designer's definition text and grid without a window: header and field
// lines read by their fixed positions, lengths, starts, the text rebuilt
// from the grid, and the side file's lines.
#include "definitiontext.h"
#include "errors.h"
#include "formdefinition.h"

#include <QtTest>

using namespace DefinitionText;

Q_DECLARE_METATYPE(DefinitionText::GridRow)

static GridRow row(const QString &name, const QString &b1, const QString &b2, const QString &c1, const QString &c2,
                   const QString &arr, const QString &values, const QString &start = QString(),
                   const QString &length = QString())
{
    GridRow r;
    r[ColName] = name;
    r[ColFirstRow] = b1;
    r[ColLastRow] = b2;
    r[ColFirstCol] = c1;
    r[ColLastCol] = c2;
    r[ColArrangement] = arr;
    r[ColValues] = values;
    r[ColStart] = start;
    r[ColLength] = length;
    return r;
}

static const QString AdLine = QStringLiteral("01=29=05=19=H=D=ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ=X=[AD]");
static const QString CevapLine = QStringLiteral("30=49=03=07=H=Y=ABCDE=X=[CEVAP]");

class TestDefinitionText : public QObject {
    Q_OBJECT
private slots:
    void header_data();
    void header();
    void fieldLine_data();
    void fieldLine();
    void lengthIsTheReadersWidth_data();
    void lengthIsTheReadersWidth();
    void lengthConversionError_data();
    void lengthConversionError();
    void textToGridFailureKeepsEarlierRows();
    void textToGridEmptiesEveryRowFirst();
    void computeStarts_data();
    void computeStarts();
    void computeStartsConversionError();
    void padTwoDigits_data();
    void padTwoDigits();
    void headerLine_data();
    void headerLine();
    void gridToText_data();
    void gridToText();
    void roundTripOfDesignerLines();
    void sideFile();
};

void TestDefinitionText::header_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("tmSayi");
    QTest::addColumn<QString>("sutSayi");
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("name");
    QTest::newRow("left") << "60=48=3=T=ORNEK" << "60" << "48" << "SOLDA" << "ORNEK";
    QTest::newRow("other third field") << "60=48=7=T=ORNEK" << "60" << "48" << "SOLDA" << "ORNEK";
    QTest::newRow("no name") << "60=48=3=D=" << "60" << "48" << "SAĞDA" << "";
    QTest::newRow("one-digit count") << "9=48=3=T=X" << "9=" << "8=" << "SAĞDA" << "";
    QTest::newRow("three-digit count") << "100=48=3=T=FORM" << "10" << "=4" << "SAĞDA" << "=FORM";
    QTest::newRow("small t") << "60=48=3=t=A" << "60" << "48" << "SAĞDA" << "A";
    QTest::newRow("Turkish name") << "60=48=3=D=ÖĞRENCİ Şİİ" << "60" << "48" << "SAĞDA" << "ÖĞRENCİ Şİİ";
    QTest::newRow("short line") << "6" << "6" << "" << "SAĞDA" << "";
    QTest::newRow("empty text") << "" << "" << "" << "SAĞDA" << "";
}

void TestDefinitionText::header()
{
    QFETCH(QString, line);
    const HeaderEdits e = HeaderFromLine(line);
    QTEST(e.TMSayi, "tmSayi");
    QTEST(e.SutSayi, "sutSayi");
    QTEST(e.TMYer, "side");
    QTEST(e.FormAd, "name");
}

void TestDefinitionText::fieldLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<GridRow>("cells");
    QTest::newRow("vertical, Turkish values")
        << AdLine << row("AD", "01", "29", "05", "19", "D", "ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ", "", "15");
    QTest::newRow("horizontal") << CevapLine << row("CEVAP", "30", "49", "03", "07", "Y", "ABCDE", "", "20");
    QTest::newRow("direction suffix") << AdLine + "~11"
                                      << row("AD", "01", "29", "05", "19", "D", "ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ", "", "15");
    QTest::newRow("bare suffix") << CevapLine + "~" << row("CEVAP", "30", "49", "03", "07", "Y", "ABCDE", "", "20");
    QTest::newRow("=X inside the values")
        << "01=02=05=05=H=D=A=XB=X=[V]" << row("V", "01", "02", "05", "05", "D", "A", "", "1");
    QTest::newRow("one-bubble X value") << "05=05=07=07=H=D=X=X=[T]" << row("T", "05", "05", "07", "07", "D", "X", "", "1");
    QTest::newRow("values ending in X") << "05=07=07=07=H=D=ABX=X=[T]"
                                        << row("T", "05", "07", "07", "07", "D", "ABX", "", "1");
    // No arrangement: the columns count, as the reader program counts them.
    QTest::newRow("cut short") << "05=14=12=1" << row("", "05", "14", "12", "1", "", "", "", "12");
    QTest::newRow("reversed pairs") << "14=05=19=12=H=D=0123456789=X=[NO]"
                                    << row("NO", "14", "05", "19", "12", "D", "0123456789", "", "8");
    QTest::newRow("reader-only fields after the name")
        << "05=14=12=12=H=D=0123456789=X=[NO]=SABIT=5=S"
        << row("NO", "05", "14", "12", "12", "D", "0123456789", "", "1");
}

void TestDefinitionText::fieldLine()
{
    QFETCH(QString, line);
    QFETCH(GridRow, cells);
    GridRow r = CellsFromLine(line);
    r[ColLength] = LengthOf(r);
    for (int c = 0; c < ColumnCount; ++c)
        QCOMPARE(r[c], cells[c]);
}

void TestDefinitionText::lengthIsTheReadersWidth_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("length");
    // Rows 5 to 14, columns 12 to 15.
    QTest::newRow("D") << "05=14=12=15=H=D=0123456789=X=[NO]" << "4";
    QTest::newRow("Y") << "05=14=12=15=H=Y=ABCD=X=[NO]" << "10";
    QTest::newRow("small y, written by hand") << "05=14=12=15=H=y=0123456789=X=[NO]" << "4";
    QTest::newRow("small d") << "05=14=12=15=H=d=0123456789=X=[NO]" << "4";
    QTest::newRow("another letter") << "05=14=12=15=H=X=0123456789=X=[NO]" << "4";
    QTest::newRow("a blank") << "05=14=12=15=H= =0123456789=X=[NO]" << "4";
    QTest::newRow("reversed rows, Y") << "14=05=15=12=H=Y=ABCD=X=[NO]" << "10";
}

// "Uzunluk" is the width the reader program gives the field in the data line.
void TestDefinitionText::lengthIsTheReadersWidth()
{
    QFETCH(QString, line);
    QFETCH(QString, length);
    QCOMPARE(LengthOf(CellsFromLine(line)), length);
    const FieldDefinition read = FormDefinition::ParseField(FormDefinition::SplitFields(line));
    QCOMPARE(QString::number(read.Width()), length);
}

void TestDefinitionText::lengthConversionError_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");
    // Character 15 is "=", so the columns count: characters 10-11 fail first.
    QTest::newRow("one-digit first row") << "5=14=12=12=H=D=0123456789=X=[NO]" << "'2=' is not a valid integer value";
    QTest::newRow("blank line") << "" << "'' is not a valid integer value";
    // The later cell of the pair converts first.
    QTest::newRow("both bad, vertical") << "05=14=a1=b2=H=D=0123456789=X=[NO]" << "'b2' is not a valid integer value";
    QTest::newRow("both bad, horizontal") << "a1=b2=12=12=H=Y=0123456789=X=[NO]" << "'b2' is not a valid integer value";
}

void TestDefinitionText::lengthConversionError()
{
    QFETCH(QString, line);
    QFETCH(QString, message);
    try {
        LengthOf(CellsFromLine(line));
        QFAIL("no conversion error");
    } catch (const EConvertError &e) {
        QCOMPARE(e.message(), message);
    }
}

void TestDefinitionText::textToGridFailureKeepsEarlierRows()
{
    const QStringList lines{ "60=48=3=T=ORNEK", AdLine, "5=14=12=12=H=D=0123456789=X=[NO]", CevapLine };
    HeaderEdits e;
    GridRows rows;
    QVERIFY_THROWS_EXCEPTION(EConvertError, TextToGrid(lines, e, rows));
    QCOMPARE(e.FormAd, QStringLiteral("ORNEK"));
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0][ColLength], QStringLiteral("15"));
    QCOMPARE(rows[1][ColName], QStringLiteral("NO"));
    QCOMPARE(rows[1][ColArrangement], QStringLiteral("="));
    QCOMPARE(rows[1][ColLength], QString());
    QVERIFY(IsEmptyRow(rows[2]));
}

void TestDefinitionText::textToGridEmptiesEveryRowFirst()
{
    HeaderEdits e;
    GridRows rows{ row("OLD", "01", "02", "03", "04", "D", "AB", "1", "2"), row("OLD2", "01", "02", "03", "04", "D", "AB", "3", "2") };
    QVERIFY_THROWS_EXCEPTION(EConvertError, TextToGrid({ "60=48=3=T=YENI", "x", CevapLine }, e, rows));
    QCOMPARE(rows.size(), 2);
    for (const GridRow &r : rows)
        QVERIFY(r[ColName] != QLatin1String("OLD") && r[ColName] != QLatin1String("OLD2") && r[ColStart].isEmpty());

    TextToGrid({}, e, rows);
    QCOMPARE(rows.size(), 0);
    QCOMPARE(e.TMYer, QStringLiteral("SAĞDA"));
    QVERIFY(e.TMSayi.isEmpty() && e.SutSayi.isEmpty() && e.FormAd.isEmpty());
}

void TestDefinitionText::computeStarts_data()
{
    QTest::addColumn<GridRows>("rows");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QStringList>("starts");
    const GridRow ad = row("AD", "01", "29", "05", "19", "D", "A", "9", "15");
    const GridRow cevap = row("CEVAP", "30", "49", "03", "07", "Y", "A", "9", "20");
    QTest::newRow("two fields") << GridRows{ ad, cevap } << 3 << QStringList{ "1", "16" };
    QTest::newRow("moved") << GridRows{ cevap, ad } << 3 << QStringList{ "1", "21" };
    QTest::newRow("added row gets no start") << GridRows{ ad, cevap, GridRow() } << 3 << QStringList{ "1", "16", "" };
    QTest::newRow("fewer rows than lines") << GridRows{ ad } << 5 << QStringList{ "1" };
    QTest::newRow("header only") << GridRows{ GridRow() } << 1 << QStringList{ "" };
}

void TestDefinitionText::computeStarts()
{
    QFETCH(GridRows, rows);
    QFETCH(int, lineCount);
    QFETCH(QStringList, starts);
    ComputeStarts(lineCount, rows);
    QCOMPARE(rows.size(), starts.size());
    for (int i = 0; i < starts.size(); ++i)
        QCOMPARE(rows[i][ColStart], starts[i]);
}

void TestDefinitionText::computeStartsConversionError()
{
    // An empty row dragged to the top has no length.
    GridRows rows{ GridRow(), row("AD", "01", "29", "05", "19", "D", "A", "7", "15"), row("B", "01", "02", "03", "03", "D", "AB", "8", "1") };
    try {
        ComputeStarts(3, rows);
        QFAIL("no conversion error");
    } catch (const EConvertError &e) {
        QCOMPARE(e.message(), QStringLiteral("'' is not a valid integer value"));
    }
    QCOMPARE(rows[0][ColStart], QStringLiteral("1"));
    QCOMPARE(rows[1][ColStart], QStringLiteral("7"));
    QCOMPARE(rows[2][ColStart], QStringLiteral("8"));
}

void TestDefinitionText::padTwoDigits_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("5") << "5" << "05";
    QTest::newRow("14") << "14" << "14";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("100") << "100" << "100";
    QTest::newRow("letter") << "a" << "0a";
}

void TestDefinitionText::padTwoDigits()
{
    QFETCH(QString, in);
    QTEST(DefinitionLayout::PadTwoDigits(in), "out");
}

void TestDefinitionText::headerLine_data()
{
    QTest::addColumn<QString>("tmSayi");
    QTest::addColumn<QString>("sutSayi");
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("line");
    QTest::newRow("left") << "60" << "48" << "SOLDA" << "ORNEK" << "60=48=3=T=ORNEK";
    QTest::newRow("right") << "60" << "48" << "SAĞDA" << "ORNEK" << "60=48=3=D=ORNEK";
    QTest::newRow("small solda") << "60" << "48" << "solda" << "A" << "60=48=3=D=A";
    QTest::newRow("no side") << "60" << "48" << "" << "" << "60=48=3=D=";
    QTest::newRow("one-digit counts") << "9" << "8" << "SOLDA" << "YENI" << "09=08=3=T=YENI";
    QTest::newRow("texts as typed") << " 6" << "abc" << "SOLDA" << " N " << " 6=abc=3=T= N ";
}

void TestDefinitionText::headerLine()
{
    QFETCH(QString, tmSayi);
    QFETCH(QString, sutSayi);
    QFETCH(QString, side);
    QFETCH(QString, name);
    QTEST(HeaderLine({ tmSayi, sutSayi, side, name }), "line");
}

void TestDefinitionText::gridToText_data()
{
    QTest::addColumn<GridRows>("rows");
    QTest::addColumn<QStringList>("fieldLines");
    const GridRow no = row("NO", "05", "14", "12", "12", "D", "0123456789", "1", "1");
    QTest::newRow("one row") << GridRows{ no } << QStringList{ "05=14=12=12=H=D=0123456789=X=[NO]" };
    QTest::newRow("one-digit numbers") << GridRows{ row("NO", "5", "14", "2", "2", "D", "0123456789") }
                                       << QStringList{ "05=14=02=02=H=D=0123456789=X=[NO]" };
    QTest::newRow("cut-short row") << GridRows{ row("", "05", "14", "12", "1", "", "", "", "10") }
                                   << QStringList{ "05=14=12=01=H===X=[]" };
    QTest::newRow("no field") << GridRows{ GridRow() } << QStringList();
    QTest::newRow("no row at all") << GridRows{} << QStringList();
    QTest::newRow("empty row on top") << GridRows{ GridRow(), no } << QStringList{ "05=14=12=12=H=D=0123456789=X=[NO]" };
    QTest::newRow("empty rows between and after")
        << GridRows{ no, GridRow(), no, GridRow() }
        << QStringList{ "05=14=12=12=H=D=0123456789=X=[NO]", "05=14=12=12=H=D=0123456789=X=[NO]" };
    GridRow startOnly;
    startOnly[ColStart] = "1";
    QTest::newRow("row with only a start") << GridRows{ startOnly, no } << QStringList{ "05=14=12=12=H=D=0123456789=X=[NO]" };
}

void TestDefinitionText::gridToText()
{
    QFETCH(GridRows, rows);
    QFETCH(QStringList, fieldLines);
    const QStringList text = GridToText({ "60", "48", "SOLDA", "ORNEK" }, rows);
    QCOMPARE(text, QStringList{ "60=48=3=T=ORNEK" } + fieldLines);
}

void TestDefinitionText::roundTripOfDesignerLines()
{
    // What the designer writes it reads back unchanged.
    const QStringList lines{ "60=48=3=D=ÖRNEK FORM", AdLine, CevapLine, "05=05=07=07=H=D=X=X=[Ş]",
                             "14=05=19=12=H=D=0123456789=X=[TERS]" };
    HeaderEdits e;
    GridRows rows;
    TextToGrid(lines, e, rows);
    ComputeStarts(lines.size(), rows);
    QCOMPARE(GridToText(e, rows), lines);

    // What the grid does not carry is lost.
    TextToGrid({ "60=48=5=T=A", AdLine + "~21", "05=14=12=12=H=D=0123456789=X=[NO]=K=3=S" }, e, rows);
    QCOMPARE(GridToText(e, rows), (QStringList{ "60=48=3=T=A", AdLine, "05=14=12=12=H=D=0123456789=X=[NO]" }));
}

void TestDefinitionText::sideFile()
{
    const GridRows rows{ row("AD", "01", "29", "05", "19", "D", "A", "1", "15"), GridRow(),
                         row("CEVAP", "30", "49", "03", "07", "Y", "A", "16", "20") };
    QCOMPARE(SideFileLines("ORNEK", rows), (QStringList{ "ORNEK", "AD:1-15", ":-", "CEVAP:16-20" }));
    QCOMPARE(SideFileLines("", {}), QStringList{ "" });
}

QTEST_APPLESS_MAIN(TestDefinitionText)
#include "tst_definitiontext.moc"
