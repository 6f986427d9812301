// Reader link: connect, send, receive and dispatch.
#include "ansi.h"
#include "dialogs.h"
#include "omrokufrm.h"
#include "replylink.h"
#include "settingsdlg.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QThread>
#include <QTimer>

#include "application.h"

const QByteArray TOmrOkuFrm::cmdConnectCheck = QByteArray::fromHex("4F010101");
const QByteArray TOmrOkuFrm::cmdReadSheet = QByteArray::fromHex("4F01010200");
const QByteArray TOmrOkuFrm::cmdReadSheetConsole = QByteArray::fromHex("4F010102");
const QByteArray TOmrOkuFrm::cmdDoubleSheetCalibration = QByteArray::fromHex("4F010105");
const QByteArray TOmrOkuFrm::cmdPaperPathCleaning = QByteArray::fromHex("4F04010600");
const QByteArray TOmrOkuFrm::cmdReadSensorValues = QByteArray::fromHex("4F040104");
const QByteArray TOmrOkuFrm::cmdSolenoidTest = QByteArray::fromHex("4F040101");
const QByteArray TOmrOkuFrm::cmdMotorTest = QByteArray::fromHex("4F040102");
const QByteArray TOmrOkuFrm::cmdOpenEyes = QByteArray::fromHex("4F040103");
const QByteArray TOmrOkuFrm::cmdReadEyeValues = QByteArray::fromHex("4F010104");

void TOmrOkuFrm::SetReplyMode(int mode)
{
    ReplyMode = mode;
    // A sheet is awaited only while a sheet mode is in force.
    if (mode != rmSingleSheet && mode != rmBatch)
        m_sheetOutstanding = false;
}

void TOmrOkuFrm::OptikOkuyucuyaBaglan1Click()
{
    if (!CPDrv->Connect()) {
        Dlg::MessageBox(QStringLiteral("Hata"),
                        QStringLiteral("Seri Porta bağlatı kurulamıyor.\r\nLütfen, Ayarları kontrol edip tekrar deneyin."),
                        Dlg::Icon::Error, Dlg::Ok);
        return;
    }
    ReceiveBuffer.clear();
    SetReplyMode(rmConnectCheck);
    SendCommand(cmdConnectCheck);
}

void TOmrOkuFrm::JvArrowButton2Click() { OptikOkuyucuyaBaglan1Click(); }

void TOmrOkuFrm::BaglantyKapat1Click()
{
    if (!CPDrv->Connected())
        return;
    CPDrv->Disconnect();
    m_sheetOutstanding = false;
    SetLamp(Qt::red);
}

void TOmrOkuFrm::BalantAyarlar1Click()
{
    if (CPDrv->Connected()) {
        const int answer = Dlg::MessageBox(
            QStringLiteral("Onay Gerekli !"),
            QStringLiteral("Bağlantı varken ayarlara müdahale edilemez.\r\nBağlantıyı kesip devam etmek istermisiniz ?"),
            Dlg::Icon::Question, Dlg::Ok | Dlg::Cancel);
        if (answer != Dlg::Ok)
            return;
        CPDrv->Disconnect();
        m_sheetOutstanding = false;
        SetLamp(Qt::red);
    }
    TSettingsForm dlg(this, CPDrv);
    dlg.exec();
}

void TOmrOkuFrm::EnsureConnected()
{
    if (CPDrv->Connected())
        return;
    OptikOkuyucuyaBaglan1Click();
    if (CPDrv->Connected())
        AwaitReply(rmConnectCheck);
}

// The reader answers an earlier command first (the connection check after
// opening the port, the timing-mark count): take that reply in its own mode,
// so that the next request's reply is the next one. The window stays
// responsive, and a silent reader is waited for a bounded time only.
void TOmrOkuFrm::AwaitReply(int mode)
{
    const int before = m_repliesHandled;
    QDeadlineTimer deadline(ConnectCheckWaitMs);
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(5);
    connect(&tick, &QTimer::timeout, &loop, [&] {
        if (m_repliesHandled != before || ReplyMode != mode || !CPDrv->Connected() || deadline.hasExpired())
            loop.quit();
    });
    tick.start();
    loop.exec();
}

void TOmrOkuFrm::SendCommand(const QByteArray &bytes, bool pumpBeforeEachByte)
{
    for (char c : bytes) {
        if (pumpBeforeEachByte)
            ProcessMessages();
        SendCommandByte(quint8(c));
    }
}

void TOmrOkuFrm::SendCommandByte(quint8 b)
{
    if (!CPDrv->SendByte(b))
        CannotSendError();
}

void TOmrOkuFrm::CannotSendError()
{
    const QString text = CPDrv->CheckLineStatus
        ? QStringLiteral("Data Gönderilemiyor.\r\nSeri porta bir aygıt bağlı değil veya çalışmıyor. Lütfen, açın.\r\n"
                         "Ayarlar diyalog kutusunda aygıt kontrolünü iptal etmeyi deneyin.\r\n"
                         "Cihazın Dogru Com Portuna Baglandıgından Emin Olun.")
        : QStringLiteral("Data gönderilemiyor.\r\nBağlantıları kontrol edip tekrar deneyin.\r\n"
                         "Cihazın Dogru Com Protuna Baglandıgından Emin Olun.");
    Dlg::MessageBox(QStringLiteral("Uyarı!"), text, Dlg::Icon::Information, Dlg::Ok);
    CPDrv->Disconnect();
    m_sheetOutstanding = false;
}

void TOmrOkuFrm::CPDrvReceiveData(const QByteArray &chunk)
{
    if (chunk.isEmpty())
        return;
    if (ReplyMode == rmConsole) {
        ConsoleAppend(chunk);
        return;
    }
    // A flood never grows the buffer without bound.
    if (ReceiveBuffer.size() + chunk.size() > MaxReceiveBuffer)
        ReceiveBuffer.clear();
    ReceiveBuffer.append(chunk);
    m_shortReplyTimer.stop();
    if (!ReplyLink::ChunkCompletes(chunk))
        return;
    if ((ReplyMode == rmSingleSheet || ReplyMode == rmBatch) && !SheetReplyComplete()) {
        // A sheet reply that ends too early is reported once the reader stays silent.
        m_shortReplyTimer.start();
        return;
    }
    // No messages are handled before the dispatch: a request started then
    // would empty the reply under it.
    SetLamp(Qt::green);
    HandleCompleteReply();
}

void TOmrOkuFrm::ShortReplyTimeout()
{
    if ((ReplyMode == rmSingleSheet || ReplyMode == rmBatch) && ReplyLink::ChunkCompletes(ReceiveBuffer)) {
        SetLamp(Qt::green);
        HandleCompleteReply();
    }
}

void TOmrOkuFrm::HandleCompleteReply()
{
    ++m_repliesHandled;
    switch (ReplyMode) {
    case rmConnectCheck:
        SetLamp(ReplyLink::IsAcknowledgement(ReceiveBuffer) ? QColor(Qt::green) : QColor(Qt::red));
        ReceiveBuffer.clear();
        break;
    case rmTmCount:
        SetLamp(ReplyLink::TmCountMatches(ReceiveBuffer, TmSay->value()) ? QColor(Qt::green) : QColor(Qt::red));
        ReceiveBuffer.clear();
        m_tmCountPending = false;
        break;
    case rmSingleSheet:
        ReadSheetReply(false);
        break;
    case rmBatch:
        ReadSheetReply(true);
        break;
    case rmCalibration:
        if (ReplyLink::IsAcknowledgement(ReceiveBuffer)) {
            Dlg::MessageBox(QStringLiteral("Bilgi"),
                            QStringLiteral("Optik Okuyucu Çift Kagıt Kalibrasyonunu Tamamladı.\r\n"
                                           "Optik Formun Kalınlıgı Hafızaya Kaydetti Okumaya Başlayabilirsiniz."),
                            Dlg::Icon::None, Dlg::Ok);
            ReceiveBuffer.clear();
        }
        break;
    case rmPathCleaning:
        if (ReplyLink::IsAcknowledgement(ReceiveBuffer)) {
            Dlg::ShowMessage(QStringLiteral("İşlem Tamamladı."));
            ReceiveBuffer.clear();
        }
        break;
    case rmWaitTime:
        if (ReplyLink::IsAcknowledgement(ReceiveBuffer)) {
            const QString text = ReplyLink::BytesToText(ReceiveBuffer) + u'\r' + QStringLiteral(" İşlem Tamamladı.");
            ReceiveBuffer.clear();
            Dlg::ShowMessage(text);
        }
        break;
    default:
        break;
    }
}

void TOmrOkuFrm::ClearConsole()
{
    Memo4->clear();
    Memo4->setProperty("hasLines", false);
}

QStringList TOmrOkuFrm::ConsoleLines() const
{
    QStringList lines;
    if (!Memo4->property("hasLines").toBool())
        return lines;
    for (QTextBlock b = Memo4->document()->firstBlock(); b.isValid(); b = b.next())
        lines << b.text();
    return lines;
}

void TOmrOkuFrm::ConsoleAppend(const QByteArray &chunk)
{
    bool hasLines = Memo4->property("hasLines").toBool();
    QStringList lines;
    QTextCursor cursor(Memo4->document());
    cursor.movePosition(QTextCursor::End);
    if (hasLines)
        lines << cursor.block().text();
    ReplyLink::ConsoleFeed(lines, hasLines, ReplyLink::BytesToText(chunk));
    if (lines.isEmpty() && !hasLines)
        return;
    Memo4->setProperty("hasLines", hasLines);
    // Replace the last line, then add the new ones; a runaway line is cut.
    for (QString &l : lines)
        if (l.size() > MaxConsoleLineLength)
            l = l.right(MaxConsoleLineLength);
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(lines.join(QChar(QChar::ParagraphSeparator)));
    cursor.endEditBlock();
    Memo4->verticalScrollBar()->setValue(Memo4->verticalScrollBar()->maximum());
}
