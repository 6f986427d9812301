// Choosing and loading a form definition.
#include "application.h"
#include "appdir.h"
#include "dialogs.h"
#include "errors.h"
#include "formdefinition.h"
#include "omrokufrm.h"
#include "readingsession.h"
#include "strutils.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>


void TOmrOkuFrm::ComboBox1CloseUp()
{
    const int index = ComboBox1->currentIndex();
    if (index < 0)
        return;
    if (FileListBox1->count() == 0) {
        Dlg::ShowMessage(QStringLiteral("FMT Klasöründe tanım dosyası yok\rLütfen FMT dosyalarınızı aşağıdaki klasöre taşıyın\r")
                         + QDir::toNativeSeparators(m_definitionFolder));
        return;
    }
    const QString name = ComboBox1->itemText(index);
    if (name == FmtDosya->text())
        return;
    // A fed sheet would be taken as the timing-mark reply: the batch is stopped first.
    if (ReadingSheet()) {
        Dlg::MessageBox(QStringLiteral("Uyarı!"),
                        QStringLiteral("Okunmakta olan bir form var; tanım dosyası şimdi değiştirilemez.\r\n"
                                       "Lütfen okumayı durdurup formun okunmasını bekleyin veya bağlantıyı kapatın."),
                        Dlg::Icon::Information, Dlg::Ok);
        const int loaded = ComboBox1->findText(FmtDosya->text());
        ComboBox1->setCurrentIndex(loaded);
        return;
    }
    FmtDosya->setText(name);
}

void TOmrOkuFrm::FmtDosyaExit() { FmtDosyaChange(); }

void TOmrOkuFrm::FmtDosyaChange()
{
    RunCommand([this] { LoadDefinition(); });
}

// The file goes through the definition parser; the edits, the grids and the
// table show what it took, up to the first number that failed.
void TOmrOkuFrm::LoadDefinition()
{
    const QString name = FmtDosya->text();
    if (name.isEmpty())
        return;
    TMemFmt_->Clear();
    Session->SetFields({});

    const QString path = QDir::current().absoluteFilePath(name);
    const QString text = FormDefinition::ReadFileText(path);
    const QStringList lines = FormDefinition::Lines(text);
    Memo1->setPlainText(lines.join(u'\n'));
    const FormDefinition::Outcome parsed = FormDefinition::ParseUpToFailure(text);
    const FormHeader &h = parsed.definition.header;
    const QList<FieldDefinition> &fields = parsed.definition.fields;

    const int taken = parsed.headerFieldsTaken;
    if (taken > 0)
        TmSay->setValue(h.TmSay);
    if (taken > 1)
        SutunSay->setValue(h.SutunSay);
    if (taken > 2)
        MinOkuma->setValue(h.MinOkuma);
    if (taken == 5) {
        TmYon->setText(h.TmYon);
        Formad->setText(h.Formad);
        SG1->item(0, 0)->setText(QStringLiteral("Alan Adı"));
        SG1->item(0, 1)->setText(QStringLiteral("Değer: ") + Formad->text());
    }

    // The field names as the lines have them, the failing line's included.
    const qsizetype lastLine = parsed.ok() ? lines.size() - 1 : (taken == 5 ? fields.size() + 1 : 0);
    for (qsizetype n = 1; n <= lastLine && n < lines.size(); ++n)
        if (n < SG1->rowCount())
            SG1->item(int(n), 0)->setText(FormDefinition::Field(FormDefinition::SplitFields(lines.at(n)), 9));
    Memo2->setPlainText(FormDefinition::SplitFields(lines.value(qMax<qsizetype>(0, lastLine))).join(u'\n'));

    for (qsizetype i = 0; i < fields.size(); ++i) {
        FmtRecord r;
        r.Sira = int(i + 1);
        r.Tmsay = TmSay->value();
        r.Sutunsay = SutunSay->value();
        r.MinOkuma = MinOkuma->value();
        r.TmYon = TmYon->text().left(FormDefinition::WidthTmYon);
        r.field = fields.at(i);
        TMemFmt_->Append(r);
    }
    Session->SetFields(fields);
    if (TMemFmt_->RecordCount() > 0)
        DBGrid2->setCurrentIndex(TMemFmt_->index(0, 0));
    if (!parsed.ok())
        throw EConvertError(parsed.error);

    Session->TellRowCount();
    const QString outside = SheetLine::OutsideReply(fields, TmSay->value());
    if (!outside.isEmpty())
        Dlg::MessageBox(QStringLiteral("Uyarı!"), outside, Dlg::Icon::Information, Dlg::Ok);
}
