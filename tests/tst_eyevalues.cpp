// Eye values: reading the console text into rows of 49 values, the limits
// of that reading, and the colouring of values above the threshold.
#include "dialogs.h"
#include "eyevalues.h"
#include "gozdegerfrm.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QtTest>
#include <QtWidgets>

namespace {

using Row = QList<std::optional<double>>;

// A console line of the expected form: tm, then 48 column values, each followed by a comma.
QString fullLine(int tm, int base = 0)
{
    // Every value, tm included, ends with its own comma, so the line holds exactly 49 values. With
    // base 1, column 1 is (1 + 5) % 256 = 6 and column 48 is (1 + 240) % 256 = 241; the modulo
    // keeps every value within 0..255.
    QString s = QString::number(tm) + u',';
    for (int c = 1; c <= 48; ++c)
        s += QString::number((base + c * 5) % 256) + u',';
    return s;
}

// Line i carries tm = i and base i, so no two rows are alike. The joined text ends with CR LF, so
// it ends on a line break rather than an empty last line.
QString lines(int count)
{
    QStringList l;
    for (int i = 1; i <= count; ++i)
        l << fullLine(i, i);
    return l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// While an instance lives, every dialog request is appended to requests instead of being shown.
// The answer carries the current value of color, read at answer time, so a test can change color
// between clicks. The button is Ok only when that colour is valid, so a default-constructed
// Messages cancels every dialog. The destructor clears the interceptor again, so it does not
// outlive the test that set it.
struct Messages {
    QList<Dlg::Request> requests;
    QColor color;
    Messages()
    {
        Dlg::SetInterceptor([this](const Dlg::Request &r) {
            requests << r;
            Dlg::Answer a;
            a.color = color;
            a.button = color.isValid() ? Dlg::Ok : Dlg::Cancel;
            return a;
        });
    }
    ~Messages() { Dlg::SetInterceptor(nullptr); }
};

// An invalid QVariant here means the cell has no highlight. A QColor means the value is above the
// threshold and painted in that colour.
QVariant background(const TGozdeger &g, int row, int field)
{
    return g.memdata->data(g.memdata->index(row, field), Qt::BackgroundRole);
}

} // namespace

class TestEyeValues : public QObject {
    Q_OBJECT

private slots:
    void fieldNames();
    // QtTest runs each slot paired with a _data function once for every row that function adds;
    // the row name shows up in failure output.
    void rowCounts_data();
    void rowCounts();
    void valuesOfOneLine();
    void fullTable();
    void lineEndings_data();
    void lineEndings();
    void stopsAtBadValue_data();
    void stopsAtBadValue();
    void longLineScannedWhole();

    void windowLayout();
    void loadFromConsole();
    void loadShowsError();
    void colouring();
    void colourFollowsOwnFieldWhenColumnsMove();
    void colourDialog();
};

// The 49 names are tm followed by 1 through 48, one for each value the parser puts into a row.
void TestEyeValues::fieldNames()
{
    const QStringList names = EyeValues::FieldNames();
    QCOMPARE(names.size(), 49);
    QCOMPARE(names.first(), QStringLiteral("tm"));
    QCOMPARE(names.at(1), QStringLiteral("1"));
    QCOMPARE(names.last(), QStringLiteral("48"));
}

// Reading ends at the first empty line and is capped at 256 rows. A line with no comma at all is
// not an error and still yields a row. None of these cases sets an error.
void TestEyeValues::rowCounts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rows");
    QTest::newRow("empty console") << "" << 0;
    QTest::newRow("only a line break") << "\r\n" << 0;
    // The empty first line ends the table at once, so the 1,2, after it is never read and the
    // result has no rows.
    QTest::newRow("first line empty") << "\r\n1,2,\r\n" << 0;
    QTest::newRow("empty line after the third") << "1,\r\n2,\r\n3,\r\n\r\n4,\r\n5,\r\n" << 3;
    QTest::newRow("last line without a break") << "1,\n2," << 2;
    // xyz has no comma after it, so nothing on that line counts as a value. It becomes a row of 49
    // unset fields rather than a conversion error.
    QTest::newRow("line without comma gives an empty row") << "xyz\n1," << 2;
    // A line holding one blank is not empty, so it neither ends the table nor fails; it gives a
    // row with no values.
    QTest::newRow("blank line is not empty") << "1,\n \n2," << 3;
    QTest::newRow("256 lines") << lines(256) << 256;
    QTest::newRow("257 lines capped") << lines(257) << 256;
    QTest::newRow("600 lines capped") << lines(600) << 256;
}

// Every row has exactly 49 entries, however few values its line held, and no case here reports an
// error.
void TestEyeValues::rowCounts()
{
    QFETCH(QString, text);
    QFETCH(int, rows);
    const EyeTable t = ParseEyeValues(text);
    QCOMPARE(t.error, QString());
    QCOMPARE(t.rows.size(), rows);
    for (const Row &r : t.rows)
        QCOMPARE(r.size(), 49);
}

void TestEyeValues::valuesOfOneLine()
{
    // The final 2 has no comma after it and is dropped. Only 5 and 1 are taken, and fields 2
    // through 48 are empty optionals, not zeros.
    const EyeTable t = ParseEyeValues(QStringLiteral("5,1,2"));
    QCOMPARE(t.error, QString());
    QCOMPARE(t.rows.size(), 1);
    const Row &r = t.rows.first();
    QCOMPARE(r.size(), 49);
    QCOMPARE(r[0], std::optional<double>(5));
    QCOMPARE(r[1], std::optional<double>(1));
    for (int f = 2; f < 49; ++f)
        QVERIFY2(!r[f].has_value(), qPrintable(QString::number(f)));

    // Blanks around a value (" 7 "), a negative fraction and an explicit plus sign are all
    // accepted. The first line's fourth field stays empty because that line ends after three
    // values.
    const EyeTable u = ParseEyeValues(QStringLiteral("12,200,13,\r\n 7 ,-1.5,+3,"));
    QCOMPARE(u.error, QString());
    QCOMPARE(u.rows.size(), 2);
    QCOMPARE(u.rows[0][0], std::optional<double>(12));
    QCOMPARE(u.rows[0][1], std::optional<double>(200));
    QCOMPARE(u.rows[0][2], std::optional<double>(13));
    QVERIFY(!u.rows[0][3]);
    QCOMPARE(u.rows[1][0], std::optional<double>(7));
    QCOMPARE(u.rows[1][1], std::optional<double>(-1.5));
    QCOMPARE(u.rows[1][2], std::optional<double>(3));
}

// Every cell is checked against fullLine's formula. Row index 0 has tm 1, so its column 48 must be
// (1 + 240) % 256 = 241.
void TestEyeValues::fullTable()
{
    const EyeTable t = ParseEyeValues(lines(40));
    QCOMPARE(t.error, QString());
    QCOMPARE(t.rows.size(), 40);
    for (int i = 0; i < 40; ++i) {
        QCOMPARE(t.rows[i][0], std::optional<double>(i + 1));
        for (int c = 1; c <= 48; ++c)
            QCOMPARE(t.rows[i][c], std::optional<double>((i + 1 + c * 5) % 256));
    }
}

void TestEyeValues::lineEndings_data()
{
    QTest::addColumn<QString>("separator");
    QTest::newRow("CR LF") << "\r\n";
    QTest::newRow("LF") << "\n";
    QTest::newRow("CR") << "\r";
}

// CR LF, LF and a lone CR each end a line. rows[2][1] = 6 shows that the last line was split on
// the same separator.
void TestEyeValues::lineEndings()
{
    QFETCH(QString, separator);
    const EyeTable t = ParseEyeValues(QStringList({ "1,2,", "3,4,", "5,6," }).join(separator) + separator);
    QCOMPARE(t.error, QString());
    QCOMPARE(t.rows.size(), 3);
    QCOMPARE(t.rows[2][1], std::optional<double>(6));
}

// The parser's messages carry no final full stop; loadShowsError shows that the window adds one.
// Only plain decimal numbers are taken, so hexadecimal and inf fail. A 50th comma-terminated value
// stops the load with a message that names the 1-based line, here 3.
void TestEyeValues::stopsAtBadValue_data()
{
    QTest::addColumn<QString>("badLine");
    QTest::addColumn<QString>("error");
    QTest::newRow("letters") << "1,abc,3," << "'abc' is not a valid floating point value";
    QTest::newRow("empty value between commas") << "1,,3," << "'' is not a valid floating point value";
    QTest::newRow("leading comma") << ",1," << "'' is not a valid floating point value";
    QTest::newRow("hexadecimal") << "0x1F," << "'0x1F' is not a valid floating point value";
    QTest::newRow("infinity") << "inf," << "'inf' is not a valid floating point value";
    QTest::newRow("50th value") << fullLine(3) + "77," << "3. satırda 49'dan fazla değer var; okuma bu satırda durdu";
    QTest::newRow("60 values") << fullLine(3) + QString("1,").repeated(11)
                               << "3. satırda 49'dan fazla değer var; okuma bu satırda durdu";
}

// The load ends at the bad line: the rows before it stay, the error says why.
void TestEyeValues::stopsAtBadValue()
{
    QFETCH(QString, badLine);
    QFETCH(QString, error);
    const QString text = fullLine(1) + "\r\n" + fullLine(2) + "\r\n" + badLine + "\r\n" + fullLine(4) + "\r\n";
    const EyeTable t = ParseEyeValues(text);
    QCOMPARE(t.error, error);
    QCOMPARE(t.rows.size(), 2);
    // Both rows before the bad line survive. fullLine(2) uses base 0, so its column 48 is (48 * 5)
    // % 256 = 240.
    QCOMPARE(t.rows[1][0], std::optional<double>(2));
    QCOMPARE(t.rows[1][48], std::optional<double>((48 * 5) % 256));
}

// A line longer than 255 characters is read whole; text after the 49th
// value without a comma of its own is ignored.
void TestEyeValues::longLineScannedWhole()
{
    // Each value is padded to "     1xx,", 9 characters, so the 49 values alone take 441
    // characters. The trailing words carry no comma, so they add no 50th value and raise no error.
    // The second copy of the line shows that reading the long first line does not spill into the
    // next.
    QString line;
    for (int f = 0; f < 49; ++f)
        line += QStringLiteral("     %1,").arg(f + 100);
    line += QStringLiteral(" trailing text that has no comma");
    QVERIFY(line.size() > 300);
    const EyeTable t = ParseEyeValues(line + "\n" + line);
    QCOMPARE(t.error, QString());
    QCOMPARE(t.rows.size(), 2);
    for (int f = 0; f < 49; ++f)
        QCOMPARE(t.rows[1][f], std::optional<double>(f + 100));
}

void TestEyeValues::windowLayout()
{
    QPlainTextEdit console;
    // The second constructor argument is the console whose text the window loads; a bare
    // QPlainTextEdit is enough for it.
    TGozdeger g(nullptr, &console);
    QCOMPARE(g.windowTitle(), QString());
    QCOMPARE(g.Button10->text(), QStringLiteral("GÖZ DEĞERLERİ"));
    QCOMPARE(g.Min->value(), 64);
    QCOMPARE(g.Min->alignment() & Qt::AlignRight, Qt::AlignRight);
    QVERIFY(g.Min->font().bold());
    // The default highlight colour also fills the threshold box's background, so the box shows
    // which colour marks values above it.
    QCOMPARE(g.HighlightColor(), QColor(0xFF, 0x80, 0x80));
    QCOMPARE(g.Min->palette().color(QPalette::Base), QColor(0xFF, 0x80, 0x80));
    QVERIFY(g.Renk->text().isEmpty());
    QCOMPARE(g.Panel1->height(), 49);
    QCOMPARE(g.Panel2->height(), 50);
    QVERIFY(!g.Memo1->isVisibleTo(&g));
    QCOMPARE(g.Memo1->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(g.memdata->rowCount(), 0);
    QCOMPARE(g.memdata->columnCount(), 49);
    QCOMPARE(g.memdata->headerData(0, Qt::Horizontal).toString(), QStringLiteral("tm"));
    QCOMPARE(g.memdata->headerData(48, Qt::Horizontal).toString(), QStringLiteral("48"));
    QCOMPARE(g.GRD->horizontalHeader()->sectionSize(10), 19);
    // The grid takes no edits, so cell values come only from loading the console.
    QCOMPARE(g.GRD->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(g.GRD->verticalHeader()->isVisibleTo(&g));

    // Beyond the declared 0..255: typing is not blocked.
    g.Min->setFocus();
    g.Min->selectAll();
    // After selectAll the typed 300 replaces the 64 and is taken as the value.
    QTest::keyClicks(g.Min, QStringLiteral("300"));
    QCOMPARE(g.Min->value(), 300);

    // Closing only hides.
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    g.close();
    QVERIFY(!g.isVisible());
    // The window is not deleted on close, so the same instance can be shown again with its table
    // intact.
    QVERIFY(!g.testAttribute(Qt::WA_DeleteOnClose));
}

void TestEyeValues::loadFromConsole()
{
    Messages m;
    QPlainTextEdit console;
    TGozdeger g(nullptr, &console);
    // LoadWaitMs = 0 skips the load's wait, so the click loads at once.
    g.LoadWaitMs = 0;
    console.setPlainText(lines(40));
    QTest::mouseClick(g.Button10, Qt::LeftButton);
    // The click first copies the console text into Memo1 and then fills memdata from it. Row 0,
    // field 1 shows 6, from fullLine(1, 1): (1 + 5) % 256.
    QCOMPARE(g.Memo1->toPlainText(), console.toPlainText());
    QCOMPARE(g.memdata->rowCount(), 40);
    QCOMPARE(g.memdata->data(g.memdata->index(39, 0)).toString(), QStringLiteral("40"));
    QCOMPARE(g.memdata->data(g.memdata->index(0, 1)).toString(), QStringLiteral("6"));
    QVERIFY(m.requests.isEmpty());

    // Each load replaces the whole table; an empty console empties it.
    console.setPlainText(QStringLiteral("5,1,2"));
    g.Button10Click();
    QCOMPARE(g.memdata->rowCount(), 1);
    // The trailing 2 had no comma, so field 2 holds no value and its display data is an invalid
    // QVariant.
    QVERIFY(!g.memdata->data(g.memdata->index(0, 2)).isValid());
    console.clear();
    g.Button10Click();
    QCOMPARE(g.memdata->rowCount(), 0);
    // Neither the replacing load nor the emptying load raises any dialog.
    QVERIFY(m.requests.isEmpty());
}

void TestEyeValues::loadShowsError()
{
    Messages m;
    QPlainTextEdit console;
    TGozdeger g(nullptr, &console);
    g.LoadWaitMs = 0;
    console.setPlainText(fullLine(1) + "\n" + "9,x,\n" + fullLine(3));
    int rowsWhenShown = -1;
    // This interceptor replaces the one Messages installed, so it can count the table rows at the
    // moment the error box is requested. The Messages destructor still clears it at the end.
    Dlg::SetInterceptor([&](const Dlg::Request &r) {
        m.requests << r;
        rowsWhenShown = g.memdata->rowCount();
        return Dlg::Answer{};
    });
    g.Button10Click();
    QCOMPARE(m.requests.size(), 1);
    QCOMPARE(m.requests[0].kind, Dlg::Kind::ErrorBox);
    QCOMPARE(m.requests[0].text, QStringLiteral("'x' is not a valid floating point value."));
    // The one good line before 9,x, is already in the table when the error shows, and it stays
    // there afterwards.
    QCOMPARE(rowsWhenShown, 1);
    QCOMPARE(g.memdata->rowCount(), 1);
}

void TestEyeValues::colouring()
{
    QPlainTextEdit console;
    TGozdeger g(nullptr, &console);
    g.LoadWaitMs = 0;
    // Row 0 holds 64, 65, 63, 200 in fields 0 to 3 and leaves field 4 empty. Row 1 holds only tm =
    // 65.
    console.setPlainText(QStringLiteral("64,65,63,200,\n65,"));
    g.Button10Click();
    const QColor hl(0xFF, 0x80, 0x80);
    QVERIFY(!background(g, 0, 0).isValid()); // 64 is not above 64
    QCOMPARE(background(g, 0, 1).value<QColor>(), hl);
    QVERIFY(!background(g, 0, 2).isValid());
    QCOMPARE(background(g, 0, 3).value<QColor>(), hl);
    QCOMPARE(background(g, 1, 0).value<QColor>(), hl); // "tm" by the same rule
    QVERIFY(!background(g, 0, 4).isValid());           // empty values never

    // Changing the threshold recolours the loaded cells at once, without a new load. With 63, the
    // 64 in field 0 becomes coloured while 63 stays plain.
    g.Min->setValue(63);
    QCOMPARE(background(g, 0, 0).value<QColor>(), hl);
    QVERIFY(!background(g, 0, 2).isValid());
    // Even at -5, below every stored number, the empty field 10 stays plain.
    g.Min->setValue(-5);
    QVERIFY(!background(g, 0, 10).isValid());
    g.Min->setValue(200);
    // The comparison is strict: 200 is not above a threshold of 200.
    QVERIFY(!background(g, 0, 3).isValid());
}

// A dragged column keeps the colour of its own values, as the grid paints it.
void TestEyeValues::colourFollowsOwnFieldWhenColumnsMove()
{
    QPlainTextEdit console;
    TGozdeger g(nullptr, &console);
    g.LoadWaitMs = 0;
    console.setPlainText(QStringLiteral("1,2,100,3,4,\n"));
    g.Button10Click();
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    // With no selection and no current cell, the sampled pixels show the highlight rather than a
    // selection colour.
    g.GRD->clearSelection();
    g.GRD->setCurrentIndex(QModelIndex());

    // A pixel 2 in from the cell's top-left corner is taken from a grab of the viewport, so the
    // check sees what was actually painted. visualRect is asked by logical index, so it follows
    // the column wherever it is dragged.
    auto painted = [&](int field) {
        const QImage img = g.GRD->viewport()->grab().toImage();
        const QRect r = g.GRD->visualRect(g.memdata->index(0, field));
        return img.pixelColor(r.left() + 2, r.top() + 2);
    };
    const QColor hl(0xFF, 0x80, 0x80);
    // Field 2 holds 100, the only value above 64, so it alone is painted in the highlight.
    QCOMPARE(painted(2), hl);
    QVERIFY(painted(1) != hl);

    // Logical column 2 moves to visual position 0. The highlight stays with field 2, and fields 0
    // and 1, now painted beside it, stay plain.
    g.GRD->horizontalHeader()->moveSection(2, 0); // field "2" now first
    QCOMPARE(g.GRD->horizontalHeader()->visualIndex(2), 0);
    QCOMPARE(painted(2), hl);
    QVERIFY(painted(0) != hl);
    QVERIFY(painted(1) != hl);
}

void TestEyeValues::colourDialog()
{
    Messages m;
    QPlainTextEdit console;
    TGozdeger g(nullptr, &console);
    g.LoadWaitMs = 0;
    console.setPlainText(QStringLiteral("100,"));
    g.Button10Click();

    // A valid colour makes the dialog answer Ok with green. The threshold box and the already
    // coloured 100 in field 0 change to green without a reload.
    m.color = QColor(Qt::green);
    QTest::mouseClick(g.Renk, Qt::LeftButton);
    QCOMPARE(m.requests.size(), 1);
    QCOMPARE(m.requests[0].kind, Dlg::Kind::Color);
    QCOMPARE(g.HighlightColor(), QColor(Qt::green));
    QCOMPARE(g.Min->palette().color(QPalette::Base), QColor(Qt::green));
    QCOMPARE(background(g, 0, 0).value<QColor>(), QColor(Qt::green));

    // Cancel keeps the colour.
    m.color = QColor();
    // Calling RenkClick directly asks for the colour the same way the button does. The invalid
    // colour answers Cancel, and the request count of 2 shows that the dialog was still asked.
    g.RenkClick();
    QCOMPARE(m.requests.size(), 2);
    QCOMPARE(g.HighlightColor(), QColor(Qt::green));
}

QTEST_MAIN(TestEyeValues)
#include "tst_eyevalues.moc"
