#include "readerlink.h"
#include "replylink.h"
#include "sheetdecoder.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <algorithm>

namespace {

// Bytes no reply starts with: the LF of a reader that ends its replies with
// CR LF, and NUL.
bool IsFiller(char c) { return c == '\0' || c == '\n'; }

qsizetype FillerPrefix(const QByteArray &b)
{
    qsizetype i = 0;
    while (i < b.size() && IsFiller(b[i]))
        ++i;
    return i;
}

// The length without the filler after the last CR.
qsizetype CoreLength(const QByteArray &b)
{
    qsizetype n = b.size();
    while (n > 0 && IsFiller(b[n - 1]))
        --n;
    return n;
}

bool EndsWithCr(const QByteArray &b, qsizetype n) { return n > 0 && b[n - 1] == '\r'; }

// "H", a digit and CR end the first n bytes: a reader error behind part of a sheet.
bool EndsWithError(const QByteArray &b, qsizetype n)
{
    return n >= 3 && b[n - 1] == '\r' && b[n - 3] == 'H' && b[n - 2] >= '0' && b[n - 2] <= '9';
}

bool IsAcknowledgementMode(int mode) { return mode == rmCalibration || mode == rmPathCleaning || mode == rmWaitTime; }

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
    m_clock.start();
    m_waitTimer.setSingleShot(true);
    connect(&m_waitTimer, &QTimer::timeout, this, &TReaderLink::SendHeldBack);
    m_shortReplyTimer.setSingleShot(true);
    m_shortReplyTimer.setInterval(ShortReplyWaitMs);
    connect(&m_shortReplyTimer, &QTimer::timeout, this, &TReaderLink::ShortReplyTimeout);
    m_sheetTimer.setSingleShot(true);
    connect(&m_sheetTimer, &QTimer::timeout, this, &TReaderLink::SheetTimeout);
}

TReaderLink::~TReaderLink() { m_driver->Disconnect(); }

bool TReaderLink::Connected() const { return m_driver->Connected(); }

bool TReaderLink::Open()
{
    if (Connected())
        return true;
    if (!m_driver->Connect())
        return false;
    Drop();
    return true;
}

void TReaderLink::Close()
{
    Drop();
    m_driver->Disconnect();
}

void TReaderLink::Drop()
{
    m_heldBack.clear();
    m_owed.clear();
    m_waitTimer.stop();
    m_shortReplyTimer.stop();
    m_sheetTimer.stop();
    m_readerTmCount = -1;
}

void TReaderLink::Send(Command command)
{
    // Told as soon as it is in line: the commands behind it meet the reader after it.
    if (command.tmCount >= 0)
        m_readerTmCount = command.tmCount;
    m_heldBack.push_back(std::move(command));
    SendHeldBack();
}

void TReaderLink::SendHeldBack()
{
    // Commands given while one is being sent (its pumps, its callback) wait for the loop below.
    if (m_sending)
        return;
    m_sending = true;
    const auto done = qScopeGuard([this] { m_sending = false; });
    while (!Blocked() && !m_heldBack.empty()) {
        Command c = std::move(m_heldBack.front());
        m_heldBack.pop_front();
        Transmit(c);
    }
    ArmWaitTimer();
}

TReaderLink::Awaits TReaderLink::OwedKind(const Command &command) const
{
    if (command.awaits != Awaits::Nothing)
        return command.awaits;
    if (!command.bytes.isEmpty() && IsAcknowledgementMode(command.mode))
        return Awaits::Acknowledgement;
    return Awaits::Nothing;
}

bool TReaderLink::Live(const Owed &owed) const { return owed.until < 0 || m_clock.elapsed() < owed.until; }

bool TReaderLink::Blocked() const
{
    return std::any_of(m_owed.begin(), m_owed.end(), [this](const Owed &o) { return Live(o); });
}

// Wakes the held-back commands when the last wait in force ends; a sheet
// wakes them with its reply.
void TReaderLink::ArmWaitTimer()
{
    qint64 latest = -1;
    for (const Owed &o : m_owed) {
        if (!Live(o))
            continue;
        if (o.until < 0) {
            m_waitTimer.stop();
            return;
        }
        latest = std::max(latest, o.until);
    }
    if (latest < 0 || m_heldBack.empty()) {
        m_waitTimer.stop();
        return;
    }
    m_waitTimer.start(int(std::max<qint64>(0, latest - m_clock.elapsed())) + 1);
}

void TReaderLink::Transmit(Command &command)
{
    const Awaits kind = OwedKind(command);
    // A late reply may still be collected: the buffer is its.
    if (command.emptiesBuffer && m_owed.empty()) {
        m_buffer.clear();
        m_shortReplyTimer.stop();
    }
    if (command.mode >= 0)
        m_mode = command.mode;
    if (kind == Awaits::Nothing) {
        // Its reply comes in the mode now in force, and so do late replies owed before it.
        m_owed.clear();
    } else {
        // Owed before the first byte: whatever runs in the pumps meets it.
        Owed o { kind, m_mode, -1 };
        if (kind != Awaits::Sheet) {
            const bool long_ = m_mode == rmCalibration || m_mode == rmPathCleaning;
            o.until = m_clock.elapsed() + (long_ ? MaintenanceWaitMs : ReplyWaitMs);
        } else {
            m_sheetTimer.start(SheetWaitMs);
        }
        m_owed.push_back(o);
    }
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
    m_shortReplyTimer.stop();
}

bool TReaderLink::Busy() const { return Blocked() || !m_heldBack.empty(); }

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

void TReaderLink::SetSheetMode(int mode)
{
    for (Owed &o : m_owed) {
        if (o.kind == Awaits::Sheet) {
            o.mode = mode;
            m_mode = mode;
            return;
        }
    }
    for (Command &c : m_heldBack) {
        if (OwedKind(c) == Awaits::Sheet) {
            c.mode = mode;
            return;
        }
    }
    if (m_handlingSheet)
        m_mode = mode;
}

int TReaderLink::ExpectedSheetLength() const
{
    return m_readerTmCount > 0 ? m_readerTmCount * SheetDecoder::BytesPerRow + 1 : 0;
}

void TReaderLink::Receive(const QByteArray &chunk)
{
    if (chunk.isEmpty())
        return;
    if (m_owed.empty() && m_mode == rmConsole) {
        emit ConsoleText(chunk);
        return;
    }
    // A flood never grows the buffer without bound.
    if (m_buffer.size() + chunk.size() > MaxReceiveBuffer)
        m_buffer.clear();
    m_buffer.append(chunk);
    m_shortReplyTimer.stop();
    if (m_sheetTimer.isActive())
        m_sheetTimer.start(SheetWaitMs);
    Process();
}

// Hands on every reply the buffer completes, each to the command that is
// owed it, in the order the commands went out. Receivers may pump messages
// and so come back here: nothing is held across a signal.
void TReaderLink::Process()
{
    for (;;) {
        if (m_owed.empty()) {
            if (EndsWithCr(m_buffer, CoreLength(m_buffer)))
                Complete();
            return;
        }
        const Owed head = m_owed.front();
        if (head.kind == Awaits::Sheet) {
            if (!TakeSheet())
                return;
            continue;
        }
        m_buffer.remove(0, FillerPrefix(m_buffer));
        if (m_owed.size() > 1) {
            // Its wait ended and the next command went out: the reader answers
            // in order, so its reply, if it comes at all, is a short text up
            // to the first CR. Anything else means it was never answered.
            const qsizetype cr = m_buffer.indexOf('\r');
            const QByteArray candidate = cr < 0 ? m_buffer : m_buffer.left(cr + 1);
            const bool text = std::all_of(candidate.begin(), cr < 0 ? candidate.end() : candidate.end() - 1,
                                          [](char c) { return c >= 0x20 && c < 0x7F; });
            const bool sheetNext = m_owed[1].kind == Awaits::Sheet;
            if (candidate.size() > MaxLateReply || !text
                || (cr >= 0 && sheetNext && ReplyLink::IsErrorReply(candidate, ExpectedSheetLength()))) {
                m_owed.pop_front();
                continue;
            }
            if (cr < 0)
                return;
            m_buffer.remove(0, cr + 1);
            m_owed.pop_front();
            Deliver(head.mode, candidate, true, false);
            continue;
        }
        const qsizetype n = CoreLength(m_buffer);
        if (!EndsWithCr(m_buffer, n))
            return;
        const QByteArray reply = m_buffer.left(n);
        m_owed.pop_front();
        // An acknowledgement that is none stays: later replies of its mode are added to it.
        const bool keep = IsAcknowledgementMode(head.mode) && !ReplyLink::IsAcknowledgement(reply) && m_owed.empty()
            && m_mode == head.mode;
        m_buffer = keep ? reply : QByteArray();
        Deliver(head.mode, reply, true, false);
        return;
    }
}

// The awaited sheet, when the buffer holds it whole (its length, with any
// filler before or after it dropped) or holds a reader error; false while
// it is still coming.
bool TReaderLink::TakeSheet()
{
    const qsizetype n = CoreLength(m_buffer);
    if (!EndsWithCr(m_buffer, n))
        return false;
    const qsizetype expected = ExpectedSheetLength();
    const qsizetype start = FillerPrefix(m_buffer);
    QByteArray reply;
    if (expected <= 0) {
        reply = m_buffer.left(n);
    } else if (n >= expected && n - expected <= start) {
        // Filler before it is dropped.
        reply = m_buffer.mid(n - expected, expected);
    } else if (EndsWithError(m_buffer, n)) {
        // A reader error, alone or breaking a sheet off: the error is the reply.
        reply = m_buffer.mid(n - 3, 3);
    } else if (n >= expected) {
        // Too long: handed on as it is.
        reply = m_buffer.left(n);
    } else {
        // Too short (or an error without a digit): handed on as it is once
        // the reader stays silent.
        m_shortReplyTimer.start();
        return false;
    }
    DeliverSheet(reply);
    return true;
}

// Hands on the awaited sheet's reply, which the buffer held whole.
void TReaderLink::DeliverSheet(const QByteArray &reply)
{
    const int mode = m_owed.front().mode;
    m_buffer.clear();
    m_owed.pop_front();
    m_sheetTimer.stop();
    Deliver(mode, reply, true, true);
}

void TReaderLink::ShortReplyTimeout()
{
    if (m_owed.empty() || m_owed.front().kind != Awaits::Sheet)
        return;
    const qsizetype n = CoreLength(m_buffer);
    if (!EndsWithCr(m_buffer, n))
        return;
    const qsizetype start = FillerPrefix(m_buffer);
    DeliverSheet(m_buffer.mid(start, n - start));
    Process();
}

void TReaderLink::SheetTimeout()
{
    const auto sheet = std::find_if(m_owed.begin(), m_owed.end(), [](const Owed &o) { return o.kind == Awaits::Sheet; });
    if (sheet == m_owed.end())
        return;
    m_owed.erase(m_owed.begin(), sheet + 1);
    m_buffer.clear();
    m_shortReplyTimer.stop();
    emit SheetNotAnswered();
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

void TReaderLink::Deliver(int mode, const QByteArray &reply, bool paired, bool sheet)
{
    if (sheet) {
        const auto restore = qScopeGuard([this, handling = m_handlingSheet] { m_handlingSheet = handling; });
        m_handlingSheet = m_handlingSheet || paired;
        emit ReplyComplete(mode, reply, paired);
    } else {
        emit ReplyComplete(mode, reply, true);
    }
    SendHeldBackLater();
}

// A complete reply that no command is owed: handled in the mode in force.
void TReaderLink::Complete()
{
    m_shortReplyTimer.stop();
    const int mode = m_mode;
    const QByteArray reply = m_buffer;
    switch (mode) {
    case rmConnectCheck:
    case rmTmCount:
    case rmSingleSheet:
    case rmBatch:
        m_buffer.clear();
        break;
    case rmCalibration:
    case rmPathCleaning:
    case rmWaitTime:
        if (ReplyLink::IsAcknowledgement(reply))
            m_buffer.clear();
        break;
    default:
        break;
    }
    Deliver(mode, reply, false, mode == rmSingleSheet || mode == rmBatch);
}
