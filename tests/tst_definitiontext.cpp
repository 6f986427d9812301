// The designer's definition without a window: a file read as the reader
// program reads it, the grid's cells, lengths and starts, the header the
// edits make, the lines and bytes a save writes and what the reader would
// read otherwise in them, and the side file's lines.
#include "ansi.h"
#include "definitiontext.h"
#include "errors.h"
#include "formdefinition.h"
#include "savefile.h"

#include <QtTest>

using namespace DefinitionText;

// Tests the definition model without a window. Each file is opened from bytes into a
// TDefinitionModel and checked three ways: against the grid rows GridOf builds, against the header
// edits EditsOf builds, and against FormDefinition's own parse of the same line. An unchanged file
// must come back from FileBytes byte for byte, and a failed Open must leave the definition opened
// before it. Starts in SideFileLines must follow every row move, removal and addition. Lines
// written by FieldLine and headers made by HeaderOf must read back the same, and Misreadings must
// name each line the reader would read otherwise.
static const QString AdLine = QStringLiteral("01=29=05=19=H=D=ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ=X=[AD]");
// With AdLine first, CEVAP starts at 16. AD's length 15 is its columns 05 to 19 under arrangement
// D (19 − 5 + 1). CEVAP's length 20 is its rows 30 to 49 under Y (49 − 30 + 1).
static const QString CevapLine = QStringLiteral("30=49=03=07=H=Y=ABCDE=X=[CEVAP]");

// Text becomes file bytes through Ansi::encode, the encoding the saved files are also compared in.
static QByteArray bytesOf(const QString &text) { return Ansi::encode(text); }

// name, first row, last row, first column, last column, arrangement, values, start, length
static QStringList cellsOf(const GridRow &r)
{
    // Cells are picked by column constant, so this list follows the order in the comment above,
    // whatever the grid's own column order; the handle column is left out.
    return { r[ColName], r[ColFirstRow], r[ColLastRow], r[ColFirstCol], r[ColLastCol], r[ColArrangement], r[ColValues],
             r[ColStart], r[ColLength] };
}

class TestDefinitionText : public QObject {
    Q_OBJECT
private slots:
    void fieldAsTheReaderReadsIt_data();
    void fieldAsTheReaderReadsIt();
    void headerAsTheReaderReadsIt_data();
    void headerAsTheReaderReadsIt();
    void unchangedFileIsWrittenBackByteForByte_data();
    void unchangedFileIsWrittenBackByteForByte();
    void failedOpenLeavesTheModel_data();
    void failedOpenLeavesTheModel();
    void startsFollowEveryRowChange();
    void changedEditsMakeTheHeader_data();
    void changedEditsMakeTheHeader();
    void writtenLinesReadBack_data();
    void writtenLinesReadBack();
    void misreadingsAreNamed();
    void sideFile();
};

void TestDefinitionText::fieldAsTheReaderReadsIt_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("cells");
    // D counts columns, so AD's length is 15, and the only field starts at 1. The Turkish letters
    // of the values cell come through the encoding unchanged.
    QTest::newRow("vertical, Turkish values")
        << AdLine << QStringList{ "AD", "01", "29", "05", "19", "D", "ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ", "1", "15" };
    // Y counts rows instead: rows 30 to 49 give 20.
    QTest::newRow("horizontal") << CevapLine << QStringList{ "CEVAP", "30", "49", "03", "07", "Y", "ABCDE", "1", "20" };
    // Blanks around the arrangement letter are dropped, and D over the single column 12 gives
    // length 1.
    QTest::newRow("blank after D") << "05=14=12=12=H=D =0123456789=X=[NO]"
                                   << QStringList{ "NO", "05", "14", "12", "12", "D", "0123456789", "1", "1" };
    // With the blank dropped this is Y again, counting rows 05 to 14: 10.
    QTest::newRow("blank before Y") << "05=14=12=15=H= Y=ABCD=X=[NO]"
                                    << QStringList{ "NO", "05", "14", "12", "15", "Y", "ABCD", "1", "10" };
    // Only the first letter is kept, so DY shows as D and counts the one column.
    QTest::newRow("DY kept as D") << "05=14=12=12=H=DY=0123456789=X=[NO]"
                                  << QStringList{ "NO", "05", "14", "12", "12", "D", "0123456789", "1", "1" };
    // An empty arrangement counts columns like D, giving 1.
    QTest::newRow("no arrangement") << "05=14=12=12=H==0123456789=X=[NO]"
                                    << QStringList{ "NO", "05", "14", "12", "12", "", "0123456789", "1", "1" };
    QTest::newRow("blank before H") << "05=14=12=12= H=D=0123456789=X=[NO]"
                                    << QStringList{ "NO", "05", "14", "12", "12", "D", "0123456789", "1", "1" };
    // Numbers are shown with two digits whatever they were written with: 5 becomes 05, 014 becomes
    // 14, and " 12 " loses its blanks.
    QTest::newRow("one and three digits") << "5=014=12= 12 =H=D=0123456789=X=[NO]"
                                          << QStringList{ "NO", "05", "14", "12", "12", "D", "0123456789", "1", "1" };
    // The field after the values (small x, Q, or a blank before X) changes none of the cells
    // shown.
    QTest::newRow("small x") << "05=14=12=12=H=D=0123456789=x=[NO]"
                             << QStringList{ "NO", "05", "14", "12", "12", "D", "0123456789", "1", "1" };
    QTest::newRow("Q") << "05=14=12=12=H=D=0123456789=Q=[NO]"
                       << QStringList{ "NO", "05", "14", "12", "12", "D", "0123456789", "1", "1" };
    QTest::newRow("blank X") << "05=14=12=12=H=D=0123456789= X=[NO]"
                             << QStringList{ "NO", "05", "14", "12", "12", "D", "0123456789", "1", "1" };
    // A line that ends after the values has an empty name.
    QTest::newRow("no name") << "05=14=12=12=H=D=0123456789"
                             << QStringList{ "", "05", "14", "12", "12", "D", "0123456789", "1", "1" };
    // Small y is kept as written but counts columns, like D. Columns 21 down to 12 give 10, where
    // the single row 05 would give 1.
    QTest::newRow("small y is vertical") << "05=05=21=12=H=y=0123456789=X=[NO]"
                                         << QStringList{ "NO", "05", "05", "21", "12", "y", "0123456789", "1", "10" };
    // Small d also counts columns: 10 to 12 gives 3.
    QTest::newRow("small d") << "02=05=10=12=H=d=ABCD=X=[F]" << QStringList{ "F", "02", "05", "10", "12", "d", "ABCD", "1", "3" };
    // Fields after the name are kept in the model but not shown.
    QTest::newRow("trailing fields") << "05=14=12=12=H=D=0123456789=X=[NO]=AB=5=S"
                                     << QStringList{ "NO", "05", "14", "12", "12", "D", "0123456789", "1", "1" };
    // The line is split at every '=', so the values cell holds only "A", and the name cell is
    // filled from a later field, here X.
    QTest::newRow("=X inside the values") << "01=02=05=05=H=D=A=XB=X=[V]"
                                          << QStringList{ "X", "01", "02", "05", "05", "D", "A", "1", "1" };
    // Reversed pairs are shown as written and still count 19 − 12 + 1 = 8 columns.
    QTest::newRow("reversed pairs") << "14=05=19=12=H=D=0123456789=X=[NO]"
                                    << QStringList{ "NO", "14", "05", "19", "12", "D", "0123456789", "1", "8" };
}

// The grid shows each line as the reader program takes it apart.
void TestDefinitionText::fieldAsTheReaderReadsIt()
{
    QFETCH(QString, line);
    QFETCH(QStringList, cells);
    TDefinitionModel m;
    // A fixed header line goes first so that the field under test is the model's only row.
    m.Open(bytesOf("60=48=3=D=F\r\n" + line + "\r\n"));
    const GridRows rows = GridOf(m);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(cellsOf(rows.at(0)), cells);
    // FormDefinition parses the same line independently. The model's field and the grid's length
    // must both agree with it, so the grid cannot show a field other than the one the reader
    // builds.
    const FieldDefinition read = FormDefinition::ParseField(FormDefinition::SplitFields(line));
    QCOMPARE(m.Rows().at(0).field, read);
    // The length cell is the field's Width() written in decimal.
    QCOMPARE(rows.at(0)[ColLength], QString::number(read.Width()));
}

void TestDefinitionText::headerAsTheReaderReadsIt_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("edits"); // TM Sayısı, Sütun Sayısı, TM Yeri, Form Adı
    // MinOkuma is the header's third number; no edit shows it, so it is checked against the
    // header.
    QTest::addColumn<int>("minOkuma");
    // Only capital T is shown as SOLDA; D and small t both show as SAĞDA.
    QTest::newRow("left") << "60=48=3=T=ORNEK" << QStringList{ "60", "48", "SOLDA", "ORNEK" } << 3;
    QTest::newRow("MinOkuma 5") << "60=48=5=T=ORNEK" << QStringList{ "60", "48", "SOLDA", "ORNEK" } << 5;
    QTest::newRow("MinOkuma 12") << "60=48=12=T=F" << QStringList{ "60", "48", "SOLDA", "F" } << 12;
    QTest::newRow("no name, as the designer wrote it") << "60=48=3=T=" << QStringList{ "60", "48", "SOLDA", "" } << 3;
    // A one-digit count is shown with two digits, 09; a three-digit count is shown as written.
    QTest::newRow("one-digit count") << "9=48=3=D=X" << QStringList{ "09", "48", "SAĞDA", "X" } << 3;
    QTest::newRow("three-digit count") << "100=48=3=T=FORM" << QStringList{ "100", "48", "SOLDA", "FORM" } << 3;
    QTest::newRow("small t") << "60=48=3=t=A" << QStringList{ "60", "48", "SAĞDA", "A" } << 3;
    // Blanks around each part are dropped, while blanks inside the name stay.
    QTest::newRow("blanks") << " 60 = 48 =3= T = ÖĞRENCİ Şİİ " << QStringList{ "60", "48", "SOLDA", "ÖĞRENCİ Şİİ" } << 3;
}

void TestDefinitionText::headerAsTheReaderReadsIt()
{
    QFETCH(QString, line);
    QFETCH(QStringList, edits);
    TDefinitionModel m;
    m.Open(bytesOf(line));
    const HeaderEdits e = EditsOf(m);
    QCOMPARE((QStringList{ e.TMSayi, e.SutSayi, e.TMYer, e.FormAd }), edits);
    QTEST(m.Header().MinOkuma, "minOkuma");
    // Shown as read, the edits change nothing in the header.
    QVERIFY(!Changed(e, e, true).Any());
    // HeaderOf, given the same edits as typed and as read, gives back the header that was read,
    // MinOkuma included.
    QCOMPARE(HeaderOf(e, e, m), m.Header());
}

void TestDefinitionText::unchangedFileIsWrittenBackByteForByte_data()
{
    QTest::addColumn<QByteArray>("file");
    // These rows are raw bytes rather than encoded text, so each byte is exactly what the model
    // must give back.
    const QByteArray header = "20=48=3=D=F";
    QTest::newRow("designer's own") << bytesOf("60=48=3=D=ÖRNEK\r\n" + AdLine + "\r\n" + CevapLine + "\r\n");
    // Blank lines, including one holding a single blank, before and after the definition must
    // survive unchanged.
    QTest::newRow("blank lines before and after") << QByteArray("\r\n \r\n" + header + "\r\n05=14=12=12=H=D=0123456789=X=[NO]\r\n\r\n\r\n");
    // An LF line end, and a last line with no line end, must come back as they were.
    QTest::newRow("LF alone, no end") << QByteArray(header + "\n05=14=12=12=H=D=0123456789=X=[NO]");
    QTest::newRow("trailing fields, MinOkuma 5") << QByteArray("60=48=5=T=F\r\n05=14=12=12=H=D=0123456789=X=[NO]=AB=5=S\r\n");
    QTest::newRow("blanks everywhere") << QByteArray(" 5 = 14=12=12 =H= D =0123456789= X=[NO]  \r\n");
    QTest::newRow("header only, no name") << QByteArray("60=48=3=T=\r\n");
    // Every byte from 1 to 255 except CR, LF and '=' goes into one name, so any byte changed on
    // the way through the model shows.
    QTest::newRow("every byte in a name") << [] {
        QByteArray b = "60=48=3=D=F\r\n05=05=12=12=H=D=A=X=[";
        for (int c = 1; c < 256; ++c)
            if (c != '\r' && c != '\n' && c != '=')
                b += char(c);
        return b + "]\r\n";
    }();
}

void TestDefinitionText::unchangedFileIsWrittenBackByteForByte()
{
    QFETCH(QByteArray, file);
    TDefinitionModel m;
    m.Open(file);
    // FileBytes returns the opened bytes exactly, and Misreadings finds no line the reader would
    // take another way.
    QCOMPARE(m.FileBytes(), file);
    QVERIFY(m.Misreadings(file).isEmpty());
    // A row added and removed again changes no line either.
    m.AddEmptyRow();
    QCOMPARE(m.FileBytes(), file);
    // This removes the last row, the empty one just added.
    m.RemoveRow(m.Rows().size() - 1);
    QCOMPARE(m.FileBytes(), file);
}

void TestDefinitionText::failedOpenLeavesTheModel_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    // The fourth number, a letter, makes the open throw EConvertError with this message.
    QTest::newRow("a letter for a number") << QByteArray("60=48=3=D=KOPYA\r\n05=14=12=x=H=D=0123456789=X=[NO]\r\n")
                                           << "'x' is not a valid integer value";
    // The blank line between header and field fails the open with an empty value in the message.
    QTest::newRow("blank line inside") << QByteArray("60=48=3=D=KOPYA\r\n\r\n05=14=12=12=H=D=0123456789=X=[NO]\r\n")
                                       << "'' is not a valid integer value";
    // A header with only its count fails on its empty second number.
    QTest::newRow("short header") << QByteArray("60\r\n") << "'' is not a valid integer value";
    // An empty file fails the same way as the short header.
    QTest::newRow("empty file") << QByteArray() << "'' is not a valid integer value";
}

// A file the reader cannot load leaves nothing of it behind: what was open stays.
void TestDefinitionText::failedOpenLeavesTheModel()
{
    QFETCH(QByteArray, file);
    TDefinitionModel m;
    // A valid definition is opened first, so the test can see that it is what remains.
    const QByteArray before = "60=48=3=D=ORNEK\r\n" + bytesOf(AdLine) + "\r\n";
    m.Open(before);
    try {
        m.Open(file);
        // This is reached only if the second Open did not throw.
        QFAIL("no conversion error");
    } catch (const EConvertError &e) {
        QTEST(e.message(), "message");
    }
    // Both the bytes and the header of the earlier definition are still in the model.
    QCOMPARE(m.FileBytes(), before);
    QCOMPARE(m.Header().Formad, QStringLiteral("ORNEK"));
}

void TestDefinitionText::startsFollowEveryRowChange()
{
    TDefinitionModel m;
    // C's single column 03 gives it length 1.
    m.Open(bytesOf("60=48=3=D=F\r\n" + AdLine + "\r\n" + CevapLine + "\r\n01=02=03=03=H=D=AB=X=[C]\r\n"));
    auto sideFile = [&m] { return SideFileLines(QStringLiteral("F"), GridOf(m)); };
    // Starts add up the lengths before them: AD 1, CEVAP 1 + 15 = 16, C 16 + 20 = 36.
    QCOMPARE(sideFile(), (QStringList{ "F", "AD:1-15", "CEVAP:16-20", "C:36-1" }));
    m.MoveRow(1, 0);
    // Moved first, CEVAP starts at 1 and AD at 1 + 20 = 21; C stays at 21 + 15 = 36.
    QCOMPARE(sideFile(), (QStringList{ "F", "CEVAP:1-20", "AD:21-15", "C:36-1" }));
    m.RemoveRow(1);
    // With AD gone, C follows CEVAP at 1 + 20 = 21.
    QCOMPARE(sideFile(), (QStringList{ "F", "CEVAP:1-20", "C:21-1" }));
    m.AddEmptyRow();
    // An empty row is written as ":-", with no start, and shifts none of the rows after it.
    QCOMPARE(sideFile(), (QStringList{ "F", "CEVAP:1-20", "C:21-1", ":-" }));
    m.MoveRow(2, 0);
    // Moved to the top, the empty row still takes no start from the rows that follow.
    QCOMPARE(sideFile(), (QStringList{ "F", ":-", "CEVAP:1-20", "C:21-1" }));
    // Lines() leaves the empty row out, so the file holds only the header and the two fields.
    QCOMPARE(m.Lines(), (QStringList{ "60=48=3=D=F", CevapLine, "01=02=03=03=H=D=AB=X=[C]" }));
    // The only row left is emptied, not removed.
    m.RemoveRow(0);
    // The first two removals take the empty row and CEVAP; the third finds C alone and empties it.
    m.RemoveRow(0);
    m.RemoveRow(0);
    QCOMPARE(m.Rows().size(), 1);
    QCOMPARE(sideFile(), (QStringList{ "F", ":-" }));
    // With only an emptied row left, the file is the header alone.
    QCOMPARE(m.Lines(), QStringList{ "60=48=3=D=F" });
}

void TestDefinitionText::changedEditsMakeTheHeader_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QString>("written");
    // Edits that match what was read write the line back as it was, small t included.
    QTest::newRow("unchanged") << "60=48=5=t=A" << QStringList{ "60", "48", "SAĞDA", "A" } << "60=48=5=t=A";
    // "9" typed for a count read as 09 is the same number, so the line is not rebuilt and 09
    // stays.
    QTest::newRow("count typed with one digit") << "09=48=5=t=A" << QStringList{ "9", "48", "SAĞDA", "A" } << "09=48=5=t=A";
    // A new name rebuilds the line but keeps MinOkuma 5 and the small t.
    QTest::newRow("name changed, MinOkuma kept") << "60=48=5=t=A" << QStringList{ "60", "48", "SAĞDA", "B" } << "60=48=5=t=B";
    // Changing the side rebuilds the line, and SOLDA is written as capital T.
    QTest::newRow("side changed") << "60=48=5=t=A" << QStringList{ "60", "48", "SOLDA", "A" } << "60=48=5=T=A";
    QTest::newRow("name given where none was") << "60=48=3=T=" << QStringList{ "60", "48", "SOLDA", "YENI" } << "60=48=3=T=YENI";
    // A changed count rebuilds the line without the blanks that were around 60.
    QTest::newRow("count changed") << " 60 =48=3=D=A" << QStringList{ "30", "48", "SAĞDA", "A" } << "30=48=3=D=A";
}

void TestDefinitionText::changedEditsMakeTheHeader()
{
    QFETCH(QString, line);
    QFETCH(QStringList, edits);
    TDefinitionModel m;
    m.Open(bytesOf(line));
    // HeaderOf gets the edits typed and the edits as the model shows them. The rows above show
    // that the line is rebuilt only where the two differ.
    m.SetHeader(HeaderOf({ edits.at(0), edits.at(1), edits.at(2), edits.at(3) }, EditsOf(m), m));
    QTEST(m.Lines().constFirst(), "written");
    // The rebuilt header reads back as written.
    QVERIFY(m.Misreadings(m.FileBytes()).isEmpty());
}

void TestDefinitionText::writtenLinesReadBack_data()
{
    QTest::addColumn<QString>("line");
    QTest::newRow("designer's own") << AdLine;
    // Blanks around a number after the name must read back the same.
    QTest::newRow("trailing fields") << "5=14=12=12=H=D=0123456789=X=[NO]=AB= 5 =S";
    // Empty fields between the name and the last field are kept.
    QTest::newRow("only a check") << "05=14=12=12=H=D=0123456789=X=[NO]===S";
    QTest::newRow("no name") << "05=14=12=12=H=D=0123";
    QTest::newRow("ends in =") << "05=14=12=12=H=D=0123456789=X=[NO]=";
    // Negative numbers and numbers over two digits are written so that they read back unchanged.
    QTest::newRow("negative and large") << "-5=100=0=12=H=Y=AB=X=[NO]";
    // Blanks around the values stay part of them.
    QTest::newRow("blank values") << "05=14=12=12=H=D= 12 =X=[NO]";
}

// A field written in the designer's layout reads back as the same field.
void TestDefinitionText::writtenLinesReadBack()
{
    QFETCH(QString, line);
    const FieldDefinition f = FormDefinition::ParseField(FormDefinition::SplitFields(line));
    const QString written = FormDefinition::FieldLine(f);
    QCOMPARE(FormDefinition::ParseField(FormDefinition::SplitFields(written)), f);
    // The first number goes out through TwoDigits, so a 5 read from the line is written as 05.
    QVERIFY(written.startsWith(FormDefinition::TwoDigits(f.TmBas) + u'='));
}

void TestDefinitionText::misreadingsAreNamed()
{
    TDefinitionModel m;
    // NO's name ends in two blanks, and NO is not the last line here.
    m.Open(bytesOf("60=48=3=D=F\r\n05=14=12=12=H=D=0123456789=X=[NO]  \r\n" + AdLine + "\r\n"));
    // In the middle of the file the name keeps both trailing blanks.
    QCOMPARE(m.Rows().at(0).field.AlanAd, QStringLiteral("[NO]  "));
    // Last in the file, the name's blanks are cut by the reader.
    m.MoveRow(0, 1);
    const QStringList misread = m.Misreadings(m.FileBytes());
    QCOMPARE(misread, QStringList{ "3. satır (NO]  ): alan adı başka okunur." });
    // Bytes holding one field against the model's two rows report the field count the reader would
    // get.
    QVERIFY(m.Misreadings(SaveFile::EncodeLines({ "60=48=3=D=F", AdLine })).contains("2 alan yerine 1 alan okunur."));
    // A line the reader cannot parse is named by its number and its text.
    QVERIFY(m.Misreadings("60=48=3=D=F\r\nx\r\n").constLast().startsWith("2. satır okunamaz: 'x'"));
}

void TestDefinitionText::sideFile()
{
    // Three empty rows, of which only the first and last get cells.
    GridRows rows(3);
    rows[0][ColName] = "AD";
    rows[0][ColStart] = "1";
    rows[0][ColLength] = "15";
    rows[2][ColName] = "CEVAP";
    rows[2][ColStart] = "16";
    rows[2][ColLength] = "20";
    // The first line is the form name, and the empty middle row is written ":-".
    QCOMPARE(SideFileLines("ORNEK", rows), (QStringList{ "ORNEK", "AD:1-15", ":-", "CEVAP:16-20" }));
    // With no rows at all, the form name's line is still written, here empty.
    QCOMPARE(SideFileLines("", {}), QStringList{ "" });
}

// QTEST_APPLESS_MAIN creates no QApplication, so no test here may create a widget.
QTEST_APPLESS_MAIN(TestDefinitionText)
#include "tst_definitiontext.moc"
