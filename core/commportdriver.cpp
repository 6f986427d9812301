/*
 * Wraps a QSerialPort. Connect maps PortName to a device, opens it, applies the public settings
 * and starts a timer that polls every PollingDelay ms; each poll emits ReceiveData with what it
 * read. A read or resource error schedules a check outside the port's own signal, and if the
 * device no longer answers, the port is disconnected and PortLost is emitted. Disconnect clears
 * m_port before closing, so code reached during the close sees no port.
 */
#include "commportdriver.h"

#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QSerialPort>

TCommPortDriver::TCommPortDriver(QObject *parent)
    : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TCommPortDriver::poll);
}

TCommPortDriver::~TCommPortDriver() { Disconnect(); }

QString TCommPortDriver::DeviceFor(const QString &portName)
{
#ifdef Q_OS_WIN
    return portName;
#else
    static const QRegularExpression com(QStringLiteral("^\\\\\\\\\\.\\\\COM([0-9]+)$"));
    const QRegularExpressionMatch m = com.match(portName);
    if (m.hasMatch()) {
        bool ok = false;
        const int n = m.captured(1).toInt(&ok);
        if (!ok || n < 1)
            return QString();
        // "\\.\COM3" gives /dev/ttyS2; COM0, or a number too large for int, gives no device.
        return QStringLiteral("/dev/ttyS%1").arg(n - 1);
    }
    const QString prefix = QStringLiteral("\\\\.\\COM");
    // After the prefix, only an absolute device path is accepted: "\\.\COM/dev/ttyUSB0" gives
    // /dev/ttyUSB0.
    QString rest = portName.startsWith(prefix) ? portName.mid(prefix.size()) : portName;
    if (rest.startsWith(u'/'))
        return rest;
    return QString();
#endif
}

bool TCommPortDriver::Connected() const { return m_port && m_port->isOpen(); }

bool TCommPortDriver::Connect()
{
    if (Connected())
        return true;
    const QString device = DeviceFor(PortName);
    if (device.isEmpty())
        return false;

    delete m_port;
    m_port = new QSerialPort(this);
    m_port->setPortName(device);
    // The driver's buffer holds 64 reads' worth: 4096 * 64 = 262144 bytes with the default
    // settings.
    m_port->setReadBufferSize(qint64(InBufSize) * 64);
    connect(m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) { onError(int(e)); });

    if (!m_port->open(QIODevice::ReadWrite)) {
        delete m_port;
        m_port = nullptr;
        return false;
    }

    static const QSerialPort::DataBits bits[] = { QSerialPort::Data5, QSerialPort::Data6, QSerialPort::Data7, QSerialPort::Data8 };
    static const QSerialPort::Parity parities[] = { QSerialPort::NoParity, QSerialPort::OddParity, QSerialPort::EvenParity, QSerialPort::MarkParity, QSerialPort::SpaceParity };
    bool ok = m_port->setBaudRate(BaudRateValue);
    // Out-of-range settings are clamped to the first or last list item. Each setter runs even when
    // an earlier one failed, because the setter call comes before "&& ok".
    ok = m_port->setDataBits(bits[qBound(0, DataBits, 3)]) && ok;
    ok = m_port->setParity(parities[qBound(0, Parity, 4)]) && ok;
    // 1.5 stop bits exist on Windows only; elsewhere the nearest is 2.
    QSerialPort::StopBits stop = StopBits == sb2BITS ? QSerialPort::TwoStop : QSerialPort::OneStop;
    if (StopBits == sb1HALFBITS) {
#ifdef Q_OS_WIN
        stop = QSerialPort::OneAndHalfStop;
#else
        stop = QSerialPort::TwoStop;
#endif
    }
    ok = m_port->setStopBits(stop) && ok;
    // One flow control at a time: hardware handshake wins over XON/XOFF.
    QSerialPort::FlowControl flow = QSerialPort::NoFlowControl;
    if (HwFlow == hfRTSCTS)
        flow = QSerialPort::HardwareControl;
    else if (SwFlow == sfXONXOFF)
        flow = QSerialPort::SoftwareControl;
    ok = m_port->setFlowControl(flow) && ok;
    if (!ok) {
        // A pseudo-terminal refuses some settings silently; only a closed port counts.
        if (!m_port->isOpen()) {
            delete m_port;
            m_port = nullptr;
            return false;
        }
    }
    // Modem lines: pseudo-terminals refuse these ioctls, which is harmless.
    if (HwFlow == hfNONERTSON)
        m_port->setRequestToSend(true);
    m_port->setDataTerminalReady(EnableDTROnOpen);
    m_port->clearError();

    m_closing = false;
    // m_closing is cleared so that a failure after reconnecting can be handled again.
    m_timer.start(PollingDelay);
    return true;
}

void TCommPortDriver::Disconnect()
{
    m_timer.stop();
    if (m_port) {
        QSerialPort *p = m_port;
        m_port = nullptr;
        // Dropping the port's connections first keeps the close from reaching onError. deleteLater
        // lets this run from inside one of the port's own signals.
        p->disconnect(this);
        if (p->isOpen())
            p->close();
        p->deleteLater();
    }
}

bool TCommPortDriver::SendByte(quint8 b)
{
    if (!Connected())
        return false;
    if (CheckLineStatus) {
        const QSerialPort::PinoutSignals s = m_port->pinoutSignals();
        const QSerialPort::PinoutSignals up = QSerialPort::ClearToSendSignal | QSerialPort::DataSetReadySignal
            | QSerialPort::RingIndicatorSignal | QSerialPort::DataCarrierDetectSignal;
        // With CheckLineStatus set, at least one of CTS, DSR, RI or DCD must be up, or nothing is
        // sent.
        if (!(s & up))
            return false;
    }
    const char c = char(b);
    if (m_port->write(&c, 1) != 1)
        return false;
    QDeadlineTimer deadline(OutputTimeout);
    while (m_port && m_port->bytesToWrite() > 0) {
        // Waits at least 1 ms, because remainingTime is 0 once the deadline has passed. m_port is
        // checked again after each wait, and a null port counts as failure.
        if (!m_port->waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
        if (deadline.hasExpired())
            return m_port && m_port->bytesToWrite() == 0;
    }
    return m_port != nullptr;
}

void TCommPortDriver::poll()
{
    if (!Connected())
        return;
    // Take what the device holds now, also when no message was handled for a while.
    if (m_port->bytesAvailable() == 0)
        m_port->waitForReadyRead(0);
    if (!m_port)
        return;
    // At most InBufSize bytes per tick; the rest stays in the buffer for the next poll.
    const QByteArray chunk = m_port->read(InBufSize);
    if (!chunk.isEmpty())
        emit ReceiveData(chunk);
}

void TCommPortDriver::onError(int error)
{
    const auto e = QSerialPort::SerialPortError(error);
    // Only read, resource and write errors matter, and a write error is left to SendByte, so only
    // the first two can close the port.
    if (e != QSerialPort::ReadError && e != QSerialPort::ResourceError && e != QSerialPort::WriteError)
        return;
    if (e == QSerialPort::WriteError)
        return; // SendByte reports it to its caller
    if (m_closing || !m_port)
        return;
    // The device failed or vanished: close once, never loop on it.
    m_closing = true;
    // A zero timer defers the check and Disconnect until QSerialPort has finished emitting the
    // error; m_closing keeps a burst of errors to a single check.
    QTimer::singleShot(0, this, [this] {
        if (!m_port)
            return;
        if (StillThere()) {
            m_closing = false;
            return;
        }
        Disconnect();
        emit PortLost();
    });
}

// A read that found nothing, because the poll had taken the bytes first, is
// reported like a failed device; a device that is there lets a read wait
// without an error.
bool TCommPortDriver::StillThere()
{
    m_port->clearError();
    m_port->waitForReadyRead(0);
    if (!m_port)
        return false;
    const QSerialPort::SerialPortError e = m_port->error();
    // A timeout only means nothing arrived; any other error means the device is gone.
    return e == QSerialPort::NoError || e == QSerialPort::TimeoutError;
}
