// Reading sheets: the window's side of the reading session.
#include "dialogs.h"
#include "omrokufrm.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextDocument>
#include <QToolButton>

#include <utility>

void TOmrOkuFrm::NoFileNameWarning()
{
    Dlg::MessageBox(QStringLiteral("Uyarı!"),
                    QStringLiteral("Bilgilerin Yazılacagı Dosya Adı Girilmemiş.\r\nLütfen Dosya Adını Girip Tekrar Deneyiniz."),
                    Dlg::Icon::Information, Dlg::Ok);
}

bool TOmrOkuFrm::ReadingSheet() const { return Session->ReadingSheet(); }

bool TOmrOkuFrm::RefusedWhileReading()
{
    if (!ReadingSheet())
        return false;
    Dlg::MessageBox(QStringLiteral("Uyarı!"),
                    QStringLiteral("Okunmakta olan bir form var; bu işlem şimdi yapılamaz.\r\n"
                                   "Lütfen okumayı durdurup formun okunmasını bekleyin veya bağlantıyı kapatın."),
                    Dlg::Icon::Information, Dlg::Ok);
    return true;
}

bool TOmrOkuFrm::AfterSheetLine(std::function<void()> again)
{
    if (!Session->DecodingSheet())
        return false;
    m_afterSheetLine << std::move(again);
    return true;
}

// Runs from the event loop once the sheet's handling has returned.
void TOmrOkuFrm::RunAfterSheetLine()
{
    if (Session->DecodingSheet())
        return;
    const QList<std::function<void()>> waiting = std::exchange(m_afterSheetLine, {});
    for (const std::function<void()> &f : waiting)
        f();
}

void TOmrOkuFrm::ekBirFormOku1Click() { Session->StartSingle(); }

void TOmrOkuFrm::BtnFormlarOku2Click() { Session->StartBatch(); }

void TOmrOkuFrm::OKUMAClick() { Session->StartOrStop(); }

void TOmrOkuFrm::SayacSfrla1Click() { Sayac->setValue(0); }

void TOmrOkuFrm::ReadingStateChanged(TReadingState state)
{
    OKUMA->setText(state == TReadingState::Batch ? QStringLiteral("DURDUR") : QStringLiteral("Form Oku"));
}

void TOmrOkuFrm::SheetWalked(const QStringList &cells)
{
    for (qsizetype i = 0; i < cells.size() && i + 1 < SG1->rowCount(); ++i)
        SG1->item(int(i) + 1, 1)->setText(cells.at(i));
    // The walk leaves the grid on the last record.
    if (TMemFmt_->RecordCount() > 0)
        DBGrid2->setCurrentIndex(TMemFmt_->index(TMemFmt_->RecordCount() - 1, 0));
}

void TOmrOkuFrm::ReaderError(bool singleSheet)
{
    if (singleSheet)
        DosyaAd->setFocus();
    if (TMemFmt_->RecordCount() > 0)
        DBGrid2->setCurrentIndex(TMemFmt_->index(0, 0));
}

void TOmrOkuFrm::LineRead(const QString &line)
{
    m_showingLines = true;
    Memo3->appendPlainText(line);
    m_showingLines = false;
    Memo3->moveCursor(QTextCursor::End);
    Memo3->ensureCursorVisible();
    Sayac->setValue(Sayac->value() + 1);
}

void TOmrOkuFrm::ShowLines(const QStringList &lines)
{
    Session->SetLines(lines);
    if (!Session->HasText())
        m_appendedFiles.clear();
    m_showingLines = true;
    Memo3->setPlainText(lines.join(u'\n'));
    m_showingLines = false;
}

// A line the operator edits by hand is taken from the memo's own text, which
// keeps every character (its plain text would turn a no-break space into a blank).
void TOmrOkuFrm::MemoEdited()
{
    if (m_showingLines)
        return;
    QStringList lines;
    const QTextDocument *doc = Memo3->document();
    if (!doc->isEmpty())
        for (QTextBlock b = doc->firstBlock(); b.isValid(); b = b.next())
            lines << b.text();
    Session->SetLines(lines);
    // Emptied by hand, the list holds no file's lines any more.
    if (!Session->HasText())
        m_appendedFiles.clear();
}
