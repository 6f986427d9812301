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

bool IsAcknowledgementMode(int mode) { return ReplyModeRule(mode).reply == TReplyModeRule::Reply::Acknowledgement; }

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
    m_flooded = 0;
    m_lastByte = -1;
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

// When the wait for an owed reply ends: a sheet once no byte came for its
// wait, console text once the console stayed quiet, any other reply at its limit.
qint64 TReaderLink::Due(const Owed &owed) const
{
    switch (owed.kind) {
    case Awaits::Sheet: return std::max(owed.sent, m_lastByte) + SheetWaitMs;
    case Awaits::Console: return owed.heard ? m_lastByte + ConsoleQuietMs : owed.until;
    default: return owed.until;
    }
}

bool TReaderLink::Live(const Owed &owed) const
{
    switch (owed.kind) {
    case Awaits::Nothing: return false;
    case Awaits::Sheet: return !owed.givenUp; // given up only by Wake, which tells it
    default: return Now() < Due(owed);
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
    for (const Owed &o : m_owed)
        if (Live(o))
            at(Due(o));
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
    for (size_t i = 0; i < m_owed.size(); ++i) {
        Owed &o = m_owed[i];
        if (o.kind == Awaits::Sheet && !o.givenUp && Now() >= Due(o)) {
            // Bytes came, but no whole reply: it is told as it stands, and
            // whatever is left of it may still come.
            size_t late = 0;
            while (late < i && IsText(m_owed[late].kind) && !Live(m_owed[late]) && !m_owed[late].resync)
                ++late;
            if (late == i && TakeSheet(late, true)) {
                m_resync = true;
                m_lateTold = true;
                if (m_epoch != epoch)
                    return;
                SendHeldBack();
                return;
            }
            if (m_epoch != epoch)
                return;
            o.givenUp = true;
            m_resync = true;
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
    const qsizetype received = m_buffer.size();
    Process();
    if (m_epoch != epoch)
        return;
    if (sheetGivenUp)
        emit SheetNotAnswered();
    if (m_epoch != epoch)
        return;
    if (resyncFailed)
        emit ResyncFailed(received);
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
        m_mode = ReplyModeRule(command.mode).mode;
    if (kind != Awaits::Nothing) {
        // Owed before the first byte: whatever runs in the pumps meets it.
        Owed o;
        o.kind = kind;
        o.mode = m_mode;
        o.sent = Now();
        o.resync = m_resync && kind == Awaits::ConnectCheck;
        o.tmCount = command.tmCount;
        if (IsText(kind)) {
            o.until = o.sent + (ReplyModeRule(m_mode).paperMoves ? MaintenanceWaitMs : ReplyWaitMs);
        } else if (kind == Awaits::Console) {
            o.until = o.sent + ReplyWaitMs;
        }
        m_owed.push_back(o);
    }
    for (const char b : std::as_const(command.bytes)) {
        if (command.pumpBeforeEachByte)
            QCoreApplication::processEvents();
        SendByte(quint8(b));
    }
    if (!command.bytes.isEmpty())
        emit Sent(command.bytes);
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
    m_flooded = 0;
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
    const QByteArray &bytes = chunk;
    const bool consoleOwed = !m_owed.empty() && m_owed.front().kind == Awaits::Console;
    const bool console = ReplyModeRule(m_mode).reply == TReplyModeRule::Reply::Console;
    if (m_buffer.isEmpty() && (consoleOwed || (m_owed.empty() && console))) {
        if (consoleOwed)
            m_owed.front().heard = true;
        emit ConsoleText(bytes);
        ArmWake();
        return;
    }
    // A flood never grows the buffer without bound; the bytes let go still
    // count, so what is left can never pass for a sheet.
    if (m_buffer.size() + bytes.size() > MaxReceiveBuffer) {
        m_flooded += m_buffer.size();
        m_buffer.clear();
    }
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
            if (!TakeSheet(late, false))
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

// The bytes of a reply are used up.
void TReaderLink::Consume(qsizetype n)
{
    m_buffer.remove(0, n);
    m_flooded = 0;
}

// The awaited sheet, with the late text replies that came before it; with
// waitOver, the reply as it stands once no byte came for the sheet's wait.
// False when nothing was taken (or the link dropped what it waits for).
bool TReaderLink::TakeSheet(size_t late, bool waitOver)
{
    QList<ReplyFramer::OwedText> texts;
    for (size_t i = 0; i < late; ++i) {
        ReplyFramer::OwedText t;
        if (m_owed[i].kind == Awaits::TmCount) {
            t.kind = ReplyFramer::OwedText::Kind::Echo;
            t.tmCount = m_owed[i].tmCount;
        }
        texts << t;
    }
    Frame f = waitOver ? ReplyFramer::FrameSheetWaitOver(m_buffer, ExpectedSheetLength(), texts)
                       : ReplyFramer::FrameSheet(m_buffer, ExpectedSheetLength(), texts, Silent(), QuietMs);
    if (f.verdict == Verdict::NeedMore) {
        if (f.settleMs >= 0)
            m_settleAt = m_lastByte + f.settleMs;
        return false;
    }
    qsizetype received = f.verdict == Verdict::Error ? f.before : f.reply.size();
    if (m_flooded > 0) {
        // Part of the reply was let go: whatever is left is no sheet.
        f.verdict = Verdict::Broken;
        f.reply = m_buffer.left(f.consumed);
        f.late.clear();
        received = m_flooded + f.consumed;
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
    DeliverSheet(sheet.mode, f.verdict, f.reply, received);
    return m_epoch == epoch;
}

// After a sheet was given up: its late reply, then the check's answer.
bool TReaderLink::TakeResync()
{
    const bool givenUpAtHead = m_owed.front().kind == Awaits::Sheet;
    const bool checkSent = !givenUpAtHead || (m_owed.size() > 1 && m_owed[1].resync);
    const Frame f = ReplyFramer::FrameResync(m_buffer, checkSent, Silent(), QuietMs);
    if (f.verdict == Verdict::NeedMore) {
        if (f.settleMs >= 0)
            m_settleAt = m_lastByte + f.settleMs;
        return false;
    }
    if (givenUpAtHead)
        PopOwed();
    const qsizetype received = m_flooded + f.consumed;
    Consume(f.consumed);
    if (f.verdict == Verdict::Answer) {
        const Owed check = PopOwed();
        // In step: the checks sent after one that went unanswered are done with it.
        std::erase_if(m_owed, [](const Owed &o) { return o.resync; });
        m_resync = false;
        m_lateTold = false;
        Deliver(check.mode, f.reply, true);
        return true;
    }
    // What is left of a sheet already told is not told again, unless it is
    // a sheet's length: a sheet nobody asked for.
    const bool told = m_lateTold && received < ExpectedSheetLength();
    m_lateTold = true;
    if (!told)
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
    if (keep)
        m_buffer = f.reply;
    Deliver(head.mode, f.reply, true);
    return !keep;
}

// The reply of a command whose wait ended and the next command went out:
// the reader answers in order, so its reply, if it comes at all, is a
// short text in front. Anything else means it was never answered.
bool TReaderLink::TakeLateText()
{
    const Frame f = ReplyFramer::FrameLateText(m_buffer);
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
    const TReplyMode mode = m_mode;
    const TReplyModeRule::Reply kind = ReplyModeRule(mode).reply;
    if (kind == TReplyModeRule::Reply::Console) {
        const QByteArray text = m_buffer;
        m_buffer.clear();
        emit ConsoleText(text);
        return;
    }
    if (kind == TReplyModeRule::Reply::Sheet) {
        // Bytes nobody asked for while sheets are read: all of them until
        // the line is quiet, so a sheet among them is told whole.
        const Frame f = ReplyFramer::FrameUnasked(m_buffer, Silent(), QuietMs);
        if (f.verdict == Verdict::NeedMore) {
            if (f.settleMs >= 0)
                m_settleAt = m_lastByte + f.settleMs;
            return;
        }
        Consume(f.consumed);
        Deliver(mode, f.reply, false);
        return;
    }
    if (ReplyFramer::FrameText(m_buffer).verdict == Verdict::NeedMore)
        return;
    const QByteArray reply = m_buffer;
    switch (kind) {
    case TReplyModeRule::Reply::Text:
        Consume(m_buffer.size());
        break;
    case TReplyModeRule::Reply::Acknowledgement:
        if (ReplyLink::IsAcknowledgement(reply))
            Consume(m_buffer.size());
        break;
    default:
        // At rest the buffer keeps growing, until it holds a sheet's length:
        // that is told once.
        if (ExpectedSheetLength() > 0 && reply.size() >= ExpectedSheetLength())
            Consume(m_buffer.size());
        break;
    }
    Deliver(mode, reply, false);
}

void TReaderLink::Deliver(int mode, const QByteArray &reply, bool awaited)
{
    emit ReplyComplete(mode, reply, awaited);
    SendHeldBackLater();
}

void TReaderLink::DeliverSheet(int mode, Verdict verdict, const QByteArray &reply, qsizetype received)
{
    {
        const auto restore = qScopeGuard([this, handling = m_handlingSheet] { m_handlingSheet = handling; });
        m_handlingSheet = true;
        emit SheetReply(mode, verdict, reply, received);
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
