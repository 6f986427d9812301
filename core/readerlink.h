#pragma once
// The link to the reader, apart from the windows: the serial component, the
// bytes received, the reply mode and the queue of replies owed to the
// commands that went out. It decides what may go out now, holds back what
// must wait, pairs every reply with the command it answers (the reply
// framer decides which bytes are a sheet) and says what arrived.
#include "commportdriver.h"
#include "linkclock.h"
#include "replyframer.h"

#include <QByteArray>
#include <QObject>

#include <deque>
#include <functional>

// How a reply is handled: the mode of the command it answers, and for a
// reply owed to nobody the mode of the last command that set one.
enum TReplyMode {
    rmIdle = 0,
    rmConnectCheck = 1,
    rmTmCount = 2,
    rmSingleSheet = 3,
    rmBatch = 4,
    rmCalibration = 5,
    rmPathCleaning = 6,
    rmConsole = 7,
    rmWaitTime = 8,
};

// What each reply mode is owed: the one table the link and the session read.
struct TReplyModeRule {
    enum class Reply {
        Nothing,         // at rest: a reply nobody is owed keeps growing the buffer
        Text,            // a text reply (the check's "B1", the timing-mark echo)
        Acknowledgement, // "B1", or the buffer keeps what came
        Sheet,           // a sheet, or a reader error
        Console,         // text for the console; no reply is formed
    };
    TReplyMode mode;
    Reply reply;
    bool paperMoves; // the reader moves paper first: its reply takes seconds
};

inline constexpr TReplyModeRule ReplyModes[] = {
    { rmIdle, TReplyModeRule::Reply::Nothing, false },
    { rmConnectCheck, TReplyModeRule::Reply::Text, false },
    { rmTmCount, TReplyModeRule::Reply::Text, false },
    { rmSingleSheet, TReplyModeRule::Reply::Sheet, false },
    { rmBatch, TReplyModeRule::Reply::Sheet, false },
    { rmCalibration, TReplyModeRule::Reply::Acknowledgement, true },
    { rmPathCleaning, TReplyModeRule::Reply::Acknowledgement, true },
    { rmConsole, TReplyModeRule::Reply::Console, false },
    { rmWaitTime, TReplyModeRule::Reply::Acknowledgement, false },
};

// The rule of a mode; a value outside the table is at rest.
constexpr const TReplyModeRule &ReplyModeRule(int mode)
{
    return mode > rmIdle && mode <= rmWaitTime ? ReplyModes[mode] : ReplyModes[rmIdle];
}
static_assert(ReplyModes[rmWaitTime].mode == rmWaitTime, "ReplyModes is in the order of the modes");

class TReaderLink : public QObject {
    Q_OBJECT
public:
    // The reply a command is owed; the commands after it wait for that reply
    // (up to a limit of its kind). A command that puts calibration, cleaning
    // or wait time in force is owed an Acknowledgement whatever it says here.
    // Console: text for the console, over once the console stays quiet.
    enum class Awaits { Nothing, ConnectCheck, TmCount, Sheet, Acknowledgement, Console };

    struct Command {
        QByteArray bytes;             // empty: only the mode is put in force
        int mode = -1;                // ReplyMode as it goes out; -1 leaves the mode
        Awaits awaits = Awaits::Nothing;
        bool emptiesBuffer = false;   // ReceiveBuffer emptied before its first byte
        bool pumpBeforeEachByte = false;
        int tmCount = -1;             // the rows the command tells the reader, if it does
        std::function<void()> sent;   // runs once its bytes were sent (or failed)

        // A request that puts its own mode in force; one of a mode other
        // than the console empties ReceiveBuffer before its first byte.
        static Command Request(const QByteArray &bytes, int mode, Awaits awaits = Awaits::Nothing)
        {
            Command c;
            c.bytes = bytes;
            c.mode = mode;
            c.awaits = awaits;
            c.emptiesBuffer = ReplyModeRule(mode).reply != TReplyModeRule::Reply::Console;
            return c;
        }
    };

    // Limit of what is kept from the reader.
    static constexpr int MaxReceiveBuffer = 1 << 20;

    explicit TReaderLink(QObject *parent = nullptr);
    ~TReaderLink() override;

    // The clock the waits go by (the link's own unless set); not owned.
    void SetClock(TLinkClock *clock);

    TCommPortDriver *Driver() const { return m_driver; }
    bool Connected() const;
    // Opens the port when it is closed; a port opened here is a new
    // connection, whose reader has been told no row count yet. False when
    // the port cannot be opened.
    bool Open();
    // Closes the port; owed replies and held-back commands are dropped.
    void Close();

    // Sends the command now when nothing holds it back, else right after the
    // owed replies came (or their waits ended) and the commands held back
    // before it went out.
    void Send(Command command);
    // One command byte; false, and ByteNotSent, when it could not be sent.
    bool SendByte(quint8 b);
    // Sheet requests not sent yet are dropped: the reading they belong to ended.
    void WithdrawSheetRequests();

    TReplyMode ReplyMode() const { return m_mode; }
    const QByteArray &ReceiveBuffer() const { return m_buffer; }
    // Empties the buffer unless it collects an owed reply.
    void EmptyBuffer();

    // A reply is awaited or a command is held back.
    bool Busy() const;
    // A command of this kind was sent or is held back, its reply awaited.
    bool Expects(Awaits kind) const;
    bool SheetAwaited() const { return Expects(Awaits::Sheet); }
    // A sheet reply is being handled (the receiver of SheetReply runs).
    bool HandlingSheet() const { return m_handlingSheet; }

    // The rows the reader has been told in this connection (the command
    // that tells them may still be held back); -1 when none.
    int ReaderTmCount() const { return m_readerTmCount; }
    // The length of a sheet reply of those rows, CR included; 0 when unknown.
    int ExpectedSheetLength() const;
    // A sheet was given up and no connection check has been answered since.
    bool OutOfStep() const { return m_resync; }

    // How long the connection check, the timing-mark echo, the wait-time
    // acknowledgement and a console command without any text yet are
    // awaited before the commands held back behind them go out all the same.
    int ReplyWaitMs = 2000;
    // The same for calibration and paper-path cleaning, which move paper
    // and take seconds on a reader.
    int MaintenanceWaitMs = 10000;
    // How long an awaited sheet may stay without a byte before it is given
    // up (SheetNotAnswered).
    int SheetWaitMs = 15000;
    // The quiet line that ends a sheet's reply behind its CR; a sheet
    // request goes out only once the line has been quiet this long after
    // the last byte, so every byte of the reply before it is in before the
    // request, never in front of the next sheet.
    int QuietMs = ReplyFramer::QuietMs;
    // A console command's text is over once the console stays quiet this long.
    int ConsoleQuietMs = 300;

    // Takes one chunk of the serial component (the receive handler calls it).
    void Receive(const QByteArray &chunk);

signals:
    // Text for the console: a console command's reply, or any text while
    // nothing is owed and the mode is rmConsole.
    void ConsoleText(const QByteArray &chunk);
    // A complete text reply of a command (awaited), or a complete reply that
    // no command is owed, handled in the mode in force (not awaited).
    void ReplyComplete(int mode, const QByteArray &reply, bool awaited);
    // The reply to a sheet request: one sheet of its length, a reader error,
    // or every byte of a broken reply. received: the bytes the reply held
    // (more than reply when a flood was cut); for an error, the bytes of a
    // sheet before it (none when it came alone).
    void SheetReply(int mode, ReplyFramer::Verdict verdict, const QByteArray &reply, qsizetype received);
    // The late reply of a sheet that was given up came after all (a sheet,
    // an error or other bytes); it is not read.
    void LateSheetSetAside(ReplyFramer::Verdict verdict, const QByteArray &reply);
    void ByteNotSent();
    // A command's bytes went out (or were tried).
    void Sent(const QByteArray &bytes);
    // The device failed or vanished and the port was closed; sheetDropped:
    // a sheet was awaited.
    void Lost(bool sheetDropped);
    // No byte of the awaited sheet came for SheetWaitMs: the sheet is given
    // up, and the next command goes out behind a connection check.
    void SheetNotAnswered();
    // That connection check was not answered in its wait: the sheet
    // requests held back behind it were dropped. received: the bytes that
    // came meanwhile without the check's answer at their end.
    void ResyncFailed(qsizetype received);

private:
    // A command sent whose reply has not come yet.
    struct Owed {
        Awaits kind = Awaits::Nothing;
        TReplyMode mode = rmIdle;
        qint64 sent = 0;
        int tmCount = -1;    // the rows a timing-mark count told, for its echo
        qint64 until = -1;   // a text reply's wait, a console command's wait for its first text
        bool givenUp = false; // a sheet whose wait ended: its late reply is set aside
        bool resync = false;  // the check that brings the link back in step
        bool heard = false;   // a console command's text has begun
        bool reported = false; // a resync check's failure was reported
    };

    void SendHeldBack();
    void SendHeldBackLater();
    void Transmit(Command &command);
    Awaits OwedKind(const Command &command) const;
    qint64 Due(const Owed &owed) const;
    bool Live(const Owed &owed) const;
    bool Blocked() const;
    bool QuietPending() const;
    void Wake();
    void ArmWake();
    qint64 Now() const { return m_clock->Now(); }
    qint64 Silent() const;

    void Process();
    bool TakeSheet(size_t late, bool waitOver);
    bool TakeResync();
    bool TakeText();
    bool TakeLateText();
    void Unowed();
    void Consume(qsizetype n);
    Owed PopOwed();
    void Deliver(int mode, const QByteArray &reply, bool awaited);
    void DeliverSheet(int mode, ReplyFramer::Verdict verdict, const QByteArray &reply, qsizetype received);
    void Drop();

    TCommPortDriver *m_driver = nullptr;
    TLinkClock m_ownClock;
    TLinkClock *m_clock = &m_ownClock;
    QByteArray m_buffer;
    TReplyMode m_mode = rmConsole;
    std::deque<Owed> m_owed;
    std::deque<Command> m_heldBack;
    qint64 m_heldSince = 0;      // the first held-back command waits from then
    qint64 m_lastByte = -1;      // when the last byte came; -1: none in this connection
    qint64 m_settleAt = -1;      // the framer asked to look again at this time
    qsizetype m_flooded = 0;     // bytes of the reply in progress let go to cap the buffer
    bool m_resync = false;
    bool m_lateTold = false;     // the sheet given up was told as broken: what is left of it comes late
    bool m_sending = false;
    bool m_handlingSheet = false;
    int m_readerTmCount = -1;
    quint64 m_epoch = 0; // grows when the link drops what it waits for
};
