// The reader link without any window, over a pseudo-terminal to the reader
// simulator: what goes out when, which reply is taken in which mode.
#include "protocol.h"
#include "readerlink.h"
#include "readersimulator.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using Command = TReaderLink::Command;
using Awaits = TReaderLink::Awaits;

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

struct Bench {
    ReaderSimulator sim;
    TReaderLink link;
    QSignalSpy replies{ &link, &TReaderLink::ReplyComplete };

    Bench()
    {
        QObject::connect(link.Driver(), &TCommPortDriver::ReceiveData, &link, &TReaderLink::Receive);
    }
    bool open()
    {
        if (!sim.Start())
            return false;
        link.Driver()->PortName = sim.SlavePath();
        return link.Open();
    }
    // The modes of the replies handed on so far, and whether each was awaited.
    QList<QPair<int, bool>> modes() const
    {
        QList<QPair<int, bool>> m;
        for (const QList<QVariant> &r : replies)
            m << qMakePair(r.at(0).toInt(), r.at(2).toBool());
        return m;
    }
};

} // namespace

class TstReaderLink : public QObject {
    Q_OBJECT
private slots:
    void protocolBytes_data();
    void protocolBytes();
    void heldBackUntilAwaitedReply();
    void silentCheckLetsNextGo();
    void sheetRepliesByLength();
    void closeDropsWhatWaits();
    void lostWhileSheetAwaited();
    void lateRepliesPaired_data();
    void lateRepliesPaired();
    void maintenanceHoldsSheetBack();
    void sheetCompletion_data();
    void sheetCompletion();
    void sheetNotAnswered();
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
// reply before it, and each reply is handed on in its own command's mode.
void TstReaderLink::heldBackUntilAwaitedReply()
{
    Bench b;
    QVERIFY(b.open());
    b.sim.SetSilent(true);
    b.link.Send(command(kCheck, rmConnectCheck, Awaits::ConnectCheck));
    b.link.Send(command(kRows10, rmTmCount, Awaits::TmCount, 10));
    b.link.Send(command(kRead, rmBatch, Awaits::Sheet));
    QCOMPARE(b.link.ReaderTmCount(), 10);
    QVERIFY(b.link.SheetAwaited());
    QVERIFY(b.link.Expects(Awaits::TmCount));
    QCOMPARE(b.link.ReplyMode(), int(rmConnectCheck));
    QTest::qWait(100);
    QCOMPARE(b.sim.Received(), kCheck);

    b.sim.SendRaw("B1\r");
    QTRY_COMPARE(b.sim.Received(), kCheck + kRows10);
    QCOMPARE(b.link.ReplyMode(), int(rmTmCount));
    b.sim.SendRaw(" 11\r");
    QTRY_COMPARE(b.sim.Received().size(), 14);
    QCOMPARE(b.link.ReplyMode(), int(rmBatch));
    b.sim.SendRaw(sheetOf(10));
    QTRY_COMPARE(b.replies.size(), 3);
    QCOMPARE(b.modes(), (QList<QPair<int, bool>>{ { rmConnectCheck, true }, { rmTmCount, true }, { rmBatch, true } }));
    QCOMPARE(b.replies.at(1).at(1).toByteArray(), QByteArray(" 11\r"));
    QCOMPARE(b.replies.at(2).at(1).toByteArray().size(), 251);
    QVERIFY(!b.link.Busy());
    QVERIFY(b.link.ReceiveBuffer().isEmpty());
}

// A reader that never answers the check holds nothing back for longer than the wait.
void TstReaderLink::silentCheckLetsNextGo()
{
    Bench b;
    QVERIFY(b.open());
    b.sim.SetSilent(true);
    b.link.ReplyWaitMs = 300;
    b.link.Send(command(kCheck, rmConnectCheck, Awaits::ConnectCheck));
    Command console = command(Protocol::cmdSolenoidTest, rmConsole, Awaits::Nothing);
    bool sent = false;
    console.sent = [&] { sent = true; };
    b.link.Send(console);
    QVERIFY(!sent);
    QTRY_VERIFY(sent);
    QCOMPARE(b.sim.Received(), Protocol::cmdConnectCheck + Protocol::cmdSolenoidTest);
    QCOMPARE(b.link.ReplyMode(), int(rmConsole));
    QVERIFY(!b.link.Busy());
    QVERIFY(b.replies.isEmpty());
}

// A sheet of the told rows is handed on whole; one that ends too early once
// the reader stays silent; a sheet nobody awaits is set aside.
void TstReaderLink::sheetRepliesByLength()
{
    Bench b;
    QVERIFY(b.open());
    b.sim.SetSilent(true);
    b.link.Send(command(kRows10, rmTmCount, Awaits::TmCount, 10));
    b.sim.SendRaw(" 11\r");
    QTRY_COMPARE(b.replies.size(), 1);
    QCOMPARE(b.link.ExpectedSheetLength(), 251);

    // A data byte 0D at a chunk's end does not complete the sheet.
    b.link.Send(command(kRead, rmSingleSheet, Awaits::Sheet));
    b.link.Receive(sheetOf(5, '\r'));
    QCOMPARE(b.replies.size(), 1);
    QCOMPARE(b.link.ReceiveBuffer().size(), 126);
    b.link.Receive(sheetOf(5).mid(1));
    QCOMPARE(b.replies.size(), 2);
    QCOMPARE(b.replies.at(1).at(1).toByteArray().size(), 251);

    // Too short: handed on after the silence, as it is.
    b.link.Send(command(kRead, rmSingleSheet, Awaits::Sheet));
    b.link.Receive(QByteArray(40, '\x11') + '\r');
    QCOMPARE(b.replies.size(), 2);
    QTRY_COMPARE_WITH_TIMEOUT(b.replies.size(), 3, ReplyFramer::ShortReplyMs + 3000);
    QCOMPARE(b.replies.at(2).at(1).toByteArray().size(), 41);

    // An error reply is complete at once; a sheet asked for by nobody is set aside.
    b.link.Send(command(kRead, rmBatch, Awaits::Sheet));
    b.link.Receive("H1\r");
    QCOMPARE(b.replies.size(), 4);
    b.link.Receive(sheetOf(10));
    QCOMPARE(b.replies.size(), 5);
    QCOMPARE(b.modes().mid(1), (QList<QPair<int, bool>>{ { rmSingleSheet, true }, { rmSingleSheet, true }, { rmBatch, true }, { rmBatch, false } }));
    QVERIFY(b.link.ReceiveBuffer().isEmpty());
}

// Closing drops what waits; the next connection's reader has been told no rows.
void TstReaderLink::closeDropsWhatWaits()
{
    Bench b;
    QVERIFY(b.open());
    b.sim.SetSilent(true);
    b.link.Send(command(kRows10, rmTmCount, Awaits::TmCount, 10));
    b.link.Send(command(kRead, rmBatch, Awaits::Sheet));
    QVERIFY(b.link.SheetAwaited());
    b.link.Close();
    QVERIFY(!b.link.Busy());
    QCOMPARE(b.link.ReaderTmCount(), -1);
    QVERIFY(b.link.Open());
    b.sim.SetSilent(false);
    QTest::qWait(200);
    QCOMPARE(b.sim.Received(), kRows10);
    QVERIFY(b.replies.isEmpty());
    QCOMPARE(b.link.ExpectedSheetLength(), 0);
}

void TstReaderLink::lostWhileSheetAwaited()
{
    Bench b;
    QVERIFY(b.open());
    QSignalSpy lost(&b.link, &TReaderLink::Lost);
    b.sim.SetSilent(true);
    b.link.Send(command(kRead, rmBatch, Awaits::Sheet));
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
    QTest::addColumn<QByteArray>("first"); // the command whose wait ends
    QTest::addColumn<int>("firstMode");
    QTest::addColumn<QByteArray>("replies"); // what the reader sends once the sheet request is out
    QTest::addColumn<QList<int>>("modes");   // modes of the replies handed on
    QTest::addColumn<QByteArray>("last");    // the last reply handed on
    const QByteArray sheet = sheetOf(10);
    const QList<int> both { rmConnectCheck, rmBatch };
    QTest::newRow("late check, then the sheet, one chunk") << kCheck << int(rmConnectCheck) << "B1\r" + sheet << both << sheet;
    QTest::newRow("late check with CR LF, then the sheet") << kCheck << int(rmConnectCheck) << "B1\r\n" + sheet << both << sheet;
    QTest::newRow("late check, then an error") << kCheck << int(rmConnectCheck) << QByteArray("B0\rH1\r") << both << QByteArray("H1\r");
    QTest::newRow("check never answered, the sheet") << kCheck << int(rmConnectCheck) << sheet << QList<int>{ rmBatch } << sheet;
    QByteArray crEarly = sheet;
    crEarly[5] = '\r';
    QTest::newRow("check never answered, a CR early in the sheet") << kCheck << int(rmConnectCheck) << crEarly << QList<int>{ rmBatch } << crEarly;
    QTest::newRow("check never answered, an error") << kCheck << int(rmConnectCheck) << QByteArray("H1\r") << QList<int>{ rmBatch } << QByteArray("H1\r");
    QTest::newRow("late echo, then the sheet") << kRows10 << int(rmTmCount) << " 11\r" + sheet << QList<int>{ rmTmCount, rmBatch } << sheet;
    QTest::newRow("late cleaning, then the sheet") << Protocol::cmdPaperPathCleaning << int(rmPathCleaning) << "B1\r" + sheet << QList<int>{ rmPathCleaning, rmBatch } << sheet;
}

// A reply that comes after its wait ended goes to its own command, in the
// order the commands went out; the sheet after it is handed on whole.
void TstReaderLink::lateRepliesPaired()
{
    QFETCH(QByteArray, first);
    QFETCH(int, firstMode);
    QFETCH(QByteArray, replies);
    QFETCH(QList<int>, modes);
    QFETCH(QByteArray, last);
    Bench b;
    QVERIFY(b.open());
    b.sim.SetSilent(true);
    b.link.ReplyWaitMs = 200;
    b.link.MaintenanceWaitMs = 200;
    b.link.Send(command(kRows10, rmTmCount, Awaits::TmCount, 10));
    b.sim.SendRaw(" 11\r");
    QTRY_COMPARE(b.replies.size(), 1);
    b.replies.clear();
    b.sim.ClearReceived();

    const Awaits awaits = firstMode == rmConnectCheck ? Awaits::ConnectCheck
        : firstMode == rmTmCount                      ? Awaits::TmCount
                                                      : Awaits::Nothing;
    b.link.Send(command(first, firstMode, awaits));
    b.link.Send(command(kRead, rmBatch, Awaits::Sheet));
    QTest::qWait(100);
    QCOMPARE(b.sim.SheetRequests(), 0);
    QTRY_COMPARE(b.sim.SheetRequests(), 1);
    QCOMPARE(b.link.ReplyMode(), int(rmBatch));
    b.sim.SendRaw(replies);
    QTRY_COMPARE(b.replies.size(), modes.size());
    QTest::qWait(100);
    QList<int> got;
    for (const QList<QVariant> &r : std::as_const(b.replies)) {
        got << r.at(0).toInt();
        QVERIFY(r.at(2).toBool());
    }
    QCOMPARE(got, modes);
    QCOMPARE(b.replies.constLast().at(1).toByteArray(), last);
    if (modes.size() == 2 && firstMode != rmTmCount)
        QCOMPARE(b.replies.constFirst().at(1).toByteArray().left(2), replies.left(2));
    QVERIFY(!b.link.SheetAwaited());
    QVERIFY(b.link.ReceiveBuffer().isEmpty());
}

// Calibration and cleaning hold a sheet request back longer than a check:
// until their reply, or their own limit.
void TstReaderLink::maintenanceHoldsSheetBack()
{
    Bench b;
    QVERIFY(b.open());
    b.sim.SetSilent(true);
    b.link.ReplyWaitMs = 100;
    b.link.MaintenanceWaitMs = 5000;
    b.link.Send(Command::Request(Protocol::cmdDoubleSheetCalibration, rmCalibration));
    b.link.Send(command(kRead, rmSingleSheet, Awaits::Sheet));
    QVERIFY(b.link.Busy());
    QTest::qWait(400);
    QCOMPARE(b.sim.Received(), Protocol::cmdDoubleSheetCalibration);
    b.sim.SendRaw("B1\r");
    QTRY_COMPARE(b.sim.SheetRequests(), 1);
    QCOMPARE(b.modes(), (QList<QPair<int, bool>>{ { rmCalibration, true } }));
    b.sim.SendRaw(sheetOf(10, 'x').left(20));
    QTest::qWait(50);
    QCOMPARE(b.replies.size(), 1);

    // Its limit ended: the sheet goes out, and the late reply is still the cleaning's.
    b.link.Close();
    QVERIFY(b.link.Open());
    b.replies.clear();
    b.link.MaintenanceWaitMs = 300;
    b.sim.ClearReceived();
    b.link.Send(Command::Request(Protocol::cmdPaperPathCleaning, rmPathCleaning));
    b.link.Send(command(kRead, rmBatch, Awaits::Sheet));
    QTest::qWait(150);
    QCOMPARE(b.sim.SheetRequests(), 1);
    QTRY_COMPARE(b.sim.SheetRequests(), 2);
    b.sim.SendRaw("B1\rH1\r");
    QTRY_COMPARE(b.replies.size(), 2);
    QCOMPARE(b.modes(), (QList<QPair<int, bool>>{ { rmPathCleaning, true }, { rmBatch, true } }));
    QCOMPARE(b.replies.at(1).at(1).toByteArray(), QByteArray("H1\r"));
}

void TstReaderLink::sheetCompletion_data()
{
    QTest::addColumn<QList<QByteArray>>("chunks");
    QTest::addColumn<QByteArray>("reply");
    const QByteArray sheet = sheetOf(10, 'x');
    QByteArray lead = sheet;
    for (int r = 0; r < 10; ++r)
        lead[r * 25] = 'H';
    QByteArray leadCr = lead;
    leadCr[2] = '\r';
    const QByteArray nul(1, '\0');
    QTest::newRow("CR LF in one chunk") << QList<QByteArray>{ sheet + "\n" } << sheet;
    QTest::newRow("LF of the reply before") << QList<QByteArray>{ "\n", sheet } << sheet;
    QTest::newRow("NUL before") << QList<QByteArray>{ nul + sheet } << sheet;
    QTest::newRow("NUL in a chunk of its own, CR LF") << QList<QByteArray>{ nul, sheet.left(100), sheet.mid(100) + "\n" } << sheet;
    QTest::newRow("lead bytes H") << QList<QByteArray>{ lead } << lead;
    QTest::newRow("lead bytes H, a data CR ends the first chunk") << QList<QByteArray>{ leadCr.left(3), leadCr.mid(3) } << leadCr;
    QTest::newRow("part, then H9") << QList<QByteArray>{ sheet.left(100) + "H9\r" } << QByteArray("H9\r");
    QTest::newRow("part, then H9 in a chunk of its own") << QList<QByteArray>{ sheet.left(100), "H9\r\n" } << QByteArray("H9\r");
    QTest::newRow("nearly all, then H9") << QList<QByteArray>{ sheet.left(249) + "H9\r" } << QByteArray("H9\r");
    QTest::newRow("error with CR LF") << QList<QByteArray>{ "H1\r\n" } << QByteArray("H1\r");
    QTest::newRow("error after the LF before") << QList<QByteArray>{ "\n", "H5\r" } << QByteArray("H5\r");
}

// A sheet reply is complete at the told length; bytes no reply starts with
// before it and the LF after it are dropped and cost the next sheet nothing.
void TstReaderLink::sheetCompletion()
{
    QFETCH(QList<QByteArray>, chunks);
    QFETCH(QByteArray, reply);
    Bench b;
    QVERIFY(b.open());
    b.sim.SetSilent(true);
    b.link.Send(command(kRows10, rmTmCount, Awaits::TmCount, 10));
    b.sim.SendRaw(" 11\r");
    QTRY_COMPARE(b.replies.size(), 1);
    b.replies.clear();

    b.link.Send(command(kRead, rmBatch, Awaits::Sheet));
    for (const QByteArray &c : chunks)
        b.link.Receive(c);
    QCOMPARE(b.replies.size(), 1);
    QCOMPARE(b.replies.at(0).at(1).toByteArray(), reply);
    QVERIFY(b.replies.at(0).at(2).toBool());
    QVERIFY(b.link.ReceiveBuffer().isEmpty());

    // The next sheet, whatever came around the one before.
    b.link.Send(command(kRead, rmBatch, Awaits::Sheet));
    b.link.Receive(chunks.constLast().endsWith('\n') ? QByteArray("\n") : QByteArray());
    b.link.Receive(sheetOf(10, 'y'));
    QCOMPARE(b.replies.size(), 2);
    QCOMPARE(b.replies.at(1).at(1).toByteArray(), sheetOf(10, 'y'));
}

// An awaited sheet of which no byte comes for the wait is given up; bytes
// that keep coming keep it awaited. Its late reply is set aside.
void TstReaderLink::sheetNotAnswered()
{
    Bench b;
    QVERIFY(b.open());
    QSignalSpy silent(&b.link, &TReaderLink::SheetNotAnswered);
    b.sim.SetSilent(true);
    b.link.SheetWaitMs = 400;
    b.link.Send(command(kRows10, rmTmCount, Awaits::TmCount, 10));
    b.sim.SendRaw(" 11\r");
    QTRY_COMPARE(b.replies.size(), 1);

    b.link.Send(command(kRead, rmBatch, Awaits::Sheet));
    const QByteArray sheet = sheetOf(10);
    for (int i = 0; i < 4; ++i) {
        QTest::qWait(250);
        b.link.Receive(sheet.mid(i * 10, 10));
    }
    QVERIFY(silent.isEmpty());
    QVERIFY(b.link.SheetAwaited());
    QTRY_COMPARE(silent.size(), 1);
    QVERIFY(!b.link.SheetAwaited());
    QVERIFY(!b.link.Busy());
    QVERIFY(b.link.ReceiveBuffer().isEmpty());
    b.link.Receive(sheet);
    QCOMPARE(b.modes().mid(1), (QList<QPair<int, bool>>{ { rmBatch, false } }));
    QCOMPARE(silent.size(), 1);
}

QTEST_MAIN(TstReaderLink)
#include "tst_readerlink.moc"
