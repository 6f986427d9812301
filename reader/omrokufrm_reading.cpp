// Reading sheets: requests, decoding into data lines, checks.
#include "application.h"
#include "dialogs.h"
#include "omrokufrm.h"
#include "sheetdecoder.h"
#include "sheetreading.h"
#include "strutils.h"

#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

static const QString kDurdur = QStringLiteral("DURDUR");
static const QString kFormOku = QStringLiteral("Form Oku");

bool TOmrOkuFrm::SheetRequestChecks()
{
    if (DosyaAd->text().isEmpty()) {
        Dlg::MessageBox(QStringLiteral("Uyarı!"),
                        QStringLiteral("Bilgilerin Yazılacagı Dosya Adı Girilmemiş.\r\nLütfen Dosya Adını Girip Tekrar Deneyiniz."),
                        Dlg::Icon::Information, Dlg::Ok);
        return false;
    }
    if (TMemFmt_->RecordCount() == 0) {
        Dlg::MessageBox(QStringLiteral("Uyarı!"),
                        QStringLiteral("Optik Form Tanım Dosyasını Seçmediniz.\r\n"
                                       "Lütfen Optik Form Tanım Dosyasını Kontrol Edip Tekrar Deneyiniz."),
                        Dlg::Icon::Information, Dlg::Ok);
        return false;
    }
    return true;
}

void TOmrOkuFrm::ekBirFormOku1Click()
{
    if (m_decoding && !m_sheetOutstanding) {
        // Asked while a batch sheet is decoded: the batch ends with that
        // sheet, and the single sheet is asked for right after it.
        StopRequested = true;
        OKUMA->setText(kFormOku);
        QTimer::singleShot(0, this, &TOmrOkuFrm::ekBirFormOku1Click);
        return;
    }
    // A sheet awaited keeps its reply; it is read as the single sheet.
    const bool busy = m_sheetOutstanding;
    if (!busy)
        ReceiveBuffer.clear();
    if (!SheetRequestChecks())
        return;
    if (busy) {
        ReplyMode = rmSingleSheet;
        OKUMA->setText(kFormOku);
        return;
    }
    EnsureConnected();
    if (!CPDrv->Connected()) {
        SetLamp(Qt::red);
        return;
    }
    AwaitTmCount();
    SetReplyMode(rmSingleSheet);
    m_sheetOutstanding = true;
    SendCommand(cmdReadSheet);
}

void TOmrOkuFrm::BtnFormlarOku2Click()
{
    const bool busy = m_sheetOutstanding || m_decoding;
    if (!busy)
        ReceiveBuffer.clear();
    if (!SheetRequestChecks())
        return;
    if (busy) {
        // Re-arm the batch; the sheet already asked for comes first.
        ReplyMode = rmBatch;
        StopRequested = false;
        OKUMA->setText(kDurdur);
        return;
    }
    EnsureConnected();
    if (!CPDrv->Connected()) {
        SetLamp(Qt::red);
        return;
    }
    AwaitTmCount();
    SetReplyMode(rmBatch);
    StopRequested = false;
    OKUMA->setText(kDurdur);
    m_sheetOutstanding = true;
    SendCommand(cmdReadSheet, true);
}

void TOmrOkuFrm::OKUMAClick()
{
    if (OKUMA->text() != kDurdur) {
        BtnFormlarOku2Click();
        return;
    }
    OKUMA->setText(kFormOku);
    StopRequested = true;
}

void TOmrOkuFrm::SayacSfrla1Click() { Sayac->setValue(0); }

// A sheet asked for right after choosing a definition comes behind the
// reader's echo of the timing-mark count: that echo is taken first.
void TOmrOkuFrm::AwaitTmCount()
{
    if (ReplyMode == rmTmCount && m_tmCountPending)
        AwaitReply(rmTmCount);
    m_tmCountPending = false;
}

int TOmrOkuFrm::ExpectedSheetLength() const
{
    const int rows = m_readerTmCount >= 0 ? m_readerTmCount : TmSay->value();
    if (rows <= 0)
        return 0;
    return rows * SheetDecoder::BytesPerRow + 1;
}

// A sheet is complete when it holds every row and its CR; an error reply
// ("H" and a code) whenever a chunk ends with CR.
bool TOmrOkuFrm::SheetReplyComplete() const
{
    if (ReceiveBuffer.startsWith('H'))
        return true;
    const int expected = ExpectedSheetLength();
    return expected == 0 || ReceiveBuffer.size() >= expected;
}

void TOmrOkuFrm::EndReading()
{
    OKUMA->setText(kFormOku);
}

void TOmrOkuFrm::ReadSheetReply(bool batch)
{
    // The reply is taken out of the buffer: nothing can empty it under the
    // walk, and it is never decoded twice.
    const QByteArray sheet = ReceiveBuffer;
    ReceiveBuffer.clear();
    if (!m_sheetOutstanding) {
        // Nothing was asked for: set aside.
        return;
    }
    m_sheetOutstanding = false;
    m_decoding = true;
    struct DecodingGuard {
        bool &flag;
        ~DecodingGuard() { flag = false; }
    } guard{ m_decoding };

    if (sheet.startsWith('H')) {
        SetReplyMode(rmIdle);
        const QString message = SheetReading::ErrorMessage(sheet);
        if (!message.isEmpty())
            Dlg::ShowMessage(message);
        EndReading();
        if (!batch)
            DosyaAd->setFocus();
        if (TMemFmt_->RecordCount() > 0)
            DBGrid2->setCurrentIndex(TMemFmt_->index(0, 0));
        return;
    }
    const int expected = ExpectedSheetLength();
    if (expected > 0 && sheet.size() != expected) {
        SetReplyMode(rmIdle);
        Dlg::ShowMessage(QStringLiteral("Optik okuyucudan gelen cevap bozuk: %1 bayt geldi, %2 bayt bekleniyordu.\r\n"
                                        "Son form okunmadı; lütfen formu tekrar okutun.")
                             .arg(sheet.size())
                             .arg(expected));
        EndReading();
        return;
    }

    QString line;
    QString failure;
    QString lastDecoded;
    const int count = TMemFmt_->RecordCount();
    for (int i = 0; i < count; ++i) {
        const FieldDefinition f = TMemFmt_->Record(i).field;
        QString cell;
        if (!StrUtils::Trim(f.Sabit).isEmpty()) {
            // Both readings give a constant the field's width.
            cell = SheetDecoder::PadRight(f.Sabit, f.Width());
            line += cell;
        } else {
            if (batch)
                ProcessMessages();
            const int minimum = f.MinAlanOkuma > 0 ? f.MinAlanOkuma : MinOkuma->value();
            const double difference = Ciftdeger->value();
            cell = f.IsHorizontal()
                ? SheetDecoder::DecodeHorizontalField(sheet, f.TmBas, f.TmBit, f.Sutunbas, f.SutunBit, minimum, f.Deger, difference)
                : SheetDecoder::DecodeVerticalField(sheet, f.TmBas, f.TmBit, f.Sutunbas, f.SutunBit, minimum, f.Deger, difference);
            if (batch)
                ProcessMessages();
            const QString message = SheetReading::CheckMessage(f.Kontrol, cell);
            if (!message.isEmpty())
                failure = message;
            line += cell;
            lastDecoded = cell;
        }
        if (i + 1 < SG1->rowCount())
            SG1->item(i + 1, 1)->setText(cell);
        if (batch)
            ProcessMessages();
    }
    if (batch)
        ProcessMessages();
    if (count > 0)
        DBGrid2->setCurrentIndex(TMemFmt_->index(count - 1, 0));

    if (!failure.isEmpty()) {
        Dlg::ShowMessage(failure);
        EndReading();
        return;
    }
    Memo3->appendPlainText(line);
    Memo3->moveCursor(QTextCursor::End);
    Memo3->ensureCursorVisible();
    Sayac->setValue(Sayac->value() + 1);
    if (batch && !StopRequested && ReplyMode == rmBatch) {
        // The next request runs once this reply is handled.
        QTimer::singleShot(0, this, [this] {
            if (!StopRequested && OKUMA->text() == kDurdur)
                BtnFormlarOku2Click();
        });
    }
}
