// The data file: save, append, browse, clear and the exit questions.
#include "application.h"
#include "appdir.h"
#include "datafile.h"
#include "dialogs.h"
#include "savefile.h"
#include "typedfilename.h"
#include "errors.h"
#include "omrokufrm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>

QString TOmrOkuFrm::DataFilePath(const QString &name) const
{
    const QString typed = AppDirs::DataFolderPath() + u'/' + name + QStringLiteral(".txt");
    // The file chosen with "Gözat", also beside one whose extension differs in letter case only.
    if (!m_browsedFile.isEmpty() && QFileInfo(m_browsedFile).fileName().chopped(4) == name
        && QFileInfo(m_browsedFile).dir() == QFileInfo(typed).dir())
        return m_browsedFile;
    // As on Windows, SONUC.TXT is the file of the name SONUC.
    return TypedFileName::FindAgain(typed, { QStringLiteral("txt"), { QStringLiteral("txt") }, false });
}

// Save; true when the file was written.
bool TOmrOkuFrm::SaveDataFile()
{
    const QString name = Session->DataFileName();
    if (name.isEmpty())
        return false;
    const QString path = DataFilePath(name);
    bool written = false;
    RunCommand([&] {
        if (!DataFile::IsBareName(name))
            throw EFCreateError(SaveFile::CreateErrorText(path, QStringLiteral("Dosya adı klasör içeremez.")));
        // An empty list never replaces a file: its data would be gone.
        if (!Session->HasText() && QFile::exists(path)) {
            Dlg::MessageBox(QStringLiteral("Uyarı!"),
                            QStringLiteral("Kaydedilecek okunmuş bilgi yok.\r\n") + name
                                + QStringLiteral(" İsimli dosya olduğu gibi bırakıldı."),
                            Dlg::Icon::Information, Dlg::Ok);
            DosyaAd->setFocus();
            RefreshDefinitionFolder();
            return;
        }
        if (!QFile::exists(path)
            || Dlg::WarningDialog(name + QStringLiteral(" İsimli dosya Mevcut\rMevcut Dosya İçerisindeki Bilgiler,\r"
                                                        "Aşağıdaki Bilgilerle Değiştirilsin mi?"))
                == Dlg::Yes) {
            DataFile::Save(path, Session->Lines());
            Session->SetDataFileName(QString());
            ShowLines({});
            Sayac->setValue(0);
            written = true;
        }
        DosyaAd->setFocus();
        RefreshDefinitionFolder();
    });
    return written;
}

void TOmrOkuFrm::SpeedButton1Click()
{
    if (Session->DataFileName().isEmpty())
        return;
    // The save empties the list and the name: a batch going on would read
    // its next sheet into a list without a name and then stop for want of
    // one. It stops now instead, and the save runs once the sheet under way
    // is in the list, so the file holds every sheet read.
    if (Session->State() == TReadingState::Batch)
        Session->StartOrStop();
    if (AfterSheetLine([this] { SpeedButton1Click(); }))
        return;
    if (Session->State() != TReadingState::Idle) {
        m_saveAfterReading = true;
        return;
    }
    SaveDataFile();
}

void TOmrOkuFrm::AfterReading(TReadingState state)
{
    if (!m_saveAfterReading)
        return;
    // A reading started again meanwhile is the operator's choice over the save.
    if (state != TReadingState::Idle && state != TReadingState::Stopping) {
        m_saveAfterReading = false;
        return;
    }
    if (state == TReadingState::Idle) {
        m_saveAfterReading = false;
        // Once the session has finished with the sheet that ended the reading.
        QTimer::singleShot(0, this, &TOmrOkuFrm::SpeedButton1Click);
    }
}

void TOmrOkuFrm::Kaydet1Click() { SpeedButton1Click(); }

bool TOmrOkuFrm::AppendedBefore(const QString &path) const
{
    const QFileInfo offered(path);
    return std::any_of(m_appendedFiles.cbegin(), m_appendedFiles.cend(),
                       [&](const QString &appended) { return QFileInfo(appended) == offered; });
}

void TOmrOkuFrm::DosyaAdButtonClick()
{
    if (AfterSheetLine([this] { DosyaAdButtonClick(); }))
        return;
    const QString name = Session->DataFileName();
    if (name.isEmpty() || !DataFile::IsBareName(name))
        return;
    const QString path = DataFilePath(name);
    if (!QFile::exists(path))
        return;
    // Its records would go into the file twice.
    if (AppendedBefore(path)) {
        Dlg::MessageBox(QStringLiteral("Uyarı!"),
                        name + QStringLiteral(" İsimli dosyanın bilgileri zaten listede; ikinci kez eklenmedi.\r\n"
                                              "Kaydettiğinizde dosya, listedeki bütün bilgilerle değiştirilir."),
                        Dlg::Icon::Information, Dlg::Ok);
        return;
    }
    const int answer = Dlg::MessageBox(QStringLiteral("Uyarı!"), QStringLiteral("Dosya Zaten Mevcut.\r\nÜzerine Eklensinmi."),
                                       Dlg::Icon::Information, Dlg::Yes | Dlg::No);
    // Lines read and not yet saved are never thrown away.
    const bool memoHasLines = Session->HasText();
    if (answer == Dlg::Yes) {
        RunCommand([&] {
            QStringList lines = DataFile::Load(path);
            const bool fileHasLines = !lines.isEmpty();
            if (memoHasLines)
                lines += Session->Lines();
            ShowLines(lines);
            Sayac->setValue(int(lines.size()));
            if (fileHasLines)
                m_appendedFiles << QFileInfo(path).absoluteFilePath();
        });
    } else if (!memoHasLines) {
        ShowLines({});
    }
}

void TOmrOkuFrm::SpeedButton2Click()
{
    const QString chosen = Dlg::OpenFileName(AppDirs::DataFolderPath());
    if (!chosen.isEmpty()) {
        const QFileInfo info(chosen);
        const QString fileName = info.fileName();
        // A data file of the data folder is the file appended and saved, whatever the letter case of its ".txt".
        m_browsedFile.clear();
        if (fileName.size() > 4 && fileName.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)
            && info.dir() == QDir(AppDirs::DataFolderPath()))
            m_browsedFile = info.absoluteFilePath();
        Session->SetDataFileName(fileName.left(qMax<qsizetype>(0, fileName.size() - 4)));
        DosyaAdButtonClick();
    }
    RefreshDefinitionFolder();
}

// Clears the lines that the list held when the question was put; sheets of a
// batch read while it was up stay, and the counter counts what is left.
void TOmrOkuFrm::SBTemizleClick()
{
    if (AfterSheetLine([this] { SBTemizleClick(); }))
        return;
    const qsizetype asked = Session->Lines().size();
    if (Dlg::MessageBox(QStringLiteral("Lütfen Dikkat"),
                        QStringLiteral("Okunan veriler ekrandan silinecek\rSilmek İstediğinizden Emin misiniz?"),
                        Dlg::Icon::Information, Dlg::Yes | Dlg::No)
        == Dlg::Yes) {
        const QStringList left = Session->Lines().mid(asked);
        m_appendedFiles.clear();
        ShowLines(left);
        Sayac->setValue(int(left.size()));
    }
}

void TOmrOkuFrm::emizle1Click() { SBTemizleClick(); }

void TOmrOkuFrm::SpeedButton3Click() { close(); }

// The exit questions; false keeps the window open.
bool TOmrOkuFrm::FormClose()
{
    if (Dlg::MessageBox(QStringLiteral("Uyarı!"), WithSheetWarning(QStringLiteral("Programdan Çıkmak İstiyor musunuz? ")),
                        Dlg::Icon::Information, Dlg::Yes | Dlg::No)
        != Dlg::Yes)
        return false;
    if (Session->HasText()) {
        if (Dlg::MessageBox(QStringLiteral("Uyarı!"), QStringLiteral("Dosya Kaydedilmemiş .\r\nKayıt Etmek İstermisiniz.?"),
                            Dlg::Icon::Information, Dlg::Yes | Dlg::No)
            == Dlg::Yes) {
            // Data that was not written keeps the program open.
            if (Session->DataFileName().isEmpty()) {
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
