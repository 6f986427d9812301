// What arrives around a reply, through the real main window and the reader
// simulator: replies that come after their wait, bytes before and after a
// sheet, a sheet broken off by an error, a sheet that never comes.
#include "ansi.h"
#include "omrfixture.h"
#include "protocol.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>

namespace {

// NO: vertical, 3 columns of digits; CEVAP: horizontal, 4 rows of ABCD.
const QByteArray kDefinition = "10=20=3=D=GECIKME\r\n"
                               "01=10=01=03=H=D=0123456789=X=[NO]\r\n"
                               "01=04=09=12=H=Y=ABCD=X=[CEVAP]\r\n";

const QString kTrayEmpty = QStringLiteral("Tepside Kağıt Yok");
const QString kCleaned = QStringLiteral("İşlem Tamamladı.");
const QString kCalibrated = QStringLiteral("Optik Okuyucu Çift Kagıt Kalibrasyonunu Tamamladı.\r\n"
                                           "Optik Formun Kalınlıgı Hafızaya Kaydetti Okumaya Başlayabilirsiniz.");
const QString kMarksMissing = QStringLiteral("Optik Form Üzerindeki Siyah İşaret Çizgileri Eksik Okundu; "
                                             "Son Geçen Optik Formu Kontrol Ediniz.");
const QString kNoAnswer = QStringLiteral("Optik okuyucu cevap vermiyor; okuma durduruldu.\r\n"
                                         "Okunan formlar listede duruyor. Son form okunmadı; lütfen formu tekrar okutun.");
const QString kLateSheet = QStringLiteral("Optik okuyucudan, beklemesi biten formun cevabı geç geldi; bu form listeye eklenmedi.\r\n"
                                          "Okuma durdurulurken tekrar okutulması istenen form budur; onu bir kez okutmanız yeter.");

QString broken(int bytes)
{
    return QStringLiteral("Optik okuyucudan gelen cevap bozuk: %1 bayt geldi, 251 bayt bekleniyordu.\r\n"
                          "Son form okunmadı; lütfen formu tekrar okutun.")
        .arg(bytes);
}

// A reply longer than a sheet: more than one sheet may have passed.
QString brokenLonger(int bytes)
{
    return QStringLiteral("Optik okuyucudan gelen cevap bozuk: %1 bayt geldi, 251 bayt bekleniyordu.\r\n"
                          "Bu cevap bir formdan uzun: birden fazla form okunmamış olabilir. Lütfen son okunan formdan "
                          "sonra geçen formların hepsini tekrar okutun.")
        .arg(bytes);
}

QByteArray sheet(const QString &no, const QString &cevap)
{
    return BuildSheet(FormDefinition::Parse(Ansi::decode(kDefinition)), { { 0, no }, { 1, cevap } });
}

const QStringList kThreeLines { "111ABCD", "222BCDA", "333CDAB" };

void queueThree(ReaderSimulator &sim)
{
    sim.QueueSheetAsTold(sheet("111", "ABCD"));
    sim.QueueSheetAsTold(sheet("222", "BCDA"));
    sim.QueueSheetAsTold(sheet("333", "CDAB"));
}

QStringList lines(const TOmrOkuFrm *w)
{
    const QString t = w->Memo3->toPlainText();
    return t.isEmpty() ? QStringList() : t.split(u'\n');
}

// The window against the simulator with the definition chosen and its
// echo in, a data file name given and the window active for keys.
void prepare(OmrFixture &fx)
{
    fx.writeFile("Fmt/g.fmt", kDefinition);
    fx.writeFile("Fmt/h.fmt", kDefinition);
    QVERIFY(fx.start());
    fx.choose("g.fmt");
    QTRY_COMPARE(fx.lamp(), QColor(Qt::green));
    QTRY_COMPARE(fx.sim.Commands().size(), 2);
    fx.settle(100);
    TOmrOkuFrm *w = fx.form.get();
    w->DosyaAd->setText("veri");
    w->activateWindow();
    QTRY_VERIFY(w->isActiveWindow());
    w->Memo3->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->Memo3));
    fx.sim.ClearReceived();
    QVERIFY(fx.requests.isEmpty());
}

void press(TOmrOkuFrm *w, Qt::Key key) { QTest::keyClick(w->windowHandle(), key); }

// One thing the operator does, by its name on the screen.
void act(OmrFixture &fx, const QString &what)
{
    TOmrOkuFrm *w = fx.form.get();
    if (what == u"F2") {
        press(w, Qt::Key_F2);
    } else if (what == u"F3") {
        press(w, Qt::Key_F3);
    } else if (what == u"Çift Kagıt Kalibrasyonu Yap") {
        w->iftKagtKalibrasyonunuYap1->trigger();
    } else if (what == u"Bağlantı") {
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, w->JvArrowButton2->mapTo(w, QPoint(8, 8)));
    } else if (what == u"h.fmt") {
        fx.choose(what);
    } else {
        QFAIL(qPrintable(what));
    }
}

// Waits until the batch has ended with a message.
bool batchEnded(OmrFixture &fx, int messages, int timeoutMs = 10000)
{
    return QTest::qWaitFor([&] { return fx.requests.size() >= messages && fx.form->OKUMA->text() == u"Form Oku"; },
                           timeoutMs);
}

} // namespace

class TstReplyFaults : public QObject {
    Q_OBJECT
private slots:
    void lateReplyBeforeBatch_data();
    void lateReplyBeforeBatch();
    void bytesAroundSheets_data();
    void bytesAroundSheets();
    void sheetNeverAnswered_data();
    void sheetNeverAnswered();
    void readerGoneAfterTrayEmpty();
    void onlyWholeSheetsKept_data();
    void onlyWholeSheetsKept();
    void otherRowCountEchoed();
    void sheetBehindUnansweredReply_data();
    void sheetBehindUnansweredReply();
    void sheetAfterItsWait_data();
    void sheetAfterItsWait();
    void checkUnansweredAfterSheetWait();
};

void TstReplyFaults::lateReplyBeforeBatch_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QByteArray>("command"); // whose reply comes late
    QTest::addColumn<int>("delayMs");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("cleaning 1.5 s late") << "F3" << Protocol::cmdPaperPathCleaning.left(Protocol::CommandLength) << 1500
                                         << QStringList{ kCleaned, kTrayEmpty };
    QTest::newRow("calibration 1.5 s late") << "Çift Kagıt Kalibrasyonu Yap" << Protocol::cmdDoubleSheetCalibration << 1500
                                            << QStringList{ kCalibrated, kTrayEmpty };
    QTest::newRow("timing-mark echo 2.3 s late") << "h.fmt" << Protocol::SetParameterPrefix(Protocol::prmTmCount) << 2300
                                                 << QStringList{ kTrayEmpty };
    QTest::newRow("connection check 2.3 s late") << "Bağlantı" << Protocol::cmdConnectCheck << 2300
                                                 << QStringList{ kTrayEmpty };
}

// A command whose reply comes late, then F2 at once: the late reply is
// taken as its own, with its own message, and every fed sheet is kept.
void TstReplyFaults::lateReplyBeforeBatch()
{
    QFETCH(QString, action);
    QFETCH(QByteArray, command);
    QFETCH(int, delayMs);
    QFETCH(QStringList, messages);
    OmrFixture fx;
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    w->Sayac->setValue(0);
    queueThree(fx.sim);
    fx.sim.SetCommandDelay(command, delayMs);

    act(fx, action);
    act(fx, "F2");
    QCOMPARE(w->OKUMA->text(), QStringLiteral("DURDUR"));
    QVERIFY(batchEnded(fx, messages.size()));
    fx.settle(200);
    QCOMPARE(fx.texts(), messages);
    QCOMPARE(lines(w), kThreeLines);
    QCOMPARE(w->Sayac->value(), 3);
    QCOMPARE(fx.sim.SheetRequests(), 4);
    QCOMPARE(fx.lamp(), QColor(Qt::green));
    QVERIFY(fx.sim.Commands().constFirst().startsWith(command));
}

void TstReplyFaults::bytesAroundSheets_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("end");     // how the batch ends: "H1", "part, H9" or "part"
    QTest::addColumn<QString>("message"); // shown as it ends
    QTest::newRow("CR LF, in the sheet's chunk") << "CR LF" << "H1" << kTrayEmpty;
    QTest::newRow("CR LF, the LF in a chunk of its own") << "CR, LF" << "H1" << kTrayEmpty;
    QTest::newRow("lead bytes H") << "H" << "H1" << kTrayEmpty;
    const QString partThenH9 = kMarksMissing + QStringLiteral("\r\nHatadan önce bir formun 120 baytı geldi: bu form "
                                                              "okunmadı; lütfen formu tekrar okutun.");
    QTest::newRow("part of a sheet, then H9") << "" << "part, H9" << partThenH9;
    QTest::newRow("part of a sheet, then H9, CR LF") << "CR LF" << "part, H9" << partThenH9;
    QTest::newRow("lead bytes H, a sheet cut short") << "H" << "part"
                                                     << QStringLiteral("Optik okuyucudan gelen cevap bozuk: 101 bayt geldi, "
                                                                       "251 bayt bekleniyordu.\r\nSon form okunmadı; "
                                                                       "lütfen formu tekrar okutun.");
}

// Bytes a reader sends around its sheets cost no sheet: a batch of three
// keeps three lines in order, ends with the reader's own message, and the
// next reading starts clean.
void TstReplyFaults::bytesAroundSheets()
{
    QFETCH(QString, fault);
    QFETCH(QString, end);
    QFETCH(QString, message);
    OmrFixture fx;
    // From the start: the check and the echo come with the same bytes.
    if (fault.contains(u"CR LF"))
        fx.sim.SetLineEnd(ReaderSimulator::LineEnd::CrLf);
    if (fault == u"CR, LF")
        fx.sim.SetLineEnd(ReaderSimulator::LineEnd::CrThenLf);
    if (fault == u"H")
        fx.sim.SetRowLeadByte('H');
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    w->Sayac->setValue(0);
    queueThree(fx.sim);
    if (end == u"part, H9")
        fx.sim.QueueSheetThenError(sheet("444", "ABCD"), 120, '9');
    if (end == u"part")
        fx.sim.QueueRaw("H" + sheet("444", "ABCD").mid(1, 99) + '\r');

    act(fx, "F2");
    QVERIFY(batchEnded(fx, 1));
    fx.settle(200);
    QCOMPARE(fx.texts(), QStringList{ message });
    QCOMPARE(lines(w), kThreeLines);
    QCOMPARE(w->Sayac->value(), 3);
    QCOMPARE(fx.sim.SheetRequests(), 4);

    fx.requests.clear();
    fx.sim.QueueSheetAsTold(sheet("555", "DCBA"));
    act(fx, "F2");
    QVERIFY(batchEnded(fx, 1));
    QCOMPARE(fx.texts(), QStringList{ kTrayEmpty });
    QCOMPARE(lines(w), kThreeLines + QStringList{ "555DCBA" });
    QCOMPARE(fx.sim.SheetRequests(), 6);
}

void TstReplyFaults::sheetNeverAnswered_data()
{
    QTest::addColumn<bool>("answered"); // false: the third request gets no reply at all
    QTest::newRow("no reply") << false;
    QTest::newRow("slow reply, no silence as long as the wait") << true;
}

// An awaited sheet of which no byte comes for the wait ends the reading
// with a message; the lines read stay and the next reading goes on. A slow
// sheet whose bytes keep coming is read.
void TstReplyFaults::sheetNeverAnswered()
{
    QFETCH(bool, answered);
    OmrFixture fx;
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    w->Sayac->setValue(0);
    w->link()->SheetWaitMs = 1500;
    fx.sim.QueueSheetAsTold(sheet("111", "ABCD"));
    fx.sim.QueueSheetAsTold(sheet("222", "BCDA"));
    if (answered) {
        fx.sim.QueueSheetAsTold(sheet("333", "CDAB"));
        // 251 bytes in pieces of 40, 300 ms apart: longer than the wait in all.
        fx.sim.SetChunking(40, 300);
    } else {
        fx.sim.QueueNoReply();
    }

    act(fx, "F2");
    QVERIFY(batchEnded(fx, 1, 15000));
    fx.settle(200);
    if (answered) {
        QCOMPARE(fx.texts(), QStringList{ kTrayEmpty });
        QCOMPARE(lines(w), kThreeLines);
        return;
    }
    QCOMPARE(fx.texts(), QStringList{ kNoAnswer });
    QCOMPARE(fx.requests.at(0).caption, QStringLiteral("Uyarı!"));
    QCOMPARE(lines(w), kThreeLines.mid(0, 2));
    QCOMPARE(w->Sayac->value(), 2);
    QCOMPARE(w->OKUMA->text(), QStringLiteral("Form Oku"));
    QCOMPARE(fx.sim.SheetRequests(), 3);

    // The sheet fed again is read.
    fx.requests.clear();
    fx.sim.QueueSheetAsTold(sheet("333", "CDAB"));
    act(fx, "F2");
    QVERIFY(batchEnded(fx, 1));
    QCOMPARE(fx.texts(), QStringList{ kTrayEmpty });
    QCOMPARE(lines(w), kThreeLines);
}

// The reader vanishes while "Tepside Kağıt Yok" is on the screen: the
// reading had ended already, so no message says it was stopped.
void TstReplyFaults::readerGoneAfterTrayEmpty()
{
    OmrFixture fx;
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    bool lost = false;
    Dlg::SetInterceptor([&](const Dlg::Request &r) {
        fx.requests << r;
        if (r.text == kTrayEmpty) {
            // The operator reads the message; meanwhile the cable is pulled.
            fx.sim.Vanish();
            lost = QTest::qWaitFor([&] { return fx.lamp() == QColor(Qt::red); }, 5000);
            QTest::qWait(100);
        }
        return Dlg::Answer {};
    });
    fx.sim.QueueSheetAsTold(sheet("111", "ABCD"));
    act(fx, "F2");
    QVERIFY(batchEnded(fx, 1));
    fx.settle(300);
    QVERIFY(lost);
    QCOMPARE(fx.texts(), QStringList{ kTrayEmpty });
    QCOMPARE(lines(w), QStringList{ "111ABCD" });
}

void TstReplyFaults::onlyWholeSheetsKept_data()
{
    using Fault = ReaderSimulator::SheetFault;
    QTest::addColumn<QString>("second");    // how the second of three sheets comes
    QTest::addColumn<QStringList>("kept");  // the lines the batch keeps
    QTest::addColumn<QString>("message");   // shown as it ends
    QTest::newRow("a blank row too many") << "rows+1" << kThreeLines.mid(0, 1) << brokenLonger(276);
    QTest::newRow("a row too few") << "rows-1" << kThreeLines.mid(0, 1) << broken(226);
    QTest::newRow("two NUL bytes before its CR") << "NUL NUL CR" << kThreeLines.mid(0, 1) << brokenLonger(253);
    QTest::newRow("a NUL before it") << "NUL first" << kThreeLines.mid(0, 1) << brokenLonger(252);
    QTest::newRow("CR CR at its end") << "CR CR" << kThreeLines.mid(0, 1) << brokenLonger(252);
    QTest::newRow("a stray byte after it, apart") << "stray apart" << kThreeLines.mid(0, 1) << brokenLonger(252);
    QTest::newRow("data bytes H9 CR end a piece") << "H9 piece" << kThreeLines << kTrayEmpty;
    QTest::newRow("an error glued behind the third") << "H1 glued" << kThreeLines.mid(0, 2) << brokenLonger(254);
    QTest::newRow("a sheet behind the second, within the quiet time") << "sheet apart" << kThreeLines.mid(0, 1)
                                                                      << brokenLonger(502);
    // A reply a few bytes too long whose byte at the sheet's length is 0D, as
    // it comes over the line: at serial speed, at the polling's pace, its
    // last bytes a little apart.
    QTest::newRow("a row too many in front, 10 bytes every 10 ms") << "row in front 10" << kThreeLines.mid(0, 1)
                                                                   << brokenLonger(276);
    QTest::newRow("a row too many in front, 115 bytes every 20 ms") << "row in front 115" << kThreeLines.mid(0, 1)
                                                                    << brokenLonger(276);
    QTest::newRow("a row too many in front, its last 25 bytes 20 ms later") << "row in front, tail" << kThreeLines.mid(0, 1)
                                                                           << brokenLonger(276);
    QTest::newRow("row 3 sent twice") << "row 3 twice" << kThreeLines.mid(0, 1) << brokenLonger(276);
    QTest::newRow("NUL in front") << "front NUL" << kThreeLines.mid(0, 1) << brokenLonger(252);
    QTest::newRow("B1 CR in front") << "front B1" << kThreeLines.mid(0, 1) << brokenLonger(254);
    QTest::newRow("H1 CR in front") << "front H1" << kThreeLines.mid(0, 1) << brokenLonger(254);
    QTest::newRow("CR LF in front") << "front CRLF" << kThreeLines.mid(0, 1) << brokenLonger(253);
    QTest::newRow("a byte 55h inserted in row 2") << "55h in row 2" << kThreeLines.mid(0, 1) << brokenLonger(252);
    QTest::newRow("H1 CR inside, the rest well after its guard") << "H1 inside" << kThreeLines.mid(0, 1)
                                                         << kTrayEmpty
                                                                + QStringLiteral("\r\nHatadan önce bir formun 117 baytı "
                                                                                 "geldi: bu form okunmadı; lütfen formu "
                                                                                 "tekrar okutun.");
}

// A line is kept only from bytes that are exactly one sheet: a reply of
// another length ends the batch as broken with the lines before it; bytes
// after a sheet change neither it nor the next one.
void TstReplyFaults::onlyWholeSheetsKept()
{
    using Fault = ReaderSimulator::SheetFault;
    QFETCH(QString, second);
    QFETCH(QStringList, kept);
    QFETCH(QString, message);
    OmrFixture fx;
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    w->Sayac->setValue(0);
    // Rows lead by 00, as many readers send them. A refused second sheet
    // has its first row blank: 25 bytes 00 in front, which a guess that
    // drops 00 bytes before a sheet would take for filler.
    fx.sim.SetRowLeadByte(0);
    const bool refused = kept.size() == 1;
    QByteArray two = sheet("222", refused ? "    " : "BCDA");
    for (qsizetype at = 0; at + 1 < two.size(); at += 25)
        two[at] = '\0';
    fx.sim.QueueSheetAsTold(sheet("111", "ABCD"));
    Fault f;
    if (second == u"rows+1" || second == u"rows-1") {
        f.extraRows = second == u"rows+1" ? 1 : -1;
        fx.sim.QueueSheetAsTold(two, f);
    } else if (second == u"NUL NUL CR") {
        fx.sim.QueueRaw(two.chopped(1) + QByteArray(2, '\0') + '\r');
    } else if (second == u"NUL first") {
        fx.sim.QueueRaw('\0' + two);
    } else if (second == u"CR CR") {
        f.after = "\r";
        fx.sim.QueueSheetAsTold(two, f);
    } else if (second == u"stray apart") {
        f.after = "x";
        f.afterApart = true;
        fx.sim.QueueSheetAsTold(two, f);
    } else if (second == u"sheet apart") {
        // Behind it while the line is still to be quiet: part of the second's reply.
        w->link()->QuietMs = 300;
        f.after = sheet("333", "CDAB");
        f.afterApart = true;
        f.afterGapMs = 100;
        fx.sim.QueueSheetAsTold(two, f);
    } else if (second.startsWith(u"row in front") || second == u"row 3 twice" || second.startsWith(u"front ")
               || second == u"55h in row 2") {
        // The reply's byte at the sheet's length is 0D: a data byte, or the
        // lead byte of row 10, as the sheet was built.
        fx.sim.SetRowLeadByte(-1);
        if (second.startsWith(u"row in front")) {
            f.insert = QByteArray(25, '\0');
        } else if (second == u"row 3 twice") {
            f.insert = two.mid(50, 25);
            f.insertAt = 50;
        } else if (second == u"55h in row 2") {
            f.insert = "U";
            f.insertAt = 30;
        } else {
            f.insert = second == u"front NUL" ? QByteArray(1, '\0')
                : second == u"front B1"      ? QByteArray("B1\r")
                : second == u"front H1"      ? QByteArray("H1\r")
                                             : QByteArray("\r\n");
        }
        two[two.size() - 1 - f.insert.size()] = '\r';
        if (second == u"row in front 10")
            fx.sim.SetChunking(10, 10);
        if (second == u"row in front 115")
            fx.sim.SetChunking(115, 20);
        if (second == u"row in front, tail")
            f.tailApart = 25;
        fx.sim.QueueSheetAsTold(two, f);
    } else if (second == u"H1 inside") {
        fx.sim.QueueSheetThenError(two, 117, '1', 800);
    } else if (second == u"H9 piece") {
        // Columns 41 to 46 of row 5 lie in no field: data bytes 48 39 0D end the first piece.
        QByteArray b = two;
        b.replace(4 * 25 + 21, 3, "H9\r");
        fx.sim.QueueRaw(b);
        fx.sim.SetChunking(4 * 25 + 24, 100);
    } else {
        fx.sim.QueueSheetAsTold(two);
    }
    if (second == u"H1 glued") {
        f.after = "H1\r";
        fx.sim.QueueSheetAsTold(sheet("333", "CDAB"), f);
    } else {
        fx.sim.QueueSheetAsTold(sheet("333", "CDAB"));
    }

    act(fx, "F2");
    QVERIFY(batchEnded(fx, 1));
    fx.settle(300);
    QCOMPARE(fx.texts(), QStringList{ message });
    QCOMPARE(lines(w), kept);
    QCOMPARE(w->Sayac->value(), kept.size());
    QCOMPARE(fx.sim.SheetRequests(), kept.size() + 1);
    // The rest of a sheet behind an error comes while no reading runs, and
    // is set aside: shorter than a sheet, it is no sheet nobody asked for.
    if (second == u"H1 inside")
        QTRY_COMPARE(w->receiveBuffer().size(), two.size() - 117);

    // The sheet fed again is read.
    fx.requests.clear();
    fx.sim.SetChunking(0, 0);
    fx.sim.ClearQueue();
    fx.sim.QueueSheetAsTold(sheet("444", "DCBA"));
    act(fx, "F2");
    QVERIFY(batchEnded(fx, 1));
    QCOMPARE(fx.texts(), QStringList{ kTrayEmpty });
    QCOMPARE(lines(w), kept + QStringList{ "444DCBA" });
}

// A reader that echoes another row count than it is told, and sends sheets
// of that length: the lamp says so and no sheet of it is kept.
void TstReplyFaults::otherRowCountEchoed()
{
    OmrFixture fx;
    fx.writeFile("Fmt/g.fmt", kDefinition);
    fx.sim.SetOwnRowCount(12);
    // Rows lead by 00 and the first two blank: 50 bytes 00 in front.
    fx.sim.SetRowLeadByte(0);
    QVERIFY(fx.start());
    fx.choose("g.fmt");
    QTRY_COMPARE(fx.sim.Commands().size(), 2);
    fx.settle(200);
    QCOMPARE(fx.lamp(), QColor(Qt::red));
    TOmrOkuFrm *w = fx.form.get();
    w->DosyaAd->setText("veri");
    for (int i = 0; i < 3; ++i)
        fx.sim.QueueSheetAsTold(sheet("222", "    "));
    w->BtnFormlarOku2Click();
    QVERIFY(batchEnded(fx, 1));
    QCOMPARE(fx.texts(), QStringList{ brokenLonger(301) });
    QVERIFY(lines(w).isEmpty());
    QCOMPARE(fx.sim.SheetRequests(), 1);
}

void TstReplyFaults::sheetBehindUnansweredReply_data()
{
    QTest::addColumn<QString>("unanswered");
    QTest::newRow("the timing-mark echo") << "echo";
    QTest::newRow("the connection check") << "check";
}

// A command whose reply never comes, then a sheet of 20 rows whose first
// four are blank (100 bytes 00 in front): the sheet is read whole, none of
// its bytes taken for the late reply.
void TstReplyFaults::sheetBehindUnansweredReply()
{
    QFETCH(QString, unanswered);
    const QByteArray definition = "20=20=3=D=BOSUST\r\n05=14=01=03=H=D=0123456789=X=[NO]\r\n";
    OmrFixture fx;
    fx.writeFile("Fmt/b.fmt", definition);
    fx.sim.SetRowLeadByte(0);
    QVERIFY(fx.start());
    TOmrOkuFrm *w = fx.form.get();
    w->DosyaAd->setText("veri");
    const QByteArray s = BuildSheet(FormDefinition::Parse(Ansi::decode(definition)), { { 0, "123" } });
    fx.sim.QueueSheetAsTold(s);
    if (unanswered == u"echo") {
        fx.sim.SetIgnored(Protocol::SetParameterPrefix(Protocol::prmTmCount));
        fx.choose("b.fmt");
    } else {
        fx.choose("b.fmt");
        QTRY_COMPARE(fx.lamp(), QColor(Qt::green));
        fx.settle(100);
        fx.sim.SetIgnored(Protocol::cmdConnectCheck);
        act(fx, "Bağlantı");
    }
    w->BtnFormlarOku2Click();
    QVERIFY(batchEnded(fx, 1));
    QCOMPARE(fx.texts(), QStringList{ kTrayEmpty });
    QCOMPARE(lines(w), QStringList{ "123" });
}

void TstReplyFaults::sheetAfterItsWait_data()
{
    QTest::addColumn<bool>("feedAtOnce"); // F2 before the late sheet came, or after its message
    QTest::newRow("fed again after the late sheet came") << false;
    QTest::newRow("fed again before it came") << true;
}

// A sheet that comes after its wait: the reading ends, the late sheet is
// set aside with a message, and the sheet fed again is read once; the next
// sheet is read as itself, never one request behind.
void TstReplyFaults::sheetAfterItsWait()
{
    QFETCH(bool, feedAtOnce);
    OmrFixture fx;
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    w->Sayac->setValue(0);
    w->link()->SheetWaitMs = 1000;
    ReaderSimulator::SheetFault late;
    late.delayMs = 2000;
    fx.sim.QueueSheetAsTold(sheet("111", "ABCD"));
    fx.sim.QueueSheetAsTold(sheet("222", "BCDA"), late);
    // As told: the operator feeds the second sheet again, then the third.
    fx.sim.QueueSheetAsTold(sheet("222", "BCDA"));
    fx.sim.QueueSheetAsTold(sheet("333", "CDAB"));

    act(fx, "F2");
    QVERIFY(batchEnded(fx, 1));
    QCOMPARE(fx.texts(), QStringList{ kNoAnswer });
    if (feedAtOnce)
        act(fx, "F2");
    QTRY_COMPARE_WITH_TIMEOUT(fx.texts().size(), 2, 5000);
    QCOMPARE(fx.texts().at(1), kLateSheet);
    if (!feedAtOnce)
        act(fx, "F2");
    QVERIFY(QTest::qWaitFor([&] { return fx.texts().size() == 3 && w->OKUMA->text() == u"Form Oku"; }, 10000));
    QCOMPARE(fx.texts().at(2), kTrayEmpty);
    QCOMPARE(lines(w), kThreeLines);
    QCOMPARE(w->Sayac->value(), 3);
    // Back in step with a check before the sheet fed again.
    const QList<QByteArray> commands = fx.sim.Commands();
    const qsizetype check = commands.lastIndexOf(Protocol::cmdConnectCheck);
    QVERIFY(check > 0);
    QCOMPARE(commands.mid(check).count(Protocol::cmdReadSheet.left(Protocol::CommandLength)), 3);
}

// After a sheet's wait the reader answers no check either: no sheet is asked
// for, the reading ends with a message, and a later start reads on once the
// reader answers again.
void TstReplyFaults::checkUnansweredAfterSheetWait()
{
    OmrFixture fx;
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    w->link()->SheetWaitMs = 1000;
    w->link()->ReplyWaitMs = 500;
    fx.sim.QueueSheetAsTold(sheet("111", "ABCD"));
    fx.sim.QueueNoReply();
    act(fx, "F2");
    QVERIFY(batchEnded(fx, 1));
    QCOMPARE(fx.texts(), QStringList{ kNoAnswer });

    fx.sim.SetIgnored(Protocol::cmdConnectCheck);
    fx.requests.clear();
    act(fx, "F2");
    QVERIFY(batchEnded(fx, 1));
    QCOMPARE(fx.texts(), QStringList{ QStringLiteral("Optik okuyucu bağlantı kontrolüne cevap vermiyor; form istenmedi ve okuma "
                                                     "durduruldu.\r\nOkunan formlar listede duruyor. Lütfen okuyucuyu kontrol "
                                                     "edip okumaya yeniden başlayın.") });
    QCOMPARE(fx.sim.SheetRequests(), 2);

    fx.sim.SetIgnored(Protocol::cmdConnectCheck, false);
    fx.requests.clear();
    fx.sim.QueueSheetAsTold(sheet("222", "BCDA"));
    act(fx, "F2");
    QVERIFY(batchEnded(fx, 1));
    QCOMPARE(fx.texts(), QStringList{ kTrayEmpty });
    QCOMPARE(lines(w), kThreeLines.mid(0, 2));
}

QTEST_MAIN(TstReplyFaults)
#include "tst_replyfaults.moc"
