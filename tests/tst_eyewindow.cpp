// The eye-values window through the main window: the reader's eye values
// reach the console, F1 there shows the window, its load turns the console
// into the table and colours the values above the threshold.
#include "gozdegerfrm.h"
#include "omrfixture.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

// The window's default highlight colour, checked against memdata's background data.
const QColor kHighlight(0xFF, 0x80, 0x80);

// Memo4 is the console that the eye-values window loads from.
QString consoleText(const OmrFixture &fx) { return fx.form->Memo4->toPlainText(); }



// The button is looked up by object name on TabSheet2. Clicking it makes the simulated reader's
// eye rows appear in the console as text lines.
QPushButton *eyeButton(const OmrFixture &fx)
{
    return fx.form->TabSheet2->findChild<QPushButton *>(QStringLiteral("SpeedButton9"));
}

// Row r of the reader: "tm" then 48 columns; values vary by row and column.
QList<int> eyeRow(int r, int count = 49)
{
    // Values are (r * 7 + c * 3) % 200, so they stay below 200 and differ by row and column. For
    // example, row 1, column 48 gives (7 + 144) % 200 = 151.
    QList<int> row;
    for (int c = 0; c < count; ++c)
        row << (r * 7 + c * 3) % 200;
    return row;
}

QList<QList<int>> eyeRows(int n)
{
    QList<QList<int>> rows;
    for (int r = 0; r < n; ++r)
        rows << eyeRow(r);
    return rows;
}

QVariant background(TGozdeger *g, int row, int field)
{
    return g->memdata->data(g->memdata->index(row, field), Qt::BackgroundRole);
}

} // namespace

class TstEyeWindow : public QObject {
    Q_OBJECT
private slots:
    void loadThroughF1();
    void keys_data();
    void keys();
    void table_data();
    void table();
    void replyDuringLoadWaitIsKept();
};

// The operator's way: unlock, "GÖZ DEGERLERİ", F1 in the console, load.
void TstEyeWindow::loadThroughF1()
{
    OmrFixture fx;
    QVERIFY(fx.start());
    QVERIFY(fx.connectReader());
    // The changed cells put values just above, at and far above the default threshold of 64, and a
    // 0 that must stay plain.
    QList<QList<int>> rows = eyeRows(3);
    rows[0][0] = 65; // "tm" is coloured by the same rule
    rows[0][1] = 64;
    rows[0][2] = 65;
    rows[1][5] = 0;
    rows[2][48] = 255;
    fx.sim.SetEyeValues(rows);

    // The Ok answer with this text is prepared for the unlock dialog that the tab change raises.
    // requests is cleared right after, so later emptiness checks see only dialogs raised by the
    // eye-values steps.
    fx.answer(Dlg::Ok, QStringLiteral("7391"));
    fx.form->PageControl1->setCurrentWidget(fx.form->TabSheet2);
    QCOMPARE(fx.form->PageControl1->currentWidget(), fx.form->TabSheet2);
    fx.requests.clear();
    QTest::mouseClick(eyeButton(fx), Qt::LeftButton);
    // Three line breaks mean all three reader rows have reached the console. The start of the
    // console text checks the changed first-row values in order.
    QTRY_COMPARE(consoleText(fx).count(u'\n'), 3);
    QVERIFY(consoleText(fx).startsWith(QStringLiteral("65,64,65,")));

    fx.form->activateWindow();
    fx.form->Memo4->setFocus();
    // F1 opens the window only when the console has focus, as the keys test shows, so focus is
    // confirmed before pressing it.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(fx.form->Memo4));
    TGozdeger *g = fx.form->eyeValuesWindow();
    QVERIFY(g);
    QCOMPARE(g->memdata->rowCount(), 0);
    // As used here, RunWithModal runs the first lambda, hands the modal TGozdeger that appears to
    // the second lambda, and returns whether one was shown.
    const bool shown = RunWithModal<TGozdeger>([&] { QTest::keyClick(fx.form->Memo4, Qt::Key_F1); },
                                               [&](TGozdeger *d) {
                                                   // F1 shows the very window that eyeValuesWindow
                                                   // returns, not a new one, and shows it modal.
                                                   QCOMPARE(d, g);
                                                   QVERIFY(d->isModal());
                                                   QTest::mouseClick(d->Button10, Qt::LeftButton);
                                                   d->close();
                                               });
    QVERIFY(shown);
    QVERIFY(!g->isVisible());
    QVERIFY(fx.requests.isEmpty());

    QCOMPARE(g->memdata->rowCount(), 3);
    QCOMPARE(g->memdata->columnCount(), 49);
    // Every cell equals the reader's value, so the rows pass from the reader through the console
    // text into the table without change.
    for (int r = 0; r < 3; ++r)
        for (int f = 0; f < 49; ++f)
            QCOMPARE(g->memdata->Value(r, f), std::optional<double>(rows[r][f]));
    QCOMPARE(g->memdata->headerData(0, Qt::Horizontal).toString(), QStringLiteral("tm"));
    QCOMPARE(g->memdata->headerData(48, Qt::Horizontal).toString(), QStringLiteral("48"));

    // Above 64 only, "tm" included.
    QCOMPARE(g->Min->value(), 64);
    QCOMPARE(background(g, 0, 0).value<QColor>(), kHighlight);
    QVERIFY(!background(g, 0, 1).isValid());
    QCOMPARE(background(g, 0, 2).value<QColor>(), kHighlight);
    QVERIFY(!background(g, 1, 5).isValid());
    QCOMPARE(background(g, 2, 48).value<QColor>(), kHighlight);
    // With 65, the 65 in field 2 of row 0 is no longer above the threshold, while 255 still is.
    g->Min->setValue(65);
    QVERIFY(!background(g, 0, 2).isValid());
    QCOMPARE(background(g, 2, 48).value<QColor>(), kHighlight);

    // The table stays filled between showings.
    int rowsWhenShown = -1;
    fx.form->activateWindow();
    fx.form->Memo4->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(fx.form->Memo4));
    // The second showing finds the table still holding 3 rows, so showing the window neither
    // reloads nor clears it.
    QVERIFY(RunWithModal<TGozdeger>([&] { QTest::keyClick(fx.form->Memo4, Qt::Key_F1); },
                                    [&](TGozdeger *d) { rowsWhenShown = d->memdata->rowCount(); }));
    QCOMPARE(rowsWhenShown, 3);
}

void TstEyeWindow::keys_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");
    // F1 opens the window under any modifier combination, but only in Memo4. F4 there, and F1 in
    // TmSet or Memo3, leave it closed.
    QTest::newRow("F1") << "Memo4" << int(Qt::Key_F1) << int(Qt::NoModifier) << true;
    QTest::newRow("Shift+F1") << "Memo4" << int(Qt::Key_F1) << int(Qt::ShiftModifier) << true;
    QTest::newRow("Ctrl+F1") << "Memo4" << int(Qt::Key_F1) << int(Qt::ControlModifier) << true;
    QTest::newRow("Alt+Shift+F1") << "Memo4" << int(Qt::Key_F1) << int(Qt::AltModifier | Qt::ShiftModifier) << true;
    QTest::newRow("another key in the console") << "Memo4" << int(Qt::Key_F4) << int(Qt::NoModifier) << false;
    QTest::newRow("F1 in a parameter edit") << "TmSet" << int(Qt::Key_F1) << int(Qt::NoModifier) << false;
    QTest::newRow("F1 in the data memo") << "Memo3" << int(Qt::Key_F1) << int(Qt::NoModifier) << false;
}

void TstEyeWindow::keys()
{
    QFETCH(QString, target);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, opens);

    OmrFixture fx;
    QVERIFY(fx.start());
    fx.showServiceTab();
    fx.form->activateWindow();
    auto *w = fx.form->findChild<QWidget *>(target);
    QVERIFY(w);
    w->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), w);
    // Without a second lambda the helper only reports whether the window appeared. Afterwards no
    // modal widget is left open and no dialog was requested, whatever the key was.
    const bool shown = RunWithModal<TGozdeger>(
        [&] { QTest::keyClick(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers)); });
    QCOMPARE(shown, opens);
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(fx.requests.isEmpty());
}

void TstEyeWindow::table_data()
{
    // A case either has the reader send rows or sends raw text straight to the console; raw lines
    // end with CR.
    QTest::addColumn<QList<QList<int>>>("reader"); // the reader's eye reply
    QTest::addColumn<QByteArray>("raw");           // or this text sent to the console
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("error");

    QTest::newRow("empty console") << QList<QList<int>>() << QByteArray() << 0 << QString();
    QTest::newRow("40 lines of 49") << eyeRows(40) << QByteArray() << 40 << QString();
    QTest::newRow("300 lines, 256 taken") << eyeRows(300) << QByteArray() << 256 << QString();
    QList<QList<int>> fifty = eyeRows(3);
    fifty[1] << 7;
    QTest::newRow("50 values in the second line")
        << fifty << QByteArray() << 1 << QStringLiteral("2. satırda 49'dan fazla değer var; okuma bu satırda durdu.");
    QTest::newRow("not a number") << QList<QList<int>>() << QByteArray("1,2,3,\r7,x,9,\r") << 1
                                  << QStringLiteral("'x' is not a valid floating point value.");
    // The empty value is on the first line, so nothing is kept.
    QTest::newRow("empty value") << QList<QList<int>>() << QByteArray("5,,2,\r") << 0
                                 << QStringLiteral("'' is not a valid floating point value.");
    // The 2 after the last comma is dropped without an error.
    QTest::newRow("after the last comma") << QList<QList<int>>() << QByteArray("5,1,2\r") << 1 << QString();
    QTest::newRow("empty line ends the table") << QList<QList<int>>() << QByteArray("1,\r2,\r3,\r\r4,\r") << 3
                                               << QString();
}

void TstEyeWindow::table()
{
    QFETCH(QList<QList<int>>, reader);
    QFETCH(QByteArray, raw);
    QFETCH(int, rows);
    QFETCH(QString, error);

    OmrFixture fx;
    QVERIFY(fx.start());
    QVERIFY(fx.connectReader());
    fx.showServiceTab();
    TGozdeger *g = fx.form->eyeValuesWindow();
    g->LoadWaitMs = 0; // the full wait has its own test

    // A table from before is replaced.
    fx.sim.SendRaw("9,9,\r");
    QTRY_COMPARE(consoleText(fx), QStringLiteral("9,9,\n"));
    g->Button10Click();
    QCOMPARE(g->memdata->rowCount(), 1);

    if (!reader.isEmpty()) {
        fx.sim.SetEyeValues(reader);
        QTest::mouseClick(eyeButton(fx), Qt::LeftButton);
        // The wait is longer because the 300-row reply needs time to arrive as 300 console lines.
        QTRY_COMPARE_WITH_TIMEOUT(consoleText(fx).count(u'\n'), reader.size(), 5000);
    } else {
        fx.form->Memo4->clear();
        if (!raw.isEmpty()) {
            fx.sim.SendRaw(raw);
            // The console shows each CR from the reader as a line break.
            QTRY_COMPARE(consoleText(fx), QString::fromLatin1(raw).replace(u'\r', u'\n'));
        }
    }
    g->Button10Click();
    QCOMPARE(g->memdata->rowCount(), rows);
    if (error.isEmpty()) {
        QVERIFY(fx.requests.isEmpty());
    } else {
        QCOMPARE(fx.requests.size(), 1);
        QCOMPARE(fx.requests.at(0).kind, Dlg::Kind::ErrorBox);
        QCOMPARE(fx.requests.at(0).text, error);
    }
    // Raw cases leave reader empty, so this loop checks only reader cases; the raw cases are
    // checked by their data tag below.
    for (int r = 0; r < rows && r < reader.size(); ++r)
        for (int f = 0; f < 49; ++f)
            QCOMPARE(g->memdata->Value(r, f), std::optional<double>(reader[r][f]));
    if (QTest::currentDataTag() == QLatin1String("after the last comma")) {
        QCOMPARE(g->memdata->Value(0, 0), std::optional<double>(5));
        QCOMPARE(g->memdata->Value(0, 1), std::optional<double>(1));
        for (int f = 2; f < 49; ++f)
            QVERIFY(!g->memdata->Value(0, f));
        QVERIFY(!background(g, 0, 2).isValid()); // an empty value is never above
    }
    if (QTest::currentDataTag() == QLatin1String("not a number"))
        QCOMPARE(g->memdata->Value(0, 2), std::optional<double>(3));
}

// The load's wait handles nothing: a reply arriving meanwhile is not lost,
// the console shows it afterwards and the next load takes it.
void TstEyeWindow::replyDuringLoadWaitIsKept()
{
    OmrFixture fx;
    QVERIFY(fx.start());
    QVERIFY(fx.connectReader());
    fx.showServiceTab();
    TGozdeger *g = fx.form->eyeValuesWindow();
    // The 300 ms wait runs right after the click that asks the reader for its rows. The first load
    // therefore runs before the reply is known to be in the console, and its table is not checked.
    g->LoadWaitMs = 300;
    fx.sim.SetEyeValues(eyeRows(2));
    QTest::mouseClick(eyeButton(fx), Qt::LeftButton);
    g->Button10Click();
    QTRY_COMPARE(consoleText(fx).count(u'\n'), 2);
    g->Button10Click();
    // The second load sees both rows. eyeRow(1)[48] = (7 + 144) % 200 = 151.
    QCOMPARE(g->memdata->rowCount(), 2);
    QCOMPARE(g->memdata->Value(1, 48), std::optional<double>(eyeRow(1).at(48)));
    QVERIFY(fx.requests.isEmpty());
}

QTEST_MAIN(TstEyeWindow)
#include "tst_eyewindow.moc"
