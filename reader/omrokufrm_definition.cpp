// Choosing and loading a form definition.
#include "appdir.h"
#include "dialogs.h"
#include "errors.h"
#include "formdefinition.h"
#include "omrokufrm.h"
#include "strutils.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>

using StrUtils::StrToInt;
using StrUtils::Trim;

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
    try {
        LoadDefinition();
    } catch (const EAppError &e) {
        Dlg::ErrorBox(e.message());
    }
}

void TOmrOkuFrm::LoadDefinition()
{
    const QString name = FmtDosya->text();
    if (name.isEmpty())
        return;
    TMemFmt_->Clear();

    const QString path = QDir::current().absoluteFilePath(name);
    const QString text = FormDefinition::ReadFileText(path);
    const QStringList lines = FormDefinition::Lines(text);
    Memo1->setPlainText(lines.join(u'\n'));

    auto splitInto = [this](const QString &line) {
        const QStringList fields = FormDefinition::SplitFields(line);
        Memo2->setPlainText(fields.join(u'\n'));
        return fields;
    };
    using FormDefinition::Field;

    const QStringList header = splitInto(lines.value(0));
    TmSay->setValue(StrToInt(Field(header, 1)));
    SutunSay->setValue(StrToInt(Field(header, 2)));
    MinOkuma->setValue(StrToInt(Field(header, 3)));
    TmYon->setText(Trim(Field(header, 4)));
    Formad->setText(Trim(Field(header, 5)));

    SG1->item(0, 0)->setText(QStringLiteral("Alan Adı"));
    SG1->item(0, 1)->setText(QStringLiteral("Değer: ") + Formad->text());

    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QStringList fields = splitInto(lines.at(n));
        if (n < SG1->rowCount())
            SG1->item(int(n), 0)->setText(Field(fields, 9));
        FmtRecord r;
        r.Sira = int(n);
        r.Tmsay = TmSay->value();
        r.Sutunsay = SutunSay->value();
        r.MinOkuma = MinOkuma->value();
        r.TmYon = TmYon->text().left(FormDefinition::WidthTmYon);
        r.field = FormDefinition::ParseField(fields); // a failing number ends the loading here
        TMemFmt_->Append(r);
    }
    if (TMemFmt_->RecordCount() > 0)
        DBGrid2->setCurrentIndex(TMemFmt_->index(0, 0));

    // Tell the reader the timing-mark count.
    Link->EmptyBuffer();
    EnsureConnected();
    if (CPDrv->Connected())
        SendTmCount();
    else
        SetLamp(Qt::red);
}
