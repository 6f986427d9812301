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

// The sheet now being read is lost when the link closes: the operator is
// asked first. The question's own loop goes on taking replies, so a sheet
// that arrives meanwhile is kept.
static const QString kSheetUnderWay = QStringLiteral("Okunmakta olan bir form var; şimdi devam edilirse bu formun bilgileri "
                                                     "kaybolur ve form yeniden okutulmalıdır.\r\n");

// When the session has a sheet under way, the question is led by kSheetUnderWay; otherwise it is
// returned unchanged.
QString TOmrOkuFrm::WithSheetWarning(const QString &question) const
{
    return Session->SheetUnderWay() ? kSheetUnderWay + question : question;
}

void TOmrOkuFrm::OptikOkuyucuyaBaglan1Click()
{
    // A check sent now would take the awaited sheet's reply.
    if (RefusedWhileReading())
        return;
    Session->Connect();
}

void TOmrOkuFrm::JvArrowButton2Click() { OptikOkuyucuyaBaglan1Click(); }

void TOmrOkuFrm::BaglantyKapat1Click()
{
    // Not connected means nothing to close. While a sheet is being decoded, the click is queued
    // and runs again once the sheet's line is in the list.
    if (!CPDrv->Connected() || AfterSheetLine([this] { BaglantyKapat1Click(); }))
        return;
    // The question is asked only with a sheet under way, so an idle link closes without a prompt.
    if (Session->SheetUnderWay()
        && Dlg::MessageBox(QStringLiteral("Onay Gerekli !"), WithSheetWarning(QStringLiteral("Bağlantı kapatılsın mı?")),
                           Dlg::Icon::Question, Dlg::Yes | Dlg::No)
            != Dlg::Yes)
        return;
    Session->Disconnect();
}

void TOmrOkuFrm::BalantAyarlar1Click()
{
    if (AfterSheetLine([this] { BalantAyarlar1Click(); }))
        return;
    // Settings cannot change while the port is open. Only Ok closes the link and opens the dialog;
    // Cancel leaves both as they were.
    if (CPDrv->Connected()) {
        const int answer = Dlg::MessageBox(
            QStringLiteral("Onay Gerekli !"),
            WithSheetWarning(QStringLiteral("Bağlantı varken ayarlara müdahale edilemez.\r\n"
                                            "Bağlantıyı kesip devam etmek istermisiniz ?")),
            Dlg::Icon::Question, Dlg::Ok | Dlg::Cancel);
        if (answer != Dlg::Ok)
            return;
        Session->Disconnect();
    }
    // The dialog gets the serial component itself, so the settings it changes are the ones the
    // next connection uses.
    TSettingsForm dlg(this, CPDrv);
    dlg.exec();
}

void TOmrOkuFrm::EnsureConnected() { Session->EnsureConnected(); }

void TOmrOkuFrm::SendCommandByte(quint8 b) { Link->SendByte(b); }

void TOmrOkuFrm::CannotSendError()
{
    // The wording depends on whether the driver checks the line status; only that case suggests
    // turning the device check off in the settings dialog.
    const QString text = CPDrv->CheckLineStatus
        ? QStringLiteral("Data Gönderilemiyor.\r\nSeri porta bir aygıt bağlı değil veya çalışmıyor. Lütfen, açın.\r\n"
                         "Ayarlar diyalog kutusunda aygıt kontrolünü iptal etmeyi deneyin.\r\n"
                         "Cihazın Dogru Com Portuna Baglandıgından Emin Olun.")
        : QStringLiteral("Data gönderilemiyor.\r\nBağlantıları kontrol edip tekrar deneyin.\r\n"
                         "Cihazın Dogru Com Protuna Baglandıgından Emin Olun.");
    Dlg::MessageBox(QStringLiteral("Uyarı!"), text, Dlg::Icon::Information, Dlg::Ok);
    // The link is closed after the operator has seen the message.
    Link->Close();
}

// The serial component's chunks go to the link by the session; this hands one on by hand.
void TOmrOkuFrm::CPDrvReceiveData(const QByteArray &chunk) { Link->Receive(chunk); }

void TOmrOkuFrm::ShowSessionMessage(const TSessionMessage &m)
{
    // A message without a caption goes to the plain message box and shows no icon.
    if (m.caption.isEmpty()) {
        Dlg::ShowMessage(m.text);
        return;
    }
    // Error and Information map to their dialog icons; any other icon shows none.
    const Dlg::Icon icon = m.icon == TSessionMessage::Icon::Error ? Dlg::Icon::Error
        : m.icon == TSessionMessage::Icon::Information           ? Dlg::Icon::Information
                                                                 : Dlg::Icon::None;
    Dlg::MessageBox(m.caption, m.text, icon, Dlg::Ok);
}

void TOmrOkuFrm::ClearConsole()
{
    Memo4->clear();
    // "hasLines" tells an emptied console apart from one holding a single empty line. Both show
    // one empty block, but ConsoleLines returns no lines for the first.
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
    // The last line goes to ConsoleFeed, so a line split across chunks carries on. ConsoleFeed
    // returns the lines that replace it.
    if (hasLines)
        lines << cursor.block().text();
    ReplyLink::ConsoleFeed(lines, hasLines, ReplyLink::BytesToText(chunk));
    // The chunk produced no text, and the console holds no line to rewrite.
    if (lines.isEmpty() && !hasLines)
        return;
    Memo4->setProperty("hasLines", hasLines);
    // Replace the last line, then add the new ones; a runaway line is cut.
    for (QString &l : lines)
        if (l.size() > MaxConsoleLineLength)
            l = l.right(MaxConsoleLineLength);
    cursor.beginEditBlock();
    // The selection runs from the document end back to the start of the last block, so the insert
    // replaces that line. The paragraph separators start new blocks.
    cursor.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(lines.join(QChar(QChar::ParagraphSeparator)));
    cursor.endEditBlock();
    // The view follows the newest output.
    Memo4->verticalScrollBar()->setValue(Memo4->verticalScrollBar()->maximum());
}
