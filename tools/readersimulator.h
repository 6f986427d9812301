#pragma once
// A sheet-feeding optical mark reader played on a pseudo-terminal, so the
// reader program can be driven over a real serial line. POSIX only.
//
// The simulator owns the master side and keeps a slave descriptor of its own
// open for its whole life, so the program may close and reopen the port
// without the master ever seeing a hang-up. A thread of its own answers the
// commands; no Qt event loop is involved, so a test whose GUI thread blocks
// still gets its replies. Every public member is thread-safe.
//
// Commands are Protocol::CommandLength bytes, known by the names of
// protocol.h; bytes outside a command (the closing 00 of some commands) are
// skipped. A command left incomplete for more than a second is dropped.
// Replies, each ending with CR:
//   cmdConnectCheck               "B1"
//   prmTmCount t                  a blank and t + 1 in decimal; t is kept
//                                 (with SetOwnRowCount, its own count instead)
//   cmdReadSheet                  next queued reply, "H1" when none
//   cmdReadEyeValues              one line of 49 "n," values per row
//   cmdDoubleSheetCalibration     "B1"
//   prmTray/Exit/DoubleSheet/DoubleSheetDiff v
//                                 "TEPSI=v", "CIKIS=v", "CIFT=v", "CIFTFARK=v"
//   prmDoubleSheetWait v          "B1"
//   cmdSolenoidTest, cmdMotorTest, cmdOpenEyes
//                                 "SELENOID OK", "MOTOR OK", "GOZLER ACIK"
//   cmdReadSensorValues           text lines; lines 4, 7, 8 and 9 hold the
//                                 TM count, tray, exit and double-sheet
//                                 values right-aligned in characters 13-22
//   cmdPaperPathCleaning          "B1"
//   anything else                 "?"
// Every reply waits the reply delay (5 ms unless set) after its command, or
// the delay set for that command; replies go out in the order of their
// commands, as a reader that answers one command after the other.
#include <QByteArray>
#include <QList>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class ReaderSimulator {
public:
    struct LineSettings {
        int baud = 0;
        int dataBits = 0;
        char parity = 'N'; // 'N', 'O', 'E', 'M', 'S'
        int stopBits = 0;
        bool rtscts = false;
        bool xonxoff = false;
        bool raw = false; // no canonical input, echo, signals or output processing
    };

    ReaderSimulator();
    ~ReaderSimulator();
    ReaderSimulator(const ReaderSimulator &) = delete;
    ReaderSimulator &operator=(const ReaderSimulator &) = delete;

    // Opens a new pseudo-terminal and starts answering; false when it is
    // running already or the terminal cannot be made.
    bool Start();
    // Stops the thread and closes the terminal; the recorded bytes stay.
    void Stop();
    bool IsRunning() const;
    // Device name of the slave side, e.g. "/dev/pts/5".
    QString SlavePath() const;

    // Every byte received since the last ClearReceived.
    QByteArray Received() const;
    void ClearReceived();
    // Blocks up to timeoutMs until at least count bytes were received since
    // the last clear; true when they were.
    bool WaitForReceived(int count, int timeoutMs);
    // Every complete command (its four bytes) since the last ClearReceived.
    QList<QByteArray> Commands() const;
    // Called in the simulator's thread with every complete command.
    void SetCommandObserver(std::function<void(const QByteArray &command)> observer);

    // Replies to the next read-sheet commands, in order.
    void QueueSheet(const QByteArray &reply);
    void QueueError(char code); // "H" code CR
    void QueueRaw(const QByteArray &reply);
    // How a sheet queued as told goes wrong.
    struct SheetFault {
        int delayMs = -1;      // its reply waits this long after the request (-1: the usual delay)
        int extraRows = 0;     // unmarked rows (lead byte 00) added to its end; negative: rows left off
        QByteArray after;      // bytes sent right behind its CR
        bool afterApart = false; // those bytes as a piece of their own, once the sheet was read
        int afterGapMs = 10;     // and this long after it
        QByteArray insert;       // bytes put into the reply (a row too many in front, a stray byte)
        int insertAt = 0;        // before this byte of the reply
        int tailApart = 0;       // the reply's last bytes as a piece of their own
        int tailGapMs = 20;      // this long after the rest
    };
    // A sheet (rows of 25 bytes and CR) as a reader sends it: cut, or filled
    // with unmarked rows, to the row count it was last told, or to
    // DefaultRowCount before it was told any.
    void QueueSheetAsTold(const QByteArray &sheet);
    void QueueSheetAsTold(const QByteArray &sheet, const SheetFault &fault);
    // A sheet as told that breaks off: its first bytes, then "H" code CR;
    // with restGapMs >= 0 the rest of the sheet follows that long after.
    void QueueSheetThenError(const QByteArray &sheet, int bytes, char code, int restGapMs = -1);
    // The next read-sheet request is answered with nothing at all.
    void QueueNoReply();
    static constexpr int DefaultRowCount = 63;
    int PendingSheets() const;
    void ClearQueue();
    // Read-sheet commands received since Start.
    int SheetRequests() const;
    // The last timing-mark count set (prmTmCount); 0 before any.
    int RowCount() const;

    void SetSensorValues(int tm, int tray, int exit, int doubleSheet);
    void SetEyeValues(const QList<QList<int>> &rows);

    // Faults. Replies go out in pieces of chunkSize bytes, pauseMs apart; a
    // piece is written only after the previous one was taken off the line
    // (up to a second), so each reaches the reading side on its own.
    // chunkSize <= 0 turns it off.
    void SetChunking(int chunkSize, int pauseMs);
    // Records but answers nothing; a read-sheet request then takes nothing
    // from the queue.
    void SetSilent(bool silent);
    // Bytes to write now, behind any reply already on its way.
    void SendRaw(const QByteArray &bytes);
    // The next reply is cut after this many bytes; once they were taken off
    // the line (up to a second) the terminal is closed: the device is gone.
    void VanishAfter(int bytes);
    // The device disappears now.
    void Vanish();
    bool Vanished() const;
    void SetReplyDelay(int ms);
    // Replies to the commands that begin with these bytes (a prefix such as
    // Protocol::SetParameterPrefix, or a whole command) wait ms after their
    // command; a negative ms removes it.
    void SetCommandDelay(const QByteArray &commandStart, int ms);
    // Commands that begin with these bytes take effect but are never
    // answered; ignored false answers them again.
    void SetIgnored(const QByteArray &commandStart, bool ignored = true);
    // What follows the CR that ends each reply.
    enum class LineEnd { Cr, CrLf, CrThenLf }; // CrThenLf: the LF as a piece of its own
    void SetLineEnd(LineEnd end);
    // Bytes sent right before every reply to a read-sheet request.
    void SetSheetPrefix(const QByteArray &bytes);
    // The lead byte of every row of the sheets queued as told (default
    // SheetBuilder's, as the sheet was built); -1 leaves them as built.
    void SetRowLeadByte(int byte);
    // A reader set to rows of its own: it echoes that count to every
    // timing-mark count it is told and sends sheets of that length; 0: off.
    void SetOwnRowCount(int rows);

    // Line settings of the terminal as the program left them (zeros once the
    // terminal is closed). Pseudo-terminals of newer Linux kernels keep no
    // character size or parity: they always read back as 8 bits, none.
    LineSettings CurrentLineSettings() const;

private:
    struct Piece {
        QByteArray data;
        qsizetype sent = 0;   // bytes of data already written
        qint64 notBefore = 0; // absolute, ms
        int gapMs = 0;        // after the previous piece was written
        bool waitDrain = false;
        qint64 drainSince = 0;
        bool vanish = false;
    };

    void Run();
    void HandleInput(const char *data, int n, QList<QByteArray> &commands);
    void HandleCommand(const QByteArray &cmd);
    void Reply(const QByteArray &reply, int delayMs);
    // Bytes of their own behind the reply before them.
    void ReplyPiece(const QByteArray &bytes, int gapMs);
    int DelayFor(const QByteArray &cmd) const;
    QByteArray SensorText() const;
    QByteArray EyeText() const;
    void CloseFds();
    void Wake();
    int SlaveInputPending() const;

    mutable std::mutex m_mutex;
    std::condition_variable m_receivedCv;
    std::thread m_thread;
    bool m_running = false;
    bool m_stop = false;
    bool m_vanished = false;
    int m_master = -1;
    int m_slave = -1;
    int m_wake[2] = { -1, -1 };
    QString m_slavePath;

    QByteArray m_received;
    QList<QByteArray> m_commands;
    QByteArray m_partial;
    qint64 m_partialAt = 0;
    std::function<void(const QByteArray &)> m_observer;

    struct Queued {
        QByteArray reply;
        bool asTold = false;
        int cutAfter = -1; // as told, broken off after this many bytes
        char errorCode = 0;
        int restGapMs = -1; // the rest behind the error, this long after it
        bool noReply = false;
        SheetFault fault;
    };
    std::deque<Queued> m_queue;
    int m_sheetRequests = 0;
    int m_rowCount = 0;
    int m_sensor[4] = { 63, 128, 128, 55 };
    QList<QList<int>> m_eyes;

    std::deque<Piece> m_out;
    qint64 m_lastWrite = 0;
    int m_chunkSize = 0;
    int m_chunkPause = 0;
    bool m_silent = false;
    int m_vanishAfter = -1;
    int m_replyDelay = 5;
    QList<QPair<QByteArray, int>> m_commandDelays;
    QList<QByteArray> m_ignored;
    bool m_replyDropped = false; // the command being handled is ignored
    LineEnd m_lineEnd = LineEnd::Cr;
    QByteArray m_sheetPrefix;
    int m_rowLeadByte = -1;
    int m_ownRowCount = 0;
};
