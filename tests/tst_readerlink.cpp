// The reader link without any window, over a pseudo-terminal to the reader
// simulator: what goes out when, which reply is taken in which mode.
#include "readerlink.h"
#include "readersimulator.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using Command = TReaderLink::Command;
using Awaits = TReaderLink::Awaits;

Command command(const char *hex, int mode, Awaits awaits, int tmCount = -1)
{
    Command c = Command::Request(QByteArray::fromHex(hex), mode, awaits);
    c.tmCount = tmCount;
    return c;
}

const char *kCheck = "4F010101";
const char *kRows10 = "4F02010A00";
const char *kRead = "4F01010200";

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
    void heldBackUntilAwaitedReply();
    void silentCheckLetsNextGo();
    void sheetRepliesByLength();
    void closeDropsWhatWaits();
    void lostWhileSheetAwaited();
};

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
    QCOMPARE(b.sim.Received(), QByteArray::fromHex(kCheck));

    b.sim.SendRaw("B1\r");
    QTRY_COMPARE(b.sim.Received(), QByteArray::fromHex(kCheck) + QByteArray::fromHex(kRows10));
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
    Command console = command("4F040101", rmConsole, Awaits::Nothing);
    bool sent = false;
    console.sent = [&] { sent = true; };
    b.link.Send(console);
    QVERIFY(!sent);
    QTRY_VERIFY(sent);
    QCOMPARE(b.sim.Received(), QByteArray::fromHex("4F0101014F040101"));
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
    QTRY_COMPARE_WITH_TIMEOUT(b.replies.size(), 3, TReaderLink::ShortReplyWaitMs + 3000);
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
    QCOMPARE(b.sim.Received(), QByteArray::fromHex(kRows10));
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
    b.link.Send(command("4F040101", rmConsole, Awaits::Nothing));
    QTRY_COMPARE(b.sim.SheetRequests(), 1);
    b.sim.Vanish();
    QTRY_COMPARE_WITH_TIMEOUT(lost.size(), 1, 5000);
    QCOMPARE(lost.at(0).at(0).toBool(), true);
    QVERIFY(!b.link.Connected());
    QVERIFY(!b.link.Busy());
}

QTEST_MAIN(TstReaderLink)
#include "tst_readerlink.moc"
