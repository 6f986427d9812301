#include "readerlink.h"
#include "protocol.h"
#include "replylink.h"
#include "sheetdecoder.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <algorithm>
#include <limits>

using ReplyFramer::Frame;
using ReplyFramer::Verdict;

namespace {

bool IsAcknowledgementMode(int mode) { return mode == rmCalibration || mode == rmPathCleaning || mode == rmWaitTime; }

bool IsText(TReaderLink::Awaits kind)
{
    using A = TReaderLink::Awaits;
    return kind == A::ConnectCheck || kind == A::TmCount || kind == A::Acknowledgement;
}

} // namespace

TReaderLink::TReaderLink(QObject *parent)
    : QObject(parent)
    , m_driver(new TCommPortDriver(this))
{
    m_driver->setObjectName(QStringLiteral("CPDrv"));
    connect(m_driver, &TCommPortDriver::PortLost, this, [this] {
        const bool sheet = SheetAwaited();
        Drop();
        emit Lost(sheet);
    });
    connect(m_clock, &TLinkClock::Wake, this, &TReaderLink::Wake);
}

TReaderLink::~TReaderLink() { m_driver->Disconnect(); }

void TReaderLink::SetClock(TLinkClock *clock)
{
    disconnect(m_clock, &TLinkClock::Wake, this, &TReaderLink::Wake);
    m_clock->WakeAt(-1);
    m_clock = clock ? clock : &m_ownClock;
    connect(m_clock, &TLinkClock::Wake, this, &TReaderLink::Wake);
    ArmWake();
}

bool TReaderLink::Connected() const { return m_driver->Connected(); }

bool TReaderLink::Open()
{
    if (Connected())
        return true;
    if (!m_driver->Connect())
        return false;
    Drop();
    m_buffer.clear();
    m_line = {};
    m_lastByte = -1;
    m_lineEndPending = false;
    return true;
}

// A sheet given up stays given up across a new connection: the reader may
// still send it, so the link gets back in step with a check first.
void TReaderLink::Close()
{
    Drop();
    m_driver->Disconnect();
}

void TReaderLink::Drop()
{
    m_heldBack.clear();
    m_owed.clear();
    m_settleAt = -1;
    m_readerTmCount = -1;
    ++m_epoch;
    m_clock->WakeAt(-1);
}

void TReaderLink::Send(Command command)
{
    // Told as soon as it is in line: the commands behind it meet the reader after it.
    if (command.tmCount >= 0)
        m_readerTmCount = command.tmCount;
    if (m_heldBack.empty())
        m_heldSince = Now();
    m_heldBack.push_back(std::move(command));
    SendHeldBack();
}

void TReaderLink::WithdrawSheetRequests()
{
    std::erase_if(m_heldBack, [this](const Command &c) { return OwedKind(c) == Awaits::Sheet; });
    ArmWake();
}

void TReaderLink::SendHeldBack()
{
    // Commands given while one is being sent (its pumps, its callback) wait for the loop below.
    if (m_sending)
        return;
    m_sending = true;
    const auto done = qScopeGuard([this] { m_sending = false; });
    while (!m_heldBack.empty() && !Blocked()) {
        const bool checkInLine = std::any_of(m_owed.begin(), m_owed.end(), [this](const Owed &o) { return o.resync && Live(o); });
        if (m_resync && !checkInLine && m_heldBack.front().awaits != Awaits::ConnectCheck) {
            // Out of step since a sheet was given up: its late reply, if
            // any, comes before the answer to this check.
            Command check = Command::Request(Protocol::cmdConnectCheck, rmConnectCheck, Awaits::ConnectCheck);
            Transmit(check);
            continue;
        }
        Command c = std::move(m_heldBack.front());
        m_heldBack.pop_front();
        m_heldSince = Now();
        Transmit(c);
    }
    ArmWake();
}

TReaderLink::Awaits TReaderLink::OwedKind(const Command &command) const
{
    if (command.awaits != Awaits::Nothing)
        return command.awaits;
    if (!command.bytes.isEmpty() && IsAcknowledgementMode(command.mode))
        return Awaits::Acknowledgement;
    return Awaits::Nothing;
}

bool TReaderLink::Live(const Owed &owed) const
{
    switch (owed.kind) {
    case Awaits::Nothing: return false;
    case Awaits::Sheet: return !owed.givenUp;
    case Awaits::Console: return owed.heard ? Now() < m_lastByte + ConsoleQuietMs : Now() < owed.until;
    default: return Now() < owed.until;
    }
}

bool TReaderLink::Blocked() const
{
    // Console text goes to the console whatever command it answers: a
    // console command need not wait for the text of the one before.
    const Awaits next = m_heldBack.empty() ? Awaits::Nothing : OwedKind(m_heldBack.front());
    const bool consoleNext = next == Awaits::Console || next == Awaits::Nothing;
    if (std::any_of(m_owed.begin(), m_owed.end(),
                    [&](const Owed &o) { return Live(o) && !(consoleNext && o.kind == Awaits::Console); }))
        return true;
    return QuietPending();
}

// A sheet request waits for the line to be quiet after the last byte; a
// reader that never stops sending holds it back no longer than a reply's wait.
bool TReaderLink::QuietPending() const
{
    return !m_heldBack.empty() && OwedKind(m_heldBack.front()) == Awaits::Sheet && m_lastByte >= 0
        && Now() < m_lastByte + QuietMs && Now() < m_heldSince + ReplyWaitMs;
}

qint64 TReaderLink::Silent() const { return m_lastByte < 0 ? std::numeric_limits<qint32>::max() : Now() - m_lastByte; }

void TReaderLink::ArmWake()
{
    const qint64 now = Now();
    qint64 next = -1;
    const auto at = [&](qint64 t) {
        if (t > now && (next < 0 || t < next))
            next = t;
    };
    for (const Owed &o : m_owed) {
        if (!Live(o))
            continue;
        if (o.kind == Awaits::Sheet)
            at(std::max(o.sent, m_lastByte) + SheetWaitMs);
        else if (o.kind == Awaits::Console)
            at(o.heard ? m_lastByte + ConsoleQuietMs : o.until);
        else
            at(o.until);
    }
    if (QuietPending())
        at(std::min(m_lastByte + QuietMs, m_heldSince + ReplyWaitMs));
    if (m_settleAt >= 0)
        at(m_settleAt);
    m_clock->WakeAt(next);
}

// Whatever is due now: sheets of which no byte came for their wait, console
// commands whose text is over, a resync check left unanswered, replies the
// reader's silence settles, and the commands held back behind them.
void TReaderLink::Wake()
{
    const quint64 epoch = m_epoch;
    bool sheetGivenUp = false;
    bool resyncFailed = false;
    for (Owed &o : m_owed) {
        if (o.kind == Awaits::Sheet && !o.givenUp && Now() >= std::max(o.sent, m_lastByte) + SheetWaitMs) {
            o.givenUp = true;
            m_resync = true;
            m_lateLength = ExpectedSheetLength();
            sheetGivenUp = true;
        }
        if (o.resync && !o.reported && !Live(o)) {
            o.reported = true;
            resyncFailed = true;
        }
    }
    std::erase_if(m_owed, [this](const Owed &o) { return o.kind == Awaits::Console && !Live(o); });
    if (resyncFailed)
        WithdrawSheetRequests();
    Process();
    if (m_epoch != epoch)
        return;
    if (sheetGivenUp)
        emit SheetNotAnswered();
    if (m_epoch != epoch)
        return;
    if (resyncFailed)
        emit ResyncFailed();
    if (m_epoch != epoch)
        return;
    SendHeldBack();
}

void TReaderLink::Transmit(Command &command)
{
    const Awaits kind = OwedKind(command);
    // Bytes owed to nobody came before this command went out: they are not its reply.
    if (command.emptiesBuffer && m_owed.empty()) {
        m_buffer.clear();
        m_settleAt = -1;
    }
    if (command.mode >= 0)
        m_mode = command.mode;
    if (kind != Awaits::Nothing) {
        // Owed before the first byte: whatever runs in the pumps meets it.
        Owed o;
        o.kind = kind;
        o.mode = m_mode;
        o.sent = Now();
        o.resync = m_resync && kind == Awaits::ConnectCheck;
        if (IsText(kind)) {
            const bool paperMoves = m_mode == rmCalibration || m_mode == rmPathCleaning;
            o.until = o.sent + (paperMoves ? MaintenanceWaitMs : ReplyWaitMs);
        } else if (kind == Awaits::Console) {
            o.until = o.sent + ReplyWaitMs;
        }
        m_owed.push_back(o);
    }
    m_sentSinceReply = true;
    for (const char b : std::as_const(command.bytes)) {
        if (command.pumpBeforeEachByte)
            QCoreApplication::processEvents();
        SendByte(quint8(b));
    }
    if (command.sent)
        command.sent();
}

bool TReaderLink::SendByte(quint8 b)
{
    if (m_driver->SendByte(b))
        return true;
    emit ByteNotSent();
    return false;
}

void TReaderLink::EmptyBuffer()
{
    if (!m_owed.empty())
        return;
    m_buffer.clear();
    m_settleAt = -1;
}

bool TReaderLink::Busy() const
{
    return !m_heldBack.empty() || std::any_of(m_owed.begin(), m_owed.end(), [this](const Owed &o) { return Live(o); });
}

bool TReaderLink::Expects(Awaits kind) const
{
    for (const Owed &o : m_owed)
        if (o.kind == kind && Live(o))
            return true;
    for (const Command &c : m_heldBack)
        if (OwedKind(c) == kind)
            return true;
    return false;
}

int TReaderLink::ExpectedSheetLength() const
{
    return m_readerTmCount > 0 ? m_readerTmCount * SheetDecoder::BytesPerRow + 1 : 0;
}

void TReaderLink::Receive(const QByteArray &chunk)
{
    if (chunk.isEmpty())
        return;
    m_lastByte = Now();
    QByteArray bytes = chunk;
    if (m_lineEndPending && m_buffer.isEmpty()) {
        m_lineEndPending = false;
        // The LF after a reply's CR is that reply's line end when the reader
        // is known to end its replies so, or when no command went out since:
        // then it cannot be the first byte of a later command's reply.
        if (bytes.startsWith('\n') && (m_line.crLf || !m_sentSinceReply)) {
            m_line.crLf = true;
            bytes.remove(0, 1);
            if (bytes.isEmpty()) {
                ArmWake();
                return;
            }
        }
    }
    const bool consoleOwed = !m_owed.empty() && m_owed.front().kind == Awaits::Console;
    if (m_buffer.isEmpty() && (consoleOwed || (m_owed.empty() && m_mode == rmConsole))) {
        if (consoleOwed)
            m_owed.front().heard = true;
        emit ConsoleText(bytes);
        ArmWake();
        return;
    }
    // A flood never grows the buffer without bound.
    if (m_buffer.size() + bytes.size() > MaxReceiveBuffer)
        m_buffer.clear();
    m_buffer.append(bytes);
    Process();
    ArmWake();
}

// Hands on every reply the buffer completes, each to the command that is
// owed it, in the order the commands went out. Receivers may pump messages
// and so come back here: nothing is held across a signal.
void TReaderLink::Process()
{
    const quint64 epoch = m_epoch;
    m_settleAt = -1;
    while (m_epoch == epoch) {
        if (m_owed.empty()) {
            Unowed();
            return;
        }
        const Owed &head = m_owed.front();
        if (head.kind == Awaits::Console) {
            if (!m_buffer.isEmpty()) {
                m_owed.front().heard = true;
                const QByteArray text = m_buffer;
                m_buffer.clear();
                emit ConsoleText(text);
            }
            return;
        }
        if (head.resync || (head.kind == Awaits::Sheet && head.givenUp)) {
            if (!TakeResync())
                return;
            continue;
        }
        // Text replies whose wait ended may still come before a sheet.
        size_t late = 0;
        while (late < m_owed.size() && IsText(m_owed[late].kind) && !Live(m_owed[late]) && !m_owed[late].resync)
            ++late;
        if (late < m_owed.size() && m_owed[late].kind == Awaits::Sheet && !m_owed[late].givenUp) {
            if (!TakeSheet(late))
                return;
        } else if (late == 0) {
            if (!TakeText())
                return;
        } else if (!TakeLateText()) {
            return;
        }
    }
}

TReaderLink::Owed TReaderLink::PopOwed()
{
    const Owed o = m_owed.front();
    m_owed.pop_front();
    return o;
}

// The bytes of a reply are used up. A LF right behind its CR, come before
// any further command could go out, is a CR LF reader's line end.
void TReaderLink::Consume(qsizetype n)
{
    if (n >= 2 && m_buffer[n - 2] == '\r' && m_buffer[n - 1] == '\n')
        m_line.crLf = true;
    m_buffer.remove(0, n);
    if (m_buffer.startsWith('\n')) {
        m_line.crLf = true;
        m_buffer.remove(0, 1);
    }
    m_lineEndPending = m_buffer.isEmpty();
    m_sentSinceReply = false;
}

// The awaited sheet, with the late text replies that came before it.
bool TReaderLink::TakeSheet(size_t late)
{
    const Frame f = ReplyFramer::FrameSheet(m_buffer, ExpectedSheetLength(), int(late), m_line, Silent());
    if (f.verdict == Verdict::NeedMore) {
        if (f.settleMs >= 0)
            m_settleAt = m_lastByte + f.settleMs;
        return false;
    }
    QList<Owed> lateOwed;
    for (size_t i = 0; i < late; ++i)
        lateOwed << PopOwed();
    const Owed sheet = PopOwed();
    Consume(f.consumed);
    // A reader error or a broken reply puts the link at rest.
    if (f.verdict != Verdict::Sheet && m_mode == sheet.mode)
        m_mode = rmIdle;
    const quint64 epoch = m_epoch;
    for (qsizetype i = 0; i < f.late.size() && i < lateOwed.size(); ++i) {
        Deliver(lateOwed.at(i).mode, f.late.at(i), true);
        if (m_epoch != epoch)
            return false;
    }
    DeliverSheet(sheet.mode, f.verdict, f.reply);
    return m_epoch == epoch;
}

// After a sheet was given up: its late reply, then the check's answer.
bool TReaderLink::TakeResync()
{
    const bool givenUpAtHead = m_owed.front().kind == Awaits::Sheet;
    const bool checkSent = !givenUpAtHead || (m_owed.size() > 1 && m_owed[1].resync);
    const Frame f = ReplyFramer::FrameResync(m_buffer, m_lateLength, checkSent, m_line, Silent());
    if (f.verdict == Verdict::NeedMore) {
        if (f.settleMs >= 0)
            m_settleAt = m_lastByte + f.settleMs;
        return false;
    }
    if (givenUpAtHead)
        PopOwed();
    Consume(f.consumed);
    if (f.verdict == Verdict::Answer) {
        const Owed check = PopOwed();
        // In step: the checks sent after one that went unanswered are done with it.
        std::erase_if(m_owed, [](const Owed &o) { return o.resync; });
        m_resync = false;
        Deliver(check.mode, f.reply, true);
        return true;
    }
    emit LateSheetSetAside(f.verdict, f.reply);
    SendHeldBackLater();
    return true;
}

// The reply of the command awaited now.
bool TReaderLink::TakeText()
{
    const Frame f = ReplyFramer::FrameText(m_buffer);
    if (f.verdict == Verdict::NeedMore)
        return false;
    const Owed head = PopOwed();
    Consume(f.consumed);
    // An acknowledgement that is none stays: later replies of its mode are added to it.
    // It is complete again only with the next chunk that ends with CR.
    const bool keep = IsAcknowledgementMode(head.mode) && !ReplyLink::IsAcknowledgement(f.reply) && m_owed.empty()
        && m_mode == head.mode;
    if (keep) {
        m_buffer = f.reply;
        m_lineEndPending = false;
    }
    Deliver(head.mode, f.reply, true);
    return !keep;
}

// The reply of a command whose wait ended and the next command went out:
// the reader answers in order, so its reply, if it comes at all, is a
// short text in front. Anything else means it was never answered.
bool TReaderLink::TakeLateText()
{
    const Frame f = ReplyFramer::FrameLateText(m_buffer, m_line);
    if (f.verdict == Verdict::NeedMore)
        return false;
    const Owed head = PopOwed();
    if (f.verdict == Verdict::Answer) {
        Consume(f.consumed);
        Deliver(head.mode, f.reply, true);
    }
    return true;
}

// A complete reply that no command is owed: handled in the mode in force.
void TReaderLink::Unowed()
{
    if (m_buffer.isEmpty())
        return;
    if (m_mode == rmConsole) {
        const QByteArray text = m_buffer;
        m_buffer.clear();
        emit ConsoleText(text);
        return;
    }
    if (ReplyFramer::FrameText(m_buffer).verdict == Verdict::NeedMore)
        return;
    const int mode = m_mode;
    const QByteArray reply = m_buffer;
    switch (mode) {
    case rmConnectCheck:
    case rmTmCount:
    case rmSingleSheet:
    case rmBatch:
        Consume(m_buffer.size());
        break;
    case rmCalibration:
    case rmPathCleaning:
    case rmWaitTime:
        if (ReplyLink::IsAcknowledgement(reply))
            Consume(m_buffer.size());
        break;
    default:
        // At rest the buffer keeps growing.
        break;
    }
    Deliver(mode, reply, false);
}

void TReaderLink::Deliver(int mode, const QByteArray &reply, bool awaited)
{
    emit ReplyComplete(mode, reply, awaited);
    SendHeldBackLater();
}

void TReaderLink::DeliverSheet(int mode, Verdict verdict, const QByteArray &reply)
{
    {
        const auto restore = qScopeGuard([this, handling = m_handlingSheet] { m_handlingSheet = handling; });
        m_handlingSheet = true;
        emit SheetReply(mode, verdict, reply);
    }
    SendHeldBackLater();
}

// From the event loop, not from inside the receive event that completed the
// reply: the serial component's timer has to run again while what is sent
// next waits for its own reply.
void TReaderLink::SendHeldBackLater()
{
    if (!m_heldBack.empty())
        QMetaObject::invokeMethod(this, &TReaderLink::SendHeldBack, Qt::QueuedConnection);
}
