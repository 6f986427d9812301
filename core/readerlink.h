#pragma once
// The link to the reader, apart from the windows: the serial component, the
// reply being collected, the reply mode and the commands whose replies are
// awaited. It decides what may go out now, holds back what must wait for an
// earlier reply and says what arrived.
#include "commportdriver.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>

// How the next complete reply of the reader is handled.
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

class TReaderLink : public QObject {
    Q_OBJECT
public:
    // The reply a command is owed; the commands after it wait for that reply
    // (up to a limit of its kind). Console text is owed to nobody. A command
    // that puts calibration, cleaning or wait time in force is owed an
    // Acknowledgement whatever it says here.
    enum class Awaits { Nothing, ConnectCheck, TmCount, Sheet, Acknowledgement };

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
            c.emptiesBuffer = mode != rmConsole;
            return c;
        }
    };

    // Limits of what is kept from the reader.
    static constexpr int MaxReceiveBuffer = 1 << 20;
    // Silence after a sheet reply that ended too early, before it is handed on.
    static constexpr int ShortReplyWaitMs = 2000;
    // A reply owed to a command whose wait ended is still taken as its own
    // when it comes: text of at most this many bytes, up to its CR.
    static constexpr int MaxLateReply = 16;

    explicit TReaderLink(QObject *parent = nullptr);
    ~TReaderLink() override;

    TCommPortDriver *Driver() const { return m_driver; }
    bool Connected() const;
    // Opens the port when it is closed; a port opened here is a new
    // connection, whose reader has been told no row count yet. False when
    // the port cannot be opened.
    bool Open();
    // Closes the port; awaited replies and held-back commands are dropped.
    void Close();

    // Sends the command now when no reply is awaited, else right after the
    // awaited replies came (or their waits ended) and the commands held back
    // before it went out.
    void Send(Command command);
    // One command byte; false, and ByteNotSent, when it could not be sent.
    bool SendByte(quint8 b);

    int ReplyMode() const { return m_mode; }
    void SetReplyMode(int mode) { m_mode = mode; }
    const QByteArray &ReceiveBuffer() const { return m_buffer; }
    // Empties the buffer unless it collects an awaited reply.
    void EmptyBuffer();

    // A reply is awaited or a command is held back.
    bool Busy() const;
    // A command of this kind was sent or is held back, its reply not in yet.
    bool Expects(Awaits kind) const;
    bool SheetAwaited() const { return Expects(Awaits::Sheet); }
    // A sheet reply is being handled (the receiver of SheetReply runs).
    bool HandlingSheet() const { return m_handlingSheet; }
    // The awaited sheet is read in this mode: the one sent, else the first
    // held back, else the one being handled.
    void SetSheetMode(int mode);

    // The rows the reader has been told in this connection (the command
    // that tells them may still be held back); -1 when none.
    int ReaderTmCount() const { return m_readerTmCount; }
    // The length of a sheet reply of those rows, CR included; 0 when unknown.
    int ExpectedSheetLength() const;

    // How long the connection check, the timing-mark echo and the wait-time
    // acknowledgement are awaited before the commands held back behind them
    // go out all the same.
    int ReplyWaitMs = 2000;
    // The same for calibration and paper-path cleaning, which move paper
    // and take seconds on a reader.
    int MaintenanceWaitMs = 10000;
    // How long an awaited sheet may stay without a byte of its reply before
    // it is given up (SheetNotAnswered).
    int SheetWaitMs = 15000;

    // Takes one chunk of the serial component (the receive handler calls it).
    void Receive(const QByteArray &chunk);

signals:
    // Text for the console, while the mode is rmConsole.
    void ConsoleText(const QByteArray &chunk);
    // A complete reply outside the console, after the buffer rule of its
    // mode was applied. awaited is false for a sheet reply nobody asked
    // for, which is set aside.
    void ReplyComplete(int mode, const QByteArray &reply, bool awaited);
    void ByteNotSent();
    // The device failed or vanished and the port was closed; sheetDropped:
    // a sheet was awaited.
    void Lost(bool sheetDropped);
    // No byte of the awaited sheet came for SheetWaitMs: that sheet is no
    // longer awaited, a late reply to it is set aside.
    void SheetNotAnswered();

private:
    // A command sent whose reply has not come yet.
    struct Owed {
        Awaits kind = Awaits::Nothing;
        int mode = -1;
        qint64 until = -1; // the commands after it wait until then; -1: until its reply
    };

    void SendHeldBack();
    void SendHeldBackLater();
    void Transmit(Command &command);
    Awaits OwedKind(const Command &command) const;
    bool Live(const Owed &owed) const;
    bool Blocked() const;
    void ArmWaitTimer();
    void Process();
    bool TakeSheet();
    void DeliverSheet(const QByteArray &reply);
    void Deliver(int mode, const QByteArray &reply, bool paired, bool sheet);
    void Complete();
    void Drop();
    void ShortReplyTimeout();
    void SheetTimeout();

    TCommPortDriver *m_driver = nullptr;
    QByteArray m_buffer;
    int m_mode = rmConsole;
    std::deque<Owed> m_owed;
    std::deque<Command> m_heldBack;
    bool m_sending = false;
    bool m_handlingSheet = false;
    int m_readerTmCount = -1;
    QElapsedTimer m_clock;
    QTimer m_waitTimer;
    QTimer m_shortReplyTimer;
    QTimer m_sheetTimer;
};
