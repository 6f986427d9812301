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

void TOmrOkuFrm::ShowHeader(const FormHeader &header)
{
    if (TmSay->value() != header.TmSay)
        TmSay->setValue(header.TmSay);
    if (SutunSay->value() != header.SutunSay)
        SutunSay->setValue(header.SutunSay);
    if (MinOkuma->value() != header.MinOkuma)
        MinOkuma->setValue(header.MinOkuma);
    if (TmYon->text() != header.TmYon)
        TmYon->setText(header.TmYon);
    if (Formad->text() != header.Formad)
        Formad->setText(header.Formad);
}

// The file goes through the definition parser; the session's definition
// takes the header values and fields up to the first number that failed, and
// the edits, the grids and the table show them.
void TOmrOkuFrm::LoadDefinition()
{
    const QString name = FmtDosya->text();
    if (name.isEmpty())
        return;
    TDefinitionTable *definition = Session->Definition();
    definition->Clear();

    const QString path = QDir::current().absoluteFilePath(name);
    const QString text = FormDefinition::ReadFileText(path);
    const QStringList lines = FormDefinition::Lines(text);
    Memo1->setPlainText(lines.join(u'\n'));
    const FormDefinition::Outcome parsed = FormDefinition::ParseUpToFailure(text);
    const FormHeader &h = parsed.definition.header;
    const QList<FieldDefinition> &fields = parsed.definition.fields;

    // The values taken before a failure replace the earlier ones; the rest stay.
    const int taken = parsed.headerFieldsTaken;
    FormHeader header = definition->Header();
    if (taken > 0)
        header.TmSay = h.TmSay;
    if (taken > 1)
        header.SutunSay = h.SutunSay;
    if (taken > 2)
        header.MinOkuma = h.MinOkuma;
    if (taken == 5) {
        header.TmYon = h.TmYon;
        header.Formad = h.Formad;
        SG1->item(0, 0)->setText(QStringLiteral("Alan Adı"));
        SG1->item(0, 1)->setText(QStringLiteral("Değer: ") + h.Formad);
    }

    // The field names as the lines have them, the failing line's included.
    const qsizetype lastLine = parsed.ok() ? lines.size() - 1 : (taken == 5 ? fields.size() + 1 : 0);
    for (qsizetype n = 1; n <= lastLine && n < lines.size(); ++n)
        if (n < SG1->rowCount())
            SG1->item(int(n), 0)->setText(FormDefinition::Field(FormDefinition::SplitFields(lines.at(n)), 9));
    Memo2->setPlainText(FormDefinition::SplitFields(lines.value(qMax<qsizetype>(0, lastLine))).join(u'\n'));

    definition->Load(header, fields);
    if (definition->RecordCount() > 0)
        DBGrid2->setCurrentIndex(TMemFmt_->index(0, 0));
    if (!parsed.ok())
        throw EConvertError(parsed.error);

    Session->TellRowCount();
    const QString outside = SheetLine::OutsideReply(fields, header.TmSay);
    if (!outside.isEmpty())
        Dlg::MessageBox(QStringLiteral("Uyarı!"), outside, Dlg::Icon::Information, Dlg::Ok);
}
