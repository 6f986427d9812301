// The reader link over a real pseudo-terminal: connect, send, receive, dispatch, console.
#include "omrfixture.h"
#include "protocol.h"
#include "replylink.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolButton>

// Walks every block of the console memo in order, so tests compare what the operator sees line by
// line; a QTextDocument always has at least one block, so an empty console yields one empty
// string, not an empty list.
static QStringList consoleLines(TOmrOkuFrm *w)
{
    QStringList lines;
    for (QTextBlock b = w->Memo4->document()->firstBlock(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}


namespace {

// Dialog texts the tests compare against the captured requests; the two busy texts differ only in
// their first sentence.
const QString kTrayEmpty = QStringLiteral("Tepside Kağıt Yok");
const QString kReadingBusy = QStringLiteral("Okunmakta olan bir form var; bu işlem şimdi yapılamaz.\r\n"
                                            "Lütfen okumayı durdurup formun okunmasını bekleyin veya bağlantıyı kapatın.");
const QString kDefinitionBusy = QStringLiteral("Okunmakta olan bir form var; tanım dosyası şimdi değiştirilemez.\r\n"
                                               "Lütfen okumayı durdurup formun okunmasını bekleyin veya bağlantıyı kapatın.");

// Commands as the simulator records them (their first four bytes), by short names.
QList<QByteArray> commands(const QString &names)
{
    using namespace Protocol;
    // Built once per run; each short name maps to the full bytes of one command. "rows" and
    // "rowsB" carry counts 10 and 20, the values told for a.fmt and b.fmt, whose definitions begin
    // with 10 and 20 rows.
    static const QMap<QString, QByteArray> bytes = {
        { "check", cmdConnectCheck }, { "rows", SetParameter(prmTmCount, 10) },
        { "rowsB", SetParameter(prmTmCount, 20) }, { "read", cmdReadSheet },
        { "calibrate", cmdDoubleSheetCalibration }, { "clean", cmdPaperPathCleaning },
        { "sensors", cmdReadSensorValues },
    };
    QList<QByteArray> l;
    // Names are split on single blanks with empty parts skipped. An unknown name gives an empty
    // QByteArray from value(), so the comparison fails instead of silently dropping that command.
    for (const QString &n : names.split(u' ', Qt::SkipEmptyParts))
        l << bytes.value(n).left(CommandLength);
    return l;
}

// A click through the window, where the mouse would be.
void click(TOmrOkuFrm *w, QWidget *control, QPoint at)
{
    // The point is mapped from the control into window coordinates because the click goes to the
    // window handle and is routed from there like a real mouse press.
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, control->mapTo(w, at));
}

// One thing the operator does, by its name on the screen.
void act(OmrFixture &fx, const QString &what)
{
    TOmrOkuFrm *w = fx.form.get();
    // Function keys go to the window, so they reach whatever shortcut is bound there while another
    // widget has focus.
    if (what == u"F2" || what == u"F3") {
        QTest::keyClick(w->windowHandle(), what == u"F2" ? Qt::Key_F2 : Qt::Key_F3);
    } else if (what == u"Form Oku" || what == u"Bağlantı") {
        QToolButton *b = what == u"Form Oku" ? w->OKUMA : w->JvArrowButton2;
        click(w, b, QPoint(8, b->height() / 2)); // the button, not its arrow
    } else if (what == u"Bütün Formları Oku") {
        // trigger() runs the menu action directly, without opening its menu.
        w->BtnFormlarOku2->trigger();
    } else if (what == u"Tek Bir Form Oku") {
        w->ekBirFormOku1->trigger();
    } else if (what == u"Çift Kagıt Kalibrasyonu Yap") {
        w->iftKagtKalibrasyonunuYap1->trigger();
    } else if (what == u"b.fmt") {
        fx.choose(what);
    } else if (what == u"Optik Okuyucu Ayarları") {
        // The password prompt appears as the tab is clicked, so its answer must be queued before
        // the click.
        fx.answer(Dlg::Ok, QStringLiteral("7391"));
        QTabBar *bar = w->PageControl1->tabBar();
        // Tab index 1 is the page the tests later compare with TabSheet2.
        click(w, bar, bar->tabRect(1).center());
    } else {
        // QFAIL records the failure and returns from act only; the calling test keeps running its
        // remaining steps.
        QFAIL(qPrintable(what));
    }
}

} // namespace

// Each private slot is one test; QtTest pairs a slot ending in _data with the test of the same
// name and runs that test once per row.
class TstLink : public QObject {
    Q_OBJECT
private slots:
    void connectSuccessAndCheckReplies();
    void connectFailure();
    void disconnect();
    void chunkedAndMergedReplies();
    void tmCount_data();
    void tmCount();
    void tmCountAfterOpeningPort();
    void requestsWhileCheckAwaited_data();
    void requestsWhileCheckAwaited();
    void readerToldRowsBeforeFirstSheet();
    void sheetRightAfterChoosing();
    void shortSheetReplyIsReported();
    void acknowledgements();
    void idleKeepsGrowing();
    void console();
    void consoleFeedTable_data();
    void consoleFeedTable();
    void sendFailure();
    void sendFailureLineStatus();
    void calibrationCheckWithPortClosed();
    void deviceVanishes();
    void flood();
};

void TstLink::connectSuccessAndCheckReplies()
{
    OmrFixture fx;
    QVERIFY(fx.start());
    fx.form->OptikOkuyucuyaBaglan1Click();
    QVERIFY(fx.form->driver()->Connected());
    // The mode changes as soon as the check is sent, before any reply arrives.
    QCOMPARE(fx.form->replyMode(), int(rmConnectCheck));
    // QTRY_ waits while running the event loop, which is when the simulator's reply is read and
    // handled.
    QTRY_COMPARE(fx.lamp(), QColor(Qt::green));
    QCOMPARE(fx.sim.Received(), Protocol::cmdConnectCheck);
    QVERIFY(fx.form->receiveBuffer().isEmpty());
    // The line is raw 57600 8N1 as the program opened it.
    const ReaderSimulator::LineSettings s = fx.sim.CurrentLineSettings();
    QCOMPARE(s.baud, 57600);
    QCOMPARE(s.dataBits, 8);
    QCOMPARE(s.parity, 'N');
    QCOMPARE(s.stopBits, 1);
    QVERIFY(s.raw);
    QVERIFY(!s.xonxoff);

    // Connecting again sends the check again; a "B0" reply turns the lamp red.
    fx.sim.ClearReceived();
    // Silent, the simulator records commands without answering, so the test can send the reply it
    // wants.
    fx.sim.SetSilent(true);
    fx.form->JvArrowButton2Click();
    QTRY_COMPARE(fx.sim.Received(), Protocol::cmdConnectCheck);
    fx.sim.SendRaw("B0\r");
    QTRY_COMPARE(fx.lamp(), QColor(Qt::red));
    // The reply was consumed, and a red result raises no dialog.
    QVERIFY(fx.form->receiveBuffer().isEmpty());
    QVERIFY(fx.requests.isEmpty());
}

void TstLink::connectFailure()
{
    OmrFixture fx;
    // A port file holding "abc" is written before start, and the connection that follows is
    // expected to fail.
    fx.writeFile("Port.txt", "abc\r\n");
    QVERIFY(fx.start(false));
    fx.form->OptikOkuyucuyaBaglan1Click();
    QCOMPARE(fx.requests.size(), 1);
    QCOMPARE(fx.requests.at(0).caption, QStringLiteral("Hata"));
    QCOMPARE(fx.requests.at(0).icon, Dlg::Icon::Error);
    QCOMPARE(fx.requests.at(0).buttons, int(Dlg::Ok));
    QCOMPARE(fx.requests.at(0).text,
             QStringLiteral("Seri Porta bağlatı kurulamıyor.\r\nLütfen, Ayarları kontrol edip tekrar deneyin."));
    QCOMPARE(fx.lamp(), QColor(Qt::red));
    // After a failed connect the form is left in console mode, not waiting for a check.
    QCOMPARE(fx.form->replyMode(), int(rmConsole));
}

void TstLink::disconnect()
{
    OmrFixture fx;
    QVERIFY(fx.start());
    // Closing a port that is not open raises no dialog.
    fx.form->BaglantyKapat1Click(); // closed: nothing
    QVERIFY(fx.requests.isEmpty());
    fx.form->OptikOkuyucuyaBaglan1Click();
    QTRY_COMPARE(fx.lamp(), QColor(Qt::green));
    fx.form->BaglantyKapat1Click();
    QVERIFY(!fx.form->driver()->Connected());
    QCOMPARE(fx.lamp(), QColor(Qt::red));
}

void TstLink::chunkedAndMergedReplies()
{
    OmrFixture fx;
    QVERIFY(fx.start());
    fx.sim.SetSilent(true);
    fx.form->OptikOkuyucuyaBaglan1Click();
    // Waits until the four bytes of the connection check have arrived before answering by hand.
    QTRY_COMPARE(fx.sim.Received().size(), 4);
    // "B1", CR and one more byte in one chunk: not complete; the inner CR stays.
    fx.sim.SendRaw("B1\rX");
    // The chunk contains a CR but does not end in one, so it stays buffered unhandled and the lamp
    // stays red.
    QTRY_COMPARE(fx.form->receiveBuffer(), QByteArray("B1\rX"));
    QCOMPARE(fx.lamp(), QColor(Qt::red));
    fx.sim.SendRaw("Y\r");
    // "B1\rXY\r" is then handled as one reply, judged by its first two bytes.
    QTRY_VERIFY(fx.form->receiveBuffer().isEmpty());
    QCOMPARE(fx.lamp(), QColor(Qt::green)); // begins with "B1"

    // A reply in pieces is handled once, when the piece ending in CR arrives.
    fx.form->BaglantyKapat1Click();
    fx.sim.SetSilent(false);
    fx.sim.SetChunking(1, 60);
    fx.form->OptikOkuyucuyaBaglan1Click();
    // With the simulator answering in pieces, the buffer is seen to grow byte by byte, and the
    // lamp changes only after the closing CR.
    QTRY_COMPARE(fx.form->receiveBuffer(), QByteArray("B"));
    QCOMPARE(fx.lamp(), QColor(Qt::red));
    QTRY_COMPARE(fx.form->receiveBuffer(), QByteArray("B1"));
    QTRY_COMPARE(fx.lamp(), QColor(Qt::green));
    QVERIFY(fx.form->receiveBuffer().isEmpty());
}

void TstLink::tmCount_data()
{
    // Each row gives the count written into the definition, the reader's echo, and whether the
    // echo is accepted. In every accepted row the digits are one more than the count: 60 takes "
    // 61" or "T61" but not "60", 99 takes "TM100", and blanks and LF around are ignored, as 20
    // with "\n 21 \n\r" shows.
    QTest::addColumn<int>("tmSay");
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<bool>("lime");
    QTest::newRow("blank 61") << 60 << QByteArray(" 61\r") << true;
    QTest::newRow("T61") << 60 << QByteArray("T61\r") << true;
    QTest::newRow("60") << 60 << QByteArray("60\r") << false;
    QTest::newRow("single digit") << 5 << QByteArray("6\r") << true;
    QTest::newRow("single digit behind text") << 5 << QByteArray("T6\r") << false;
    QTest::newRow("three digits") << 99 << QByteArray("TM100\r") << true;
    QTest::newRow("three digits, two match") << 99 << QByteArray("TM200\r") << false;
    QTest::newRow("blanks and LF around") << 20 << QByteArray("\n 21 \n\r") << true;
}

void TstLink::tmCount()
{
    QFETCH(int, tmSay);
    QFETCH(QByteArray, reply);
    QFETCH(bool, lime);
    // The pure matcher is checked first; the rest runs the same echo through the form and the
    // pseudo-terminal.
    QCOMPARE(ReplyLink::TmCountMatches(reply, tmSay), lime);

    OmrFixture fx;
    // The definition's first field is the count the form tells the reader when the file is chosen.
    fx.writeFile("Fmt/t.fmt", QByteArray::number(tmSay) + "=20=3=D=T\r\n01=01=01=01=H=D=X=X=[A]\r\n");
    QVERIFY(fx.start());
    fx.form->OptikOkuyucuyaBaglan1Click();
    QTRY_COMPARE(fx.lamp(), QColor(Qt::green));
    fx.sim.SetSilent(true);
    fx.sim.ClearReceived();
    fx.choose("t.fmt");
    QCOMPARE(fx.form->replyMode(), int(rmTmCount));
    // The quint8 cast narrows the count; every row's value fits in a byte.
    QTRY_COMPARE(fx.sim.Received(), Protocol::TellTmCount(quint8(tmSay)));
    // Blue serves as a marker: the lamp is already green, so waiting for any change from blue is
    // how the test sees the echo handled whichever way it goes.
    fx.form->Baglanled->setColor(Qt::blue);
    fx.sim.SendRaw(reply);
    QTRY_VERIFY(fx.lamp() != QColor(Qt::blue));
    QVERIFY(fx.form->receiveBuffer().isEmpty());
    QCOMPARE(fx.lamp(), lime ? QColor(Qt::green) : QColor(Qt::red));
}

// With the port closed, the check's "B1" is taken as the check and the echo
// as the count: the count goes out once the check is answered.
void TstLink::tmCountAfterOpeningPort()
{
    OmrFixture fx;
    fx.writeFile("Fmt/t.fmt", "60=20=3=D=T\r\n01=01=01=01=H=D=X=X=[A]\r\n");
    QVERIFY(fx.start());
    // Delayed replies keep the check unanswered long enough for the mode to be seen still at
    // rmConnectCheck.
    fx.sim.SetReplyDelay(150);
    fx.choose("t.fmt");
    QCOMPARE(fx.form->replyMode(), int(rmConnectCheck));
    QTRY_COMPARE(fx.form->replyMode(), int(rmTmCount));
    // Both commands arrive in this order; the count is only sent after the check's reply.
    QTRY_COMPARE(fx.sim.Received(), Protocol::cmdConnectCheck + Protocol::TellTmCount(60));
    QTRY_VERIFY(fx.form->receiveBuffer().isEmpty() && fx.sim.Commands().size() == 2);
    // The extra wait lets any stray reply arrive before the lamp and the simulator's row count are
    // checked.
    QTest::qWait(400);
    QCOMPARE(fx.lamp(), QColor(Qt::green));
    QCOMPARE(fx.sim.RowCount(), 60);
}

void TstLink::requestsWhileCheckAwaited_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("sent");

    // Memo lines for the two queued sheets: each field is padded with blanks to its width, so
    // field 1 "A" becomes "A   " to match the four-wide "AAAA" of the second sheet.
    const QStringList both{ "123A   E", "456AAAAK" };
    const QStringList one{ "123A   E" };
    // Check, row count, then three reads: two return the queued sheets and the third finds none,
    // which ends the batch with kTrayEmpty.
    const QString batch = QStringLiteral("check rows read read read");
    // A batch waits for the check: a second start stops or re-arms it, a
    // single sheet takes its sheet over, and what would take the sheet's
    // reply is refused.
    QTest::newRow("F2, F2") << "F2" << "F2" << one << QStringList() << "check rows read";
    QTest::newRow("F2, Bütün Formları Oku") << "F2" << "Bütün Formları Oku" << both << QStringList{ kTrayEmpty } << batch;
    QTest::newRow("F2, Tek Bir Form Oku") << "F2" << "Tek Bir Form Oku" << one << QStringList() << "check rows read";
    QTest::newRow("F2, definition") << "F2" << "b.fmt" << both << QStringList{ kDefinitionBusy, kTrayEmpty } << batch;
    QTest::newRow("F2, calibration") << "F2" << "Çift Kagıt Kalibrasyonu Yap" << both
                                     << QStringList{ kReadingBusy, kTrayEmpty } << batch;
    QTest::newRow("F2, F3") << "F2" << "F3" << both << QStringList{ kReadingBusy, kTrayEmpty } << batch;
    QTest::newRow("F2, Bağlantı") << "F2" << "Bağlantı" << both << QStringList{ kReadingBusy, kTrayEmpty } << batch;
    QTest::newRow("F2, service tab") << "F2" << "Optik Okuyucu Ayarları" << both
                                     << QStringList{ kReadingBusy, kTrayEmpty } << batch;
    // The check alone: what comes next goes out once it is answered.
    QTest::newRow("Bağlantı, Form Oku") << "Bağlantı" << "Form Oku" << both << QStringList{ kTrayEmpty } << batch;
    QTest::newRow("Bağlantı, Tek Bir Form Oku") << "Bağlantı" << "Tek Bir Form Oku" << one << QStringList()
                                                << "check rows read";
    // The chosen b.fmt is accepted here, so its row count of 20 goes out after the check.
    QTest::newRow("Bağlantı, definition") << "Bağlantı" << "b.fmt" << QStringList() << QStringList() << "check rowsB";
    QTest::newRow("Bağlantı, calibration")
        << "Bağlantı" << "Çift Kagıt Kalibrasyonu Yap" << QStringList()
        << QStringList{ QStringLiteral("Optik Okuyucu Çift Kagıt Kalibrasyonunu Tamamladı.\r\n"
                                       "Optik Formun Kalınlıgı Hafızaya Kaydetti Okumaya Başlayabilirsiniz.") }
        << "check calibrate";
    QTest::newRow("Bağlantı, F3") << "Bağlantı" << "F3" << QStringList() << QStringList{ QStringLiteral("İşlem Tamamladı.") }
                                  << "check clean";
    // A second connect while the check is outstanding sends nothing more.
    QTest::newRow("Bağlantı, Bağlantı") << "Bağlantı" << "Bağlantı" << QStringList() << QStringList() << "check";
    QTest::newRow("Bağlantı, service tab") << "Bağlantı" << "Optik Okuyucu Ayarları" << QStringList()
                                           << QStringList{ QStringLiteral("Lütfen Şifrenizi Giriniz.") } << "check sensors";
}

// The operator acts again while the reader has not answered the connection
// check yet: nothing goes out meanwhile, nothing is sent twice, and every
// reply is taken in the mode of its own command.
void TstLink::requestsWhileCheckAwaited()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, messages);
    QFETCH(QString, sent);

    OmrFixture fx;
    fx.writeFile("Fmt/a.fmt", sampleDefinition());
    fx.writeFile("Fmt/b.fmt", "20=20=3=D=B\r\n01=01=01=01=H=D=X=X=[B]\r\n");
    QVERIFY(fx.start());
    TOmrOkuFrm *w = fx.form.get();
    fx.choose("a.fmt");
    QTRY_COMPARE(fx.lamp(), QColor(Qt::green));
    fx.settle();
    // The file name is filled and the edit focused, so the function keys in act arrive while a
    // text edit has focus.
    w->DosyaAd->setText("veri");
    w->activateWindow();
    QTRY_VERIFY(w->isActiveWindow());
    w->DosyaAd->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->DosyaAd));
    // The next command opens the port again, and the reader keeps the check's answer back.
    w->BaglantyKapat1Click();
    // A long reply wait keeps the link from giving up on the unanswered check during the test.
    w->link()->ReplyWaitMs = 60000;
    const FormDefinition::Definition def = FormDefinition::Parse(QString::fromLatin1(sampleDefinition()));
    fx.sim.QueueSheet(BuildSheet(def, { { 0, "123" }, { 1, "A" }, { 2, "E" } }));
    fx.sim.QueueSheet(BuildSheet(def, { { 0, "456" }, { 1, "AAAA" }, { 2, "K" } }));
    fx.sim.SetSilent(true);
    fx.sim.ClearReceived();
    // Dialogs raised while setting up are dropped, so only those of the two actions are compared.
    fx.requests.clear();

    act(fx, first);
    QTRY_COMPARE(fx.sim.Commands(), commands("check"));
    act(fx, second);
    fx.settle(100);
    // Even after the second action and a pause, nothing but the check has gone out.
    QCOMPARE(fx.sim.Commands(), commands("check"));
    QVERIFY(w->link()->Expects(TReaderLink::Awaits::ConnectCheck));

    fx.sim.SetSilent(false);
    fx.sim.SendRaw("B1\r");
    // Waits until the reading button is back to its idle text and the link is neither busy nor
    // handling a sheet.
    QTRY_VERIFY_WITH_TIMEOUT(w->OKUMA->text() == u"Form Oku" && !w->link()->Busy() && !w->link()->HandlingSheet(), 10000);
    // The extra pause confirms nothing starts again after the work seems done.
    fx.settle(300);
    QVERIFY(!w->link()->Busy());
    const QString memo = w->Memo3->toPlainText();
    // An empty memo is mapped to an empty list because splitting an empty string yields one empty
    // part.
    QCOMPARE(memo.isEmpty() ? QStringList() : memo.split(u'\n'), lines);
    QCOMPARE(fx.texts(), messages);
    QCOMPARE(fx.sim.Commands(), commands(sent));
    QCOMPARE(fx.lamp(), QColor(Qt::green));
    if (second == u"b.fmt")
        QCOMPARE(w->definitionTable()->RecordCount(), first == u"F2" ? 3 : 1);
    if (second == u"Optik Okuyucu Ayarları") {
        // The settings page opens only when the check alone was pending; after F2 the form stays
        // on the first page and ends idle.
        const bool unlocked = first == u"Bağlantı";
        QCOMPARE(w->PageControl1->currentWidget(), unlocked ? w->TabSheet2 : w->TabSheet1);
        QCOMPARE(w->replyMode(), unlocked ? int(rmConsole) : int(rmIdle));
        if (unlocked)
            QCOMPARE(w->TmSet->text(), QStringLiteral("63"));
    }
}

// The port could not be opened as the definition was chosen: the reader is
// told its rows before the first sheet of the connection opened later, and
// its sheets are of the length the program expects.
void TstLink::readerToldRowsBeforeFirstSheet()
{
    OmrFixture fx;
    fx.writeFile("Fmt/a.fmt", sampleDefinition());
    QVERIFY(fx.start());
    TOmrOkuFrm *w = fx.form.get();
    const QString port = w->driver()->PortName;
    // An unusable port name makes opening fail while the definition is chosen; the real name is
    // restored afterwards.
    w->driver()->PortName = QStringLiteral("\\\\.\\COM");
    fx.choose("a.fmt");
    QCOMPARE(fx.texts(), QStringList{ QStringLiteral("Seri Porta bağlatı kurulamıyor.\r\nLütfen, Ayarları kontrol edip tekrar deneyin.") });
    // The definition still loads although the port failed.
    QCOMPARE(w->definitionTable()->RecordCount(), 3);
    w->driver()->PortName = port;
    QVERIFY(fx.connectReader());
    fx.requests.clear();

    const FormDefinition::Definition def = FormDefinition::Parse(QString::fromLatin1(sampleDefinition()));
    fx.sim.QueueSheetAsTold(BuildSheet(def, { { 0, "123" }, { 1, "A" }, { 2, "E" } }));
    fx.sim.QueueSheetAsTold(BuildSheet(def, { { 0, "456" }, { 1, "AAAA" }, { 2, "K" } }));
    w->DosyaAd->setText("veri");
    w->OKUMAClick();
    QTRY_COMPARE(w->replyMode(), int(rmIdle));
    QCOMPARE(fx.texts(), QStringList{ kTrayEmpty });
    QCOMPARE(w->Memo3->toPlainText(), QStringLiteral("123A   E\n456AAAAK"));
    // The row count that could not go out at choosing is sent before the first read of the new
    // connection.
    QCOMPARE(fx.sim.Commands(), commands("rows read read read"));
    // The simulator was told the 10 rows of sampleDefinition.
    QCOMPARE(fx.sim.RowCount(), 10);

    // Told once in this connection: the next batch asks for sheets at once.
    fx.sim.ClearReceived();
    fx.requests.clear();
    fx.sim.QueueSheetAsTold(BuildSheet(def, { { 0, "789" } }));
    w->OKUMAClick();
    QTRY_COMPARE(w->replyMode(), int(rmIdle));
    // Within the same connection the count is not repeated: one sheet and one empty read.
    QCOMPARE(fx.sim.Commands(), commands("read read"));
    // The new sheet is appended to the memo, giving three lines.
    QCOMPARE(w->Memo3->toPlainText().split(u'\n').size(), 3);
}

// A sheet asked for before the echo of the timing-mark count arrived: the echo
// is taken as the count, the sheet as the sheet.
void TstLink::sheetRightAfterChoosing()
{
    OmrFixture fx;
    fx.writeFile("Fmt/t.fmt", sampleDefinition());
    QVERIFY(fx.start());
    fx.form->OptikOkuyucuyaBaglan1Click();
    QTRY_COMPARE(fx.lamp(), QColor(Qt::green));
    const FormDefinition::Definition def = FormDefinition::Parse(QString::fromLatin1(sampleDefinition()));
    fx.sim.QueueSheet(BuildSheet(def, { { 0, "042" }, { 1, "A AA" }, { 2, "E" } }));
    // Delayed replies mean the echo of the count is still pending when the sheet is requested.
    fx.sim.SetReplyDelay(200);
    fx.form->DosyaAd->setText("veri");
    fx.choose("t.fmt");
    fx.form->ekBirFormOku1Click();
    // Field 1 holds "A AA", which already fills its width, so no padding appears.
    QTRY_COMPARE_WITH_TIMEOUT(fx.form->Memo3->toPlainText(), QStringLiteral("042A AAE"), 5000);
    QCOMPARE(fx.texts(), QStringList());
    QCOMPARE(fx.form->Sayac->value(), 1);
    QCOMPARE(fx.lamp(), QColor(Qt::green));
}

// A sheet reply that ends too early is reported once the reader stays silent,
// and the next request goes out again.
void TstLink::shortSheetReplyIsReported()
{
    OmrFixture fx;
    fx.writeFile("Fmt/t.fmt", sampleDefinition());
    QVERIFY(fx.start());
    fx.choose("t.fmt");
    fx.settle();
    fx.form->DosyaAd->setText("veri");
    // Forty bytes plus CR, 41 in all, far shorter than a sheet.
    fx.sim.QueueRaw(QByteArray(40, '\x11') + '\r');
    fx.form->BtnFormlarOku2Click();
    // Although it ends in CR, the short reply stays buffered as an incomplete sheet.
    QTRY_VERIFY(fx.form->receiveBuffer().size() == 41);
    QVERIFY(fx.requests.isEmpty());
    // The report comes only after ShortReplyWaitMs of silence; the extra time allows for
    // scheduling.
    QTRY_COMPARE_WITH_TIMEOUT(fx.requests.size(), 1, TOmrOkuFrm::ShortReplyWaitMs + 3000);
    QVERIFY(fx.requests.at(0).text.startsWith(QStringLiteral("Optik okuyucudan gelen cevap bozuk: 41 bayt geldi, 251 bayt")));
    // After the report no sheet is outstanding, the button is back to idle, and nothing is written
    // to the memo.
    QVERIFY(!fx.form->sheetOutstanding());
    QCOMPARE(fx.form->OKUMA->text(), QStringLiteral("Form Oku"));
    QVERIFY(fx.form->Memo3->toPlainText().isEmpty());
    const int before = fx.sim.SheetRequests();
    fx.form->OKUMAClick();
    // The next click sends a fresh sheet request.
    QTRY_COMPARE(fx.sim.SheetRequests(), before + 1);
}

void TstLink::acknowledgements()
{
    OmrFixture fx;
    QVERIFY(fx.start());
    fx.form->OptikOkuyucuyaBaglan1Click();
    QTRY_COMPARE(fx.lamp(), QColor(Qt::green));

    // Calibration: "B1" shows the box once; E1 shows nothing and a later "B1" is appended to it.
    fx.form->iftKagtKalibrasyonunuYap1Click();
    // The mode is set synchronously, before the reader's acknowledgement arrives.
    QCOMPARE(fx.form->replyMode(), int(rmCalibration));
    QTRY_COMPARE(fx.requests.size(), 1);
    QCOMPARE(fx.requests.at(0).caption, QStringLiteral("Bilgi"));
    QCOMPARE(fx.requests.at(0).icon, Dlg::Icon::None);
    QCOMPARE(fx.requests.at(0).text,
             QStringLiteral("Optik Okuyucu Çift Kagıt Kalibrasyonunu Tamamladı.\r\n"
                            "Optik Formun Kalınlıgı Hafızaya Kaydetti Okumaya Başlayabilirsiniz."));
    QVERIFY(fx.form->receiveBuffer().isEmpty());
    fx.sim.SendRaw("E1\r");
    // Replies arriving after the first acknowledgement are only collected in the buffer; no second
    // box appears.
    QTRY_COMPARE(fx.form->receiveBuffer(), QByteArray("E1\r"));
    fx.sim.SendRaw("B1\r");
    QTRY_COMPARE(fx.form->receiveBuffer(), QByteArray("E1\rB1\r"));
    QCOMPARE(fx.requests.size(), 1);

    // Paper-path cleaning: the plain message.
    fx.requests.clear();
    fx.form->KagtYoluTemizleme1Click();
    QCOMPARE(fx.form->replyMode(), int(rmPathCleaning));
    QTRY_COMPARE(fx.requests.size(), 1);
    QCOMPARE(fx.requests.at(0).kind, Dlg::Kind::Message);
    QCOMPARE(fx.requests.at(0).caption, QStringLiteral("Selvora OMR"));
    QCOMPARE(fx.requests.at(0).text, QStringLiteral("İşlem Tamamladı."));

    // Wait time: the whole reply, a CR and the completion text.
    fx.requests.clear();
    fx.sim.ClearReceived();
    // This button sends the double-sheet wait parameter with value 12 and waits in rmWaitTime.
    fx.form->Button25Click();
    QCOMPARE(fx.form->replyMode(), int(rmWaitTime));
    QTRY_COMPARE(fx.requests.size(), 1);
    QCOMPARE(fx.requests.at(0).text, QStringLiteral("B1\r\r İşlem Tamamladı."));
    QCOMPARE(fx.sim.Received(), Protocol::SetParameter(Protocol::prmDoubleSheetWait, 12));
}

void TstLink::idleKeepsGrowing()
{
    OmrFixture fx;
    fx.writeFile("Fmt/t.fmt", sampleDefinition());
    QVERIFY(fx.start());
    fx.choose("t.fmt");
    fx.form->DosyaAd->setText("veri");
    // The simulator answers the read with an error, after which the form goes idle.
    fx.sim.QueueError('0');
    fx.settle();
    fx.form->ekBirFormOku1Click();
    QTRY_COMPARE(fx.form->replyMode(), int(rmIdle));
    fx.sim.SendRaw("XY\r");
    // In idle, replies pile up in the buffer unhandled and leave the lamp alone.
    QTRY_COMPARE(fx.form->receiveBuffer(), QByteArray("XY\r"));
    QCOMPARE(fx.lamp(), QColor(Qt::green));
    fx.sim.SendRaw("Z\r");
    QTRY_COMPARE(fx.form->receiveBuffer(), QByteArray("XY\rZ\r"));
}

void TstLink::console()
{
    OmrFixture fx;
    QVERIFY(fx.start());
    fx.form->OptikOkuyucuyaBaglan1Click();
    QTRY_COMPARE(fx.lamp(), QColor(Qt::green));
    // Showing the second tab switches the link to console mode.
    fx.form->TabSheet2Show();
    QCOMPARE(fx.form->replyMode(), int(rmConsole));
    fx.sim.SendRaw("AB");
    QTRY_COMPARE(consoleLines(fx.form.get()), QStringList{ "AB" });
    // Text without CR extends the current line; a CR opens a new empty line that later bytes fill.
    fx.sim.SendRaw("C\rD");
    QTRY_COMPARE(consoleLines(fx.form.get()), (QStringList{ "ABC", "D" }));
    fx.sim.SendRaw("\r");
    QTRY_COMPARE(consoleLines(fx.form.get()), (QStringList{ "ABC", "D", "" }));
    // NUL bytes are dropped, so the "E" lands on the empty line the previous CR opened.
    fx.sim.SendRaw(QByteArray(3, '\0'));
    fx.sim.SendRaw("E");
    QTRY_COMPARE(consoleLines(fx.form.get()), (QStringList{ "ABC", "D", "E" }));
    // Neither the lamp nor the buffer is touched.
    QVERIFY(fx.form->receiveBuffer().isEmpty());
    QCOMPARE(fx.lamp(), QColor(Qt::green));
}

void TstLink::consoleFeedTable_data()
{
    QTest::addColumn<QStringList>("chunks");
    QTest::addColumn<QStringList>("lines");
    // "\r\n" shows an LF does not open a line; NULs alone leave the list empty because no line was
    // ever started; "\r\r" gives three lines, the first empty one plus one per CR.
    QTest::newRow("terminal") << QStringList{ "A", "B", "C\rD", "\r" } << QStringList{ "ABC", "D", "" };
    QTest::newRow("CR LF") << QStringList{ "X\r\n" } << QStringList{ "X", "" };
    QTest::newRow("NUL only") << QStringList{ QString(2, QChar(0)) } << QStringList{};
    QTest::newRow("no CR continues") << QStringList{ "X\r", "Y", "Z" } << QStringList{ "X", "YZ" };
    QTest::newRow("two CRs") << QStringList{ "\r\r" } << QStringList{ "", "", "" };
}

void TstLink::consoleFeedTable()
{
    QFETCH(QStringList, chunks);
    QFETCH(QStringList, lines);
    QStringList got;
    // got and has carry the console state from one chunk to the next, just as successive reads
    // from the port would.
    bool has = false;
    for (const QString &c : chunks)
        ReplyLink::ConsoleFeed(got, has, c);
    QCOMPARE(got, lines);
}

// A five-byte command while the device stops taking data: at most five boxes, the port closed after the first.
void TstLink::sendFailure()
{
    OmrFixture fx;
    QVERIFY(fx.start());
    fx.form->OptikOkuyucuyaBaglan1Click();
    QTRY_COMPARE(fx.lamp(), QColor(Qt::green));
    fx.sim.ClearReceived();
    // A pty shows no modem line: with the line-status check every byte fails.
    fx.form->driver()->CheckLineStatus = true;
    // The interceptor records whether the port was still open as each box appeared and answers
    // every box with a default answer.
    QList<bool> openAtBox;
    Dlg::SetInterceptor([&](const Dlg::Request &r) {
        fx.requests << r;
        openAtBox << fx.form->driver()->Connected();
        return Dlg::Answer{};
    });
    fx.form->KagtYoluTemizleme1Click();
    // One box per byte of the five-byte command, the first raised while the port was still open.
    QCOMPARE(fx.requests.size(), 5);
    QCOMPARE(openAtBox, (QList<bool>{ true, false, false, false, false }));
    for (const Dlg::Request &r : fx.requests) {
        QCOMPARE(r.caption, QStringLiteral("Uyarı!"));
        QCOMPARE(r.icon, Dlg::Icon::Information);
        QCOMPARE(r.text, QStringLiteral("Data Gönderilemiyor.\r\nSeri porta bir aygıt bağlı değil veya çalışmıyor. Lütfen, açın.\r\n"
                                        "Ayarlar diyalog kutusunda aygıt kontrolünü iptal etmeyi deneyin.\r\n"
                                        "Cihazın Dogru Com Portuna Baglandıgından Emin Olun."));
    }
    QVERIFY(!fx.form->driver()->Connected());
    // The mode of the failed command stays set.
    QCOMPARE(fx.form->replyMode(), int(rmPathCleaning));
    QCOMPARE(fx.lamp(), QColor(Qt::green)); // the lamp is not changed
    QTest::qWait(50);
    // The short wait confirms no byte reached the simulator.
    QVERIFY(fx.sim.Received().isEmpty());
}

// With the line-status check on, a pty shows no modem line: every byte fails, with the other text.
void TstLink::sendFailureLineStatus()
{
    OmrFixture fx;
    QVERIFY(fx.start());
    fx.form->driver()->CheckLineStatus = true;
    fx.form->OptikOkuyucuyaBaglan1Click();
    // The four-byte connection check raises four boxes, one for each byte that failed.
    QCOMPARE(fx.requests.size(), 4);
    QVERIFY(fx.requests.at(0).text.startsWith(QStringLiteral("Data Gönderilemiyor.\r\nSeri porta bir aygıt bağlı değil")));
    QVERIFY(!fx.form->driver()->Connected());
    QVERIFY(fx.sim.Received().isEmpty());
}

void TstLink::calibrationCheckWithPortClosed()
{
    OmrFixture fx;
    QVERIFY(fx.start());
    // With the port never opened, this command raises four boxes with their own text and leaves
    // the port closed.
    fx.form->SpeedButton11Click();
    QCOMPARE(fx.requests.size(), 4);
    for (const Dlg::Request &r : fx.requests)
        QCOMPARE(r.text, QStringLiteral("Data gönderilemiyor.\r\nBağlantıları kontrol edip tekrar deneyin.\r\n"
                                        "Cihazın Dogru Com Protuna Baglandıgından Emin Olun."));
    QVERIFY(!fx.form->driver()->Connected());
    QVERIFY(fx.sim.Received().isEmpty());
}

void TstLink::deviceVanishes()
{
    OmrFixture fx;
    QVERIFY(fx.start());
    fx.form->OptikOkuyucuyaBaglan1Click();
    QTRY_COMPARE(fx.lamp(), QColor(Qt::green));
    fx.sim.Vanish();
    // The port is closed once; the program runs on.
    QTRY_VERIFY_WITH_TIMEOUT(!fx.form->driver()->Connected(), 5000);
    QCOMPARE(fx.lamp(), QColor(Qt::red));
    QVERIFY(fx.requests.isEmpty());
}

void TstLink::flood()
{
    OmrFixture fx;
    QVERIFY(fx.start());
    fx.form->OptikOkuyucuyaBaglan1Click();
    QTRY_COMPARE(fx.lamp(), QColor(Qt::green));
    fx.sim.SetSilent(true);
    const QByteArray block(256 * 1024, 'x');
    // Twelve blocks of 256 KiB, three MiB in all with no CR, so none of it can complete a reply.
    for (int i = 0; i < 12; ++i)
        fx.sim.SendRaw(block);
    QTRY_VERIFY_WITH_TIMEOUT(fx.form->receiveBuffer().size() > 0, 5000);
    QTest::qWait(1500);
    // However much arrives, the buffer is capped at MaxReceiveBuffer.
    QVERIFY(fx.form->receiveBuffer().size() <= TOmrOkuFrm::MaxReceiveBuffer);
    fx.form->TabSheet2Show();
    for (int i = 0; i < 8; ++i)
        fx.sim.SendRaw(QByteArray(128 * 1024, 'y') + "\r");
    QTest::qWait(1500);
    QVERIFY(fx.form->Memo4->document()->blockCount() <= TOmrOkuFrm::MaxConsoleLines);
    for (QTextBlock b = fx.form->Memo4->document()->firstBlock(); b.isValid(); b = b.next())
        QVERIFY(b.text().size() <= TOmrOkuFrm::MaxConsoleLineLength);
    // The flood must not close the port.
    QVERIFY(fx.form->driver()->Connected());
}

// QTEST_MAIN supplies main and runs every slot; the moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(TstLink)
#include "tst_link.moc"
