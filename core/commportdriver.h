#pragma once
// Serial port component of the reader program: opens a port by its name,
// sends single bytes within a time limit and raises a receive event from a
// polling timer with every chunk that was read.
#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

class QSerialPort;

class TCommPortDriver : public QObject {
    Q_OBJECT
public:
    // Item orders of the settings dialog's lists.
    enum DataBitsValue { db5BITS, db6BITS, db7BITS, db8BITS };
    enum ParityValue { ptNONE, ptODD, ptEVEN, ptMARK, ptSPACE };
    enum StopBitsValue { sb1BITS, sb1HALFBITS, sb2BITS };
    enum HwFlowValue { hfNONE, hfNONERTSON, hfRTSCTS };
    enum SwFlowValue { sfNONE, sfXONXOFF };

    explicit TCommPortDriver(QObject *parent = nullptr);
    ~TCommPortDriver() override;

    QString PortName;
    int BaudRateValue = 57600;
    int DataBits = db8BITS;
    int Parity = ptNONE;
    int StopBits = sb1BITS;
    int HwFlow = hfNONERTSON;
    int SwFlow = sfNONE;
    bool EnableDTROnOpen = true;
    bool CheckLineStatus = false;
    int InBufSize = 4096;
    int OutBufSize = 4096;
    int PollingDelay = 20;
    int OutputTimeout = 5000;

    // Opens PortName with the current settings; true at once when open already.
    bool Connect();
    void Disconnect();
    bool Connected() const;

    // True only when the byte was written within OutputTimeout.
    bool SendByte(quint8 b);

    // The device a port name stands for: "\\.\COM" and a number N is
    // /dev/ttyS(N-1) on Linux, a name beginning with "/" names a device as it
    // stands; empty when the name names no device.
    static QString DeviceFor(const QString &portName);

signals:
    // One chunk of at most InBufSize bytes, at most once per polling period.
    void ReceiveData(const QByteArray &chunk);
    // The port was closed because the device failed or vanished.
    void PortLost();

private:
    void poll();
    void onError(int error);
    bool StillThere();

    QSerialPort *m_port = nullptr;
    QTimer m_timer;
    bool m_closing = false;
};
