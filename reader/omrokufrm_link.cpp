// Reader link: connect, send, receive and dispatch.
#include "ansi.h"
#include "dialogs.h"
#include "omrokufrm.h"
#include "replylink.h"
#include "settingsdlg.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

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

bool TOmrOkuFrm::ConnectAndCheck()
{
    if (!Link->Open()) {
        Dlg::MessageBox(QStringLiteral("Hata"),
                        QStringLiteral("Seri Porta bağlatı kurulamıyor.\r\nLütfen, Ayarları kontrol edip tekrar deneyin."),
                        Dlg::Icon::Error, Dlg::Ok);
        return false;
    }
    // A check on its way answers for this one too: never two at once.
    if (Link->Expects(TReaderLink::Awaits::ConnectCheck))
        return true;
    Link->EmptyBuffer();
    Link->Send(TReaderLink::Command::Request(cmdConnectCheck, rmConnectCheck, TReaderLink::Awaits::ConnectCheck));
    return true;
}

void TOmrOkuFrm::OptikOkuyucuyaBaglan1Click()
{
    // A check sent now would take the awaited sheet's reply.
    if (RefusedWhileReading())
        return;
    ConnectAndCheck();
}

void TOmrOkuFrm::JvArrowButton2Click() { OptikOkuyucuyaBaglan1Click(); }

void TOmrOkuFrm::BaglantyKapat1Click()
{
    if (!CPDrv->Connected())
        return;
    const bool reading = ReadingSheet();
    Link->Close();
    SetLamp(Qt::red);
    // The awaited sheet will not come: the reading ends with what was read.
    if (reading)
        EndReading();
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
        BaglantyKapat1Click();
    }
    TSettingsForm dlg(this, CPDrv);
    dlg.exec();
}

// Opens the port and sends the check when it is closed; the request that
// follows is held back by the link until the check's reply is in.
void TOmrOkuFrm::EnsureConnected()
{
    if (!CPDrv->Connected())
        ConnectAndCheck();
}

void TOmrOkuFrm::SendCommandByte(quint8 b) { Link->SendByte(b); }

void TOmrOkuFrm::CannotSendError()
{
    const QString text = CPDrv->CheckLineStatus
        ? QStringLiteral("Data Gönderilemiyor.\r\nSeri porta bir aygıt bağlı değil veya çalışmıyor. Lütfen, açın.\r\n"
                         "Ayarlar diyalog kutusunda aygıt kontrolünü iptal etmeyi deneyin.\r\n"
                         "Cihazın Dogru Com Portuna Baglandıgından Emin Olun.")
        : QStringLiteral("Data gönderilemiyor.\r\nBağlantıları kontrol edip tekrar deneyin.\r\n"
                         "Cihazın Dogru Com Protuna Baglandıgından Emin Olun.");
    Dlg::MessageBox(QStringLiteral("Uyarı!"), text, Dlg::Icon::Information, Dlg::Ok);
    Link->Close();
}

void TOmrOkuFrm::CPDrvReceiveData(const QByteArray &chunk) { Link->Receive(chunk); }

// The reader vanished (the port closed on a read error): a reading ends with
// the lines read so far, and the operator is told why.
void TOmrOkuFrm::LinkLost(bool sheetDropped)
{
    SetLamp(Qt::red);
    if (!sheetDropped && OKUMA->text() != QLatin1String("DURDUR"))
        return;
    StopRequested = true;
    EndReading();
    Dlg::MessageBox(QStringLiteral("Uyarı!"),
                    QStringLiteral("Optik okuyucu ile bağlantı koptu; okuma durduruldu.\r\n"
                                   "Okunan formlar listede duruyor. Lütfen okuyucuyu ve kablosunu kontrol edip "
                                   "okumaya yeniden başlayın."),
                    Dlg::Icon::Information, Dlg::Ok);
}

// The reader gave no byte of the awaited sheet for a long time: the
// reading ends with the lines read so far.
void TOmrOkuFrm::ReaderSilent()
{
    StopRequested = true;
    EndReading();
    Dlg::MessageBox(QStringLiteral("Uyarı!"),
                    QStringLiteral("Optik okuyucu cevap vermiyor; okuma durduruldu.\r\n"
                                   "Okunan formlar listede duruyor. Son form okunmadı; lütfen formu tekrar okutun."),
                    Dlg::Icon::Information, Dlg::Ok);
}

void TOmrOkuFrm::HandleReply(int mode, const QByteArray &reply, bool awaited)
{
    SetLamp(Qt::green);
    switch (mode) {
    case rmConnectCheck:
        SetLamp(ReplyLink::IsAcknowledgement(reply) ? QColor(Qt::green) : QColor(Qt::red));
        break;
    case rmTmCount:
        SetLamp(ReplyLink::TmCountMatches(reply, TmSay->value()) ? QColor(Qt::green) : QColor(Qt::red));
        break;
    case rmSingleSheet:
    case rmBatch:
        // A sheet nobody asked for is set aside.
        if (awaited)
            ReadSheetReply(reply, mode == rmBatch);
        break;
    case rmCalibration:
        if (ReplyLink::IsAcknowledgement(reply))
            Dlg::MessageBox(QStringLiteral("Bilgi"),
                            QStringLiteral("Optik Okuyucu Çift Kagıt Kalibrasyonunu Tamamladı.\r\n"
                                           "Optik Formun Kalınlıgı Hafızaya Kaydetti Okumaya Başlayabilirsiniz."),
                            Dlg::Icon::None, Dlg::Ok);
        break;
    case rmPathCleaning:
        if (ReplyLink::IsAcknowledgement(reply))
            Dlg::ShowMessage(QStringLiteral("İşlem Tamamladı."));
        break;
    case rmWaitTime:
        if (ReplyLink::IsAcknowledgement(reply))
            Dlg::ShowMessage(ReplyLink::BytesToText(reply) + u'\r' + QStringLiteral(" İşlem Tamamladı."));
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
