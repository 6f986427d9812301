// Reading sheets: requests, decoding into data lines, checks.
#include "application.h"
#include "dialogs.h"
#include "omrokufrm.h"
#include "replylink.h"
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

void TOmrOkuFrm::NoFileNameWarning()
{
    Dlg::MessageBox(QStringLiteral("Uyarı!"),
                    QStringLiteral("Bilgilerin Yazılacagı Dosya Adı Girilmemiş.\r\nLütfen Dosya Adını Girip Tekrar Deneyiniz."),
                    Dlg::Icon::Information, Dlg::Ok);
}

bool TOmrOkuFrm::SheetRequestChecks()
{
    if (DosyaAd->text().isEmpty()) {
        NoFileNameWarning();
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

bool TOmrOkuFrm::ReadingSheet() const { return Link->SheetAwaited() || Link->HandlingSheet(); }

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

void TOmrOkuFrm::ekBirFormOku1Click()
{
    if (Link->HandlingSheet() && !Link->SheetAwaited()) {
        // Asked while a batch sheet is decoded: the batch ends with that
        // sheet, and the single sheet is asked for right after it.
        StopRequested = true;
        OKUMA->setText(kFormOku);
        QTimer::singleShot(0, this, &TOmrOkuFrm::ekBirFormOku1Click);
        return;
    }
    // A sheet awaited keeps its reply; it is read as the single sheet.
    const bool busy = Link->SheetAwaited();
    if (!busy)
        Link->EmptyBuffer();
    if (!SheetRequestChecks())
        return;
    if (busy) {
        Link->SetSheetMode(rmSingleSheet);
        OKUMA->setText(kFormOku);
        return;
    }
    EnsureConnected();
    if (!CPDrv->Connected()) {
        SetLamp(Qt::red);
        return;
    }
    SendSheetRequest(rmSingleSheet);
}

void TOmrOkuFrm::BtnFormlarOku2Click()
{
    const bool busy = ReadingSheet();
    if (!busy)
        Link->EmptyBuffer();
    if (!SheetRequestChecks())
        return;
    if (busy) {
        // Re-arm the batch; the sheet already asked for comes first.
        Link->SetSheetMode(rmBatch);
        StopRequested = false;
        OKUMA->setText(kDurdur);
        return;
    }
    EnsureConnected();
    if (!CPDrv->Connected()) {
        SetLamp(Qt::red);
        return;
    }
    StopRequested = false;
    OKUMA->setText(kDurdur);
    SendSheetRequest(rmBatch);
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

// The loaded definition's timing-mark count, which the reader answers with
// an echo that the link awaits before the next command.
void TOmrOkuFrm::SendTmCount()
{
    const quint8 t = quint8(TmSay->value() & 0xFF);
    auto c = TReaderLink::Command::Request(QByteArray::fromHex("4F0201") + char(t) + '\0', rmTmCount,
                                           TReaderLink::Awaits::TmCount);
    c.tmCount = t;
    Link->Send(c);
}

void TOmrOkuFrm::SendSheetRequest(int mode)
{
    // A reader not told the rows in this connection (the port could not be
    // opened when the definition was chosen) is told them first.
    if (Link->ReaderTmCount() < 0)
        SendTmCount();
    auto c = TReaderLink::Command::Request(cmdReadSheet, mode, TReaderLink::Awaits::Sheet);
    c.pumpBeforeEachByte = mode == rmBatch;
    Link->Send(c);
}

void TOmrOkuFrm::EndReading()
{
    OKUMA->setText(kFormOku);
}

void TOmrOkuFrm::ReadSheetReply(const QByteArray &sheet, bool batch)
{
    if (ReplyLink::IsErrorReply(sheet, Link->ExpectedSheetLength())) {
        Link->SetReplyMode(rmIdle);
        // Ended before the message: what happens while it shows meets no reading.
        EndReading();
        const QString message = SheetReading::ErrorMessage(sheet);
        if (!message.isEmpty())
            Dlg::ShowMessage(message);
        if (!batch)
            DosyaAd->setFocus();
        if (TMemFmt_->RecordCount() > 0)
            DBGrid2->setCurrentIndex(TMemFmt_->index(0, 0));
        return;
    }
    const int expected = Link->ExpectedSheetLength();
    if (expected > 0 && sheet.size() != expected) {
        Link->SetReplyMode(rmIdle);
        EndReading();
        Dlg::ShowMessage(QStringLiteral("Optik okuyucudan gelen cevap bozuk: %1 bayt geldi, %2 bayt bekleniyordu.\r\n"
                                        "Son form okunmadı; lütfen formu tekrar okutun.")
                             .arg(sheet.size())
                             .arg(expected));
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
        EndReading();
        Dlg::ShowMessage(failure);
        return;
    }
    Memo3->appendPlainText(line);
    Memo3->moveCursor(QTextCursor::End);
    Memo3->ensureCursorVisible();
    Sayac->setValue(Sayac->value() + 1);
    if (batch && !StopRequested && Link->ReplyMode() == rmBatch) {
        // The next request runs once this reply is handled.
        QTimer::singleShot(0, this, [this] {
            if (!StopRequested && OKUMA->text() == kDurdur)
                BtnFormlarOku2Click();
        });
    }
}
