#include "readerlink.h"
#include "replylink.h"
#include "sheetdecoder.h"

#include <QCoreApplication>
#include <QScopeGuard>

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
    m_waitTimer.setSingleShot(true);
    connect(&m_waitTimer, &QTimer::timeout, this, &TReaderLink::WaitTimeout);
    m_shortReplyTimer.setSingleShot(true);
    m_shortReplyTimer.setInterval(ShortReplyWaitMs);
    connect(&m_shortReplyTimer, &QTimer::timeout, this, &TReaderLink::ShortReplyTimeout);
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
    m_awaits = Awaits::Nothing;
    m_waitTimer.stop();
    m_shortReplyTimer.stop();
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
    while (m_awaits == Awaits::Nothing && !m_heldBack.empty()) {
        Command c = std::move(m_heldBack.front());
        m_heldBack.pop_front();
        Transmit(c);
    }
}

void TReaderLink::Transmit(Command &command)
{
    if (command.emptiesBuffer) {
        m_buffer.clear();
        m_shortReplyTimer.stop();
    }
    if (command.mode >= 0)
        m_mode = command.mode;
    // Awaited before the first byte: whatever runs in the pumps meets it.
    m_awaits = command.awaits;
    if (m_awaits == Awaits::ConnectCheck || m_awaits == Awaits::TmCount)
        m_waitTimer.start(ReplyWaitMs);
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
    if (m_awaits != Awaits::Nothing)
        return;
    m_buffer.clear();
    m_shortReplyTimer.stop();
}

bool TReaderLink::Busy() const { return m_awaits != Awaits::Nothing || !m_heldBack.empty(); }

bool TReaderLink::Expects(Awaits kind) const
{
    if (m_awaits == kind)
        return true;
    for (const Command &c : m_heldBack)
        if (c.awaits == kind)
            return true;
    return false;
}

void TReaderLink::SetSheetMode(int mode)
{
    if (m_awaits == Awaits::Sheet) {
        m_mode = mode;
        return;
    }
    for (Command &c : m_heldBack) {
        if (c.awaits == Awaits::Sheet) {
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

// A sheet is complete when it holds every row and its CR; an error reply
// ("H" and a code) whenever a chunk ends with CR.
bool TReaderLink::SheetReplyComplete() const
{
    if (m_buffer.startsWith('H'))
        return true;
    const int expected = ExpectedSheetLength();
    return expected == 0 || m_buffer.size() >= expected;
}

void TReaderLink::Receive(const QByteArray &chunk)
{
    if (chunk.isEmpty())
        return;
    if (m_mode == rmConsole) {
        emit ConsoleText(chunk);
        return;
    }
    // A flood never grows the buffer without bound.
    if (m_buffer.size() + chunk.size() > MaxReceiveBuffer)
        m_buffer.clear();
    m_buffer.append(chunk);
    m_shortReplyTimer.stop();
    if (!ReplyLink::ChunkCompletes(chunk))
        return;
    if (m_awaits == Awaits::Sheet && !SheetReplyComplete()) {
        // A sheet reply that ends too early is handed on once the reader stays silent.
        m_shortReplyTimer.start();
        return;
    }
    Complete();
}

void TReaderLink::ShortReplyTimeout()
{
    if (m_awaits == Awaits::Sheet && ReplyLink::ChunkCompletes(m_buffer))
        Complete();
}

void TReaderLink::WaitTimeout()
{
    if (m_awaits != Awaits::ConnectCheck && m_awaits != Awaits::TmCount)
        return;
    m_awaits = Awaits::Nothing;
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

void TReaderLink::Complete()
{
    m_shortReplyTimer.stop();
    m_waitTimer.stop();
    const bool sheetAwaited = m_awaits == Awaits::Sheet;
    m_awaits = Awaits::Nothing;
    const int mode = m_mode;
    const QByteArray reply = m_buffer;
    switch (mode) {
    case rmConnectCheck:
    case rmTmCount:
    case rmSingleSheet: // taken out: nothing empties it under the walk, nothing reads it twice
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
    if (mode == rmSingleSheet || mode == rmBatch) {
        const auto restore = qScopeGuard([this, handling = m_handlingSheet] { m_handlingSheet = handling; });
        m_handlingSheet = m_handlingSheet || sheetAwaited;
        emit ReplyComplete(mode, reply, sheetAwaited);
    } else {
        emit ReplyComplete(mode, reply, true);
    }
    SendHeldBackLater();
}
