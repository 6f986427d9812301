// The data file: save, append, browse, clear and the exit questions.
#include "appdir.h"
#include "datafile.h"
#include "dialogs.h"
#include "savefile.h"
#include "errors.h"
#include "omrokufrm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

// The data folder as it stands below AppDir: "Data", or a folder of that
// name in another letter case (as start-up takes it). Never created here: a
// folder removed meanwhile makes the save fail.
static QString DataFolderPath()
{
    const QString appDir = AppDirs::AppDir();
    const QString data = QStringLiteral("Data");
    if (!QFileInfo(appDir + data).isDir()) {
        const QStringList dirs = QDir(appDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        for (const QString &d : dirs)
            if (d.compare(data, Qt::CaseInsensitive) == 0)
                return appDir + d;
    }
    return appDir + data;
}

QString TOmrOkuFrm::DataFilePath(const QString &name) const
{
    return DataFolderPath() + u'/' + name + QStringLiteral(".txt");
}

// Save; true when the file was written.
bool TOmrOkuFrm::SaveDataFile()
{
    const QString name = DosyaAd->text();
    if (name.isEmpty())
        return false;
    const QString path = DataFilePath(name);
    try {
        if (!DataFile::IsBareName(name))
            throw EFCreateError(SaveFile::CreateErrorText(path, QStringLiteral("Dosya adı klasör içeremez.")));
        // An empty list never replaces a file: its data would be gone.
        if (Memo3->toPlainText().isEmpty() && QFile::exists(path)) {
            Dlg::MessageBox(QStringLiteral("Uyarı!"),
                            QStringLiteral("Kaydedilecek okunmuş bilgi yok.\r\n") + name
                                + QStringLiteral(" İsimli dosya olduğu gibi bırakıldı."),
                            Dlg::Icon::Information, Dlg::Ok);
            DosyaAd->setFocus();
            RefreshDefinitionFolder();
            return false;
        }
        bool written = false;
        if (!QFile::exists(path)
            || Dlg::WarningDialog(name + QStringLiteral(" İsimli dosya Mevcut\rMevcut Dosya İçerisindeki Bilgiler,\r"
                                                        "Aşağıdaki Bilgilerle Değiştirilsin mi?"))
                == Dlg::Yes) {
            DataFile::Save(path, Memo3->toPlainText());
            DosyaAd->clear();
            Memo3->clear();
            Sayac->setValue(0);
            written = true;
        }
        DosyaAd->setFocus();
        RefreshDefinitionFolder();
        return written;
    } catch (const EAppError &e) {
        Dlg::ErrorBox(e.message());
    }
    return false;
}

void TOmrOkuFrm::SpeedButton1Click() { SaveDataFile(); }

void TOmrOkuFrm::Kaydet1Click() { SpeedButton1Click(); }

void TOmrOkuFrm::DosyaAdButtonClick()
{
    const QString name = DosyaAd->text();
    if (name.isEmpty() || !DataFile::IsBareName(name))
        return;
    const QString path = DataFilePath(name);
    if (!QFile::exists(path))
        return;
    const int answer = Dlg::MessageBox(QStringLiteral("Uyarı!"), QStringLiteral("Dosya Zaten Mevcut.\r\nÜzerine Eklensinmi."),
                                       Dlg::Icon::Information, Dlg::Yes | Dlg::No);
    // Lines read and not yet saved are never thrown away.
    const bool memoHasLines = !Memo3->toPlainText().isEmpty();
    if (answer == Dlg::Yes) {
        try {
            QStringList lines = DataFile::Load(path);
            if (memoHasLines)
                lines += Memo3->toPlainText().split(u'\n');
            Memo3->setPlainText(lines.join(u'\n'));
            Sayac->setValue(int(lines.size()));
        } catch (const EAppError &e) {
            Dlg::ErrorBox(e.message());
        }
    } else if (!memoHasLines) {
        Memo3->clear();
    }
}

void TOmrOkuFrm::SpeedButton2Click()
{
    const QString chosen = Dlg::OpenFileName(DataFolderPath());
    if (!chosen.isEmpty()) {
        const QString fileName = QFileInfo(chosen).fileName();
        DosyaAd->setText(fileName.left(qMax<qsizetype>(0, fileName.size() - 4)));
        DosyaAdButtonClick();
    }
    RefreshDefinitionFolder();
}

void TOmrOkuFrm::SBTemizleClick()
{
    if (Dlg::MessageBox(QStringLiteral("Lütfen Dikkat"),
                        QStringLiteral("Okunan veriler ekrandan silinecek\rSilmek İstediğinizden Emin misiniz?"),
                        Dlg::Icon::Information, Dlg::Yes | Dlg::No)
        == Dlg::Yes)
        Memo3->clear();
}

void TOmrOkuFrm::emizle1Click() { SBTemizleClick(); }

void TOmrOkuFrm::SpeedButton3Click() { close(); }

// The exit questions; false keeps the window open.
bool TOmrOkuFrm::FormClose()
{
    if (Dlg::MessageBox(QStringLiteral("Uyarı!"), QStringLiteral("Programdan Çıkmak İstiyor musunuz? "),
                        Dlg::Icon::Information, Dlg::Yes | Dlg::No)
        != Dlg::Yes)
        return false;
    if (!Memo3->toPlainText().isEmpty()) {
        if (Dlg::MessageBox(QStringLiteral("Uyarı!"), QStringLiteral("Dosya Kaydedilmemiş .\r\nKayıt Etmek İstermisiniz.?"),
                            Dlg::Icon::Information, Dlg::Yes | Dlg::No)
            == Dlg::Yes) {
            // Data that was not written keeps the program open.
            if (DosyaAd->text().isEmpty()) {
                NoFileNameWarning();
                DosyaAd->setFocus();
                return false;
            }
            if (!SaveDataFile())
                return false;
        }
    }
    return true;
}
