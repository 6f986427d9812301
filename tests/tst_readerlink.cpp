// The reader link without any window, over a pseudo-terminal to the reader
// simulator, on a clock the test moves: what goes out when, which reply is
// taken for which command, what happens after a wait ends.
#include "manualclock.h"
#include "protocol.h"
#include "readerlink.h"
#include "readersimulator.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using Command = TReaderLink::Command;
using Awaits = TReaderLink::Awaits;
using ReplyFramer::Verdict;

Command command(const QByteArray &bytes, int mode, Awaits awaits, int tmCount = -1)
{
    Command c = Command::Request(bytes, mode, awaits);
    c.tmCount = tmCount;
    return c;
}

const QByteArray kCheck = Protocol::cmdConnectCheck;
const QByteArray kRows10 = Protocol::TellTmCount(10);
const QByteArray kRead = Protocol::cmdReadSheet;

QByteArray sheetOf(int rows, char fill = '\x11') { return QByteArray(rows * 25, fill) + '\r'; }

Command readSheet(int mode = rmBatch) { return command(kRead, mode, Awaits::Sheet); }

struct Bench {
    ReaderSimulator sim;
    TManualClock clock;
    TReaderLink link;
    QSignalSpy replies { &link, &TReaderLink::ReplyComplete };
    QSignalSpy sheets { &link, &TReaderLink::SheetReply };
    QSignalSpy late { &link, &TReaderLink::LateSheetSetAside };

    Bench()
    {
        link.SetClock(&clock);
        QObject::connect(link.Driver(), &TCommPortDriver::ReceiveData, &link, &TReaderLink::Receive);
    }
    bool open()
    {
        if (!sim.Start())
            return false;
        sim.SetSilent(true);
        link.Driver()->PortName = sim.SlavePath();
        return link.Open();
    }
    // Opened, and the reader told 10 rows (its echo in).
    bool openWithRows(const QByteArray &echo = " 11\r")
    {
        if (!open())
            return false;
        link.Send(command(kRows10, rmTmCount, Awaits::TmCount, 10));
        sim.SendRaw(echo);
        if (!QTest::qWaitFor([&] { return replies.size() == 1; }))
            return false;
        replies.clear();
        sim.ClearReceived();
        quiet();
        return true;
    }
    // The line quiet long enough for a sheet request, and to end a reply.
    void quiet() { clock.Advance(link.QuietMs); }
    // The reader's bytes, once the link has them (the real line between).
    bool arrive(const QByteArray &bytes)
    {
        const qsizetype before = link.ReceiveBuffer().size();
        sim.SendRaw(bytes);
        return QTest::qWaitFor([&] { return link.ReceiveBuffer().size() == before + bytes.size(); }, 5000);
    }
    QList<int> replyModes() const
    {
        QList<int> m;
        for (const QList<QVariant> &r : replies)
            m << r.at(0).toInt();
        return m;
    }
    QByteArray reply(int i) const { return replies.at(i).at(1).toByteArray(); }
    QByteArray sheet(int i) const { return sheets.at(i).at(2).toByteArray(); }
    Verdict verdict(int i) const { return sheets.at(i).at(1).value<Verdict>(); }
};

} // namespace

class TstReaderLink : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { qRegisterMetaType<Verdict>(); }
    void protocolBytes_data();
    void protocolBytes();
    void heldBackUntilAwaitedReply();
    void silentCheckLetsNextGo();
    void closeDropsWhatWaits();
    void lostWhileSheetAwaited();
    void lateRepliesPaired_data();
    void lateRepliesPaired();
    void lateReplyBegunBeforeTheRequest();
    void consoleCommandKeepsOwedReplies();
    void maintenanceHoldsSheetBack();
    void refusedAcknowledgementStays();
    void sheetCompletion_data();
    void sheetCompletion();
    void errorPutsLinkAtRest();
    void bytesAfterSheet_data();
    void bytesAfterSheet();
    void quietWaitHasALimit();
    void sheetNotAnswered();
    void floodKeepsNoSheet();
    void lateSheetAfterItsWait_data();
    void lateSheetAfterItsWait();
    void resyncCheckUnanswered();
    void outOfStepAcrossReconnect();
};

// Every command of the protocol header against its bytes on the wire, written
// out here once more so a slip in the header cannot pass through both sides.
void TstReaderLink::protocolBytes_data()
{
    using namespace Protocol;
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("wire");
    QTest::addRow("cmdConnectCheck") << cmdConnectCheck << QByteArray("4F 01 01 01");
    QTest::addRow("prmTmCount with 00") << TellTmCount(0x3F) << QByteArray("4F 02 01 3F 00");
    QTest::addRow("cmdReadSheet with 00") << cmdReadSheet << QByteArray("4F 01 01 02 00");
    QTest::addRow("cmdDoubleSheetCalibration") << cmdDoubleSheetCalibration << QByteArray("4F 01 01 05");
    QTest::addRow("cmdPaperPathCleaning") << cmdPaperPathCleaning << QByteArray("4F 04 01 06 00");
    QTest::addRow("prmDoubleSheetWait") << SetParameter(prmDoubleSheetWait, 0x0C) << QByteArray("4F 02 08 0C");
    QTest::addRow("cmdReadSensorValues") << cmdReadSensorValues << QByteArray("4F 04 01 04");
    QTest::addRow("cmdSolenoidTest") << cmdSolenoidTest << QByteArray("4F 04 01 01");
    QTest::addRow("cmdMotorTest") << cmdMotorTest << QByteArray("4F 04 01 02");
    QTest::addRow("cmdOpenEyes") << cmdOpenEyes << QByteArray("4F 04 01 03");
    QTest::addRow("cmdReadEyeValues") << cmdReadEyeValues << QByteArray("4F 01 01 04");
    QTest::addRow("cmdReadSheet without 00") << cmdReadSheetConsole << QByteArray("4F 01 01 02");
    QTest::addRow("prmTray") << SetParameter(prmTray, 0x80) << QByteArray("4F 02 04 80");
    QTest::addRow("prmExit") << SetParameter(prmExit, 0x81) << QByteArray("4F 02 05 81");
    QTest::addRow("prmDoubleSheet") << SetParameter(prmDoubleSheet, 0x37) << QByteArray("4F 02 06 37");
    QTest::addRow("prmDoubleSheetDiff") << SetParameter(prmDoubleSheetDiff, 0x27) << QByteArray("4F 02 09 27");
    QTest::addRow("prmTmCount") << SetParameter(prmTmCount, 0xFF) << QByteArray("4F 02 01 FF");
    QTest::addRow("prmTmCount before its value") << SetParameterPrefix(prmTmCount) << QByteArray("4F 02 01");
    QTest::addRow("value byte 00") << SetParameter(prmTray, 0x00) << QByteArray("4F 02 04 00");
}

void TstReaderLink::protocolBytes()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, wire);
    QCOMPARE(command.toHex(' ').toUpper(), wire);
}

// The check, the rows and a sheet given at once: each goes out after the
// reply before it (the sheet once the line is quiet), and each reply is
// handed on in its own command's mode.
void TstReaderLink::heldBackUntilAwaitedReply()
{
    Bench b;
    QVERIFY(b.open());
    b.link.Send(command(kCheck, rmConnectCheck, Awaits::ConnectCheck));
    b.link.Send(command(kRows10, rmTmCount, Awaits::TmCount, 10));
    b.link.Send(readSheet());
    QCOMPARE(b.link.ReaderTmCount(), 10);
    QVERIFY(b.link.SheetAwaited());
    QVERIFY(b.link.Expects(Awaits::TmCount));
    QCOMPARE(b.link.ReplyMode(), int(rmConnectCheck));
    QTest::qWait(50);
    QCOMPARE(b.sim.Received(), kCheck);

    b.sim.SendRaw("B1\r");
    QTRY_COMPARE(b.sim.Received(), kCheck + kRows10);
    QCOMPARE(b.link.ReplyMode(), int(rmTmCount));
    b.sim.SendRaw(" 11\r");
    QTRY_COMPARE(b.replies.size(), 2);
    QTest::qWait(50);
    QCOMPARE(b.sim.SheetRequests(), 0);
    b.quiet();
    QTRY_COMPARE(b.sim.SheetRequests(), 1);
    QCOMPARE(b.link.ReplyMode(), int(rmBatch));
    QVERIFY(b.arrive(sheetOf(10)));
    b.quiet();
    QCOMPARE(b.sheets.size(), 1);
    QCOMPARE(b.replyModes(), (QList<int>{ rmConnectCheck, rmTmCount }));
    QCOMPARE(b.reply(1), QByteArray(" 11\r"));
    QCOMPARE(b.sheets.at(0).at(0).toInt(), int(rmBatch));
    QCOMPARE(b.verdict(0), Verdict::Sheet);
    QCOMPARE(b.sheet(0), sheetOf(10));
    QVERIFY(!b.link.Busy());
    QVERIFY(b.link.ReceiveBuffer().isEmpty());
}

// A reader that never answers the check holds nothing back for longer than the wait.
void TstReaderLink::silentCheckLetsNextGo()
{
    Bench b;
    QVERIFY(b.open());
    b.link.Send(command(kCheck, rmConnectCheck, Awaits::ConnectCheck));
    Command console = command(Protocol::cmdSolenoidTest, rmConsole, Awaits::Nothing);
    bool sent = false;
    console.sent = [&] { sent = true; };
    b.link.Send(console);
    b.clock.Advance(b.link.ReplyWaitMs - 1);
    QVERIFY(!sent);
    b.clock.Advance(1);
    QVERIFY(sent);
    QTRY_COMPARE(b.sim.Received(), Protocol::cmdConnectCheck + Protocol::cmdSolenoidTest);
    QCOMPARE(b.link.ReplyMode(), int(rmConsole));
    QVERIFY(!b.link.Busy());
    QVERIFY(b.replies.isEmpty());
}

// Closing drops what waits; the next connection's reader has been told no rows.
void TstReaderLink::closeDropsWhatWaits()
{
    Bench b;
    QVERIFY(b.open());
    b.link.Send(command(kRows10, rmTmCount, Awaits::TmCount, 10));
    b.link.Send(readSheet());
    QVERIFY(b.link.SheetAwaited());
    b.link.Close();
    QVERIFY(!b.link.Busy());
    QCOMPARE(b.link.ReaderTmCount(), -1);
    QVERIFY(b.link.Open());
    b.sim.SetSilent(false);
    QTest::qWait(100);
    QCOMPARE(b.sim.Received(), kRows10);
    QVERIFY(b.replies.isEmpty());
    QCOMPARE(b.link.ExpectedSheetLength(), 0);
}

void TstReaderLink::lostWhileSheetAwaited()
{
    Bench b;
    QVERIFY(b.open());
    QSignalSpy lost(&b.link, &TReaderLink::Lost);
    b.link.Send(readSheet());
    b.link.Send(command(Protocol::cmdSolenoidTest, rmConsole, Awaits::Nothing));
    QTRY_COMPARE(b.sim.SheetRequests(), 1);
    b.sim.Vanish();
    QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, 5000);
    QCOMPARE(lost.at(0).at(0).toBool(), true);
    QVERIFY(!b.link.Connected());
    QVERIFY(!b.link.Busy());
}

void TstReaderLink::lateRepliesPaired_data()
{
    QTest::addColumn<QList<QByteArray>>("first"); // the commands whose wait ends, in order
    QTest::addColumn<int>("rows");                // of the sheet
    QTest::addColumn<QByteArray>("replies");      // what the reader sends once the sheet request is out
    QTest::addColumn<QList<int>>("modes");        // modes of the text replies handed on
    QTest::addColumn<QByteArray>("sheet");        // the sheet handed on
    const QByteArray s = sheetOf(10);
    const QList<QByteArray> check { kCheck };
    QTest::newRow("late check, then the sheet, one chunk") << check << 10 << "B1\r" + s << QList<int>{ rmConnectCheck } << s;
    QTest::newRow("late check, then an error") << check << 10 << QByteArray("B1\rH1\r") << QList<int>{ rmConnectCheck }
                                               << QByteArray("H1\r");
    // "B0" is no answer the check takes: it is part of what came before the error.
    QTest::newRow("check answered B0, then an error") << check << 10 << QByteArray("B0\rH1\r") << QList<int>{}
                                                      << QByteArray("H1\r");
    QTest::newRow("check never answered, the sheet") << check << 10 << s << QList<int>{} << s;
    QByteArray crEarly = s;
    crEarly[5] = '\r';
    QTest::newRow("check never answered, a CR early in the sheet") << check << 10 << crEarly << QList<int>{} << crEarly;
    QTest::newRow("check never answered, an error") << check << 10 << QByteArray("H1\r") << QList<int>{}
                                                    << QByteArray("H1\r");
    // 20 rows whose first four are blank, 100 bytes 00 in front.
    const QByteArray blankTop = QByteArray(100, '\0') + sheetOf(16).right(401);
    QTest::newRow("check and echo never answered, 00 bytes in front") << QList<QByteArray>{ kCheck, Protocol::TellTmCount(20) }
                                                                     << 20 << blankTop << QList<int>{} << blankTop;
    QTest::newRow("late echo, then the sheet") << QList<QByteArray>{ kRows10 } << 10 << " 11\r" + s
                                               << QList<int>{ rmTmCount } << s;
    QTest::newRow("late cleaning, then the sheet") << QList<QByteArray>{ Protocol::cmdPaperPathCleaning } << 10 << "B1\r" + s
                                                   << QList<int>{ rmPathCleaning } << s;
}

// A reply that comes after its wait ended goes to its own command, in the
// order the commands went out; the sheet after it is handed on whole, and no
// byte of a sheet is ever taken for a late reply.
void TstReaderLink::lateRepliesPaired()
{
    QFETCH(QList<QByteArray>, first);
    QFETCH(int, rows);
    QFETCH(QByteArray, replies);
    QFETCH(QList<int>, modes);
    QFETCH(QByteArray, sheet);
    Bench b;
    QVERIFY(b.openWithRows());
    for (const QByteArray &c : first) {
        const int mode = c == kCheck ? rmConnectCheck : c.startsWith(Protocol::SetParameterPrefix(Protocol::prmTmCount)) ? rmTmCount
                                                                                                                        : rmPathCleaning;
        const Awaits awaits = mode == rmConnectCheck ? Awaits::ConnectCheck : mode == rmTmCount ? Awaits::TmCount : Awaits::Nothing;
        b.link.Send(command(c, mode, awaits, mode == rmTmCount ? quint8(c.at(3)) : -1));
    }
    QCOMPARE(b.link.ExpectedSheetLength(), rows * 25 + 1);
    b.link.Send(readSheet());
    QTest::qWait(50);
    QCOMPARE(b.sim.SheetRequests(), 0);
    b.clock.Advance(b.link.MaintenanceWaitMs);
    QTRY_COMPARE(b.sim.SheetRequests(), 1);
    QCOMPARE(b.link.ReplyMode(), int(rmBatch));
    b.sim.SendRaw(replies);
    QTRY_VERIFY(b.sheets.size() == 1 || b.link.ReceiveBuffer().size() == replies.size());
    b.clock.Advance(ReplyFramer::ErrorGuardMs); // an error settles once the reader is silent
    QTRY_COMPARE(b.sheets.size(), 1);
    QCOMPARE(b.replyModes(), modes);
    for (qsizetype i = 0; i < modes.size(); ++i)
        QCOMPARE(b.reply(i).left(2), replies.left(2));
    QCOMPARE(b.sheet(0), sheet);
    QCOMPARE(b.verdict(0), sheet.size() == 3 ? Verdict::Error : Verdict::Sheet);
    QVERIFY(!b.link.SheetAwaited());
    QVERIFY(b.link.ReceiveBuffer().isEmpty());
}

// The start of a late reply that came before the sheet request went out
// stays for the rest of it.
void TstReaderLink::lateReplyBegunBeforeTheRequest()
{
    Bench b;
    QVERIFY(b.openWithRows());
    b.link.Send(command(kCheck, rmConnectCheck, Awaits::ConnectCheck));
    b.link.Send(readSheet());
    b.sim.SendRaw("B");
    QTRY_COMPARE(b.link.ReceiveBuffer(), QByteArray("B"));
    b.clock.Advance(b.link.ReplyWaitMs);
    // As a reading does before its request: the owed reply's start stays.
    b.link.EmptyBuffer();
    QTRY_COMPARE(b.sim.SheetRequests(), 1);
    QVERIFY(b.arrive("1\r" + sheetOf(10)));
    b.quiet();
    QCOMPARE(b.sheets.size(), 1);
    QCOMPARE(b.replies.size(), 1);
    QCOMPARE(b.reply(0), QByteArray("B1\r"));
    QCOMPARE(b.sheet(0), sheetOf(10));
}

// A console command that awaits nothing leaves the replies owed before it
// to their commands.
void TstReaderLink::consoleCommandKeepsOwedReplies()
{
    Bench b;
    QVERIFY(b.open());
    QSignalSpy console(&b.link, &TReaderLink::ConsoleText);
    b.link.Send(command(kCheck, rmConnectCheck, Awaits::ConnectCheck));
    b.link.Send(command(Protocol::cmdSolenoidTest, rmConsole, Awaits::Nothing));
    b.clock.Advance(b.link.ReplyWaitMs);
    QTRY_COMPARE(b.sim.Received(), kCheck + Protocol::cmdSolenoidTest);
    b.sim.SendRaw("B1\rSELENOID OK\r");
    QTRY_COMPARE(b.replies.size(), 1);
    QCOMPARE(b.replyModes(), QList<int>{ rmConnectCheck });
    QCOMPARE(b.reply(0), QByteArray("B1\r"));
    QTRY_COMPARE(console.size(), 1);
    QCOMPARE(console.at(0).at(0).toByteArray(), QByteArray("SELENOID OK\r"));
}

// Calibration and cleaning hold a sheet request back longer than a check:
// until their reply, or their own limit.
void TstReaderLink::maintenanceHoldsSheetBack()
{
    Bench b;
    QVERIFY(b.openWithRows());
    b.link.Send(Command::Request(Protocol::cmdDoubleSheetCalibration, rmCalibration));
    b.link.Send(readSheet(rmSingleSheet));
    QVERIFY(b.link.Busy());
    b.clock.Advance(b.link.ReplyWaitMs + b.link.QuietMs);
    QTest::qWait(50);
    QCOMPARE(b.sim.Received(), Protocol::cmdDoubleSheetCalibration);
    b.sim.SendRaw("B1\r");
    QTRY_COMPARE(b.replies.size(), 1);
    b.quiet();
    QTRY_COMPARE(b.sim.SheetRequests(), 1);
    QCOMPARE(b.replyModes(), QList<int>{ rmCalibration });
    b.sim.SendRaw("H1\r");
    QTRY_COMPARE(b.link.ReceiveBuffer(), QByteArray("H1\r"));
    b.clock.Advance(ReplyFramer::ErrorGuardMs);
    QCOMPARE(b.sheets.size(), 1);

    // Its limit ended: the sheet goes out, and the late reply is still the cleaning's.
    b.replies.clear();
    b.link.Send(Command::Request(Protocol::cmdPaperPathCleaning, rmPathCleaning));
    b.link.Send(readSheet());
    QTest::qWait(50);
    QCOMPARE(b.sim.SheetRequests(), 1);
    b.clock.Advance(b.link.MaintenanceWaitMs);
    QTRY_COMPARE(b.sim.SheetRequests(), 2);
    b.sim.SendRaw("B1\rH1\r");
    QTRY_COMPARE(b.link.ReceiveBuffer(), QByteArray("B1\rH1\r"));
    b.clock.Advance(ReplyFramer::ErrorGuardMs);
    QTRY_COMPARE(b.sheets.size(), 2);
    QCOMPARE(b.replyModes(), QList<int>{ rmPathCleaning });
    QCOMPARE(b.sheet(1), QByteArray("H1\r"));
}

// An acknowledgement that is none stays in the buffer: a later "B1" of the
// same mode is added to it, and the whole is no acknowledgement either.
void TstReaderLink::refusedAcknowledgementStays()
{
    Bench b;
    QVERIFY(b.open());
    b.link.Send(Command::Request(Protocol::cmdDoubleSheetCalibration, rmCalibration));
    b.sim.SendRaw("E1\r");
    QTRY_COMPARE(b.replies.size(), 1);
    QCOMPARE(b.link.ReceiveBuffer(), QByteArray("E1\r"));
    b.sim.SendRaw("B1\r");
    QTRY_COMPARE(b.replies.size(), 2);
    QCOMPARE(b.replies.at(1).at(0).toInt(), int(rmCalibration));
    QCOMPARE(b.reply(1), QByteArray("E1\rB1\r"));
    QCOMPARE(b.replies.at(1).at(2).toBool(), false);
}

void TstReaderLink::sheetCompletion_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QByteArray>("reply");
    const QByteArray sheet = sheetOf(10, 'x');
    QByteArray lead = sheet;
    for (int r = 0; r < 10; ++r)
        lead[r * 25] = 'H';
    QByteArray leadCr = lead;
    leadCr[2] = '\r';
    const QByteArray nul(1, '\0');
    QTest::newRow("in pieces") << QList<QByteArray>{ sheet.left(100), sheet.mid(100, 100), sheet.mid(200) } << Verdict::Sheet << sheet;
    QTest::newRow("lead bytes H") << QList<QByteArray>{ lead } << Verdict::Sheet << lead;
    QTest::newRow("lead bytes H, a data CR ends the first chunk") << QList<QByteArray>{ leadCr.left(3), leadCr.mid(3) }
                                                                  << Verdict::Sheet << leadCr;
    QTest::newRow("data bytes H1 CR end a chunk") << QList<QByteArray>{ sheet.left(97) + "H1\r", sheet.mid(100) }
                                                  << Verdict::Sheet << sheet.left(97) + "H1\r" + sheet.mid(100);
    QTest::newRow("NUL before: refused") << QList<QByteArray>{ nul + sheet } << Verdict::Broken << nul + sheet;
    QTest::newRow("part, then H9") << QList<QByteArray>{ sheet.left(100) + "H9\r" } << Verdict::Error << QByteArray("H9\r");
    QTest::newRow("part, then H9 in a chunk of its own") << QList<QByteArray>{ sheet.left(100), "H9\r" } << Verdict::Error
                                                         << QByteArray("H9\r");
    QTest::newRow("nearly all, then H9") << QList<QByteArray>{ sheet.left(249) + "H9\r" } << Verdict::Error << QByteArray("H9\r");
    QTest::newRow("a row too many") << QList<QByteArray>{ sheet.chopped(1) + QByteArray(25, '\0') + '\r' } << Verdict::Broken
                                    << sheet.chopped(1) + QByteArray(25, '\0') + '\r';
    QByteArray rowInFront = QByteArray(25, 'x') + sheet;
    rowInFront[sheet.size() - 1] = '\r';
    QTest::newRow("a row too many in front, 0D at a sheet's length, the rest in a later chunk")
        << QList<QByteArray>{ rowInFront.left(sheet.size()), rowInFront.mid(sheet.size()) } << Verdict::Broken << rowInFront;
    QTest::newRow("one byte behind, in a chunk of its own") << QList<QByteArray>{ sheet, "\r" } << Verdict::Broken
                                                            << sheet + '\r';
    QTest::newRow("its LF, in a chunk of its own") << QList<QByteArray>{ sheet, "\n" } << Verdict::Sheet << sheet;
}

// A sheet reply is complete at the told length; what cannot be read as
// exactly one sheet is broken, every byte of it reported, and costs the next
// sheet nothing.
void TstReaderLink::sheetCompletion()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(Verdict, verdict);
    QFETCH(QByteArray, reply);
    Bench b;
    QVERIFY(b.openWithRows());
    b.link.Send(readSheet());
    QTRY_COMPARE(b.sim.SheetRequests(), 1);
    for (const QByteArray &c : chunks) {
        b.clock.Advance(b.link.QuietMs - 1);
        b.link.Receive(c);
    }
    b.clock.Advance(b.link.QuietMs - 1);
    QVERIFY(b.sheets.isEmpty());
    b.clock.Advance(verdict == Verdict::Error ? ReplyFramer::ErrorGuardMs : 1);
    QCOMPARE(b.sheets.size(), 1);
    QCOMPARE(b.verdict(0), verdict);
    QCOMPARE(b.sheet(0).toHex(), reply.toHex());
    QVERIFY(b.link.ReceiveBuffer().isEmpty());
    QCOMPARE(b.link.ReplyMode(), verdict == Verdict::Sheet ? int(rmBatch) : int(rmIdle));

    // The next sheet, whatever came before.
    b.link.Send(readSheet());
    b.quiet();
    QTRY_COMPARE(b.sim.SheetRequests(), 2);
    b.link.Receive(sheetOf(10, 'y'));
    b.quiet();
    QCOMPARE(b.sheets.size(), 2);
    QCOMPARE(b.sheet(1), sheetOf(10, 'y'));
}

// The mode after a reader error is rmIdle, set by the link that took the
// error; a reply nobody is owed then keeps growing the buffer.
void TstReaderLink::errorPutsLinkAtRest()
{
    Bench b;
    QVERIFY(b.openWithRows());
    b.link.Send(readSheet(rmSingleSheet));
    QTRY_COMPARE(b.sim.SheetRequests(), 1);
    b.link.Receive("H0\r");
    QCOMPARE(b.link.ReplyMode(), int(rmSingleSheet));
    b.clock.Advance(ReplyFramer::ErrorGuardMs);
    QCOMPARE(b.sheets.size(), 1);
    QCOMPARE(b.link.ReplyMode(), int(rmIdle));
    b.link.Receive("XY\r");
    b.link.Receive("Z\r");
    QCOMPARE(b.link.ReceiveBuffer(), QByteArray("XY\rZ\r"));
    QCOMPARE(b.replies.size(), 2);
    QCOMPARE(b.replies.at(1).at(2).toBool(), false);
}

void TstReaderLink::bytesAfterSheet_data()
{
    QTest::addColumn<QByteArray>("after");
    QTest::addColumn<int>("gapMs"); // after the sheet's last byte; 0: in its chunk
    QTest::addColumn<bool>("kept");
    const int quiet = ReplyFramer::QuietMs;
    QTest::newRow("a second CR") << QByteArray("\r") << 0 << false;
    QTest::newRow("a second CR, within the quiet time") << QByteArray("\r") << quiet - 1 << false;
    QTest::newRow("a stray byte, within the quiet time") << QByteArray("x") << quiet - 1 << false;
    QTest::newRow("an error glued behind") << QByteArray("H1\r") << 0 << false;
    QTest::newRow("an error, within the quiet time") << QByteArray("H1\r") << 20 << false;
    QTest::newRow("a second CR, once the line was quiet") << QByteArray("\r") << quiet << true;
    QTest::newRow("an error, once the line was quiet") << QByteArray("H1\r") << quiet << true;
}

// Bytes that come behind a sheet before the line is quiet are part of its
// reply, which is then no sheet; bytes after that are not part of it, and
// the next request waits for the line to be quiet after them, so they never
// stand in front of the next sheet.
void TstReaderLink::bytesAfterSheet()
{
    QFETCH(QByteArray, after);
    QFETCH(int, gapMs);
    QFETCH(bool, kept);
    Bench b;
    QVERIFY(b.openWithRows());
    b.link.Send(readSheet());
    QTRY_COMPARE(b.sim.SheetRequests(), 1);
    const QByteArray s = sheetOf(10);
    b.link.Receive(gapMs == 0 ? s + after : s);
    b.clock.Advance(gapMs);
    if (gapMs > 0)
        b.link.Receive(after);
    QCOMPARE(b.sheets.size(), kept ? 1 : 0);
    b.clock.Advance(ReplyFramer::ShortReplyMs);
    QCOMPARE(b.sheets.size(), 1);
    QCOMPARE(b.verdict(0), kept ? Verdict::Sheet : Verdict::Broken);
    QCOMPARE(b.sheet(0), kept ? s : s + after);

    b.link.Send(readSheet());
    b.quiet();
    QTRY_COMPARE(b.sim.SheetRequests(), 2);
    QVERIFY(b.link.ReceiveBuffer().isEmpty());
    b.link.Receive(sheetOf(10, 'y'));
    b.quiet();
    QCOMPARE(b.sheets.size(), 2);
    QCOMPARE(b.verdict(1), Verdict::Sheet);
    QCOMPARE(b.sheet(1), sheetOf(10, 'y'));
}

// A reader that never stops sending holds a sheet request back no longer
// than a reply's wait.
void TstReaderLink::quietWaitHasALimit()
{
    Bench b;
    QVERIFY(b.openWithRows());
    b.link.Receive("x");
    b.link.Send(readSheet());
    for (int t = 0; t + 20 < b.link.ReplyWaitMs; t += 20) {
        b.clock.Advance(20);
        b.link.Receive("x");
    }
    QTest::qWait(50);
    QCOMPARE(b.sim.SheetRequests(), 0);
    b.clock.Advance(20);
    b.link.Receive("x");
    QTRY_COMPARE(b.sim.SheetRequests(), 1);
}

// An awaited sheet of which no byte comes for the wait is given up; bytes
// that keep coming keep it awaited; bytes that stop short of a reply are
// told as the broken reply they are, never as no answer.
void TstReaderLink::sheetNotAnswered()
{
    Bench b;
    QVERIFY(b.openWithRows());
    QSignalSpy silent(&b.link, &TReaderLink::SheetNotAnswered);
    b.link.Send(readSheet());
    QTRY_COMPARE(b.sim.SheetRequests(), 1);
    b.clock.Advance(b.link.SheetWaitMs - 1);
    QVERIFY(silent.isEmpty());
    b.clock.Advance(1);
    QCOMPARE(silent.size(), 1);
    QVERIFY(b.sheets.isEmpty());
    QVERIFY(!b.link.SheetAwaited());
    QVERIFY(!b.link.Busy());
    QVERIFY(b.link.OutOfStep());

    Bench c;
    QVERIFY(c.openWithRows());
    QSignalSpy cut(&c.link, &TReaderLink::SheetNotAnswered);
    c.link.Send(readSheet());
    QTRY_COMPARE(c.sim.SheetRequests(), 1);
    const QByteArray sheet = sheetOf(10);
    for (int i = 0; i < 4; ++i) {
        c.clock.Advance(c.link.SheetWaitMs - 1);
        c.link.Receive(sheet.mid(i * 10, 10));
    }
    QVERIFY(c.sheets.isEmpty());
    QVERIFY(c.link.SheetAwaited());
    c.clock.Advance(c.link.SheetWaitMs);
    QVERIFY(cut.isEmpty());
    QCOMPARE(c.sheets.size(), 1);
    QCOMPARE(c.verdict(0), Verdict::Broken);
    QCOMPARE(c.sheet(0), sheet.left(40));
    QCOMPARE(c.sheets.at(0).at(3).toLongLong(), 40);
    QVERIFY(!c.link.SheetAwaited());
    QVERIFY(c.link.OutOfStep());
}

// A reader that floods the line never grows the buffer past its cap, and
// the bytes let go still count: what is left at the end is never a sheet,
// even when it is a sheet's length.
void TstReaderLink::floodKeepsNoSheet()
{
    Bench b;
    QVERIFY(b.openWithRows());
    b.link.Send(readSheet());
    QTRY_COMPARE(b.sim.SheetRequests(), 1);
    const QByteArray chunk(4096, '\x11');
    qsizetype sent = 0;
    while (sent < TReaderLink::MaxReceiveBuffer) {
        b.clock.Advance(1);
        b.link.Receive(chunk);
        sent += chunk.size();
        QVERIFY(b.link.ReceiveBuffer().size() <= TReaderLink::MaxReceiveBuffer);
    }
    const QByteArray s = sheetOf(10);
    b.link.Receive(s.left(200));
    QCOMPARE(b.link.ReceiveBuffer().size(), 200);
    b.link.Receive(s.mid(200));
    b.quiet();
    QCOMPARE(b.sheets.size(), 1);
    QCOMPARE(b.verdict(0), Verdict::Broken);
    QCOMPARE(b.sheets.at(0).at(3).toLongLong(), sent + s.size());
    QVERIFY(b.link.ReceiveBuffer().isEmpty());
}

void TstReaderLink::lateSheetAfterItsWait_data()
{
    QTest::addColumn<QByteArray>("lateReply"); // what the reader sends for the sheet given up
    QTest::addColumn<bool>("beforeNextRequest"); // it comes before the next request is made
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<bool>("crLf"); // the reader ends its replies with CR LF
    const QByteArray s = sheetOf(10, 'a');
    QTest::newRow("the late sheet, before the next request") << s << true << Verdict::Late << false;
    QTest::newRow("the late sheet, after the check went out") << s << false << Verdict::Late << false;
    QTest::newRow("the same, CR LF") << s << false << Verdict::Late << true;
    QTest::newRow("a late error") << QByteArray("H4\r") << false << Verdict::Late << false;
    QTest::newRow("a late error, CR LF") << QByteArray("H4\r") << false << Verdict::Late << true;
    QTest::newRow("the late sheet and a stray byte") << s + 'x' << false << Verdict::Late << false;
    QTest::newRow("the late sheet and a second CR") << s + '\r' << false << Verdict::Late << false;
    QTest::newRow("nothing late") << QByteArray() << false << Verdict::NeedMore << false;
}

// After a sheet was given up the link gets back in step before the next
// sheet request: a connection check goes out first, and a reply that comes
// before its answer is the late sheet's, set aside, never the next sheet.
void TstReaderLink::lateSheetAfterItsWait()
{
    QFETCH(QByteArray, lateReply);
    QFETCH(bool, beforeNextRequest);
    QFETCH(Verdict, verdict);
    QFETCH(bool, crLf);
    const QByteArray end = crLf ? "\n" : "";
    Bench b;
    QVERIFY(b.openWithRows(" 11\r" + end));
    b.link.Send(readSheet());
    QTRY_COMPARE(b.sim.SheetRequests(), 1);
    b.clock.Advance(b.link.SheetWaitMs);
    QVERIFY(b.link.OutOfStep());
    QSignalSpy failed(&b.link, &TReaderLink::ResyncFailed);
    if (beforeNextRequest) {
        QVERIFY(b.arrive(lateReply));
        b.quiet();
        QCOMPARE(b.late.size(), 1);
    }

    QVERIFY(b.sim.WaitForReceived(int(kRead.size()), 5000)); // its closing 00 too
    b.sim.ClearReceived();
    b.link.Send(readSheet());
    b.quiet();
    QTRY_COMPARE(b.sim.Received(), kCheck);
    // The reader answers in order: what it owed the sheet, then the check.
    QVERIFY(b.arrive(beforeNextRequest ? "B1\r" + end : lateReply + end + "B1\r" + end));
    QCOMPARE(b.sim.SheetRequests(), 1);
    b.quiet();
    if (verdict != Verdict::NeedMore) {
        QCOMPARE(b.late.size(), 1);
        QCOMPARE(b.late.at(0).at(0).value<Verdict>(), verdict);
        QCOMPARE(b.late.at(0).at(1).toByteArray(), beforeNextRequest ? lateReply : lateReply + end);
    }
    QCOMPARE(b.replies.size(), 1);
    QCOMPARE(b.reply(0), QByteArray("B1\r"));
    QVERIFY(!b.link.OutOfStep());
    QTRY_COMPARE(b.sim.SheetRequests(), 2);
    b.clock.Advance(b.link.ReplyWaitMs);
    QVERIFY(failed.isEmpty());
    QVERIFY(b.arrive(sheetOf(10, 'b')));
    b.quiet();
    QCOMPARE(b.sheets.size(), 1);
    QCOMPARE(b.sheet(0), sheetOf(10, 'b'));
}

// A check that brings no answer: the sheet request behind it is dropped,
// never sent into a line that is out of step.
void TstReaderLink::resyncCheckUnanswered()
{
    Bench b;
    QVERIFY(b.openWithRows());
    QSignalSpy failed(&b.link, &TReaderLink::ResyncFailed);
    b.link.Send(readSheet());
    QTRY_COMPARE(b.sim.SheetRequests(), 1);
    b.clock.Advance(b.link.SheetWaitMs);
    QVERIFY(b.sim.WaitForReceived(int(kRead.size()), 5000)); // its closing 00 too
    b.sim.ClearReceived();
    b.link.Send(readSheet());
    QTRY_COMPARE(b.sim.Received(), kCheck);
    b.clock.Advance(b.link.ReplyWaitMs);
    QCOMPARE(failed.size(), 1);
    QCOMPARE(failed.at(0).at(0).toLongLong(), 0); // nothing came
    QVERIFY(!b.link.Busy());
    QTest::qWait(50);
    QCOMPARE(b.sim.Received(), kCheck);
    QVERIFY(b.link.OutOfStep());

    // Bytes came, but not the check's answer behind them: that is said, not "no answer".
    Bench c;
    QVERIFY(c.openWithRows());
    QSignalSpy cFailed(&c.link, &TReaderLink::ResyncFailed);
    c.link.Send(readSheet());
    QTRY_COMPARE(c.sim.SheetRequests(), 1);
    c.clock.Advance(c.link.SheetWaitMs);
    c.link.Send(readSheet());
    c.quiet();
    QTRY_COMPARE(c.sim.Commands().size(), 2);
    QVERIFY(c.arrive("H1\r"));
    c.clock.Advance(c.link.ReplyWaitMs);
    QCOMPARE(cFailed.size(), 1);
    QCOMPARE(cFailed.at(0).at(0).toLongLong(), 3);
    QVERIFY(c.late.isEmpty());
}

// Closing and opening the port does not reset the reader: the check of the
// new connection still takes a late sheet for what it is.
void TstReaderLink::outOfStepAcrossReconnect()
{
    Bench b;
    QVERIFY(b.openWithRows());
    b.link.Send(readSheet());
    QTRY_COMPARE(b.sim.SheetRequests(), 1);
    b.clock.Advance(b.link.SheetWaitMs);
    b.link.Close();
    QVERIFY(b.link.Open());
    QVERIFY(b.link.OutOfStep());
    b.link.Send(command(kCheck, rmConnectCheck, Awaits::ConnectCheck));
    QVERIFY(b.arrive(sheetOf(10) + "B1\r"));
    b.quiet();
    QCOMPARE(b.late.size(), 1);
    QCOMPARE(b.replies.size(), 1);
    QCOMPARE(b.reply(0), QByteArray("B1\r"));
    QVERIFY(!b.link.OutOfStep());
}

QTEST_MAIN(TstReaderLink)
#include "tst_readerlink.moc"
