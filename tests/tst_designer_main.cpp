// The designer's main window as an operator uses it: start-up, opening and
// saving definitions through the file dialogs, the grid's row commands and
// row moves, and the field side file.
#include "designerfixture.h"
#include "resourcelimit.h"
#include "formdefinition.h"
#include "stringgrid.h"
#include "strutils.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QToolButton>

#include <optional>

using namespace DefinitionText;

// Drives the designer's main window through a DesignerFixture the way an operator would. Each test
// writes definition files under the fixture's folder, starts the form, and works it with clicks,
// keys, drags, and the modal file dialogs named OD and SD. WhenModal callbacks act inside modal
// windows while they are shown, and ModalCloser counts file dialogs that should not have opened.
// fx->requests holds the message requests, so a test can require none, or exactly the one it
// expects. Results are read from the grid through column, from Memo2 and Memo1, and from the files
// on disk byte for byte.
static const QString Header = QStringLiteral("60=48=3=T=ÖRNEK ŞIK");
static const QString AdLine = QStringLiteral("01=29=05=19=H=D=ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ=X=[AD]");
static const QString CevapLine = QStringLiteral("30=49=03=07=H=Y=ABCDE=X=[CEVAP]");
// NO covers the single column 12 under D, so its length is 1.
static const QString NoLine = QStringLiteral("05=14=12=12=H=D=0123456789=X=[NO]");

// A row with no cells at all also counts as empty.
static bool IsEmptyRow(const GridRow &row)
{
    for (const QString &cell : row)
        if (!cell.isEmpty())
            return false;
    return true;
}

class TstDesignerMain : public QObject {
    Q_OBJECT
private slots:
    void init();
    void startWithoutArgument();
    void startWithArgument();
    void startWithMissingFile();
    void folderCannotBeCreated();
    void openDefinition();
    void openCancelledOrMissing();
    void openBadNumberEmptiesEveryRow();
    void openOneDigitNumbers();
    void saveRoundTrip();
    void saveKeepsWhatTheGridDoesNotShow();
    void saveCancelledWritesNothing();
    void saveReadOtherwiseAsksFirst();
    void saveFailureKeepsOldFile_data();
    void saveFailureKeepsOldFile();
    void saveEmptyRowsAndOneDigitCounts();
    void savedUnderTheProposedNameReplacesTheOpenedFile();
    void proposedNameIsTheFileOpened();
    void proposedNameWithADotGetsTheExtension();
    void typedNameWithoutExtension_data();
    void typedNameWithoutExtension();
    void saveRefusesWhatTheHeaderCannotHold_data();
    void saveRefusesWhatTheHeaderCannotHold();
    void typedNameIsTheOnlyFileTouched_data();
    void typedNameIsTheOnlyFileTouched();
    void typedOverAProposalWhoseFileWentAway();
    void longLinesAreKeptWhole();
    void generatedNamesWriteOnlyTheirOwnFile_data();
    void generatedNamesWriteOnlyTheirOwnFile();
    void headerLabelsStandApartFromTheirEdits();
    void rowMoveByDragRecomputesStarts();
    void addAndDeleteRowsWithShortcuts();
    void deleteWithOneRow();
    void sideFile();
    void sideFileAfterMoveAndDelete();
    void sideFileCountsAsTheReaderWrites();
    void sideFileRefusesANameItCannotWrite_data();
    void sideFileRefusesANameItCannotWrite();
    void newFormEmptiesGridAndText();
    void closeEndsProgram();

private:
    // Held by pointer so that init can end one fixture before the next one is made.
    std::unique_ptr<DesignerFixture> fx;
    void openFile(const QString &name);
    QStringList column(int c) const;
    void dragRow(int from, int to);
};

// Control geometry is relative to the control's parent, so this holds only for controls whose
// parent is Panel1.
static bool Panel1Contains(TMainFrm *w, QWidget *control)
{
    return w->Panel1->rect().contains(control->geometry());
}

void TstDesignerMain::init()
{
    // A plain assignment would construct the new fixture first, and the old one's end would then
    // clear the interceptor the new one set up.
    fx.reset(); // its end clears the message interceptor
    fx = std::make_unique<DesignerFixture>();
}

// rows() holds only the field rows, without the title row that RowCount counts; the result lists
// cell c of each, top to bottom.
QStringList TstDesignerMain::column(int c) const
{
    QStringList out;
    for (const GridRow &r : fx->form->RzStringGrid1->rows())
        out << r[c];
    return out;
}

// An empty name stands for Escape, which leaves the open dialog without opening a file.
void TstDesignerMain::openFile(const QString &name) { fx->useFileDialog(fx->form->SpeedButton3, "OD", name); }

// Drags field row from by its first cell onto field row to (grid row numbers).
void TstDesignerMain::dragRow(int from, int to)
{
    TRzStringGrid *g = fx->form->RzStringGrid1;
    QWindow *w = fx->window();
    auto at = [g](int row) {
        // Grid row numbers count the title row, so field row n is model row n − 1; the press lands
        // on the handle column.
        const QRect r = g->visualRect(g->model()->index(row - 1, ColHandle));
        return g->viewport()->mapTo(g->window(), r.center());
    };
    QTest::mouseMove(w, at(from));
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at(from));
    // The move to the halfway point and then onto the target, before the release, makes the
    // gesture a drag across the rows rather than a click.
    QTest::mouseMove(w, (at(from) + at(to)) / 2);
    QTest::mouseMove(w, at(to));
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at(to));
}

void TstDesignerMain::startWithoutArgument()
{
    // start returns whether the form came up.
    QVERIFY(fx->start());
    TMainFrm *w = fx->form.get();
    QCOMPARE(w->windowTitle(), QStringLiteral("Selvora FMT Hazırlama Programı"));
    QCOMPARE(w->size(), QSize(679, 397));
    // Two rows are the title row and one empty field row.
    QCOMPARE(w->RzStringGrid1->RowCount(), 2);
    QVERIFY(IsEmptyRow(w->RzStringGrid1->rows().at(0)));
    const QStringList titles{ "•", "Alan Adı", "B Satır", "S Satır", "B Sütun", "S Sütun", "Dizilim", "Veri", "Başlangıç", "Uzunluk" };
    const QList<int> widths{ 10, 100, 48, 48, 48, 48, 48, 120, 65, 65 };
    for (int c = 0; c < ColumnCount; ++c) {
        QCOMPARE(w->RzStringGrid1->model()->headerData(c, Qt::Horizontal).toString(), titles.at(c));
        QCOMPARE(w->RzStringGrid1->columnWidth(c), widths.at(c));
        // No title is cut.
        QVERIFY2(w->RzStringGrid1->horizontalHeader()->fontMetrics().horizontalAdvance(titles.at(c)) + 4 <= widths.at(c)
                     || c == 0,
                 qPrintable(titles.at(c)));
    }
    QVERIFY(w->EdtFormAd->text().isEmpty() && w->EdtTMSayi->text().isEmpty() && w->EdtSutSayi->text().isEmpty());
    // The side box starts on its first item, which has no text.
    QCOMPARE(w->EdtTMYer->currentIndex(), 0);
    QCOMPARE(w->EdtTMYer->currentText(), QString());
    // Starting creates the Fmt folder.
    QVERIFY(QDir(fx->path("Fmt")).exists());
    QVERIFY(fx->requests.isEmpty());
    QVERIFY(!QApplication::activeModalWidget());
    QVERIFY(!w->Button1->isVisible() && !w->Edit1->isVisible() && !w->Memo1->isVisible());
    QCOMPARE(w->SpeedButton1->focusPolicy(), Qt::NoFocus);
    QCOMPARE(w->SatrEkle1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Insert));
    QCOMPARE(w->SatrSil1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    QCOMPARE(w->BilgileriKaydet1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    // The print form exists from the start but stays hidden.
    QVERIFY(fx->printForm && !fx->printForm->isVisible());
    DesignerFixture::screenshot(w, "designer-main-empty");
}

void TstDesignerMain::startWithArgument()
{
    fx->writeFile("Fmt/ORNEK.fmt", DesignerFixture::fileBytes({ Header, AdLine, CevapLine }));
    // The design surface opens at once, over the main window.
    QStringList gridWhileDesigning;
    bool designed = false;
    // The callback runs while the design surface is modal, so it records what the grid holds at
    // that moment.
    WhenModal("FrmDesign", [&](QWidget *m) {
        designed = true;
        for (const GridRow &r : fx->form->RzStringGrid1->rows())
            gridWhileDesigning << r[ColStart];
        m->close();
    });
    QVERIFY(fx->start(fx->path("Fmt/ORNEK.fmt")));
    TMainFrm *w = fx->form.get();
    QTRY_VERIFY(designed);
    // The starts are already computed, 1 and 1 + 15 = 16, before the design surface closes.
    QCOMPARE(gridWhileDesigning, (QStringList{ "1", "16" }));
    QTRY_COMPARE(column(ColName), (QStringList{ "AD", "CEVAP" }));
    QCOMPARE(column(ColStart), (QStringList{ "1", "16" }));
    QCOMPARE(column(ColLength), (QStringList{ "15", "20" }));
    QCOMPARE(w->EdtFormAd->text(), QStringLiteral("ÖRNEK ŞIK"));
    QVERIFY(fx->requests.isEmpty());
    // The start-up file is opened once.
    QVERIFY(w->Edit1->text().isEmpty());
}

void TstDesignerMain::startWithMissingFile()
{
    QVERIFY(fx->start(fx->path("Fmt/YOK.fmt")));
    // The check waits, because the message may come only after start has returned.
    QTRY_COMPARE(fx->errorBoxes().size(), 1);
    const Dlg::Request r = fx->errorBoxes().at(0);
    QCOMPARE(r.caption, QStringLiteral("Selvora FMT"));
    QCOMPARE(r.icon, Dlg::Icon::Error);
    QVERIFY2(r.text.startsWith(QStringLiteral("Cannot open file \"")) && r.text.endsWith(u'.'), qPrintable(r.text));
    // The grid stays as it starts, with its title row and one empty row.
    QCOMPARE(fx->form->RzStringGrid1->RowCount(), 2);
    QVERIFY(fx->form->Memo2->Lines().isEmpty());
    QVERIFY(fx->form->EdtFormAd->text().isEmpty());
}

void TstDesignerMain::folderCannotBeCreated()
{
    // A file where the folder should be.
    fx->writeFile("Fmt", "x");
    QVERIFY(fx->start());
    QCOMPARE(fx->errorBoxes().size(), 1);
    QCOMPARE(fx->errorBoxes().at(0).caption, QStringLiteral("Selvora FMT"));
    QCOMPARE(fx->errorBoxes().at(0).text, QStringLiteral("I/O error."));
    // The grid's titles and column widths are set even though the folder failed.
    QCOMPARE(fx->form->RzStringGrid1->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Alan Adı"));
    QCOMPARE(fx->form->RzStringGrid1->columnWidth(7), 120);
}

void TstDesignerMain::openDefinition()
{
    fx->writeFile("Fmt/ORNEK.fmt", DesignerFixture::fileBytes({ Header, AdLine, CevapLine }));
    QVERIFY(fx->start());
    QString folder;
    QStringList filters;
    fx->useFileDialog(fx->form->SpeedButton3, "OD", "ORNEK.fmt", [&](QFileDialog *d) {
        folder = d->directory().absolutePath();
        filters = d->nameFilters();
    });
    // The open dialog starts in the Fmt folder.
    QCOMPARE(folder, QDir(fx->path("Fmt")).absolutePath());
    // Opening offers both the fmt and the txt filter.
    QCOMPARE(filters, (QStringList{ "FMT Dosyaları (*.fmt)", "TXT Dosyaları (*.txt)" }));
    TMainFrm *w = fx->form.get();
    QCOMPARE(w->EdtFormAd->text(), QStringLiteral("ÖRNEK ŞIK"));
    QCOMPARE(w->EdtTMSayi->text(), QStringLiteral("60"));
    QCOMPARE(w->EdtSutSayi->text(), QStringLiteral("48"));
    // The header's capital T is shown as SOLDA.
    QCOMPARE(w->EdtTMYer->currentText(), QStringLiteral("SOLDA"));
    QCOMPARE(column(ColName), (QStringList{ "AD", "CEVAP" }));
    QCOMPARE(column(ColFirstRow), (QStringList{ "01", "30" }));
    QCOMPARE(column(ColLastRow), (QStringList{ "29", "49" }));
    QCOMPARE(column(ColFirstCol), (QStringList{ "05", "03" }));
    QCOMPARE(column(ColLastCol), (QStringList{ "19", "07" }));
    QCOMPARE(column(ColArrangement), (QStringList{ "D", "Y" }));
    QCOMPARE(column(ColValues), (QStringList{ "ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ", "ABCDE" }));
    // CEVAP starts after AD's 15 characters: 1 + 15 = 16.
    QCOMPARE(column(ColStart), (QStringList{ "1", "16" }));
    QCOMPARE(column(ColLength), (QStringList{ "15", "20" }));
    // Memo2 holds the file's lines as read.
    QCOMPARE(w->Memo2->Lines(), (QStringList{ Header, AdLine, CevapLine }));
    QVERIFY(fx->requests.isEmpty());
    DesignerFixture::screenshot(w, "designer-main-opened");
}

void TstDesignerMain::openCancelledOrMissing()
{
    fx->writeFile("Fmt/ORNEK.fmt", DesignerFixture::fileBytes({ Header, AdLine }));
    QVERIFY(fx->start());
    openFile("ORNEK.fmt");
    TMainFrm *w = fx->form.get();
    const GridRows before = w->RzStringGrid1->rows();

    openFile(QString()); // Escape
    QCOMPARE(w->Memo2->Lines(), (QStringList{ Header, AdLine }));
    QCOMPARE(w->RzStringGrid1->rows(), before);
    QVERIFY(fx->requests.isEmpty());

    // A name with no file shows an error and changes none of the shown definition.
    openFile("YOK.fmt");
    QCOMPARE(fx->errorBoxes().size(), 1);
    QVERIFY2(fx->errorBoxes().at(0).text.startsWith(QStringLiteral("Cannot open file \"")), qPrintable(fx->errorBoxes().at(0).text));
    QCOMPARE(w->Memo2->Lines(), (QStringList{ Header, AdLine }));
    QCOMPARE(w->RzStringGrid1->rows(), before);
    QCOMPARE(w->EdtFormAd->text(), QStringLiteral("ÖRNEK ŞIK"));
}

void TstDesignerMain::openBadNumberEmptiesEveryRow()
{
    fx->writeFile("Fmt/ORNEK.fmt", DesignerFixture::fileBytes({ "60=48=3=D=ORNEK", AdLine, CevapLine, NoLine, NoLine }));
    // KOPYA's third field line has the letter x for its third number.
    fx->writeFile("Fmt/KOPYA.fmt", DesignerFixture::fileBytes({ "50=48=3=T=ORNEK", CevapLine, "5=14=x=12=H=D=0123456789=X=[NO]", AdLine }));
    QVERIFY(fx->start());
    openFile("ORNEK.fmt");
    TMainFrm *w = fx->form.get();
    const GridRows before = w->RzStringGrid1->rows();
    openFile("KOPYA.fmt");
    QCOMPARE(fx->errorBoxes().size(), 1);
    // The error box adds a final period to the conversion message.
    QCOMPARE(fx->errorBoxes().at(0).text, QStringLiteral("'x' is not a valid integer value."));
    QCOMPARE(fx->errorBoxes().at(0).caption, QStringLiteral("Selvora FMT"));
    // Nothing of the failed file is shown or saved: the definition opened
    // before stays, and "Kaydet" proposes its file, not the form name.
    QCOMPARE(w->RzStringGrid1->rows(), before);
    QCOMPARE(w->Memo2->Lines(), (QStringList{ "60=48=3=D=ORNEK", AdLine, CevapLine, NoLine, NoLine }));
    QString proposed;
    // The callback reads the proposed name, and the empty name then leaves the dialog without
    // saving.
    fx->useFileDialog(w->BitBtn1, "SD", QString(), [&](QFileDialog *d) {
        proposed = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
    });
    QCOMPARE(proposed, QStringLiteral("ORNEK.fmt"));
}

// A line the reader program loads opens without an error, numbers of one
// digit included.
void TstDesignerMain::openOneDigitNumbers()
{
    fx->writeFile("Fmt/YENI.fmt", DesignerFixture::fileBytes({ "50=48=3=T=YENI", CevapLine, "5=14=12=12=H=D=0123456789=X=[NO]", AdLine }));
    QVERIFY(fx->start());
    openFile("YENI.fmt");
    QVERIFY(fx->errorBoxes().isEmpty());
    QCOMPARE(column(ColName), (QStringList{ "CEVAP", "NO", "AD" }));
    QCOMPARE(column(ColFirstRow), (QStringList{ "30", "05", "01" }));
    QCOMPARE(column(ColLength), (QStringList{ "20", "1", "15" }));
    // Starts add up the lengths: CEVAP 1, NO 1 + 20 = 21, AD 21 + 1 = 22.
    QCOMPARE(column(ColStart), (QStringList{ "1", "21", "22" }));
}

void TstDesignerMain::saveRoundTrip()
{
    // The last line has a one-letter Turkish name and X as its values.
    const QByteArray original = DesignerFixture::fileBytes({ Header, AdLine, CevapLine, NoLine, "05=05=07=07=H=D=X=X=[Ğ]" });
    fx->writeFile("Fmt/ORNEK.fmt", original);
    QVERIFY(fx->start());
    openFile("ORNEK.fmt");
    QString proposed, folder, filter;
    // KOPYA is typed over the proposal.
    fx->useFileDialog(fx->form->BitBtn1, "SD", "KOPYA", [&](QFileDialog *d) {
        proposed = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        folder = d->directory().absolutePath();
        filter = d->selectedNameFilter();
    });
    // The file opened, not the form name.
    QCOMPARE(proposed, QStringLiteral("ORNEK.fmt"));
    QCOMPARE(folder, QDir(fx->path("Fmt")).absolutePath());
    // The save dialog's filter is the capital *.FMT, unlike the small fmt filter of the open
    // dialog.
    QCOMPARE(filter, QStringLiteral("FMT dosyaları (*.FMT)"));
    // The typed name gets the filter's .FMT, and the file is the opened bytes unchanged.
    QCOMPARE(fx->readFile("Fmt/KOPYA.FMT"), original);
    QVERIFY(fx->readFile("Fmt/KOPYA.FMT").contains("\xD6RNEK \xDEIK")); // Ö and Ş as single bytes
    QVERIFY(fx->requests.isEmpty());

    // Onto an existing file: replaced without a question.
    fx->writeFile("Fmt/VAR.fmt", "eski");
    fx->useFileDialog(fx->form->BitBtn1, "SD", "VAR.fmt");
    QCOMPARE(fx->readFile("Fmt/VAR.fmt"), original);
    QVERIFY(fx->requests.isEmpty());
}

void TstDesignerMain::saveKeepsWhatTheGridDoesNotShow()
{
    // "~21" after AD's name and the trailing "=SABIT=5=S" on NO are not grid cells, and MinOkuma
    // is 4.
    const QByteArray original = DesignerFixture::fileBytes({ "60=48=4=D=A", AdLine + "~21", NoLine + "=SABIT=5=S" });
    fx->writeFile("Fmt/A.fmt", original);
    QVERIFY(fx->start());
    openFile("A.fmt");
    fx->useFileDialog(fx->form->BitBtn1, "SD", "B.fmt");
    // Saved unchanged under a new file name, the file is byte for byte the one opened.
    QCOMPARE(fx->readFile("Fmt/B.fmt"), original);
    // A new name rewrites the header alone, its MinOkuma kept.
    fx->form->EdtFormAd->setText("C");
    fx->useFileDialog(fx->form->BitBtn1, "SD", "C.fmt");
    QCOMPARE(fx->readFile("Fmt/C.fmt"), DesignerFixture::fileBytes({ "60=48=4=D=C", AdLine + "~21", NoLine + "=SABIT=5=S" }));
    QVERIFY(fx->requests.isEmpty());
}

// A name whose last blanks the reader cuts once its line ends the file: the
// save names the line and asks; "No" writes nothing.
void TstDesignerMain::saveReadOtherwiseAsksFirst()
{
    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ "60=48=3=D=A", NoLine + "  ", AdLine }));
    QVERIFY(fx->start());
    openFile("A.fmt");
    TMainFrm *w = fx->form.get();
    // NO is dragged below AD, so its name with two trailing blanks now ends the file.
    dragRow(1, 2);
    QCOMPARE(column(ColName), (QStringList{ "AD", "NO]  " }));
    {
        // Inside this block any file dialog that opens is closed and counted.
        ModalCloser dialogs(ModalCloser::FileDialog);
        // The confirmation is answered No.
        fx->answer(Dlg::No);
        fx->click(w->BitBtn1);
        QTRY_COMPARE(fx->requests.size(), 1);
        const Dlg::Request asked = fx->requests.at(0);
        QCOMPARE(asked.caption, QStringLiteral("Onay Gerekli !"));
        QCOMPARE(asked.buttons, int(Dlg::Yes | Dlg::No));
        // The question quotes the line Misreadings names, counted with the header as the first
        // line.
        QVERIFY2(asked.text.contains(QStringLiteral("3. satır (NO]  ): alan adı başka okunur.")), qPrintable(asked.text));
        // The 100 ms wait gives a file dialog time to appear; the count below shows none did.
        QTest::qWait(100);
        QCOMPARE(dialogs.closed, 0);
    }

    fx->requests.clear();
    // Answered Yes, the save goes on to the file dialog after the one question.
    fx->answer(Dlg::Yes);
    fx->useFileDialog(w->BitBtn1, "SD", "B.fmt");
    QCOMPARE(fx->requests.size(), 1);
    // B.fmt holds the moved order, with NO's trailing blanks kept.
    QCOMPARE(fx->readFile("Fmt/B.fmt"), DesignerFixture::fileBytes({ "60=48=3=D=A", AdLine, NoLine + "  " }));
}

void TstDesignerMain::saveCancelledWritesNothing()
{
    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ "60=48=3=D=A", AdLine + "~21" }));
    QVERIFY(fx->start());
    openFile("A.fmt");
    const QStringList files = QDir(fx->path("Fmt")).entryList(QDir::Files);
    // An empty name leaves the dialog, and neither the text nor the folder changes.
    fx->useFileDialog(fx->form->BitBtn1, "SD", QString());
    QCOMPARE(fx->form->Memo2->Lines(), (QStringList{ "60=48=3=D=A", AdLine + "~21" }));
    QCOMPARE(QDir(fx->path("Fmt")).entryList(QDir::Files), files);
}

void TstDesignerMain::saveFailureKeepsOldFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("full disk") << "full";
    QTest::newRow("missing folder") << "folder";
}

void TstDesignerMain::saveFailureKeepsOldFile()
{
    QFETCH(QString, how);
    QStringList lines{ Header };
    // 200 lines of 33 characters make over 6,600 bytes, far above the 1,024 the size limit allows.
    for (int i = 0; i < 200; ++i)
        lines << NoLine;
    fx->writeFile("Fmt/BUYUK.fmt", DesignerFixture::fileBytes(lines));
    fx->writeFile("Fmt/ESKI.fmt", "eski icerik\r\n");
    QVERIFY(fx->start());
    openFile("BUYUK.fmt");
    // The full case saves over the existing ESKI.fmt; the other case aims at a folder YOK that
    // does not exist.
    const QString target = how == u"full" ? QStringLiteral("ESKI.fmt") : QStringLiteral("YOK/X.fmt");
    std::optional<FileSizeLimit> full;
    if (how == u"full") {
        full.emplace(1024);
        // ok() confirms that the limit took effect before the save.
        QVERIFY(full->ok());
    }
    WhenModal("SD", [&](QWidget *m) {
        auto *d = qobject_cast<QFileDialog *>(m);
        // A pasted path is taken as pasted, over the proposed name.
        auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        DesignerFixture::focus(edit);
        edit->selectAll();
        // The full absolute path is pasted into the name edit.
        PasteText(d->windowHandle(), QDir(fx->path("Fmt")).absoluteFilePath(target));
        QTest::keyClick(d->windowHandle(), Qt::Key_Return);
    });
    fx->click(fx->form->BitBtn1);
    QTRY_COMPARE(fx->errorBoxes().size(), 1);
    // The limit is lifted as soon as the error has been seen.
    full.reset();
    const QString text = fx->errorBoxes().at(0).text;
    QVERIFY2(text.startsWith(QStringLiteral("Cannot create file \"")), qPrintable(text));
    QVERIFY(text.endsWith(u'.'));
    // The failed save leaves the old file's bytes as they were.
    QCOMPARE(fx->readFile("Fmt/ESKI.fmt"), QByteArray("eski icerik\r\n"));
    // The text still holds the opened file's lines.
    QCOMPARE(fx->form->Memo2->Lines(), lines);
}

void TstDesignerMain::saveEmptyRowsAndOneDigitCounts()
{
    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ "60=48=3=D=A", AdLine, CevapLine }));
    QVERIFY(fx->start());
    openFile("A.fmt");
    TMainFrm *w = fx->form.get();
    // An added row dragged to the top, another left at the end.
    DesignerFixture::focus(w->RzStringGrid1);
    QTest::keyClick(fx->window(), Qt::Key_Insert, Qt::ControlModifier);
    QTest::keyClick(fx->window(), Qt::Key_Insert, Qt::ControlModifier);
    // Five rows are the title row, two fields and two empty rows.
    QCOMPARE(w->RzStringGrid1->RowCount(), 5);
    // Grid row 3 is the first empty row added; it moves to the top.
    dragRow(3, 1);
    QCOMPARE(column(ColName), (QStringList{ "", "AD", "CEVAP", "" }));
    // An empty row has no start and takes none from the rows after it.
    QCOMPARE(column(ColStart), (QStringList{ "", "1", "16", "" }));
    QVERIFY(fx->errorBoxes().isEmpty());

    DesignerFixture::focus(w->EdtTMSayi);
    w->EdtTMSayi->selectAll();
    // Typing over the selected text replaces the count.
    TypeText(fx->window(), "9");
    DesignerFixture::focus(w->EdtSutSayi);
    w->EdtSutSayi->selectAll();
    TypeText(fx->window(), "8");
    fx->useFileDialog(w->BitBtn1, "SD", "B.fmt");
    // Both counts are written with two digits, 09 and 08, and the empty rows are not written.
    QCOMPARE(fx->readFile("Fmt/B.fmt"), DesignerFixture::fileBytes({ "09=08=3=D=A", AdLine, CevapLine }));

    // The designer's own next open reads the header again.
    openFile("B.fmt");
    QCOMPARE(w->EdtTMSayi->text(), QStringLiteral("09"));
    QCOMPARE(w->EdtSutSayi->text(), QStringLiteral("08"));
    QCOMPARE(w->EdtTMYer->currentText(), QStringLiteral("SAĞDA"));
    QCOMPARE(w->EdtFormAd->text(), QStringLiteral("A"));

    // A grid without any field saves its header alone.
    w->SatrSil1Click();
    w->SatrSil1Click();
    fx->useFileDialog(w->BitBtn1, "SD", "C.fmt");
    // Without any field, the file is the header line alone.
    QCOMPARE(fx->readFile("Fmt/C.fmt"), DesignerFixture::fileBytes({ "09=08=3=D=A" }));
}

void TstDesignerMain::savedUnderTheProposedNameReplacesTheOpenedFile()
{
    fx->writeFile("Fmt/ORNEK.fmt", DesignerFixture::fileBytes({ "60=48=3=T=ORNEK", AdLine }));
    QVERIFY(fx->start());
    TMainFrm *w = fx->form.get();
    // ORNEK without an extension finds ORNEK.fmt.
    openFile("ORNEK");
    QCOMPARE(w->EdtSutSayi->text(), QStringLiteral("48"));
    DesignerFixture::focus(w->EdtSutSayi);
    w->EdtSutSayi->selectAll();
    TypeText(fx->window(), "40");
    fx->useFileDialog(w->BitBtn1, "SD", "ORNEK");
    // Saving under the proposal rewrites ORNEK.fmt and creates no ORNEK.FMT beside it.
    QCOMPARE(QDir(fx->path("Fmt")).entryList(QDir::Files), QStringList{ "ORNEK.fmt" });
    QCOMPARE(fx->readFile("Fmt/ORNEK.fmt"), DesignerFixture::fileBytes({ "60=40=3=T=ORNEK", AdLine }));
    // Opened again by the same name, it shows what was saved.
    w->EdtSutSayi->clear();
    openFile("ORNEK");
    QCOMPARE(w->EdtSutSayi->text(), QStringLiteral("40"));
    QVERIFY(fx->requests.isEmpty());
}

// The proposed name after "FMT Aç" is the file opened, exactly: saved
// under it, that file changes and none beside it.
void TstDesignerMain::proposedNameIsTheFileOpened()
{
    fx->writeFile("Fmt/ORNEK.fmt", DesignerFixture::fileBytes({ "60=48=3=T=ÖRNEK ŞIK", AdLine }));
    // The two files differ only in the case of the extension, and each has its own form name.
    fx->writeFile("Fmt/ORNEK.FMT", DesignerFixture::fileBytes({ "30=20=3=D=ORNEK", NoLine }));
    QVERIFY(fx->start());
    TMainFrm *w = fx->form.get();
    // Opening ORNEK reads the small .fmt file, as its form name shows.
    openFile("ORNEK");
    QCOMPARE(w->EdtFormAd->text(), QStringLiteral("ÖRNEK ŞIK"));
    DesignerFixture::focus(w->EdtSutSayi);
    w->EdtSutSayi->selectAll();
    TypeText(fx->window(), "40");
    // Builds a dialog callback that records the proposed name and the dialog's folder into the
    // given strings.
    auto proposal = [this](QString &name, QString &folder) {
        return [&name, &folder](QFileDialog *d) {
            name = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
            folder = d->directory().absolutePath();
        };
    };
    QString name, folder;
    fx->useFileDialog(w->BitBtn1, "SD", "ORNEK.fmt", proposal(name, folder));
    QCOMPARE(name, QStringLiteral("ORNEK.fmt"));
    QCOMPARE(folder, QDir(fx->path("Fmt")).absolutePath());
    QCOMPARE(fx->readFile("Fmt/ORNEK.fmt"), DesignerFixture::fileBytes({ "60=40=3=T=ÖRNEK ŞIK", AdLine }));
    // The file with the capital extension keeps its bytes.
    QCOMPARE(fx->readFile("Fmt/ORNEK.FMT"), DesignerFixture::fileBytes({ "30=20=3=D=ORNEK", NoLine }));

    // Saved under another name, that file is the one proposed next.
    fx->useFileDialog(w->BitBtn1, "SD", "KOPYA");
    fx->useFileDialog(w->BitBtn1, "SD", "KOPYA.FMT", proposal(name, folder));
    // After a save under KOPYA, the next proposal is the file written, KOPYA.FMT.
    QCOMPARE(name, QStringLiteral("KOPYA.FMT"));

    // A file opened from another folder is proposed there.
    fx->writeFile("Baska/DIS.fmt", DesignerFixture::fileBytes({ "30=20=3=D=DIS", NoLine }));
    // The full path opens a file outside the Fmt folder.
    fx->useFileDialog(fx->form->SpeedButton3, "OD", QDir(fx->path("Baska")).absoluteFilePath("DIS.fmt"));
    fx->useFileDialog(w->BitBtn1, "SD", "DIS.fmt", proposal(name, folder));
    // The proposal is in that file's own folder.
    QCOMPARE(folder, QDir(fx->path("Baska")).absolutePath());
    QCOMPARE(fx->readFile("Baska/DIS.fmt"), DesignerFixture::fileBytes({ "30=20=3=D=DIS", NoLine }));
    // Nothing is written into Fmt under that name.
    QVERIFY(!QFile::exists(fx->path("Fmt/DIS.fmt")));

    // A new form proposes its name.
    WhenModal("FrmilkSatir", [](QWidget *m) { static_cast<QDialog *>(m)->findChild<QPushButton *>("Button2")->click(); });
    fx->click(w->SpeedButton1);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    w->EdtFormAd->setText("YENI");
    w->EdtTMSayi->setText("30");
    w->EdtSutSayi->setText("20");
    fx->useFileDialog(w->BitBtn1, "SD", QString(), proposal(name, folder));
    // After a new form, the proposal is the form name without an extension.
    QCOMPARE(name, QStringLiteral("YENI"));
    QCOMPARE(folder, QDir(fx->path("Fmt")).absolutePath());
    QVERIFY(fx->requests.isEmpty());
}

// A form name with a dot, saved under the proposed name, is a definition
// file that "FMT Aç" finds by that name.
void TstDesignerMain::proposedNameWithADotGetsTheExtension()
{
    QVERIFY(fx->start());
    TMainFrm *w = fx->form.get();
    DesignerFixture::focus(w->EdtFormAd);
    TypeText(fx->window(), "SINAV.2024");
    DesignerFixture::focus(w->EdtTMSayi);
    TypeText(fx->window(), "30");
    DesignerFixture::focus(w->EdtSutSayi);
    TypeText(fx->window(), "20");
    fx->useFileDialog(w->BitBtn1, "SD", "SINAV.2024");
    // The ".2024" is not taken as an extension: the file gets ".FMT" after the whole name.
    QCOMPARE(QDir(fx->path("Fmt")).entryList(QDir::Files), QStringList{ "SINAV.2024.FMT" });
    // The side box, left on its empty first item, is written as D.
    QCOMPARE(fx->readFile("Fmt/SINAV.2024.FMT"), DesignerFixture::fileBytes({ "30=20=3=D=SINAV.2024" }));
    w->EdtFormAd->clear();
    // Opening by the same name without an extension finds the file just written.
    openFile("SINAV.2024");
    QCOMPARE(w->EdtFormAd->text(), QStringLiteral("SINAV.2024"));
    QVERIFY(fx->requests.isEmpty());
}

void TstDesignerMain::typedNameWithoutExtension_data()
{
    QTest::addColumn<QString>("command"); // "open", "save" or "side"
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("file");    // the file opened or written
    QTest::addColumn<QStringList>("after"); // the folder's files afterwards

    QTest::addRow("open, small extension") << "open" << QStringList{ "ORNEK.fmt" } << "ORNEK" << "ORNEK.fmt"
                                           << QStringList{ "ORNEK.fmt" };
    QTest::addRow("open, capital extension") << "open" << QStringList{ "ORNEK.FMT" } << "ORNEK" << "ORNEK.FMT"
                                             << QStringList{ "ORNEK.FMT" };
    QTest::addRow("open, mixed extension") << "open" << QStringList{ "ORNEK.Fmt", "ORNEKLER.fmt" } << "ORNEK"
                                           << "ORNEK.Fmt" << QStringList{ "ORNEK.Fmt", "ORNEKLER.fmt" };
    QTest::addRow("open, both: the own extension") << "open" << QStringList{ "ORNEK.FMT", "ORNEK.fmt" } << "ORNEK"
                                                   << "ORNEK.fmt" << QStringList{ "ORNEK.FMT", "ORNEK.fmt" };
    QTest::addRow("save, small extension") << "save" << QStringList{ "ORNEK.fmt" } << "ORNEK" << "ORNEK.fmt"
                                           << QStringList{ "ORNEK.fmt" };
    QTest::addRow("save, new file") << "save" << QStringList{ "ORNEK.fmt" } << "YENI" << "YENI.FMT"
                                    << QStringList{ "ORNEK.fmt", "YENI.FMT" };
    QTest::addRow("save, name in other letters") << "save" << QStringList{ "ORNEK.fmt" } << "ornek" << "ornek.FMT"
                                                 << QStringList{ "ORNEK.fmt", "ornek.FMT" };
    // The default extension in other letters is the same file, as on Windows.
    QTest::addRow("save, extension typed") << "save" << QStringList{ "ORNEK.fmt" } << "ORNEK.FMT" << "ORNEK.fmt"
                                           << QStringList{ "ORNEK.fmt" };
    QTest::addRow("save, other extension typed") << "save" << QStringList{ "ORNEK.fmt" } << "ORNEK.txt" << "ORNEK.txt"
                                                 << QStringList{ "ORNEK.fmt", "ORNEK.txt" };
    QTest::addRow("save, other extension kept") << "save" << QStringList{ "ORNEK.txt" } << "ORNEK" << "ORNEK.FMT"
                                                << QStringList{ "ORNEK.FMT", "ORNEK.txt" };
    // "ORNEK" means the same file in both dialogs.
    QTest::addRow("save, both: the file the open finds") << "save" << QStringList{ "ORNEK.FMT", "ORNEK.fmt" } << "ORNEK"
                                                         << "ORNEK.fmt" << QStringList{ "ORNEK.FMT", "ORNEK.fmt" };
    QTest::addRow("save, both, one typed exactly") << "save" << QStringList{ "ORNEK.FMT", "ORNEK.fmt" } << "ORNEK.FMT"
                                                   << "ORNEK.FMT" << QStringList{ "ORNEK.FMT", "ORNEK.fmt" };
    QTest::addRow("save, a dot in the name") << "save" << QStringList() << "SINAV.2024" << "SINAV.2024.FMT"
                                             << QStringList{ "SINAV.2024.FMT" };
    QTest::addRow("save, a dot and the extension") << "save" << QStringList{ "SINAV.2024.fmt" } << "SINAV.2024.FMT"
                                                   << "SINAV.2024.fmt" << QStringList{ "SINAV.2024.fmt" };
    QTest::addRow("open, a dot in the name") << "open" << QStringList{ "SINAV.2024.FMT" } << "SINAV.2024"
                                             << "SINAV.2024.FMT" << QStringList{ "SINAV.2024.FMT" };
    // What an earlier save left without the extension opens as before.
    QTest::addRow("open, a file without the extension") << "open" << QStringList{ "SINAV.2024" } << "SINAV.2024"
                                                        << "SINAV.2024" << QStringList{ "SINAV.2024" };
    QTest::addRow("side file, a dot in the name") << "side" << QStringList() << "SINAV.2024_sbl" << "SINAV.2024_sbl.txt"
                                                  << QStringList{ "SINAV.2024_sbl.txt" };
    QTest::addRow("side file, capital extension") << "side" << QStringList{ "ORNEK_sbl.TXT" } << "ORNEK_sbl"
                                                  << "ORNEK_sbl.TXT" << QStringList{ "ORNEK_sbl.TXT" };
    QTest::addRow("side file, new") << "side" << QStringList() << "ORNEK_sbl" << "ORNEK_sbl.txt"
                                    << QStringList{ "ORNEK_sbl.txt" };
}

// A name typed without an extension means the file of that name, whatever
// the letter case of its extension; a new file gets the dialog's own.
void TstDesignerMain::typedNameWithoutExtension()
{
    QFETCH(QString, command);
    QFETCH(QStringList, existing);
    QFETCH(QString, typed);
    QFETCH(QString, file);
    QFETCH(QStringList, after);

    // Each file's form name is its own file name, so after an open the form name edit tells which
    // file was read.
    for (const QString &f : existing)
        fx->writeFile("Fmt/" + f, DesignerFixture::fileBytes({ "60=48=3=D=" + f, NoLine }));
    QVERIFY(fx->start());
    TMainFrm *w = fx->form.get();
    w->EdtFormAd->setText("ORNEK");
    w->EdtTMSayi->setText("30");
    w->EdtSutSayi->setText("20");
    if (command == u"open") {
        openFile(typed);
        QCOMPARE(w->EdtFormAd->text(), file);
    } else if (command == u"save") {
        fx->useFileDialog(w->BitBtn1, "SD", typed);
        // A start without a file has no fields, so the saved definition is the header alone, with
        // D for the empty side.
        QCOMPARE(fx->readFile("Fmt/" + file), DesignerFixture::fileBytes({ "30=20=3=D=ORNEK" }));
    } else {
        // The side file is written through Ctrl+B while the grid has the focus.
        fx->useFileDialog(
            [w] {
                DesignerFixture::focus(w->RzStringGrid1);
                QTest::keyClick(w->windowHandle(), Qt::Key_B, Qt::ControlModifier);
            },
            "SD", typed);
        // The side file holds the form name and ":-" for the one empty row.
        QCOMPARE(fx->readFile("Fmt/" + file), QByteArray("ORNEK\r\n:-\r\n"));
    }
    // Files are listed sorted by name, the same order as the after column.
    QCOMPARE(QDir(fx->path("Fmt")).entryList(QDir::Files, QDir::Name), after);
    // No other file is touched.
    for (const QString &f : existing)
        if (f != file)
            QCOMPARE(fx->readFile("Fmt/" + f), DesignerFixture::fileBytes({ "60=48=3=D=" + f, NoLine }));
    QVERIFY(fx->requests.isEmpty());
}

void TstDesignerMain::saveRefusesWhatTheHeaderCannotHold_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message"); // none: saved

    // Both counts must lie between 1 and 99.
    const QString tm = QStringLiteral("TM Sayısı 1 ile 99 arasında bir tam sayı olmalıdır.");
    const QString sutun = QStringLiteral("Sütun Sayısı 1 ile 99 arasında bir tam sayı olmalıdır.");
    const QString separators = QStringLiteral("Form Adı içinde \"=\", \"[\", \"]\" ve \"~\" karakterleri kullanılamaz.");
    QTest::addRow("TM empty") << "EdtTMSayi" << "" << tm;
    QTest::addRow("TM 0") << "EdtTMSayi" << "0" << tm;
    QTest::addRow("TM 100") << "EdtTMSayi" << "100" << tm;
    QTest::addRow("TM letters") << "EdtTMSayi" << "abc" << tm;
    // Even the int limit is out of range.
    QTest::addRow("TM int limit") << "EdtTMSayi" << "2147483647" << tm;
    QTest::addRow("TM negative") << "EdtTMSayi" << "-5" << tm;
    // A blank before the number is refused, while a bare 5 is saved.
    QTest::addRow("TM blank before") << "EdtTMSayi" << " 5" << tm;
    QTest::addRow("TM 99") << "EdtTMSayi" << "99" << QString();
    QTest::addRow("TM 5, written with two digits") << "EdtTMSayi" << "5" << QString();
    QTest::addRow("columns 100") << "EdtSutSayi" << "100" << sutun;
    QTest::addRow("columns empty") << "EdtSutSayi" << "" << sutun;
    // "00" is refused as zero.
    QTest::addRow("columns 00") << "EdtSutSayi" << "00" << sutun;
    QTest::addRow("name with =") << "EdtFormAd" << "A=B" << separators;
    QTest::addRow("name with [") << "EdtFormAd" << "[A" << separators;
    QTest::addRow("name with ]") << "EdtFormAd" << "A]" << separators;
    QTest::addRow("name with ~") << "EdtFormAd" << "A~B" << separators;
    QTest::addRow("name with Ω") << "EdtFormAd" << "ÖLÇÜ Ω" << QStringLiteral(
        "Form Adı içinde \"Ω\" karakteri kullanılamaz: FMT dosyası bu karakteri tutamaz.");
    QTest::addRow("Turkish name") << "EdtFormAd" << "ÖĞRENCİ ŞIK" << QString();
    const QString control = QStringLiteral("Form Adı içinde satır sonu ve kontrol karakterleri kullanılamaz.");
    QTest::addRow("name with a pasted line break") << "EdtFormAd" << "X\r\nY" << control;
    QTest::addRow("name with a pasted LF") << "EdtFormAd" << "SINAV\n" << control;
    QTest::addRow("name with a pasted tab") << "EdtFormAd" << "A\tB" << control;
    QTest::addRow("name with a pasted 1F") << "EdtFormAd" << "A\x1F" << control;
    // FileNameRefusal gives the message for a name that cannot be a file name, here naming the
    // Form Adı edit.
    const QString path = FileNameRefusal(QStringLiteral("Form Adı"));
    QTest::addRow("name leading out of the folder") << "EdtFormAd" << "../DIŞ" << path;
    QTest::addRow("name with \\") << "EdtFormAd" << "A\\B" << path;
    // The dialog would read the quote as a list and save as "ORNEK.FMT".
    QTest::addRow("name with a quote") << "EdtFormAd" << "SINAV\"ORNEK" << path;
    QTest::addRow("name with :") << "EdtFormAd" << "A:B" << path;
    QTest::addRow("name with |") << "EdtFormAd" << "A|B" << path;
    // "." was proposed as the program folder's name.
    QTest::addRow("name of a dot") << "EdtFormAd" << "." << path;
    QTest::addRow("name ending in a dot") << "EdtFormAd" << "SINAV." << path;
    QTest::addRow("name ending in a blank") << "EdtFormAd" << "SINAV " << path;
    QTest::addRow("device name") << "EdtFormAd" << "CON" << path;
    QTest::addRow("device name with an extension") << "EdtFormAd" << "nul.x" << path;
    QTest::addRow("port name") << "EdtFormAd" << "COM1" << path;
    // A name that only begins with CON is accepted.
    QTest::addRow("name that starts like a device") << "EdtFormAd" << "CONSOL" << QString();
    // A dot inside the name is accepted.
    QTest::addRow("name with a dot") << "EdtFormAd" << "SINAV.2024" << QString();
}

// "Kaydet" writes nothing, and leaves the text as it was, while a count or
// the name cannot stand in the header; the edit at fault gets the focus.
void TstDesignerMain::saveRefusesWhatTheHeaderCannotHold()
{
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(QString, message);

    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ "60=48=3=T=A", AdLine + "~21" }));
    QVERIFY(fx->start());
    openFile("A.fmt");
    TMainFrm *w = fx->form.get();
    auto *target = w->findChild<QLineEdit *>(edit);
    QVERIFY(target);
    DesignerFixture::focus(target);
    target->selectAll();
    // Backspace clears the selected text before the new text is entered.
    QTest::keyClick(fx->window(), Qt::Key_Backspace);
    EnterText(fx->window(), typed);
    // The edit holds the text exactly as entered, so any refusal comes from "Kaydet", not from the
    // edit.
    QCOMPARE(target->text(), typed);

    if (message.isEmpty()) {
        // Typed as B, the file is written as B.FMT.
        fx->useFileDialog(w->BitBtn1, "SD", "B");
        QVERIFY(fx->requests.isEmpty());
        const QStringList saved = StrUtils::SplitLines(Ansi::decode(fx->readFile("Fmt/B.FMT")));
        // The saved file holds the header and the AD line.
        QCOMPARE(saved.size(), 2);
        const FormHeader read = FormDefinition::ParseHeader(FormDefinition::SplitFields(saved.at(0)));
        // A count that is accepted is written as its number: "5" reads back as 5.
        QCOMPARE(read.TmSay, edit == u"EdtTMSayi" ? typed.toInt() : 60);
        QCOMPARE(read.Formad, edit == u"EdtFormAd" ? typed : "A");
        return;
    }
    // A file dialog that would open is closed and noted.
    ModalCloser dialogs(ModalCloser::FileDialog);
    fx->click(w->BitBtn1);
    QTRY_COMPARE(fx->requests.size(), 1);
    // Requires the given refusal to be the only message.
    fx->verifyOnlyRefusal(message);
    // A failure inside the helper returns only from the helper, so the test stops here itself.
    if (QTest::currentTestFailed())
        return;
    // No file dialog opened.
    QCOMPARE(dialogs.closed, 0);
    QCOMPARE(QDir(fx->path("Fmt")).entryList(QDir::Files), QStringList{ "A.fmt" });
    // The text is not rebuilt: the direction behind the name stays.
    QCOMPARE(w->Memo2->Lines(), (QStringList{ "60=48=3=T=A", AdLine + "~21" }));
    // The focus moves to the edit at fault.
    QTRY_VERIFY(target->hasFocus());
}

void TstDesignerMain::typedNameIsTheOnlyFileTouched_data()
{
    QTest::addColumn<QString>("command"); // "open", "save" or "side"
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written"); // none: refused

    // The dialog reads a quote as a list of names: "A\"B" was saved as B.FMT.
    QTest::addRow("save, a quote in the name") << "save" << "A\"B" << QString();
    QTest::addRow("save, a quoted name") << "save" << "\"B\"" << QString();
    QTest::addRow("save, a list of names") << "save" << "\"KOPYA\" \"B\"" << QString();
    QTest::addRow("save, a quote before an existing file") << "save" << "X\"ORNEK.fmt" << QString();
    // A device name is refused, with or without the extension.
    QTest::addRow("save, a device") << "save" << "CON" << QString();
    QTest::addRow("save, a device with the extension") << "save" << "aux.fmt" << QString();
    QTest::addRow("save, a colon") << "save" << "A:B" << QString();
    // A plain name is written with the save dialog's .FMT.
    QTest::addRow("save, a plain name") << "save" << "KOPYA" << "KOPYA.FMT";
    QTest::addRow("side file, a quote in the name") << "side" << "A\"ORNEK_sbl" << QString();
    QTest::addRow("side file, a device") << "side" << "NUL" << QString();
    QTest::addRow("side file, a plain name") << "side" << "YAN" << "YAN.txt";
    QTest::addRow("open, a quote before another file") << "open" << "X\"B.fmt" << QString();
    // B without an extension opens B.fmt.
    QTest::addRow("open, a plain name") << "open" << "B" << "B.fmt";
}

// A name typed into a file dialog means that file and no other: a name the
// dialog would read as another, or that Windows cannot hold, is refused and
// nothing is read or written.
void TstDesignerMain::typedNameIsTheOnlyFileTouched()
{
    QFETCH(QString, command);
    QFETCH(QString, typed);
    QFETCH(QString, written);

    const QByteArray ornek = DesignerFixture::fileBytes({ "60=48=3=T=ORNEK", AdLine });
    const QByteArray b = DesignerFixture::fileBytes({ "30=20=3=D=B", NoLine });
    const QByteArray side = DesignerFixture::fileBytes({ "ORNEK", "AD:1-15" });
    const QStringList files{ "B.fmt", "ORNEK.fmt", "ORNEK_sbl.txt" };
    fx->writeFile("Fmt/ORNEK.fmt", ornek);
    fx->writeFile("Fmt/B.fmt", b);
    fx->writeFile("Fmt/ORNEK_sbl.txt", side);
    QVERIFY(fx->start());
    TMainFrm *w = fx->form.get();
    openFile("ORNEK.fmt");
    // The column count is changed so that a refusal can be seen to keep the definition on screen.
    w->EdtSutSayi->setText("40");
    if (command == u"save") {
        fx->useFileDialog(w->BitBtn1, "SD", typed);
    } else if (command == u"side") {
        fx->useFileDialog(
            [w] {
                DesignerFixture::focus(w->RzStringGrid1);
                QTest::keyClick(w->windowHandle(), Qt::Key_B, Qt::ControlModifier);
            },
            "SD", typed);
    } else {
        openFile(typed);
    }
    if (written.isEmpty()) {
        // The refusal names the Dosya Adı field rather than the form name.
        fx->verifyOnlyRefusal(FileNameRefusal(QStringLiteral("Dosya Adı")));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(QDir(fx->path("Fmt")).entryList(QDir::Files, QDir::Name), files);
        // The definition on screen stays.
        QCOMPARE(w->EdtFormAd->text(), QStringLiteral("ORNEK"));
        QCOMPARE(w->EdtSutSayi->text(), QStringLiteral("40"));
    } else {
        QVERIFY(fx->requests.isEmpty());
        // An accepted open shows B's form name.
        if (command == u"open")
            QCOMPARE(w->EdtFormAd->text(), QStringLiteral("B"));
        else
            QVERIFY(QDir(fx->path("Fmt")).entryList(QDir::Files).contains(written));
    }
    // The three files that were there keep their bytes in every case.
    QCOMPARE(fx->readFile("Fmt/ORNEK.fmt"), ornek);
    QCOMPARE(fx->readFile("Fmt/B.fmt"), b);
    QCOMPARE(fx->readFile("Fmt/ORNEK_sbl.txt"), side);
}

void TstDesignerMain::generatedNamesWriteOnlyTheirOwnFile_data()
{
    QTest::addColumn<quint32>("seed");
    // Fixed seeds make each row generate the same names on every run.
    for (quint32 seed = 1; seed <= 16; ++seed)
        QTest::addRow("seed %u", seed) << seed;
}

// Whether Windows can hold name as a file of a folder, said as a pattern.
static bool WindowsHolds(const QString &name)
{
    // Refuses the characters Windows reserves, a last dot or blank, and the device names CON, PRN,
    // AUX, NUL, COM and LPT with a digit 1 to 9 or ¹, ² or ³. A device name counts when only
    // blanks follow it before a dot or the end; case is ignored.
    static const QRegularExpression bad(QStringLiteral("[/\\\\:*?\"<>|]|[. ]$|^(CON|PRN|AUX|NUL|COM[1-9\u00B9\u00B2\u00B3]|"
                                                       "LPT[1-9\u00B9\u00B2\u00B3]) *(\\.|$)"),
                                        QRegularExpression::CaseInsensitiveOption);
    return !name.contains(bad);
}

// Names made of the pieces that Windows or the file dialog read their own
// way, given as the form name and typed into the save dialog: each is
// refused, or it writes the one file it names, in the fmt folder, which
// Windows can hold; no other file changes.
void TstDesignerMain::generatedNamesWriteOnlyTheirOwnFile()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    // Plain pieces as often as the others.
    static const QStringList pieces{ "A", "Ç", "ş", "1", "0", "SINAV", "B", "ğ", "x", "2024", "-", "_", " ", ".", ":",
                                     "*", "?", "<", ">", "|", "\"", "\\", "CON", "nul", "Com1", "LPT9", "aux",
                                     "PRN", "COM0", "=" };
    auto generated = [&] {
        QString name;
        // bounded(4) gives 0 to 3, so each name has 1 to 4 pieces.
        for (int n = 1 + random.bounded(4); n > 0; --n)
            name += pieces.at(random.bounded(int(pieces.size())));
        return name;
    };
    const QByteArray ornek = DesignerFixture::fileBytes({ "60=48=3=T=ORNEK", AdLine });
    fx->writeFile("Fmt/ORNEK.fmt", ornek);
    QVERIFY(fx->start());
    TMainFrm *w = fx->form.get();
    // A new form, whose name "Kaydet" proposes.
    auto newForm = [this, w] {
        const QString name = w->EdtFormAd->text();
        // The answer to FrmilkSatir is registered before the click, because the click shows it as
        // a modal window.
        WhenModal("FrmilkSatir", [](QWidget *m) { m->findChild<QPushButton *>("Button2")->click(); });
        DesignerFixture::click(w->SpeedButton1);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        w->EdtFormAd->setText(name);
        w->EdtTMSayi->setText("60");
        w->EdtSutSayi->setText("48");
    };
    newForm();
    const QDir folder(fx->path("Fmt"));

    // Runs a command that may open the save dialog, there types name (or
    // takes the proposal) and accepts; a dialog that stays open, as for
    // "..", is cancelled. Then checks what was written.
    auto run = [&](std::function<void()> command, const QString &typed, std::function<QString(const QString &)> fileOf) {
        // The folder listing and the message count before the command are what it is judged
        // against.
        const QStringList before = folder.entryList(QDir::Files, QDir::Name);
        const qsizetype messages = fx->requests.size();
        QString proposed;
        bool opened = false;
        QObject thisRun; // ends the wait for a dialog that a refusal never opens
        WhenModal(
            "SD",
            [&](QWidget *m) {
                opened = true;
                auto *d = qobject_cast<QFileDialog *>(m);
                auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
                proposed = edit->text();
                // A null name takes the proposal as it stands.
                if (!typed.isNull()) {
                    DesignerFixture::focus(edit);
                    edit->selectAll();
                    QTest::keyClick(d->windowHandle(), Qt::Key_Backspace);
                    TypeText(d->windowHandle(), typed);
                    // A popup over the name edit is closed first, so that Return reaches the
                    // dialog.
                    if (QWidget *popup = QApplication::activePopupWidget())
                        QTest::keyClick(popup->windowHandle(), Qt::Key_Escape);
                }
                QTest::keyClick(d->windowHandle(), Qt::Key_Return);
                // A dialog still shown 300 ms after Return is rejected.
                QTimer::singleShot(300, &thisRun, [d] {
                    if (d->isVisible())
                        d->reject();
                });
            },
            4000, &thisRun);
        command();
        // Waits until either the dialog opened or a message came.
        QTRY_VERIFY(opened || fx->requests.size() > messages);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QCoreApplication::processEvents();
        const QStringList after = folder.entryList(QDir::Files, QDir::Name);
        // ORNEK.fmt keeps its bytes whatever was typed.
        QCOMPARE(fx->readFile("Fmt/ORNEK.fmt"), ornek);
        if (after == before)
            return; // refused, or left open
        // A file was written, so there must be no message.
        QVERIFY2(fx->requests.size() == messages, qPrintable(fx->texts().join(u'|')));
        QStringList added = after;
        for (const QString &f : before)
            added.removeOne(f);
        const QString name = typed.isNull() ? proposed : typed;
        // Exactly one file was added, the one the name gives.
        QCOMPARE(added, QStringList{ fileOf(name) });
        QVERIFY2(WindowsHolds(added.constFirst()), qPrintable(added.constFirst()));
        // A quote in the name would have been read by the dialog as a list, so a written file must
        // come from a name without one.
        QVERIFY(!name.contains(u'"'));
        // Removing the file returns the folder to its state before the run.
        QVERIFY(QFile::remove(folder.filePath(added.constFirst())));
        newForm(); // the next proposal would be the file saved to
    };
    // The definition file is the name plus ".FMT"; the side file is the proposal, which carries
    // "_sbl", plus ".txt".
    auto definition = [](const QString &name) { return name + QStringLiteral(".FMT"); };
    auto sideFile = [](const QString &name) { return name + QStringLiteral(".txt"); };
    // Three rounds of three runs each.
    for (int i = 0; i < 3; ++i) {
        // As the form name, saved under the proposed name and as the side file.
        const QString name = generated();
        DesignerFixture::focus(w->EdtFormAd);
        w->EdtFormAd->selectAll();
        QTest::keyClick(fx->window(), Qt::Key_Backspace);
        EnterText(fx->window(), name);
        QCOMPARE(w->EdtFormAd->text(), name);
        run([w] { DesignerFixture::click(w->BitBtn1); }, QString(), definition);
        run(
            [w] {
                DesignerFixture::focus(w->RzStringGrid1);
                QTest::keyClick(w->windowHandle(), Qt::Key_B, Qt::ControlModifier);
            },
            QString(), sideFile);
        // Typed into the save dialog, a form name that passes standing.
        w->EdtFormAd->setText("YENI");
        run([w] { DesignerFixture::click(w->BitBtn1); }, generated(), definition);
        // A failure inside run only leaves run, so the loop stops here.
        if (QTest::currentTestFailed())
            return;
    }
}

// The file last saved to is deleted behind the designer's back; a name typed
// over its proposal is the file written (the dialog's list still held the
// proposed file and the save wrote it again).
void TstDesignerMain::typedOverAProposalWhoseFileWentAway()
{
    fx->writeFile("Fmt/ORNEK.fmt", DesignerFixture::fileBytes({ "60=48=3=T=ORNEK", AdLine }));
    QVERIFY(fx->start());
    TMainFrm *w = fx->form.get();
    openFile("ORNEK.fmt");
    fx->useFileDialog(w->BitBtn1, "SD", "KOPYA");
    // The saved file is deleted behind the designer's back.
    QVERIFY(QFile::remove(fx->path("Fmt/KOPYA.FMT")));
    // The proposal, KOPYA.FMT, is accepted and written again.
    fx->useFileDialog(w->BitBtn1, "SD", "KOPYA.FMT");
    QVERIFY(QFile::remove(fx->path("Fmt/KOPYA.FMT")));
    fx->useFileDialog(w->BitBtn1, "SD", "YENI");
    // Only ORNEK.fmt and YENI.FMT exist: KOPYA.FMT was not written a third time.
    QCOMPARE(QDir(fx->path("Fmt")).entryList(QDir::Files, QDir::Name), (QStringList{ "ORNEK.fmt", "YENI.FMT" }));
    QCOMPARE(fx->readFile("Fmt/YENI.FMT"), DesignerFixture::fileBytes({ "60=48=3=T=ORNEK", AdLine }));
    QVERIFY(fx->requests.isEmpty());
}

// A header or a field name of 10 MB on one line opens, shows and is saved
// back whole (the text buffer once laid it out for minutes).
void TstDesignerMain::longLinesAreKeptWhole()
{
    // 10 × 1024 × 1024 = 10,485,760 characters.
    const qsizetype size = 10 * 1024 * 1024;
    QString name(size, u'A');
    for (qsizetype i = 0; i < size; i += 4099)
        name[i] = QChar(u"ÇĞİÖŞÜ"[i % 6]); // a shift anywhere shows
    const QString header = QStringLiteral("60=48=3=T=") + name;
    const QString field = QStringLiteral("01=10=01=01=H=D=0123456789=X=[") + name + u']';
    const QByteArray original = DesignerFixture::fileBytes({ header, field, NoLine });
    fx->writeFile("Fmt/UZUN.fmt", original);
    QVERIFY(fx->start());
    TMainFrm *w = fx->form.get();
    openFile("UZUN.fmt");
    QVERIFY(fx->requests.isEmpty());
    QCOMPARE(w->Memo2->Lines(), (QStringList{ header, field, NoLine }));
    QVERIFY(w->EdtFormAd->text() == name);
    // The grid shows the field's name as the reader program reads it: the
    // first characters of "[name" that its table holds.
    QCOMPARE(w->RzStringGrid1->rows().at(0)[ColName], (u'[' + name).left(FormDefinition::WidthAlanAd).mid(1));
    // The long field covers one column, so NO starts at 2.
    QCOMPARE(column(ColStart), (QStringList{ "1", "2" }));
    w->grab(); // painted with the long texts in the grid and the edit
    fx->useFileDialog(w->BitBtn1, "SD", "UZUN.fmt");
    QVERIFY(fx->requests.isEmpty());
    QVERIFY(fx->readFile("Fmt/UZUN.fmt") == original);
}

// Each header label ends a gap before its edit and shows its whole text.
void TstDesignerMain::headerLabelsStandApartFromTheirEdits()
{
    fx->writeFile("Fmt/ORNEK.fmt", DesignerFixture::fileBytes({ Header, AdLine, CevapLine }));
    QVERIFY(fx->start());
    openFile("ORNEK.fmt");
    TMainFrm *w = fx->form.get();
    const QList<std::pair<QLabel *, QWidget *>> pairs{
        { w->Label1, w->EdtFormAd }, { w->Label2, w->EdtTMYer }, { w->Label3, w->EdtTMSayi }, { w->Label4, w->EdtSutSayi }
    };
    QWidget *before = nullptr;
    for (const auto &[label, edit] : pairs) {
        const QString name = label->text();
        // The right end of the label's text, in the window's coordinates.
        const int textRight = label->x() + label->fontMetrics().horizontalAdvance(name);
        // At least 4 pixels between the end of the text and the edit.
        QVERIFY2(textRight + 4 <= edit->x(), qPrintable(name));
        QVERIFY2(label->sizeHint().width() <= label->width(), qPrintable(name));
        QVERIFY2(label->x() >= 2, qPrintable(name));
        if (before)
            QVERIFY2(before->geometry().right() + 4 <= label->x(), qPrintable(name));
        QVERIFY2(Panel1Contains(w, edit), qPrintable(edit->objectName()));
        before = edit;
    }
    // The name's edit still holds a long name whole.
    QVERIFY(w->EdtFormAd->width() >= 150);
    DesignerFixture::screenshot(w, "designer-main-header");
}

void TstDesignerMain::rowMoveByDragRecomputesStarts()
{
    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ Header, AdLine, CevapLine, NoLine }));
    QVERIFY(fx->start());
    openFile("A.fmt");
    // CEVAP to the top: AD starts at 1 + 20 = 21, and NO at 21 + 15 = 36.
    dragRow(2, 1);
    QCOMPARE(column(ColName), (QStringList{ "CEVAP", "AD", "NO" }));
    QCOMPARE(column(ColStart), (QStringList{ "1", "21", "36" }));
    // The text follows the new order.
    QCOMPARE(fx->form->Memo2->Lines(), (QStringList{ Header, CevapLine, AdLine, NoLine }));
    // CEVAP to the bottom: NO starts at 1 + 15 = 16, and CEVAP at 16 + 1 = 17.
    dragRow(1, 3);
    QCOMPARE(column(ColName), (QStringList{ "AD", "NO", "CEVAP" }));
    QCOMPARE(column(ColStart), (QStringList{ "1", "16", "17" }));
    // A press on another column selects, it does not move.
    TRzStringGrid *g = fx->form->RzStringGrid1;
    // The press lands on the name column, not the handle column.
    const QPoint a = g->viewport()->mapTo(fx->form.get(), g->visualRect(g->model()->index(0, ColName)).center());
    const QPoint b = g->viewport()->mapTo(fx->form.get(), g->visualRect(g->model()->index(2, ColName)).center());
    QTest::mousePress(fx->window(), Qt::LeftButton, Qt::NoModifier, a);
    QTest::mouseMove(fx->window(), b);
    QTest::mouseRelease(fx->window(), Qt::LeftButton, Qt::NoModifier, b);
    QCOMPARE(column(ColName), (QStringList{ "AD", "NO", "CEVAP" }));
    fx->useFileDialog(fx->form->BitBtn1, "SD", "B.fmt");
    // The saved file has the new order.
    QCOMPARE(fx->readFile("Fmt/B.fmt"), DesignerFixture::fileBytes({ Header, AdLine, NoLine, CevapLine }));
}

void TstDesignerMain::addAndDeleteRowsWithShortcuts()
{
    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ Header, AdLine, CevapLine, NoLine }));
    QVERIFY(fx->start());
    openFile("A.fmt");
    TMainFrm *w = fx->form.get();
    TRzStringGrid *g = w->RzStringGrid1;
    DesignerFixture::focus(g);
    QTest::keyClick(fx->window(), Qt::Key_Insert, Qt::ControlModifier);
    QCOMPARE(g->RowCount(), 5);
    // The added row goes at the end, with no start.
    QVERIFY(IsEmptyRow(g->rows().at(3)) && g->rows().at(3)[ColStart].isEmpty());

    // The current row goes; the starts follow.
    fx->click(g->viewport(), g->visualRect(g->model()->index(1, ColName)).center());
    // Model row 1 is grid row 2, since the title row counts.
    QCOMPARE(g->Row(), 2);
    DesignerFixture::focus(g);
    QTest::keyClick(fx->window(), Qt::Key_Delete, Qt::ControlModifier);
    // CEVAP is deleted; NO now starts at 1 + 15 = 16, and the empty row stays last.
    QCOMPARE(column(ColName), (QStringList{ "AD", "NO", "" }));
    QCOMPARE(column(ColStart), (QStringList{ "1", "16", "" }));
    QCOMPARE(w->Memo2->Lines(), (QStringList{ Header, AdLine, NoLine }));

    // Several rows selected: only the current one goes.
    fx->click(g->viewport(), g->visualRect(g->model()->index(0, ColName)).center());
    const QPoint last = g->viewport()->mapTo(w, g->visualRect(g->model()->index(2, ColName)).center());
    // The shift-click selects all three rows and makes the last one, the empty row, current; that
    // row is the one that goes.
    QTest::mouseClick(fx->window(), Qt::LeftButton, Qt::ShiftModifier, last);
    QCOMPARE(g->selectionModel()->selectedRows().size(), 3);
    QTest::keyClick(fx->window(), Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(column(ColName), (QStringList{ "AD", "NO" }));

    // The shortcuts act only while the grid has the focus.
    DesignerFixture::focus(w->EdtFormAd);
    QTest::keyClick(fx->window(), Qt::Key_Insert, Qt::ControlModifier);
    // Three rows are the title row, AD and NO: nothing was added.
    QCOMPARE(g->RowCount(), 3);

    // The context menu carries the three items.
    QCOMPARE(w->PopupMenu1->actions(), (QList<QAction *>{ w->SatrEkle1, w->SatrSil1, w->BilgileriKaydet1 }));
    DesignerFixture::screenshot(w, "designer-main-rows");
}

void TstDesignerMain::deleteWithOneRow()
{
    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ Header, AdLine }));
    QVERIFY(fx->start());
    openFile("A.fmt");
    TRzStringGrid *g = fx->form->RzStringGrid1;
    DesignerFixture::focus(g);
    QTest::keyClick(fx->window(), Qt::Key_Delete, Qt::ControlModifier);
    // The only field is emptied rather than removed, so the title row and one empty row remain.
    QCOMPARE(g->RowCount(), 2);
    QVERIFY(IsEmptyRow(g->rows().at(0)));
    QVERIFY(g->rows().at(0)[ColStart].isEmpty() && g->rows().at(0)[ColLength].isEmpty());
}

void TstDesignerMain::sideFile()
{
    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ "60=48=3=D=ORNEK", AdLine, CevapLine }));
    QVERIFY(fx->start());
    openFile("A.fmt");
    DesignerFixture::focus(fx->form->RzStringGrid1);
    QString proposed, filter;
    bool seen = false;
    WhenModal("SD", [&](QWidget *m) {
        seen = true;
        auto *d = qobject_cast<QFileDialog *>(m);
        proposed = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text();
        filter = d->selectedNameFilter();
        QTest::keyClick(d->windowHandle(), Qt::Key_Return);
    });
    // Ctrl+B with the grid focused writes the side file.
    QTest::keyClick(fx->window(), Qt::Key_B, Qt::ControlModifier);
    QTRY_VERIFY(seen);
    // The proposal is the form name plus "_sbl".
    QCOMPARE(proposed, QStringLiteral("ORNEK_sbl"));
    QCOMPARE(filter, QStringLiteral("TXT Dosyaları (*.txt)"));
    // One line for the form name and one per field, each ended by CRLF.
    QCOMPARE(fx->readFile("Fmt/ORNEK_sbl.txt"), QByteArray("ORNEK\r\nAD:1-15\r\nCEVAP:16-20\r\n"));
    // Memo1 holds the lines that were written.
    QCOMPARE(fx->form->Memo1->Lines(), (QStringList{ "ORNEK", "AD:1-15", "CEVAP:16-20" }));

    // Cancelled: nothing written, the line buffer untouched.
    fx->form->Memo1->SetLines({ "x" });
    DesignerFixture::focus(fx->form->RzStringGrid1);
    WhenModal("SD", [](QWidget *m) { QTest::keyClick(m->windowHandle(), Qt::Key_Escape); });
    QTest::keyClick(fx->window(), Qt::Key_B, Qt::ControlModifier);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(fx->form->Memo1->Lines(), QStringList{ "x" });
}

void TstDesignerMain::sideFileAfterMoveAndDelete()
{
    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ "60=48=3=D=ŞEKİL", AdLine, CevapLine, NoLine }));
    QVERIFY(fx->start());
    openFile("A.fmt");
    // NO goes to the top, above AD and CEVAP.
    dragRow(3, 1);
    TRzStringGrid *g = fx->form->RzStringGrid1;
    // Model row 1 is now AD, which the deletion removes.
    fx->click(g->viewport(), g->visualRect(g->model()->index(1, ColName)).center());
    DesignerFixture::focus(g);
    QTest::keyClick(fx->window(), Qt::Key_Delete, Qt::ControlModifier);
    // An empty row is added at the end.
    QTest::keyClick(fx->window(), Qt::Key_Insert, Qt::ControlModifier);
    WhenModal("SD", [](QWidget *m) {
        auto *d = qobject_cast<QFileDialog *>(m);
        // The name is set straight into the edit, without typing.
        d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("yan"));
        QTest::keyClick(d->windowHandle(), Qt::Key_Return);
    });
    QTest::keyClick(fx->window(), Qt::Key_B, Qt::ControlModifier);
    QTRY_VERIFY(QFile::exists(fx->path("Fmt/yan.txt")));
    // The starts of the data line the definition now makes.
    QCOMPARE(fx->readFile("Fmt/yan.txt"), Ansi::encode("ŞEKİL\r\nNO:1-1\r\nCEVAP:2-20\r\n:-\r\n"));
}

// Each field's start and length in the side file are where the reader
// program puts its text in the data line, arrangement letters written by
// hand included.
void TstDesignerMain::sideFileCountsAsTheReaderWrites()
{
    // The arrangements are small y, capital Y, X and D.
    const QStringList lines{ "60=48=3=D=EL", "05=14=12=15=H=y=0123456789=X=[NO]", "20=22=03=07=H=Y=ABCDE=X=[CEVAP]",
                             "30=31=01=06=H=X=AB=X=[ELLE]", "40=49=09=09=H=D=0123456789=X=[SON]" };
    fx->writeFile("Fmt/EL.fmt", DesignerFixture::fileBytes(lines));
    QVERIFY(fx->start());
    openFile("EL.fmt");
    fx->useFileDialog(
        [this] {
            DesignerFixture::focus(fx->form->RzStringGrid1);
            QTest::keyClick(fx->window(), Qt::Key_B, Qt::ControlModifier);
        },
        "SD", "EL_sbl");
    QStringList expected{ "EL" };
    qint64 start = 1;
    const FormDefinition::Definition read = FormDefinition::Parse(Ansi::decode(fx->readFile("Fmt/EL.fmt")));
    for (const FieldDefinition &f : read.fields) {
        // The brackets around the name are cut off, and each start is the sum of the widths before
        // it.
        expected << QStringLiteral("%1:%2-%3").arg(f.AlanAd.mid(1, f.AlanAd.size() - 2)).arg(start).arg(f.Width());
        start += f.Width();
    }
    // NO's small y counts columns 12 to 15 (4); CEVAP's Y counts rows 20 to 22 (3) from 5; ELLE's
    // X counts columns 01 to 06 (6) from 8; SON covers one column at 14.
    QCOMPARE(expected, (QStringList{ "EL", "NO:1-4", "CEVAP:5-3", "ELLE:8-6", "SON:14-1" }));
    // The side file matches the counts the reader's parse gives.
    QCOMPARE(fx->readFile("Fmt/EL_sbl.txt"), DesignerFixture::fileBytes(expected));
    QVERIFY(fx->requests.isEmpty());
}

void TstDesignerMain::sideFileRefusesANameItCannotWrite_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message"); // none: written

    QTest::addRow("Ω") << "Ωmega" << QStringLiteral("Form Adı içinde \"Ω\" karakteri kullanılamaz: FMT dosyası bu karakteri tutamaz.");
    QTest::addRow("pasted line break") << "X\r\nY" << QStringLiteral("Form Adı içinde satır sonu ve kontrol karakterleri kullanılamaz.");
    QTest::addRow("out of the folder") << "../DIŞ" << FileNameRefusal(QStringLiteral("Form Adı"));
    // The dialog's reading of the quote replaced ORNEK_sbl.txt.
    QTest::addRow("quote") << "SINAV\"ORNEK" << FileNameRefusal(QStringLiteral("Form Adı"));
    QTest::addRow("device name") << "LPT1" << FileNameRefusal(QStringLiteral("Form Adı"));
    // A separator of a definition line does the side file no harm.
    QTest::addRow("=") << "A=B" << QString();
    QTest::addRow("Turkish letters") << "ÖĞRENCİ" << QString();
}

// "Bilgileri Kaydet" writes a name only as its file can hold it, and only
// proposes a file in the fmt folder.
void TstDesignerMain::sideFileRefusesANameItCannotWrite()
{
    QFETCH(QString, name);
    QFETCH(QString, message);

    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ "60=48=3=D=A", AdLine }));
    QVERIFY(fx->start());
    openFile("A.fmt");
    TMainFrm *w = fx->form.get();
    DesignerFixture::focus(w->EdtFormAd);
    w->EdtFormAd->selectAll();
    QTest::keyClick(fx->window(), Qt::Key_Backspace);
    EnterText(fx->window(), name);
    QCOMPARE(w->EdtFormAd->text(), name);
    // The marker shows whether a refused save touched Memo1.
    w->Memo1->SetLines({ "x" });

    if (message.isEmpty()) {
        fx->useFileDialog(
            [this] {
                DesignerFixture::focus(fx->form->RzStringGrid1);
                QTest::keyClick(fx->window(), Qt::Key_B, Qt::ControlModifier);
            },
            "SD", "YAN");
        // The first line is the form name exactly as typed.
        QCOMPARE(fx->readFile("Fmt/YAN.txt"), DesignerFixture::fileBytes({ name, "AD:1-15" }));
        QVERIFY(fx->requests.isEmpty());
        return;
    }
    ModalCloser dialogs(ModalCloser::FileDialog);
    DesignerFixture::focus(w->RzStringGrid1);
    QTest::keyClick(fx->window(), Qt::Key_B, Qt::ControlModifier);
    QTRY_COMPARE(fx->requests.size(), 1);
    fx->verifyOnlyRefusal(message);
    if (QTest::currentTestFailed())
        return;
    // The 50 ms wait gives a file dialog time to appear before the count is checked.
    QTest::qWait(50);
    QCOMPARE(dialogs.closed, 0);
    QCOMPARE(QDir(fx->path("Fmt")).entryList(QDir::Files), QStringList{ "A.fmt" });
    // Nothing was written into the folder above Fmt either.
    QCOMPARE(QDir(fx->path("")).entryList(QDir::Files), QStringList());
    QCOMPARE(w->Memo1->Lines(), QStringList{ "x" });
    // The focus moves to the form name edit.
    QTRY_VERIFY(w->EdtFormAd->hasFocus());
}

void TstDesignerMain::newFormEmptiesGridAndText()
{
    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ "60=48=3=T=ORNEK", AdLine }));
    QVERIFY(fx->start());
    openFile("A.fmt");
    TMainFrm *w = fx->form.get();
    int rowsWhileAsking = -1;
    bool textEmpty = false;
    QString nameWhileAsking;
    WhenModal("FrmilkSatir", [&](QWidget *m) {
        // Records the grid, the text and the form name while FrmilkSatir is shown.
        rowsWhileAsking = w->RzStringGrid1->RowCount();
        textEmpty = w->Memo2->Lines().isEmpty();
        nameWhileAsking = w->EdtFormAd->text();
        QMetaObject::invokeMethod(m->findChild<QPushButton *>(QStringLiteral("Button2")), "click");
    });
    fx->click(w->SpeedButton1);
    // Only the title row is left while the question is shown.
    QTRY_COMPARE(rowsWhileAsking, 1);
    QVERIFY(textEmpty);
    // The form name is kept while the question is shown.
    QCOMPARE(nameWhileAsking, QStringLiteral("ORNEK"));
    QVERIFY(w->Memo2->Lines().isEmpty());
}

void TstDesignerMain::closeEndsProgram()
{
    QVERIFY(fx->start());
    fx->click(fx->form->BitBtn2);
    // The window closes on BitBtn2 without any question.
    QTRY_VERIFY(!fx->form->isVisible());
    QVERIFY(fx->requests.isEmpty());
}

DESIGNER_TEST_MAIN(TstDesignerMain)
#include "tst_designer_main.moc"
