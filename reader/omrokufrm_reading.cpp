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
#include <QTimer>
#include <QToolButton>

#include <utility>

void TOmrOkuFrm::NoFileNameWarning()
{
    Dlg::MessageBox(QStringLiteral("Uyarı!"), TReadingSession::NoDataFileNameText(), Dlg::Icon::Information, Dlg::Ok);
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
    AfterReading(state);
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

void TOmrOkuFrm::LineRead(const QString &)
{
    Memo3->moveCursor(QTextCursor::End);
    Memo3->ensureCursorVisible();
    Sayac->setValue(Sayac->value() + 1);
}

void TOmrOkuFrm::ShowLines(const QStringList &lines) { Session->Data()->Reset(lines); }

void TOmrOkuFrm::ShowAllLines()
{
    if (!Session->HasText())
        m_appendedFiles.clear();
    m_showingLines = true;
    Memo3->setPlainText(Session->Lines().join(u'\n'));
    m_showingLines = false;
}

// The memo's lines from first on, as many as removed, become added; the
// operator's caret stays where it was.
void TOmrOkuFrm::ShowLinesChange(qsizetype first, qsizetype removed, const QStringList &added)
{
    // Emptied, by hand too, the list holds no file's lines any more.
    if (!Session->HasText())
        m_appendedFiles.clear();
    if (m_showingLines)
        return;
    QTextDocument *doc = Memo3->document();
    const qsizetype shown = doc->isEmpty() ? 0 : doc->blockCount();
    if (shown == 0 || first + removed > shown || (removed == 0 && added.isEmpty())) {
        ShowAllLines();
        return;
    }
    const auto start = [doc](qsizetype line) { return doc->findBlockByNumber(int(line)).position(); };
    const auto end = [doc](qsizetype line) {
        const QTextBlock b = doc->findBlockByNumber(int(line));
        return b.position() + b.length() - 1;
    };
    QTextCursor c(doc);
    QString text = added.join(u'\n');
    if (removed > 0 && !added.isEmpty()) {
        c.setPosition(start(first));
        c.setPosition(end(first + removed - 1), QTextCursor::KeepAnchor);
    } else if (removed == 0) {
        // New lines before the line at first, or after the last line.
        if (first < shown) {
            c.setPosition(start(first));
            text += u'\n';
        } else {
            c.setPosition(end(shown - 1));
            text.prepend(u'\n');
        }
    } else if (first + removed < shown) {
        // Lines taken out go with the line end after them, or before them at the end.
        c.setPosition(start(first));
        c.setPosition(start(first + removed), QTextCursor::KeepAnchor);
    } else if (first > 0) {
        c.setPosition(end(first - 1));
        c.setPosition(end(shown - 1), QTextCursor::KeepAnchor);
    } else {
        ShowAllLines();
        return;
    }
    m_showingLines = true;
    c.insertText(text);
    m_showingLines = false;
}

namespace {

// The memo's lines: every character of each block (its plain text would
// turn a no-break space into a blank); an empty memo holds no line.
QStringList MemoLines(const QTextDocument *doc)
{
    QStringList lines;
    if (!doc->isEmpty())
        for (QTextBlock b = doc->firstBlock(); b.isValid(); b = b.next())
            lines << b.text();
    return lines;
}

} // namespace

// The operator's edit: the memo's lines from first to the end of its
// change, in place of as many of the session's lines as that change took;
// lines alike at either end of it are no part of the edit.
void TOmrOkuFrm::MemoEdited()
{
    if (m_showingLines)
        return;
    // One change told of gives the lines it touched; else the whole memo is compared.
    const bool known = std::exchange(m_memoChanges, 0) == 1;
    const QTextDocument *doc = Memo3->document();
    // One empty line shows as an empty memo.
    const QStringList &held = Session->Lines();
    const qsizetype heldCount = Session->HasText() ? held.size() : 0;
    const qsizetype shownCount = doc->isEmpty() ? 0 : doc->blockCount();
    qsizetype first = 0;
    QStringList added;
    qsizetype removed = 0;
    const QTextBlock from = doc->findBlock(m_memoEditPosition);
    const QTextBlock to = doc->findBlock(qMin(m_memoEditEnd, doc->characterCount() - 1));
    if (known && heldCount > 0 && shownCount > 0 && from.isValid() && to.isValid()) {
        first = from.blockNumber();
        for (QTextBlock b = from; b.isValid() && b.blockNumber() <= to.blockNumber(); b = b.next())
            added << b.text();
        removed = added.size() - (shownCount - heldCount);
    }
    if (removed < 0 || first + removed > heldCount || added.isEmpty()
        || shownCount != heldCount - removed + added.size()) {
        // Taken from the whole memo where the change is not known.
        first = 0;
        removed = heldCount;
        added = MemoLines(doc);
    }
    if (heldCount == 0)
        removed = held.size();
    while (removed > 0 && !added.isEmpty() && added.constFirst() == held.at(first)) {
        added.removeFirst();
        ++first;
        --removed;
    }
    while (removed > 0 && !added.isEmpty() && added.constLast() == held.at(first + removed - 1)) {
        added.removeLast();
        --removed;
    }
    if (removed == 0 && added.isEmpty())
        return;
    m_showingLines = true;
    const QString refused = Session->Data()->Edit(first, removed, added);
    m_showingLines = false;
    if (refused.isEmpty())
        return;
    // The memo's edited lines show the session's again, the caret where the
    // edit began, and the operator is told why once the edit under way has ended.
    const int caret = m_memoEditPosition;
    ShowLinesChange(first, added.size(), held.mid(first, removed));
    QTextCursor c = Memo3->textCursor();
    c.setPosition(qMin(caret, Memo3->document()->characterCount() - 1));
    Memo3->setTextCursor(c);
    QTimer::singleShot(0, this, [refused] { Dlg::MessageBox(QStringLiteral("Uyarı!"), refused, Dlg::Icon::Information, Dlg::Ok); });
}
