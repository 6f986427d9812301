// The reader simulator, driven over its pseudo-terminal the way a client would.
#include "formdefinition.h"
#include "protocol.h"
#include "readersimulator.h"
#include "sheetbuilder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cmath>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

// A plain POSIX client on the slave side.
class Client {
public:
    // Closing on destruction releases the descriptor of a local client, as in
    // vanishCutsReplyAndRemovesDevice and omrsimExecutable, when it goes out of scope.
    ~Client() { Close(); }

    // Opens the slave non-blocking and without making it the controlling terminal, then sets it
    // raw at 57600. Returns false if the open fails or tcsetattr refuses the settings.
    bool Open(const QString &path)
    {
        fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            return false;
        termios tio {};
        tcgetattr(fd, &tio);
        // cfmakeraw turns off echo, line editing and CR/LF translation, so the CRs the simulator
        // sends arrive unchanged.
        cfmakeraw(&tio);
        cfsetispeed(&tio, B57600);
        cfsetospeed(&tio, B57600);
        return tcsetattr(fd, TCSANOW, &tio) == 0;
    }
    void Close()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
    // Success means the whole buffer went out in one write. A partial write or -1, as on a
    // vanished device, returns false.
    bool Send(const QByteArray &bytes) { return ::write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size(); }

    // One read() result per piece; stops at quietMs without data after the
    // last byte was a CR, or at timeoutMs. lastError is 0 or the read's errno;
    // hangUp tells whether the line reported a hang-up or end of file.
    QList<QByteArray> ReadPieces(int timeoutMs, int quietMs = 60)
    {
        QList<QByteArray> pieces;
        QElapsedTimer t;
        t.start();
        bool endsWithCr = false;
        while (t.elapsed() < timeoutMs) {
            pollfd p { fd, POLLIN, 0 };
            // Before a CR has come in, poll waits at most 50 ms and never past the time left, so
            // the overall timeout is checked often. After a CR it waits quietMs, and a quiet spell
            // then ends the read. With timeoutMs 0 the loop never runs and no pieces come back.
            const int wait = endsWithCr ? quietMs : int(qMin<qint64>(50, timeoutMs - t.elapsed()));
            // qMax keeps the wait from going negative when the time left runs out between the loop
            // test and here.
            const int r = ::poll(&p, 1, qMax(0, wait));
            if (r == 0) {
                if (endsWithCr)
                    break;
                continue;
            }
            if (p.revents & POLLIN) {
                // Each successful read becomes one piece, so the tests can see how the bytes were
                // split when they arrived.
                char buf[65536];
                const ssize_t n = ::read(fd, buf, sizeof buf);
                if (n > 0) {
                    pieces << QByteArray(buf, n);
                    // Only the last byte of the latest piece decides the quiet wait. A CR inside
                    // sheet data ends the read only if it is the final byte read and nothing
                    // follows within quietMs.
                    endsWithCr = buf[n - 1] == '\r';
                    continue;
                }
                // n == 0 is end of file and n < 0 a read error. Both count as a hang-up, and errno
                // is kept only for the error. The vanish tests accept either 0 or EIO here.
                hangUp = true;
                lastError = n < 0 ? errno : 0;
                break;
            }
            // A hang-up or error flag without readable data also ends the read, but leaves
            // lastError as it was.
            if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
                hangUp = true;
                break;
            }
        }
        return pieces;
    }
    // Joins the pieces into one reply: by default 3 s for the whole reply and 60 ms of quiet after
    // a final CR.
    QByteArray ReadReply(int timeoutMs = 3000, int quietMs = 60) { return ReadPieces(timeoutMs, quietMs).join(); }
    // The write result is not checked here; the reply is whatever came back, empty if nothing did.
    QByteArray Ask(const QByteArray &cmd)
    {
        Send(cmd);
        return ReadReply();
    }

    // fd -1 means closed. ReadPieces sets hangUp and lastError but never clears them, and neither
    // do Close or Open, so init resets them for each test.
    int fd = -1;
    bool hangUp = false;
    int lastError = 0;
};

// Test rows give raw command bytes as hex text.
QByteArray Hex(const char *hex) { return QByteArray::fromHex(hex); }

// Darkness level as the reader program computes it.
int LevelAt(const QByteArray &sheet, int row, int column)
{
    // SheetBuilder::ByteIndex gives the byte, counted from 0, that holds the cell's nibble.
    const quint8 b = quint8(sheet.at(SheetBuilder::ByteIndex(row, column)));
    // Odd columns are in the high nibble and even columns in the low one. For the high nibble the
    // level is (b & 0xF0) / 15 rounded up: 0xE0 = 224 gives 14.93, read as 15; 0xB0 = 176 gives
    // 11.73, read as 12; 0xF0 = 240 gives 16. The low nibble is taken as it is.
    return column % 2 ? int(std::ceil((b & 0xF0) / 15.0)) : (b & 0x0F);
}

// The form definition used by the builder tests and written to a file for the omrsim run. The
// trailing comments give each field's index and layout.
const char *SmallDefinition = "10=48=3=D=DENEME\r\n"
                              "01=10=01=03=H=D=0123456789=X=[NO]\r\n"   // 0: vertical, rows 1-10
                              "01=02=10=13=H=Y=ABCD=X=[HARF]\r\n"       // 1: horizontal, columns 10-13
                              "10=01=20=21=H=D=0123456789=X=[TERS]\r\n" // 2: vertical, rows reversed
                              "03=03=30=27=H=Y=WXYZ=X=[SOL]\r\n"        // 3: horizontal, columns reversed
                              "01=03=40=40=H=D=0123456789=X=[KISA]\r\n" // 4: three candidates only
                              "05=05=47=48=H=Y=PQ=X=[SON]\r\n";         // 5: last two columns

} // namespace

// init gives each test a new simulator and an open client, and cleanup tears both down. Most slots
// drive the simulator over its pseudo-terminal. nibbleMath and the builder slots check the sheet
// bytes from SheetBuilder without using the line.
class TestSimulator : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void replies_data();
    void replies();
    void commandBytesOneByOne();
    void incompleteCommandDropped();
    void recordsWhatItReceives();
    void sheetQueueThenTrayEmpty();
    void sensorValues_data();
    void sensorValues();
    void eyeValues();
    void chunkingDeliversPieces();
    void largeReplyToSlowReader();
    void silent();
    void sendRaw();
    void delayPerCommand();
    void lineEnds();
    void sheetFaults_data();
    void sheetFaults();
    void vanishCutsReplyAndRemovesDevice();
    void vanishNow();
    void reopenKeepsLine();
    void lineSettings_data();
    void lineSettings();
    void serialPortClient();

    void nibbleMath_data();
    void nibbleMath();
    void builderMarksFields();
    void builderRowCount();

    void omrsimExecutable();

private:
    // Asks for the eye values and checks their shape, failing through QVERIFY and QCOMPARE. Those
    // macros return only from this helper, so each caller must check QTest::currentTestFailed
    // before using lines.
    void checkEyeReply(int lineCount, QList<QByteArray> *lines);

    // Held by unique_ptr so that init can build a new simulator for each test and cleanup can
    // destroy it.
    std::unique_ptr<ReaderSimulator> sim;
    Client client;
};

void TestSimulator::init()
{
    sim = std::make_unique<ReaderSimulator>();
    QVERIFY(sim->Start());
    // Client::Open and QSerialPort both take this as an absolute device path.
    QVERIFY(sim->SlavePath().startsWith(u'/'));
    QVERIFY(client.Open(sim->SlavePath()));
    client.hangUp = false;
    client.lastError = 0;
}

void TestSimulator::cleanup()
{
    client.Close();
    sim.reset();
}

// Each row is a command and its exact reply. TM count replies with a blank and the count plus one:
// TellTmCount(60) gives " 61", and 0xFF gives " 256". Parameter settings echo a name and the value
// byte in decimal, e.g. 0x80 gives 128 and 0x4F gives 79.
void TestSimulator::replies_data()
{
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<QByteArray>("reply");
    QTest::newRow("connection check") << Protocol::cmdConnectCheck << QByteArray("B1\r");
    QTest::newRow("tm count 60 with 00") << Protocol::TellTmCount(60) << QByteArray(" 61\r");
    QTest::newRow("tm set 255") << Protocol::SetParameter(Protocol::prmTmCount, 0xFF) << QByteArray(" 256\r");
    QTest::newRow("tm 5") << Protocol::TellTmCount(5) << QByteArray(" 6\r");
    QTest::newRow("calibration") << Protocol::cmdDoubleSheetCalibration << QByteArray("B1\r");
    QTest::newRow("path cleaning") << Protocol::cmdPaperPathCleaning << QByteArray("B1\r");
    QTest::newRow("wait time") << Protocol::SetParameter(Protocol::prmDoubleSheetWait, 0x0C) << QByteArray("B1\r");
    QTest::newRow("tray") << Protocol::SetParameter(Protocol::prmTray, 0x80) << QByteArray("TEPSI=128\r");
    QTest::newRow("value byte 4F") << Protocol::SetParameter(Protocol::prmTray, 0x4F) << QByteArray("TEPSI=79\r");
    QTest::newRow("exit") << Protocol::SetParameter(Protocol::prmExit, 0x81) << QByteArray("CIKIS=129\r");
    QTest::newRow("double sheet") << Protocol::SetParameter(Protocol::prmDoubleSheet, 0x37) << QByteArray("CIFT=55\r");
    QTest::newRow("double sheet diff") << Protocol::SetParameter(Protocol::prmDoubleSheetDiff, 0x27) << QByteArray("CIFTFARK=39\r");
    QTest::newRow("solenoid") << Protocol::cmdSolenoidTest << QByteArray("SELENOID OK\r");
    QTest::newRow("motor") << Protocol::cmdMotorTest << QByteArray("MOTOR OK\r");
    QTest::newRow("open eyes") << Protocol::cmdOpenEyes << QByteArray("GOZLER ACIK\r");
    // Unknown command bytes and an unknown parameter code both get "?\r".
    QTest::newRow("unknown") << Hex("4F070707") << QByteArray("?\r");
    QTest::newRow("unknown parameter") << Hex("4F020201") << QByteArray("?\r");
    // Junk bytes before a command, CR LF included, are skipped until a command is recognised.
    QTest::newRow("junk before") << Hex("00000D0A") + Protocol::cmdConnectCheck << QByteArray("B1\r");
    // With nothing queued, a sheet request is answered with error H1.
    QTest::newRow("sheet, tray empty") << Protocol::cmdReadSheet << QByteArray("H1\r");
    // A NUL between two commands in one write is skipped, and both replies come back in order.
    QTest::newRow("two commands") << Protocol::cmdConnectCheck + '\0' + Protocol::TellTmCount(60) << QByteArray("B1\r 61\r");
}

void TestSimulator::replies()
{
    QFETCH(QByteArray, command);
    QFETCH(QByteArray, reply);
    // Ask reads until a quiet spell after a final CR, so a row with two replies gets both.
    QCOMPARE(client.Ask(command), reply);
}

// A command that arrives one byte every 5 ms is still put together and answered once, and the TM
// count it carries becomes RowCount.
void TestSimulator::commandBytesOneByOne()
{
    for (char b : Protocol::TellTmCount(60)) {
        client.Send(QByteArray(1, b));
        QTest::qSleep(5);
    }
    QCOMPARE(client.ReadReply(), QByteArray(" 61\r"));
    QCOMPARE(sim->RowCount(), 60);
}

void TestSimulator::incompleteCommandDropped()
{
    // Three bytes of a parameter command, then nothing for over a second.
    client.Send(Protocol::SetParameterPrefix(Protocol::prmTray));
    // Waiting for the three bytes to reach the simulator makes the pause that follows start after
    // them.
    QVERIFY(sim->WaitForReceived(3, 2000));
    // After 1.3 s of silence the partial bytes are dropped. The connection check is then parsed
    // from its first byte and is the only command recorded.
    QTest::qSleep(1300);
    QCOMPARE(client.Ask(Protocol::cmdConnectCheck), QByteArray("B1\r"));
    QCOMPARE(sim->Commands(), QList<QByteArray>({ Protocol::cmdConnectCheck }));
}

void TestSimulator::recordsWhatItReceives()
{
    // Received keeps every byte as sent, junk included, while Commands keeps only recognised
    // commands. TellTmCount(60) is recorded as the SetParameter it equals.
    const QByteArray bytes = QByteArray(1, '\0') + Protocol::cmdConnectCheck + '\n' + Protocol::TellTmCount(60);
    client.Send(bytes);
    QVERIFY(sim->WaitForReceived(bytes.size(), 3000));
    // Waiting for one byte more must fail, which shows nothing beyond what the client sent was
    // added to Received.
    QVERIFY(!sim->WaitForReceived(bytes.size() + 1, 50));
    QCOMPARE(sim->Received(), bytes);
    QCOMPARE(sim->Commands(), QList<QByteArray>({ Protocol::cmdConnectCheck, Protocol::SetParameter(Protocol::prmTmCount, 60) }));
    QCOMPARE(client.ReadReply(), QByteArray("B1\r 61\r"));

    // ClearReceived empties both the byte record and the command list.
    sim->ClearReceived();
    QVERIFY(sim->Received().isEmpty());
    QVERIFY(sim->Commands().isEmpty());
    client.Send(Protocol::cmdConnectCheck);
    QVERIFY(sim->WaitForReceived(4, 3000));
    QCOMPARE(sim->Received(), Protocol::cmdConnectCheck);
}

void TestSimulator::sheetQueueThenTrayEmpty()
{
    // A sheet with a data CR inside: row 1, column 2 at level 13.
    const QByteArray sheet = BuildSheetMarks(63, { { 1, 2, 13 }, { 10, 7, 9 } });
    // 63 rows of 25 bytes plus the final CR make 1576 bytes.
    QCOMPARE(sheet.size(), 1576);
    // Level 13 in column 2, an even column, puts 0x0D in the low nibble of byte 1: a CR inside the
    // data. Ask still returns the whole sheet, because ReadPieces stops only when a read ends on a
    // CR and quiet follows.
    QCOMPARE(sheet.at(1), '\r');
    sim->QueueSheet(sheet);
    // Queue entries are served in order, one per sheet request: a sheet, an error code answered as
    // "H5", and raw bytes sent as they are.
    sim->QueueError('5');
    sim->QueueRaw("XYZ\r");
    QCOMPARE(sim->PendingSheets(), 3);

    QCOMPARE(client.Ask(Protocol::cmdReadSheet), sheet);
    QCOMPARE(sim->PendingSheets(), 2);
    QCOMPARE(client.Ask(Protocol::cmdReadSheet), QByteArray("H5\r"));
    // The service "Kagıt Oku" sends the command without its 00.
    QCOMPARE(client.Ask(Protocol::cmdReadSheetConsole), QByteArray("XYZ\r"));
    // Once the queue is empty every request gets H1. SheetRequests counts all five requests,
    // including those answered from the empty queue.
    QCOMPARE(client.Ask(Protocol::cmdReadSheet), QByteArray("H1\r"));
    QCOMPARE(client.Ask(Protocol::cmdReadSheet), QByteArray("H1\r"));
    QCOMPARE(sim->PendingSheets(), 0);
    QCOMPARE(sim->SheetRequests(), 5);

    sim->QueueSheet(sheet);
    // ClearQueue drops entries that have not been served yet.
    sim->ClearQueue();
    QCOMPARE(sim->PendingSheets(), 0);
}

void TestSimulator::sensorValues_data()
{
    // An empty list leaves the simulator's defaults in place.
    QTest::addColumn<QList<int>>("values"); // empty: defaults
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("defaults") << QList<int>() << QStringList { "63", "128", "128", "55" };
    // A ten-digit value checks that the whole ten-character field is used.
    QTest::newRow("set") << QList<int> { 60, 7, 250, 1234567890 } << QStringList { "60", "7", "250", "1234567890" };
}

void TestSimulator::sensorValues()
{
    QFETCH(QList<int>, values);
    QFETCH(QStringList, expected);
    if (!values.isEmpty())
        sim->SetSensorValues(values[0], values[1], values[2], values[3]);
    const QByteArray reply = client.Ask(Protocol::cmdReadSensorValues);
    QVERIFY(reply.endsWith('\r'));
    // Lines as the console holds them: split at CR, LF dropped.
    QByteArray text = reply;
    text.replace('\n', QByteArray());
    const QList<QByteArray> lines = text.split('\r');
    QVERIFY(lines.size() >= 10);
    const int wanted[] = { 4, 7, 8, 9 };
    for (int i = 0; i < 4; ++i)
        QCOMPARE(QString::fromLatin1(lines[wanted[i]].mid(12, 10)).trimmed(), expected[i]);
    // The other lines carry something else in those characters.
    QVERIFY(!expected.contains(QString::fromLatin1(lines[3].mid(12, 10)).trimmed()));
}

void TestSimulator::checkEyeReply(int lineCount, QList<QByteArray> *lines)
{
    const QByteArray reply = client.Ask(Protocol::cmdReadEyeValues);
    QVERIFY(reply.endsWith('\r'));
    QVERIFY(!reply.contains('\n'));
    *lines = reply.left(reply.size() - 1).split('\r');
    QCOMPARE(lines->size(), lineCount);
    for (const QByteArray &line : *lines) {
        QVERIFY(line.endsWith(','));
        // The trailing comma is dropped the same way, so the split gives exactly the values.
        const QList<QByteArray> values = line.left(line.size() - 1).split(',');
        QCOMPARE(values.size(), 49);
        for (const QByteArray &v : values) {
            bool ok = false;
            v.toInt(&ok);
            QVERIFY2(ok, v.constData());
        }
    }
}

void TestSimulator::eyeValues()
{
    QList<QByteArray> lines;
    // The default reply has 40 lines.
    checkEyeReply(40, &lines);
    if (QTest::currentTestFailed())
        return;

    // a starts with 12, 200, 13 and is filled with its own indexes up to 49 entries, so its fourth
    // value is 3. b is 0 followed by 48 times 255.
    QList<int> a { 12, 200, 13 }, b { 0 };
    for (int i = a.size(); i < 49; ++i)
        a << i;
    for (int i = 1; i < 49; ++i)
        b << 255;
    sim->SetEyeValues({ a, b });
    // After SetEyeValues the reply has one line for each list given, in order.
    checkEyeReply(2, &lines);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(lines[0].startsWith("12,200,13,3,"));
    QVERIFY(lines[1].startsWith("0,255,"));
}

void TestSimulator::chunkingDeliversPieces()
{
    QByteArray reply;
    for (int i = 0; i < 50; ++i)
        reply += char('A' + i % 26);
    // 50 letters and a CR make 51 bytes. With pieces of at most 10 bytes, that needs at least six
    // pieces.
    reply += '\r';
    sim->QueueRaw(reply);
    sim->SetChunking(10, 30);
    client.Send(Protocol::cmdReadSheet);
    const QList<QByteArray> pieces = client.ReadPieces(5000, 300);
    QCOMPARE(pieces.join(), reply);
    QVERIFY2(pieces.size() >= 6, QByteArray::number(pieces.size()).constData());
    for (const QByteArray &p : pieces)
        QVERIFY(p.size() <= 10);

    // A reader that takes its time still gets the pieces one by one.
    sim->SetChunking(4, 5);
    // 0xE7 is 231, so the TM reply is " 232".
    client.Send(Protocol::cmdConnectCheck + Protocol::SetParameter(Protocol::prmTmCount, 0xE7));
    QList<QByteArray> slow;
    QElapsedTimer t;
    t.start();
    // Reads directly, sleeping 40 ms between reads, until the 9 bytes of "B1\r 232\r" are in or 5
    // s pass.
    while (slow.join().size() < 9 && t.elapsed() < 5000) {
        QTest::qSleep(40);
        char buf[64];
        const ssize_t n = ::read(client.fd, buf, sizeof buf);
        if (n > 0)
            slow << QByteArray(buf, n);
    }
    QCOMPARE(slow.join(), QByteArray("B1\r 232\r"));
    // "B1\r" and " 232" are one piece each and the CR of " 232" a piece of its own.
    QCOMPARE(slow, QList<QByteArray>({ "B1\r", " 232", "\r" }));

    // SetChunking(0, 0) turns chunking off.
    sim->SetChunking(0, 0);
    QCOMPARE(client.ReadPieces(0).size(), 0);
    sim->QueueRaw(reply);
    // Without chunking, the raw reply comes back whole.
    QCOMPARE(client.Ask(Protocol::cmdReadSheetConsole), reply);
}

void TestSimulator::largeReplyToSlowReader()
{
    // Far more than the line buffers hold: the simulator must wait for room.
    QByteArray big;
    // 200 sheets' worth, 315200 bytes plus a CR. The bytes cycle through 0 to 250, so a lost or
    // reordered byte changes the content.
    for (int i = 0; i < 200 * 1576; ++i)
        big += char(i % 251);
    big += '\r';
    sim->QueueRaw(big);
    sim->QueueError('1');
    client.Send(Protocol::cmdReadSheet);
    // The pause lets the line buffers fill before the client starts reading.
    QTest::qSleep(200);
    QByteArray got;
    QElapsedTimer t;
    t.start();
    // ReadReply can stop early at a data byte of 13 that ends a read, so it is called again until
    // every byte has come in or 20 s pass.
    while (got.size() < big.size() && t.elapsed() < 20000)
        got += client.ReadReply(2000);
    QCOMPARE(got.size(), big.size());
    QVERIFY(got == big);
    // The error queued after the big reply is still served next.
    QCOMPARE(client.Ask(Protocol::cmdReadSheet), QByteArray("H1\r"));
}

void TestSimulator::silent()
{
    sim->QueueError('3');
    // A silent simulator still records the bytes and counts the sheet request, but sends nothing
    // and leaves the queue as it is.
    sim->SetSilent(true);
    client.Send(Protocol::cmdConnectCheck + Protocol::cmdReadSheet);
    // 9 bytes are the two commands: the connection check is 4 bytes, so the sheet command is 5.
    QVERIFY(sim->WaitForReceived(9, 3000));
    QCOMPARE(client.ReadPieces(200).size(), 0);
    QCOMPARE(sim->Received(), Protocol::cmdConnectCheck + Protocol::cmdReadSheet);
    QCOMPARE(sim->SheetRequests(), 1);
    QCOMPARE(sim->PendingSheets(), 1); // a silent reader takes no sheet

    sim->SetSilent(false);
    // Once silence ends, the queued H3 is still the first entry.
    QCOMPARE(client.Ask(Protocol::cmdReadSheet), QByteArray("H3\r"));
}

void TestSimulator::sendRaw()
{
    // SendRaw writes without being asked, and nothing it sends is recorded as received.
    sim->SendRaw("HELLO\r");
    QCOMPARE(client.ReadReply(), QByteArray("HELLO\r"));
    QVERIFY(sim->Received().isEmpty());
}

// A late reply holds back the replies of the commands sent after it.
void TestSimulator::delayPerCommand()
{
    // The delay is keyed by the first CommandLength bytes of the command and is given in
    // milliseconds. Setting -1 removes it again.
    sim->SetCommandDelay(Protocol::cmdPaperPathCleaning.left(Protocol::CommandLength), 400);
    QElapsedTimer t;
    t.start();
    client.Send(Protocol::cmdPaperPathCleaning + Protocol::cmdConnectCheck);
    const QList<QByteArray> pieces = client.ReadPieces(3000, 100);
    // Both replies arrive only after the delay, still in command order.
    QCOMPARE(pieces.join(), QByteArray("B1\rB1\r"));
    QVERIFY2(t.elapsed() >= 400, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(client.Ask(Protocol::cmdConnectCheck), QByteArray("B1\r"));
    sim->SetCommandDelay(Protocol::cmdPaperPathCleaning.left(Protocol::CommandLength), -1);
    t.restart();
    QCOMPARE(client.Ask(Protocol::cmdPaperPathCleaning), QByteArray("B1\r"));
    QVERIFY(t.elapsed() < 400);
}

// CR LF: in the reply's own piece, or the LF as a piece of its own.
void TestSimulator::lineEnds()
{
    // CrLf sends the LF in the same write as the reply.
    sim->SetLineEnd(ReaderSimulator::LineEnd::CrLf);
    QCOMPARE(client.ReadPieces(0).size(), 0);
    client.Send(Protocol::cmdConnectCheck);
    // A quiet time of 150 ms after the CR gives a separate LF time to arrive before the read ends.
    QList<QByteArray> pieces = client.ReadPieces(3000, 150);
    QCOMPARE(pieces, QList<QByteArray>{ "B1\r\n" });

    // CrThenLf sends the LF as a write of its own, after the reply.
    sim->SetLineEnd(ReaderSimulator::LineEnd::CrThenLf);
    client.Send(Protocol::cmdConnectCheck);
    pieces = client.ReadPieces(3000, 150);
    QCOMPARE(pieces, (QList<QByteArray>{ "B1\r", "\n" }));
}

void TestSimulator::sheetFaults_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QByteArray>("reply"); // what the reader sends for the queued sheet
    // A 10-row sheet of 25-byte rows, each byte 0x11. Each row below gives the bytes the client
    // must receive.
    const QByteArray sheet(10 * 25, '\x11');
    QByteArray lead = sheet;
    for (int r = 0; r < 10; ++r)
        lead[r * 25] = 'H';
    QTest::newRow("NUL before") << "prefix" << QByteArray(1, '\0') + sheet + '\r';
    QTest::newRow("lead byte H") << "lead" << lead + '\r';
    QTest::newRow("part then H9") << "error" << sheet.left(100) + "H9\r";
    QTest::newRow("no reply") << "none" << QByteArray();
    // One more row of 25 zero bytes, before the CR.
    QTest::newRow("a row too many") << "rows+1" << sheet + QByteArray(25, '\0') + '\r';
    QTest::newRow("a row too few") << "rows-1" << sheet.left(9 * 25) + '\r';
    QTest::newRow("bytes after it") << "after" << sheet + "\rH1\r";
    QTest::newRow("bytes after it, apart") << "after apart" << sheet + "\rx";
    QTest::newRow("late") << "late" << sheet + '\r';
    const QByteArray unmarked = char(SheetBuilder::LeadByte) + QByteArray(24, '\0');
    // With SetOwnRowCount(12), the sheet gets two unmarked rows, each a lead byte and 24 zeros.
    QTest::newRow("rows of its own") << "own rows" << sheet + unmarked + unmarked + '\r';
    QTest::newRow("ignored") << "ignored" << QByteArray();
}

// Faults of a sheet reply; the request after it is answered as usual.
void TestSimulator::sheetFaults()
{
    QFETCH(QString, fault);
    QFETCH(QByteArray, reply);
    using Fault = ReaderSimulator::SheetFault;
    if (fault == u"own rows")
        sim->SetOwnRowCount(12);
    // The TM reply is the row count plus one: 10 gives " 11", but with an own row count of 12 it
    // gives " 13".
    QCOMPARE(client.Ask(Protocol::TellTmCount(10)), fault == u"own rows" ? QByteArray(" 13\r") : QByteArray(" 11\r"));
    const QByteArray sheet = QByteArray(10 * 25, '\x11') + '\r';
    Fault f;
    f.extraRows = fault == u"rows+1" ? 1 : fault == u"rows-1" ? -1 : 0;
    f.after = fault == u"after" ? "H1\r" : fault == u"after apart" ? "x" : "";
    f.afterApart = fault == u"after apart";
    // -1 means no delay.
    f.delayMs = fault == u"late" ? 600 : -1;
    if (fault == u"ignored")
        sim->SetIgnored(Protocol::cmdReadSheet);
    if (fault == u"prefix")
        sim->SetSheetPrefix(QByteArray(1, '\0'));
    if (fault == u"lead")
        sim->SetRowLeadByte('H');
    if (fault == u"error")
        sim->QueueSheetThenError(sheet, 100, '9');
    else if (fault == u"none")
        sim->QueueNoReply();
    else
        sim->QueueSheetAsTold(sheet, f);
    QElapsedTimer t;
    t.start();
    client.Send(Protocol::cmdReadSheet);
    // The two cases without a reply need only a short wait.
    const QList<QByteArray> pieces = client.ReadPieces(fault == u"none" || fault == u"ignored" ? 500 : 3000, 150);
    QCOMPARE(pieces.join(), reply);
    if (fault == u"late")
        QVERIFY(t.elapsed() >= 600);
    if (fault == u"after apart")
        QCOMPARE(pieces.constLast(), QByteArray("x"));
    // Every fault still takes exactly one queue entry for exactly one request.
    QCOMPARE(sim->SheetRequests(), 1);
    QCOMPARE(sim->PendingSheets(), 0);
    if (fault == u"ignored")
        sim->SetIgnored(Protocol::cmdReadSheet, false);
    // The queue is now empty, so the next request gets H1. A sheet prefix stays set and comes
    // before that H1 as well.
    QCOMPARE(client.Ask(Protocol::cmdReadSheet), (fault == u"prefix" ? QByteArray(1, '\0') : QByteArray()) + "H1\r");
}

void TestSimulator::vanishCutsReplyAndRemovesDevice()
{
    const QString path = sim->SlavePath();
    sim->QueueSheet(BuildSheetMarks(10, {}));
    // VanishAfter(3) sends the first three bytes of the reply and then takes the device away.
    sim->VanishAfter(3);
    client.Send(Protocol::cmdReadSheet);
    const QList<QByteArray> pieces = client.ReadPieces(5000);
    QCOMPARE(pieces.join(), BuildSheetMarks(10, {}).left(3));
    QVERIFY(client.hangUp);
    QVERIFY(client.lastError == 0 || client.lastError == EIO);
    QTRY_VERIFY_WITH_TIMEOUT(sim->Vanished(), 3000);
    QVERIFY(!sim->IsRunning());
    QVERIFY(!QFile::exists(path));
    // Once the device is gone, the line settings report a baud of 0.
    QCOMPARE(sim->CurrentLineSettings().baud, 0);
    // What was received stays readable; a new start makes a new device.
    QCOMPARE(sim->Received(), Protocol::cmdReadSheet);
    // A new Start makes a new slave device, which the test reaches with a new client.
    QVERIFY(sim->Start());
    Client again;
    QVERIFY(again.Open(sim->SlavePath()));
    QCOMPARE(again.Ask(Protocol::cmdConnectCheck), QByteArray("B1\r"));
}

void TestSimulator::vanishNow()
{
    QCOMPARE(client.Ask(Protocol::cmdConnectCheck), QByteArray("B1\r"));
    // Vanish removes the device at once, without a reply being under way.
    sim->Vanish();
    QTRY_VERIFY_WITH_TIMEOUT(sim->Vanished(), 3000);
    client.ReadPieces(2000);
    QVERIFY(client.hangUp);
    // Writing to the vanished device fails.
    QVERIFY(!client.Send(Protocol::cmdConnectCheck));
}

void TestSimulator::reopenKeepsLine()
{
    // Closing and reopening the slave three times keeps the simulator running, and each connection
    // check is recorded.
    for (int i = 0; i < 3; ++i) {
        client.Close();
        QVERIFY(client.Open(sim->SlavePath()));
        QCOMPARE(client.Ask(Protocol::cmdConnectCheck), QByteArray("B1\r"));
    }
    QVERIFY(sim->IsRunning());
    QCOMPARE(sim->Commands().size(), 3);
}

// Each row gives the termios speed constant and the baud expected, the CSIZE value and its bit
// count, and the parity flags and letter. CMSPAR with PARODD is mark parity; without PARODD it is
// space parity.
void TestSimulator::lineSettings_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("baud");
    QTest::addColumn<int>("csize");
    QTest::addColumn<int>("dataBits");
    QTest::addColumn<int>("parityFlags");
    QTest::addColumn<char>("parity");
    QTest::addColumn<bool>("twoStop");
    QTest::addColumn<bool>("rtscts");
    QTest::addColumn<bool>("xonxoff");
    QTest::newRow("57600 8N1") << int(B57600) << 57600 << int(CS8) << 8 << 0 << 'N' << false << false << false;
    QTest::newRow("9600 7E2") << int(B9600) << 9600 << int(CS7) << 7 << int(PARENB) << 'E' << true << false << false;
    QTest::newRow("19200 8O1 rtscts") << int(B19200) << 19200 << int(CS8) << 8 << int(PARENB | PARODD) << 'O' << false
                                      << true << false;
    QTest::newRow("115200 6N1 xonxoff") << int(B115200) << 115200 << int(CS6) << 6 << 0 << 'N' << false << false << true;
    QTest::newRow("4800 5M1") << int(B4800) << 4800 << int(CS5) << 5 << int(PARENB | PARODD | CMSPAR) << 'M' << false
                              << false << false;
    QTest::newRow("2400 7S2") << int(B2400) << 2400 << int(CS7) << 7 << int(PARENB | CMSPAR) << 'S' << true << false
                              << false;
}

void TestSimulator::lineSettings()
{
    QFETCH(int, speed);
    QFETCH(int, baud);
    QFETCH(int, csize);
    QFETCH(int, dataBits);
    QFETCH(int, parityFlags);
    QFETCH(char, parity);
    QFETCH(bool, twoStop);
    QFETCH(bool, rtscts);
    QFETCH(bool, xonxoff);

    // Before the client sets anything: what the simulator set up.
    ReaderSimulator::LineSettings s = sim->CurrentLineSettings();
    QCOMPARE(s.baud, 57600);
    QVERIFY(s.raw);

    termios tio {};
    QCOMPARE(tcgetattr(client.fd, &tio), 0);
    cfmakeraw(&tio);
    cfsetispeed(&tio, speed_t(speed));
    cfsetospeed(&tio, speed_t(speed));
    // Every framing bit is cleared before the row's bits are set, so nothing is left over from the
    // previous settings.
    tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    tio.c_cflag |= tcflag_t(csize | parityFlags) | (twoStop ? CSTOPB : 0) | (rtscts ? CRTSCTS : 0);
    tio.c_iflag &= ~(IXON | IXOFF);
    if (xonxoff)
        tio.c_iflag |= IXON | IXOFF;
    QCOMPARE(tcsetattr(client.fd, TCSANOW, &tio), 0);

    // Pseudo-terminals of newer kernels keep no character size or parity
    // (always 8 bits, none); what the line kept is what must be reported.
    termios kept {};
    QCOMPARE(tcgetattr(client.fd, &kept), 0);
    // The frame counts as kept only if both the character size and all three parity bits read back
    // as they were set.
    const bool keepsFrame = (kept.c_cflag & CSIZE) == tcflag_t(csize)
        && (kept.c_cflag & (PARENB | PARODD | CMSPAR)) == tcflag_t(parityFlags);
    if (!keepsFrame) {
        // When the frame is not kept, the line must read back as 8 bits with no parity, and the
        // simulator must report the same.
        QCOMPARE(kept.c_cflag & (CSIZE | PARENB), tcflag_t(CS8));
        dataBits = 8;
        parity = 'N';
    }

    s = sim->CurrentLineSettings();
    QCOMPARE(s.baud, baud);
    QCOMPARE(s.dataBits, dataBits);
    QCOMPARE(s.parity, parity);
    QCOMPARE(s.stopBits, twoStop ? 2 : 1);
    QCOMPARE(s.rtscts, rtscts);
    QCOMPARE(s.xonxoff, xonxoff);
    QVERIFY(s.raw);

    // A line left in canonical mode is not raw.
    tio.c_lflag |= ICANON;
    QCOMPARE(tcsetattr(client.fd, TCSANOW, &tio), 0);
    QVERIFY(!sim->CurrentLineSettings().raw);
}

void TestSimulator::serialPortClient()
{
    // The way the reader program opens the line.
    client.Close();
    // Two rounds show that the line survives a close by QSerialPort and answers a second open.
    for (int round = 0; round < 2; ++round) {
        QSerialPort port;
        port.setPortName(sim->SlavePath());
        QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
        QVERIFY(port.setBaudRate(57600));
        QVERIFY(port.setDataBits(QSerialPort::Data8));
        QVERIFY(port.setParity(QSerialPort::NoParity));
        QVERIFY(port.setStopBits(QSerialPort::OneStop));
        QVERIFY(port.setFlowControl(QSerialPort::NoFlowControl));
        ReaderSimulator::LineSettings s = sim->CurrentLineSettings();
        QCOMPARE(s.baud, 57600);
        QCOMPARE(s.dataBits, 8);
        QCOMPARE(s.parity, 'N');
        QCOMPARE(s.stopBits, 1);
        QVERIFY(!s.rtscts);
        QVERIFY(!s.xonxoff);
        QVERIFY(s.raw);

        // A pseudo-terminal may refuse 7 bits and parity (see lineSettings);
        // then the line stays 8N and says so.
        QVERIFY(port.setBaudRate(9600));
        // Whether these setters succeed is kept, because a pseudo-terminal may refuse them.
        const bool sevenBits = port.setDataBits(QSerialPort::Data7);
        const bool even = port.setParity(QSerialPort::EvenParity);
        QVERIFY(port.setStopBits(QSerialPort::TwoStop));
        s = sim->CurrentLineSettings();
        QCOMPARE(s.baud, 9600);
        QCOMPARE(s.dataBits, sevenBits ? 7 : 8);
        QCOMPARE(s.parity, even ? 'E' : 'N');
        QCOMPARE(s.stopBits, 2);
        QVERIFY(port.isOpen());
        port.setDataBits(QSerialPort::Data8);
        port.setParity(QSerialPort::NoParity);
        // clearError drops any error a refused setter left on the port before the stop bits
        // setting is checked.
        port.clearError();
        QVERIFY(port.setStopBits(QSerialPort::OneStop));

        // A rate outside the standard ones, when the line takes it.
        if (port.setBaudRate(250000))
            QCOMPARE(sim->CurrentLineSettings().baud, 250000);
        QVERIFY(port.setBaudRate(57600));

        port.write(Protocol::cmdConnectCheck);
        QVERIFY(port.waitForBytesWritten(2000));
        QByteArray got;
        QElapsedTimer t;
        t.start();
        // Collects the data until the reply's CR or 3 s.
        while (!got.endsWith('\r') && t.elapsed() < 3000)
            if (port.waitForReadyRead(100))
                got += port.readAll();
        QCOMPARE(got, QByteArray("B1\r"));
        port.close();
    }
    QVERIFY(sim->IsRunning());
}

void TestSimulator::nibbleMath_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("byteIndex"); // from 0
    QTest::addColumn<int>("byteValue");
    QTest::addColumn<int>("levelRead");
    // byte index from 1 is Ceil(c/2) + 25(r-1) + 1
    QTest::newRow("r1 c1 L15") << 1 << 1 << 15 << 1 << 0xE0 << 15;
    QTest::newRow("r1 c2 L15") << 1 << 2 << 15 << 1 << 0x0F << 15;
    QTest::newRow("r1 c3 L2") << 1 << 3 << 2 << 2 << 0x10 << 2;
    QTest::newRow("r1 c4 L3") << 1 << 4 << 3 << 2 << 0x03 << 3;
    QTest::newRow("r2 c48 L13 data CR") << 2 << 48 << 13 << 49 << 0x0D << 13;
    // Level 16 in an odd column is 0xF0, read back as 240 / 15 = 16.
    QTest::newRow("r3 c47 L16") << 3 << 47 << 16 << 74 << 0xF0 << 16;
    QTest::newRow("r2 c1 L14") << 2 << 1 << 14 << 26 << 0xD0 << 14;
    // An even column's nibble tops out at 15, so level 16 is stored as 0x0F.
    QTest::newRow("even L16 clamps to 15") << 1 << 2 << 16 << 1 << 0x0F << 15;
    // Level 1 in an odd column becomes 0x10, read back as ceil(16 / 15) = 2.
    QTest::newRow("odd L1 clamps to 2") << 1 << 1 << 1 << 1 << 0x10 << 2;
    QTest::newRow("even L1") << 1 << 2 << 1 << 1 << 0x01 << 1;
    QTest::newRow("L0 no mark") << 1 << 1 << 0 << 1 << 0x00 << 0;
    QTest::newRow("r63 c48 L1") << 63 << 48 << 1 << 1574 << 0x01 << 1;
}

void TestSimulator::nibbleMath()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, level);
    QFETCH(int, byteIndex);
    QFETCH(int, byteValue);
    QFETCH(int, levelRead);
    QCOMPARE(SheetBuilder::ByteIndex(row, column), byteIndex);
    // NibbleForLevel turns the level into the value BuildSheetMarks stores for that column. The
    // sheet has 63 rows with this single mark.
    const QByteArray sheet = BuildSheetMarks(63, { { row, column, SheetBuilder::NibbleForLevel(column, level) } });
    QCOMPARE(sheet.size(), 63 * 25 + 1);
    QCOMPARE(sheet.back(), '\r');
    QCOMPARE(int(quint8(sheet.at(byteIndex))), byteValue);
    QCOMPARE(LevelAt(sheet, row, column), levelRead);
    // Every other byte must be the lead byte where a row starts (i % 25 == 0) and zero anywhere
    // else.
    for (int i = 0; i < sheet.size() - 1; ++i)
        if (i != byteIndex)
            QVERIFY2(sheet.at(i) == (i % 25 ? '\0' : SheetBuilder::LeadByte), QByteArray::number(i).constData());
}

void TestSimulator::builderMarksFields()
{
    // The values map a field index to the text to mark, one character per position.
    const FormDefinition::Definition def = FormDefinition::Parse(QString::fromLatin1(SmallDefinition));
    QCOMPARE(def.fields.size(), 6);
    const QMap<int, QString> values {
        { 0, "40 " },  // column 1: '4' in row 5; column 2: '0' in row 1; column 3 blank
        { 1, "C*" },   // row 1: 'C' in column 12; row 2: '*' in columns 10 and 11
        { 2, "09" },   // column 20: '0' in row 10; column 21: '9' in row 1
        { 3, "X" },    // row 3: 'X' in column 29
        { 4, "5Q" },   // '5' lies beyond the three candidates, 'Q' is no value
        { 5, "Q" },    // row 5: 'Q' in column 48
        { 9, "1" },    // no such field
    };
    // Every mark goes in at level 12 on a 10-row sheet, 10 × 25 + 1 bytes.
    const QByteArray sheet = BuildSheet(def, values, 12);
    QCOMPARE(sheet.size(), 10 * 25 + 1);
    QCOMPARE(sheet.back(), '\r');

    const QSet<QPair<int, int>> expected { { 5, 1 }, { 1, 2 }, { 1, 12 }, { 2, 10 }, { 2, 11 },
                                           { 10, 20 }, { 1, 21 }, { 3, 29 }, { 5, 48 } };
    for (int r = 1; r <= 10; ++r)
        for (int c = 1; c <= 48; ++c) {
            // Cells in the expected set must read back at level 12, and all others at 0.
            const int want = expected.contains({ r, c }) ? 12 : 0;
            QVERIFY2(LevelAt(sheet, r, c) == want, qPrintable(QStringLiteral("row %1 column %2").arg(r).arg(c)));
        }
    for (int r = 1; r <= 10; ++r)
        QCOMPARE(sheet.at((r - 1) * 25), SheetBuilder::LeadByte);
    // Row 5: column 1 at level 12 is the high half B, column 48 the low half C.
    QCOMPARE(int(quint8(sheet.at(SheetBuilder::ByteIndex(5, 1)))), 0xB0);
    QCOMPARE(int(quint8(sheet.at(SheetBuilder::ByteIndex(5, 48)))), 0x0C);
}

void TestSimulator::builderRowCount()
{
    const FormDefinition::Definition def = FormDefinition::Parse(QString::fromLatin1(SmallDefinition));
    // The default row count comes from the definition: 10 rows, 251 bytes. With 63 rows it is 1576
    // bytes.
    QCOMPARE(BuildSheet(def, {}).size(), 251);
    QCOMPARE(BuildSheet(def, {}, 15, 63).size(), 1576);
    // Rows the sheet does not have are left out.
    const QByteArray few = BuildSheet(def, { { 0, "9" } }, 15, 5);
    // 5 rows give 5 × 25 + 1 = 126 bytes: 5 lead bytes, 120 zeros and the CR. The '9' of field 0
    // would be in row 10, past row 5, so nothing is marked.
    QCOMPARE(few.size(), 126);
    QCOMPARE(few.count('\0'), 120);
    QCOMPARE(few.count(SheetBuilder::LeadByte), 5);
    const QByteArray row = SheetBuilder::LeadByte + QByteArray(24, '\0');
    // Marks outside rows 1 to the row count or columns 1 to 48 are dropped: row 3 of 2, column 49,
    // column 0 and row 0.
    QCOMPARE(BuildSheetMarks(2, { { 3, 1, 5 }, { 1, 49, 5 }, { 1, 0, 5 }, { 0, 2, 5 } }), row + row + '\r');
}

void TestSimulator::omrsimExecutable()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString fmt = dir.filePath(QStringLiteral("deneme.fmt"));
    const QString portFile = dir.filePath(QStringLiteral("Port.txt"));
    {
        QFile f(fmt);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(SmallDefinition);
    }
    QProcess proc;
    // Runs the standalone simulator with the definition file, two sheets and a port file.
    // OMRSIM_EXE is the executable path the build passes in.
    proc.start(QStringLiteral(OMRSIM_EXE),
               { "--fmt", fmt, "--sheets", "2", "--port-file", portFile, "--seed", "7" });
    QVERIFY(proc.waitForStarted(5000));
    // The port file holds the slave path followed by CR LF. It may exist before its contents are
    // written, so the wait also needs a non-empty size.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(portFile) && QFile(portFile).size() > 0, 5000);
    QFile pf(portFile);
    QVERIFY(pf.open(QIODevice::ReadOnly));
    const QByteArray content = pf.readAll();
    QVERIFY(content.endsWith("\r\n"));
    const QString path = QString::fromLocal8Bit(content.trimmed());
    QVERIFY(path.startsWith(u'/'));

    Client c;
    QVERIFY(c.Open(path));
    QCOMPARE(c.Ask(Protocol::cmdConnectCheck), QByteArray("B1\r"));
    for (int i = 0; i < 2; ++i) {
        const QByteArray sheet = c.Ask(Protocol::cmdReadSheet);
        QCOMPARE(sheet.size(), 251);
        QCOMPARE(sheet.back(), '\r');
    }
    // After the two sheets, the next request gets H1.
    QCOMPARE(c.Ask(Protocol::cmdReadSheet), QByteArray("H1\r"));
    c.Close();

    proc.terminate();
    QVERIFY(proc.waitForFinished(5000));
    // terminate must lead to a normal exit with code 0.
    QCOMPARE(proc.exitStatus(), QProcess::NormalExit);
    QCOMPARE(proc.exitCode(), 0);
    const QByteArray out = proc.readAllStandardOutput();
    QVERIFY(out.contains(path.toLocal8Bit()));
    // Each command as it printed it, in spaced upper-case hex.
    QVERIFY(out.contains(Protocol::cmdConnectCheck.toHex(' ').toUpper()));
    // The console form is the sheet command without its 00, so its hex occurs once in each of the
    // three sheet requests printed.
    QCOMPARE(out.count(Protocol::cmdReadSheetConsole.toHex(' ').toUpper()), 3);

    // A definition that cannot be read is reported.
    QProcess bad;
    // A definition file that does not exist gives a non-zero exit and text on standard error.
    bad.start(QStringLiteral(OMRSIM_EXE), { "--fmt", dir.filePath(QStringLiteral("yok.fmt")) });
    QVERIFY(bad.waitForFinished(5000));
    QVERIFY(bad.exitCode() != 0);
    QVERIFY(!bad.readAllStandardError().isEmpty());
}

QTEST_GUILESS_MAIN(TestSimulator)
#include "tst_simulator.moc"
