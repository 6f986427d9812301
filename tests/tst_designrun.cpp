// Whole design runs through the main window: a new form from "Yeni Form",
// definitions opened, designed and saved again, fields moved and resized
// with the handle, edited, copied and pasted, and the row dialog's checks.
#include "controlhandler.h"
#include "formdefinition.h"
#include "frmilksatiru.h"
#include "stringgrid.h"
#include "surfacefixture.h"

using namespace DefinitionText;

// Qt Test runs each private slot as one test function, and runs the slots that have a matching
// _data function once per data row. Each slot drives the main window much as an operator would: it
// presses its buttons, answers its dialogs and the design surface through handlers registered in
// advance, and then compares the saved file byte for byte.
class TstDesignRun : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before every test function, so each test starts with a new fixture, a new
    // window and an empty list of recorded message requests.
    void init();
    void newFormFromYeniForm();
    void newFormCancelled();
    // The rows built by the _data function name a file's lines, and every one of those lines must
    // come back unchanged after a design and a save.
    void openDesignSaveGivesBackTheFile_data();
    void openDesignSaveGivesBackTheFile();
    void closedLinesCarryTheirDirection();
    void fieldMovedAndResizedIsSavedWithNewNumbers();
    void editAnExistingField();
    void cancelledEditKeepsThePicture();
    void rowDialogShowsWhatIsSaved_data();
    void rowDialogShowsWhatIsSaved();
    void copyAndPaste_data();
    void copyAndPaste();
    void cancelledPasteLeavesNoRow();
    void sizeTestMessage();
    void separatorsRefused();
    void closedLineLoadsAgain_data();
    void closedLineLoadsAgain();
    void loadedFieldIsClampedAtTheSheetBottom();
    void conversionErrorStopsTheRun();
    void rowCountOffTheSurfaceIsRefused();
    void headerEditsRefusedBeforeTheLoad_data();
    void headerEditsRefusedBeforeTheLoad();
    void cancelledNewFieldUsesUpANumber();
    void moreThanFiftyFields();

private:
    // Owned here and replaced in init; every helper below reaches the window through it.
    std::unique_ptr<DesignerFixture> fx;
    // Clicks "Tasarım", runs work on the surface it opens, then closes it by its close box.
    void design(std::function<void(SurfaceHands &)> work);
    // Presses SpeedButton3 and answers the file dialog that the fixture knows as "OD" with the
    // given name, which is looked up under the fixture's Fmt folder.
    void open(const QString &name) { fx->useFileDialog(fx->form->SpeedButton3, "OD", name); }
    // Presses BitBtn1 and answers the "SD" file dialog. save("B") is later read back as
    // "Fmt/B.FMT", so a name given without an extension is saved with ".FMT" added in capitals.
    void save(const QString &name) { fx->useFileDialog(fx->form->BitBtn1, "SD", name); }
};

void TstDesignRun::init()
{
    // The old fixture and its window are destroyed first. Assigning a new unique_ptr straight away
    // would build the new window while the old one still exists.
    fx.reset();
    fx = std::make_unique<DesignerFixture>();
    QVERIFY(fx->start());
}

void TstDesignRun::design(std::function<void(SurfaceHands &)> work)
{
    bool done = false;
    // The handler must be registered before the click, because the surface is modal: the click
    // only returns after the surface has closed.
    WhenModal("FrmDesign", [&](QWidget *m) {
        SurfaceHands hands{ static_cast<TFrmDesign *>(m) };
        // Waits until the window is exposed, so that the mouse events sent by work reach a window
        // that is shown.
        QVERIFY(QTest::qWaitForWindowExposed(m));
        work(hands);
        done = true;
        m->close();
    });
    fx->click(fx->form->SpeedButton2);
    // work can fail through QVERIFY inside the lambda, which returns early. done then stays false
    // and the wait reports it.
    QTRY_VERIFY(done);
    // Makes sure no modal window is still open before the caller's next step, such as a save,
    // which itself opens a file dialog.
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void TstDesignRun::newFormFromYeniForm()
{
    TMainFrm *w = fx->form.get();
    QString caption;
    QSize sheet, strip;
    bool designed = false;
    // "Yeni Form" (SpeedButton1) opens FrmilkSatir first. Its handler registers the surface
    // handler before pressing Button1, because Button1 is what opens the modal design surface.
    WhenModal("FrmilkSatir", [&](QWidget *m) {
        auto *d = static_cast<TFrmilkSatir *>(m);
        DesignerFixture::focus(d->EdtFormAd);
        // The name is typed with Turkish capitals, so that the caption check and the saved header
        // check show whether Ö, Ğ and İ come through unchanged.
        TypeText(d->windowHandle(), QStringLiteral("ÖĞRENCİ"));
        WhenModal("FrmDesign", [&](QWidget *sm) {
            SurfaceHands s{ static_cast<TFrmDesign *>(sm) };
            QVERIFY(QTest::qWaitForWindowExposed(sm));
            caption = sm->windowTitle();
            sheet = s.surface->Image1->size();
            strip = s.surface->Image5->size();
            // Draws rows 1 to 10 of column 1 with ten values, one per cell. With 60 rows and the
            // marks on the left, row 1 is saved as 60 and row 10 as 51.
            RowAnswer no{ QStringLiteral("NO"), QStringLiteral("0123456789") };
            s.draw(s.cell(1, 1), s.cell(10, 1), no);
            // The third member, 1, picks the horizontal arrangement: column 12 over rows 3 to 5
            // holds the three values and is saved as 49=49=03=05=H=Y.
            RowAnswer ad{ QStringLiteral("AD"), QStringLiteral("ABC"), 1 };
            s.draw(s.cell(12, 3), s.cell(12, 5), ad);
            designed = true;
            sm->close();
        });
        d->Button1->click();
    });
    fx->click(w->SpeedButton1);
    QTRY_VERIFY(designed);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(caption, QStringLiteral("SELVORA FORM TANIM  -  ÖĞRENCİ"));
    // The tests count 17 pixels to a cell, so the sheet is 64 cells high and the strip 60 cells
    // high.
    QCOMPARE(sheet.height(), 64 * 17);
    QCOMPARE(strip.height(), 60 * 17);
    // The grid shows the new form with its starts.
    QCOMPARE(w->EdtFormAd->text(), QStringLiteral("ÖĞRENCİ"));
    QCOMPARE(w->EdtTMSayi->text(), QStringLiteral("60"));
    QCOMPARE(w->EdtTMYer->currentText(), QStringLiteral("SOLDA"));
    QCOMPARE(w->RzStringGrid1->RowCount(), 3);
    QCOMPARE(w->RzStringGrid1->rows().at(1)[ColStart], QStringLiteral("2"));
    // An empty name leaves the save dialog without writing a file. The empty request list checked
    // at the end shows that this gives no message either.
    save(QString());
    save("YENI");
    QCOMPARE(fx->readFile("Fmt/YENI.FMT"),
             DesignerFixture::fileBytes({ "60=48=3=T=ÖĞRENCİ", "60=51=01=01=H=D=0123456789=X=[NO]",
                                          "49=49=03=05=H=Y=ABC=X=[AD]" }));
    QVERIFY(fx->requests.isEmpty());
}

void TstDesignRun::newFormCancelled()
{
    // Button2 cancels the first dialog, so no surface opens. The grid keeps only its single row,
    // the text stays empty and no message is raised.
    WhenModal("FrmilkSatir", [](QWidget *m) { static_cast<TFrmilkSatir *>(m)->Button2->click(); });
    fx->click(fx->form->SpeedButton1);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(fx->form->RzStringGrid1->RowCount(), 1);
    QVERIFY(fx->form->Memo2->Lines().isEmpty());
    QVERIFY(fx->requests.isEmpty());
}

void TstDesignRun::openDesignSaveGivesBackTheFile_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("marks on the right")
        << QStringList{ "30=48=3=D=ÖRNEK", "01=29=01=10=H=D=ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ=X=[ADI SOYADI]",
                        "01=10=12=17=H=D=0123456789=X=[NO]", "01=25=27=31=H=Y=ABCDE=X=[CEVAP]" };
    // The T in the header puts the marks on the left. Row numbers are then counted from the
    // bottom, so 60=51 is the top ten rows.
    QTest::newRow("marks on the left")
        << QStringList{ "60=48=3=T=SOL", "60=51=01=01=H=D=0123456789=X=[NO]", "49=49=03=05=H=Y=ABC=X=[AD]" };
    // The first row number is larger than the last (10=01, 09=05), so these fields read upwards.
    // The round trip must keep that direction.
    QTest::newRow("reversed fields")
        << QStringList{ "40=48=3=D=TERS", "10=01=05=05=H=D=9876543210=X=[YUKARI]", "03=03=05=09=H=Y=ABCDE=X=[SOLA]",
                        "09=05=12=15=H=Y=ABCD=X=[IKISI]" };
    QTest::newRow("reversed, marks on the left")
        << QStringList{ "40=48=3=T=TERS", "31=40=05=05=H=D=9876543210=X=[YUKARI]", "03=03=09=05=H=Y=ABCDE=X=[SAGA]" };
    // The values X, ABX and XYZ contain the letter that also follows the values in each line, so
    // the save must not confuse the two.
    QTest::newRow("X values") << QStringList{ "30=48=3=D=X", "05=05=07=07=H=D=X=X=[T]", "05=07=09=09=H=D=ABX=X=[U]",
                                              "10=12=09=09=H=D=XYZ=X=[V]" };
    // A header with no field lines must also save back unchanged.
    QTest::newRow("header only") << QStringList{ "30=48=3=D=BOS" };
}

void TstDesignRun::openDesignSaveGivesBackTheFile()
{
    QFETCH(QStringList, lines);
    const QByteArray bytes = DesignerFixture::fileBytes(lines);
    fx->writeFile("Fmt/A.fmt", bytes);
    open("A.fmt");
    // FieldCount is expected to equal the number of field lines, which is the line count less the
    // header.
    design([&](SurfaceHands &s) { QCOMPARE(s.designState().FieldCount, lines.size() - 1); });
    save("B.fmt");
    QCOMPARE(fx->readFile("Fmt/B.fmt"), bytes);
    // And once more, from what the designer saved.
    open("B.fmt");
    design([](SurfaceHands &) {});
    save("C.fmt");
    QCOMPARE(fx->readFile("Fmt/C.fmt"), bytes);
    QVERIFY(fx->requests.isEmpty());
}

void TstDesignRun::closedLinesCarryTheirDirection()
{
    // Rows 10 down to 01 make the single field read upwards.
    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ "40=48=3=D=A", "10=01=05=05=H=D=9876543210=X=[UP]" }));
    open("A.fmt");
    design([](SurfaceHands &) {});
    // Straight after the close the text still holds the direction; the grid drops it.
    // (The next run starts from the grid, so it is read from the pairs again.)
    QCOMPARE(fx->form->RzStringGrid1->rows().at(0)[ColName], QStringLiteral("UP"));
}

void TstDesignRun::fieldMovedAndResizedIsSavedWithNewNumbers()
{
    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ "30=48=3=D=A", "02=03=10=09=H=D=AB=X=[F]" }));
    open("A.fmt");
    design([](SurfaceHands &s) {
        TFieldImage *f = s.field(1);
        QVERIFY(f);
        // Rows 2 to 3 and two columns give a 34 by 34 picture. A y of 17 means row 2 starts one
        // cell below the top.
        QCOMPARE(f->geometry(), QRect(17 * 41, 17, 34, 34));
        s.clickField(f);
        TControlHandler *h = s.surface->FHandler;
        // One cell right and one down by the frame's top edge.
        QPoint grip = s.onWindow(h, QPoint(20, 2));
        // The pointer is moved onto the grip before the press, as an operator's would be. onWindow
        // turns a point on the handle into window coordinates, because QTest sends the mouse
        // events to the top-level window.
        QTest::mouseMove(s.window(), grip);
        QTest::mousePress(s.window(), Qt::LeftButton, Qt::NoModifier, grip);
        QTest::mouseMove(s.window(), grip + QPoint(17, 17));
        QTest::mouseRelease(s.window(), Qt::LeftButton, Qt::NoModifier, grip + QPoint(17, 17));
        // One cell longer at the bottom-right corner.
        grip = s.onWindow(h, QPoint(h->width() - 2, h->height() - 2));
        QTest::mouseMove(s.window(), grip);
        QTest::mousePress(s.window(), Qt::LeftButton, Qt::NoModifier, grip);
        QTest::mouseMove(s.window(), grip + QPoint(0, 17));
        QTest::mouseRelease(s.window(), Qt::LeftButton, Qt::NoModifier, grip + QPoint(0, 17));
        // After the move and the stretch, x has grown by 17, y has gone from 17 to 34 and the
        // height from 34 to 51, which is three rows.
        QCOMPARE(f->geometry(), QRect(17 * 42, 34, 34, 51));
    });
    save("B.fmt");
    // Moving down one cell and growing one row turns rows 02..03 into 03..05. Moving one cell
    // right turns columns 10..09 into 09..08, so column numbers fall towards the right on this
    // sheet.
    QCOMPARE(fx->readFile("Fmt/B.fmt"), DesignerFixture::fileBytes({ "30=48=3=D=A", "03=05=09=08=H=D=AB=X=[F]" }));
}

void TstDesignRun::editAnExistingField()
{
    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ "30=48=3=D=A", "02=04=10=10=H=D=ABC=X=[F]",
                                                            "06=06=10=12=H=Y=XYZ=X=[G]" }));
    open("A.fmt");
    QImage otherBefore, otherAfter, before, after;
    design([&](SurfaceHands &s) {
        TFieldImage *f = s.field(1);
        // The other field's picture is captured as well, to show that an edit redraws only the
        // field it changes.
        otherBefore = s.field(2)->Surface();
        before = f->Surface();
        RowAnswer a{ QStringLiteral("YENİ AD"), QStringLiteral("ÇĞŞ") };
        // The dialog's answer is registered before the menu command, because FMTSatrOlutur1 opens
        // the row dialog modally. The answer records the numbers the dialog showed.
        SurfaceHands::answerRowDialog(a);
        s.withMenu(f, QPoint(8, 8), s.surface->Menupop, [&] { s.surface->FMTSatrOlutur1->trigger(); });
        QTRY_VERIFY(!a.numbers.isEmpty());
        // Rows from the top, columns from the marks.
        QCOMPARE(a.numbers, (QStringList{ "02", "04", "10", "10" }));
        after = f->Surface();
        otherAfter = s.field(2)->Surface();
        // Three values laid out vertically give one column and three rows, 17 by 51, on the same
        // place as before.
        QCOMPARE(f->geometry(), QRect(17 * 41, 17, 17, 51));
    });
    QVERIFY(before != after);
    QCOMPARE(otherBefore, otherAfter);
    save("B.fmt");
    QCOMPARE(fx->readFile("Fmt/B.fmt"), DesignerFixture::fileBytes({ "30=48=3=D=A", "02=04=10=10=H=D=ÇĞŞ=X=[YENİ AD]",
                                                                     "06=06=10=12=H=Y=XYZ=X=[G]" }));
}

void TstDesignRun::rowDialogShowsWhatIsSaved_data()
{
    // Each row loads the line, opens its field in the row dialog, checks the arrangement and the
    // four numbers the dialog shows, types the given texts, confirms and compares the saved line.
    QTest::addColumn<QString>("line");     // on a sheet of 30 rows, marks on the right
    QTest::addColumn<int>("arrangement"); // shown: 0 "DİKEY", 1 "YATAY"
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QString>("name");     // typed
    QTest::addColumn<QString>("lastRow");  // typed; empty: left
    QTest::addColumn<QString>("values");   // typed; empty: left
    QTest::addColumn<QString>("saved");
    // The reader reads "y" as vertical: 10 characters, one per column.
    QTest::addRow("small y, name changed") << "05=14=21=12=H=y=0123456789=X=[NO]" << 0
                                           << QStringList{ "05", "14", "21", "12" } << "YENI" << "" << ""
                                           << "05=14=21=12=H=y=0123456789=X=[YENI]";
    QTest::addRow("small d, confirmed as it is") << "02=05=10=12=H=d=ABCD=X=[F]" << 0
                                                 << QStringList{ "02", "05", "10", "12" } << "F" << "" << ""
                                                 << "02=05=10=12=H=d=ABCD=X=[F]";
    // The file's Y shows as index 1, YATAY. Typing four values then chooses index 0, and the line
    // is saved with D.
    QTest::addRow("horizontal made vertical") << "02=05=10=12=H=Y=ABC=X=[F]" << 1 << QStringList{ "02", "05", "10", "12" }
                                              << "F" << "" << "ABCD" << "02=05=10=12=H=D=ABCD=X=[F]";
    // Typed numbers move the field, and the values go with them.
    QTest::addRow("last row typed") << "05=14=12=12=H=D=0123456789=X=[NO]" << 0
                                    << QStringList{ "05", "14", "12", "12" } << "NO" << "09" << "ABCDE"
                                    << "05=09=12=12=H=D=ABCDE=X=[NO]";
    QTest::addRow("rows read upwards") << "14=05=12=12=H=D=9876543210=X=[NO]" << 0
                                       << QStringList{ "14", "05", "12", "12" } << "NO" << "" << ""
                                       << "14=05=12=12=H=D=9876543210=X=[NO]";
    // Anything after the bracketed name is carried through to the saved line as it was.
    QTest::addRow("trailing fields kept") << "05=14=12=12=H=D=0123456789=X=[NO]=AB=5=S" << 0
                                          << QStringList{ "05", "14", "12", "12" } << "YENI" << "" << ""
                                          << "05=14=12=12=H=D=0123456789=X=[YENI]=AB=5=S";
}

// The row dialog shows a loaded field as the reader program reads it, and
// what it confirms is what the file then says.
void TstDesignRun::rowDialogShowsWhatIsSaved()
{
    QFETCH(QString, line);
    QFETCH(QString, name);
    QFETCH(QString, lastRow);
    QFETCH(QString, values);
    QFETCH(QString, saved);
    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ "30=48=3=D=A", line }));
    open("A.fmt");
    int shownArrangement = -1;
    QStringList shownNumbers;
    bool refused = true;
    design([&](SurfaceHands &s) {
        WhenModal("FrmSatir", [&](QWidget *m) {
            auto *d = static_cast<TFrmSatir *>(m);
            shownArrangement = d->cmbduzen->currentIndex();
            // The numbers are taken as the dialog first shows them, before anything is typed. They
            // are the first row, last row, first column and last column.
            shownNumbers = QStringList{ d->edtbassat->text(), d->edtbitsat->text(), d->edtbassutun->text(), d->edtbitsutun->text() };
            QWindow *w = d->windowHandle();
            // selectAll makes the typed text replace the edit's contents, not add to them.
            auto type = [w](QLineEdit *e, const QString &text) {
                DesignerFixture::focus(e);
                e->selectAll();
                TypeText(w, text);
            };
            type(d->EdtAlanAd, name);
            if (!lastRow.isEmpty())
                type(d->edtbitsat, lastRow);
            if (!values.isEmpty()) {
                // Only the row with four values, "horizontal made vertical", switches to index 0.
                // The five-value row already shows index 0.
                if (values.size() == 4)
                    d->cmbduzen->setCurrentIndex(0);
                type(d->cmbveriler->lineEdit(), values);
            }
            // Devam confirms the dialog. A dialog that is still visible afterwards refused the
            // input, and Button1 then closes it so the modal run ends. The refusal is reported
            // after the design, together with the recorded messages.
            d->Devam->click();
            refused = d->isVisible();
            if (refused)
                d->Button1->click();
        });
        // The row dialog opens from the field's own popup menu, not by drawing.
        s.withMenu(s.field(1), QPoint(8, 8), s.surface->Menupop, [&] { s.surface->FMTSatrOlutur1->trigger(); });
        QTRY_VERIFY(!shownNumbers.isEmpty());
    });
    // QTEST compares the values against the current row's "arrangement" and "numbers" columns.
    QTEST(shownArrangement, "arrangement");
    QTEST(shownNumbers, "numbers");
    QVERIFY2(!refused, qPrintable(fx->texts().join(u' ')));
    save("B.fmt");
    QCOMPARE(fx->readFile("Fmt/B.fmt"), DesignerFixture::fileBytes({ "30=48=3=D=A", saved }));
}

void TstDesignRun::cancelledEditKeepsThePicture()
{
    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ "30=48=3=D=A", "02=04=10=10=H=D=ABC=X=[F]" }));
    open("A.fmt");
    design([&](SurfaceHands &s) {
        TFieldImage *f = s.field(1);
        const QImage before = f->Surface();
        RowAnswer a;
        // A cancelled answer still fills in the numbers the dialog showed. That is how the wait
        // below knows the dialog has come and gone.
        a.cancel = true;
        SurfaceHands::answerRowDialog(a);
        s.withMenu(f, QPoint(8, 8), s.surface->Menupop, [&] { s.surface->FMTSatrOlutur1->trigger(); });
        QTRY_VERIFY(!a.numbers.isEmpty());
        // Cancelling keeps the same picture object and its pixels, and the save gives back the
        // original line.
        QCOMPARE(f->Surface(), before);
        QCOMPARE(s.field(1), f);
    });
    save("B.fmt");
    QCOMPARE(fx->readFile("Fmt/B.fmt"), DesignerFixture::fileBytes({ "30=48=3=D=A", "02=04=10=10=H=D=ABC=X=[F]" }));
}

void TstDesignRun::copyAndPaste_data()
{
    QTest::addColumn<bool>("left");
    QTest::addColumn<QStringList>("pastedNumbers");
    QTest::addColumn<QSize>("pastedSize");
    QTest::addColumn<QString>("pastedLine");
    // A 3-row, 2-column field copied (the handle's size, 44 x 61), pasted at sheet point (88, 326).
    // The numbers are the dialog's; the picture covers what they name.
    // The numbers are the dialog's, in reading order; the pasted field has the copied field's size.
    QTest::newRow("marks on the right") << false << QStringList{ "20", "22", "46", "45" } << QSize(34, 51)
                                        << "20=22=46=45=H=D=ABC=X=[P]";
    // With 60 rows and the marks on the left, the dialog's rows 20 and 22 are saved as 41 and 39,
    // which are 61 less each.
    QTest::newRow("marks on the left") << true << QStringList{ "20", "22", "05", "06" } << QSize(34, 51)
                                       << "41=39=05=06=H=D=ABC=X=[P]";
}

void TstDesignRun::copyAndPaste()
{
    QFETCH(bool, left);
    QFETCH(QStringList, pastedNumbers);
    QFETCH(QSize, pastedSize);
    QFETCH(QString, pastedLine);
    const QString header = left ? "60=48=3=T=A" : "60=48=3=D=A";
    // Both lines name a field of three rows and two columns: rows 01 to 03 on the right, and 60
    // down to 58 on the left.
    const QString line = left ? "60=58=01=02=H=D=ABC=X=[F]" : "01=03=02=01=H=D=ABC=X=[F]";
    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ header, line }));
    open("A.fmt");
    design([&](SurfaceHands &s) {
        TFieldImage *f = s.field(1);
        QCOMPARE(f->size(), QSize(34, 51));
        // Three pixels inside the cell in column 5 and row 20 from the top, so the paste lands in
        // whole cells.
        const QPoint at(17 * 5 + 3, 17 * 19 + 3);
        // Before a copy the paste is disabled.
        bool enabled = true;
        // The popup menu on Image1, the sheet, holds the paste command. Only whether it is enabled
        // is read here, and nothing is triggered.
        s.withMenu(s.surface->Image1, at, s.surface->Popup1, [&] { enabled = s.surface->HafzadanYaptr1->isEnabled(); });
        QVERIFY(!enabled);
        s.withMenu(f, QPoint(8, 8), s.surface->Menupop, [&] { s.surface->HafzayaKopyala1->trigger(); });
        QVERIFY(s.designState().CopyAvailable);
        // The copied size, 44 by 61, is 10 pixels wider and higher than the 34 by 51 field.
        QCOMPARE(s.designState().CopyWidth, 44);
        QCOMPARE(s.designState().CopyHeight, 61);
        RowAnswer p{ QStringLiteral("P"), QStringLiteral("ABC") };
        SurfaceHands::answerRowDialog(p);
        s.withMenu(s.surface->Image1, at, s.surface->Popup1, [&] {
            enabled = s.surface->HafzadanYaptr1->isEnabled();
            s.surface->HafzadanYaptr1->trigger();
        });
        QVERIFY(enabled);
        QTRY_VERIFY(!p.numbers.isEmpty());
        QCOMPARE(p.numbers, pastedNumbers);
        QCOMPARE(s.designState().FieldCount, 2);
        TFieldImage *pasted = s.field(2);
        QVERIFY(pasted);
        QCOMPARE(pasted->size(), pastedSize);
        // The pasted field's top is row 20 from the top, 17 times 19, which is the cell under the
        // point used.
        QCOMPARE(pasted->y(), 17 * 19);
    });
    save("B.fmt");
    QCOMPARE(fx->readFile("Fmt/B.fmt"), DesignerFixture::fileBytes({ header, line, pastedLine }));
}

void TstDesignRun::cancelledPasteLeavesNoRow()
{
    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ "60=48=3=D=A", "01=03=02=01=H=D=ABC=X=[F]" }));
    open("A.fmt");
    design([&](SurfaceHands &s) {
        s.withMenu(s.field(1), QPoint(8, 8), s.surface->Menupop, [&] { s.surface->HafzayaKopyala1->trigger(); });
        RowAnswer p;
        p.cancel = true;
        SurfaceHands::answerRowDialog(p);
        s.withMenu(s.surface->Image1, QPoint(100, 300), s.surface->Popup1, [&] { s.surface->HafzadanYaptr1->trigger(); });
        QTRY_VERIFY(!p.numbers.isEmpty());
        QVERIFY(!s.field(2));
        // The cancelled paste leaves no row at slot 2, so the save writes only the original field.
        QVERIFY(!s.designState().RowIfAny(2)->Present());
    });
    save("B.fmt");
    QCOMPARE(fx->readFile("Fmt/B.fmt"), DesignerFixture::fileBytes({ "60=48=3=D=A", "01=03=02=01=H=D=ABC=X=[F]" }));
}

void TstDesignRun::sizeTestMessage()
{
    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ "60=48=3=D=A" }));
    open("A.fmt");
    design([&](SurfaceHands &s) {
        bool answered = false;
        bool stayedOpen = false;
        WhenModal("FrmSatir", [&](QWidget *m) {
            auto *d = static_cast<TFrmSatir *>(m);
            // Vertical with ten values over the five rows drawn below, rows 5 to 9 of column 20.
            d->cmbduzen->setCurrentIndex(0);
            d->cmbveriler->setEditText(QStringLiteral("0123456789"));
            d->EdtAlanAd->setText(QStringLiteral("N"));
            d->Devam->click();
            // The dialog stays open with the message shown.
            stayedOpen = d->isVisible();
            // After the refusal, five values fit the five rows and the same dialog accepts them.
            d->cmbveriler->setEditText(QStringLiteral("ABCDE"));
            d->Devam->click();
            answered = true;
        });
        s.move(s.cell(5, 20));
        s.press(s.cell(5, 20));
        s.move(s.cell(9, 20));
        s.release(s.cell(9, 20));
        QTRY_VERIFY(answered);
        QVERIFY(stayedOpen);
        QVERIFY(s.field(1));
    });
    // Exactly one request was raised, the length message. Its text separates its lines with
    // carriage returns.
    QCOMPARE(fx->requests.size(), 1);
    QCOMPARE(fx->requests.at(0).kind, Dlg::Kind::Message);
    QCOMPARE(fx->requests.at(0).caption, QStringLiteral("Selvora FMT"));
    QCOMPARE(fx->requests.at(0).text,
             QStringLiteral("Hatalı Veri Seçimi Yaptınız\rGirilecek Veri Uzunluğu:5\rGirilen Veri Uzunluğu:10"));
}

void TstDesignRun::separatorsRefused()
{
    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ "60=48=3=D=A" }));
    open("A.fmt");
    design([&](SurfaceHands &s) {
        bool answered = false;
        bool stayedOpen = false;
        WhenModal("FrmSatir", [&](QWidget *m) {
            auto *d = static_cast<TFrmSatir *>(m);
            d->cmbveriler->setEditText(QStringLiteral("A"));
            // A name containing "=" is refused and the dialog stays open. The name AB is then
            // accepted.
            d->EdtAlanAd->setText(QStringLiteral("A=B"));
            d->Devam->click();
            stayedOpen = d->isVisible();
            d->EdtAlanAd->setText(QStringLiteral("AB"));
            d->Devam->click();
            answered = true;
        });
        s.move(s.cell(5, 20));
        s.press(s.cell(5, 20));
        // A press and release on the same cell draws a one-cell field, row 5 and column 20. With
        // no arrangement chosen it is saved with Y and the single value A.
        s.release(s.cell(5, 20));
        QTRY_VERIFY(answered);
        QVERIFY(stayedOpen);
    });
    // The one request is the refusal of "A=B". The accepted confirmation raises none.
    QCOMPARE(fx->requests.size(), 1);
    save("B.fmt");
    QCOMPARE(fx->readFile("Fmt/B.fmt"), DesignerFixture::fileBytes({ "60=48=3=D=A", "05=05=20=20=H=Y=A=X=[AB]" }));
}

void TstDesignRun::closedLineLoadsAgain_data()
{
    QTest::addColumn<QString>("header");
    // drawnRow is the top of three rows drawn in column 20. The row dialog then receives the typed
    // first and last rows, which can differ from what was drawn.
    QTest::addColumn<int>("drawnRow");  // rows drawnRow to drawnRow + 2, column 20
    QTest::addColumn<QString>("first"); // typed into the row dialog
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("corrected"); // first row typed after a refusal; null: none
    QTest::addColumn<QString>("line");      // as saved

    // The last row held at 60 once gave a field 61 rows tall, written as 49=-11=...;
    // the rows typed now give the field its place: 12 to 60 from the top.
    QTest::addRow("empty first row") << "60=48=3=T=A" << 12 << "" << "99" << "12" << "49=01=20=20=H=D=%1=X=[F]";
    // ... and one reaching below the sheet, written with three digits.
    QTest::addRow("first row above the field") << "99=48=3=D=A" << 90 << "1" << "150" << QString()
                                               << "01=99=20=20=H=D=%1=X=[F]";
}

// Whatever is typed into the row dialog, the line the close writes loads
// again, in the designer and in the reader program.
void TstDesignRun::closedLineLoadsAgain()
{
    QFETCH(QString, header);
    QFETCH(int, drawnRow);
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, corrected);
    QFETCH(QString, line);

    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ header }));
    open("A.fmt");
    // Reads the row count from the header's first two characters: 60 or 99 in these rows.
    const int tmCount = header.left(2).toInt();
    QString values;
    design([&](SurfaceHands &s) {
        bool answered = false;
        int refusals = -1;
        WhenModal("FrmSatir", [&](QWidget *m) {
            auto *d = static_cast<TFrmSatir *>(m);
            // After selectAll, Backspace clears the edit even when the text to type is empty. The
            // empty first row of the first data row depends on that.
            auto type = [d](QLineEdit *e, const QString &text) {
                DesignerFixture::focus(e);
                e->selectAll();
                QTest::keyClick(d->windowHandle(), Qt::Key_Backspace);
                TypeText(d->windowHandle(), text);
            };
            type(d->edtbassat, first);
            type(d->edtbitsat, last);
            type(d->EdtAlanAd, "F");
            d->cmbduzen->setCurrentIndex(0);
            auto confirm = [&] {
                // One X per row named by the edit texts, counted from the texts as typed. For an
                // empty first row and 99, toInt gives 0, so there are 100 Xs. After the correction
                // to 12 there are 88. For 1 and 150 there are 150.
                values = QString(qAbs(d->edtbassat->text().toInt() - d->edtbitsat->text().toInt()) + 1, u'X');
                d->cmbveriler->setEditText(values);
                d->Devam->click();
            };
            confirm();
            // Records whether the first confirmation was refused, before a correction is typed.
            refusals = d->isVisible() ? 1 : 0;
            if (!corrected.isNull()) {
                type(d->edtbassat, corrected);
                confirm();
            }
            if (d->isVisible())
                d->Button1->click(); // ends the run of a failing test
            answered = true;
        });
        // Scrolls the sheet so that the drawn rows are in view. For drawnRow 90 that is 17 times
        // 80 pixels.
        s.surface->SetScrollPosition(17 * (drawnRow - 10));
        s.move(s.cell(drawnRow, 20));
        s.press(s.cell(drawnRow, 20));
        s.move(s.cell(drawnRow + 2, 20));
        s.release(s.cell(drawnRow + 2, 20));
        QTRY_VERIFY(answered);
        QCOMPARE(refusals, corrected.isNull() ? 0 : 1);
        // Only the first data row, on a sheet of 60 rows, is refused, and the message names that
        // range.
        if (refusals)
            QCOMPARE(fx->texts(), QStringList{ QStringLiteral("Başlangıç Satırı 1 ile 60 arasında bir tam sayı olmalıdır.") });
        // The picture stays on the sheet.
        QVERIFY(s.field(1));
        // bottom() is the last pixel row, so the field ends above the sheet height of tmCount
        // times 17.
        QVERIFY(s.field(1)->geometry().bottom() < tmCount * 17);
    });
    QCOMPARE(fx->form->RzStringGrid1->rows().at(0)[ColName], QStringLiteral("F"));
    save("B");
    const QByteArray saved = fx->readFile("Fmt/B.FMT");
    // %1 in the data's line is replaced by the values the dialog last received.
    QCOMPARE(saved, DesignerFixture::fileBytes({ header, line.arg(values) }));
    // The reader program loads it, and so does the designer's next design.
    const FormDefinition::Definition read = FormDefinition::Parse(Ansi::decode(saved));
    QCOMPARE(read.fields.size(), 1);
    design([](SurfaceHands &s) { QVERIFY(s.field(1)); });
    QVERIFY(fx->errorBoxes().isEmpty());
}

void TstDesignRun::loadedFieldIsClampedAtTheSheetBottom()
{
    // Rows 28 to 33 reach three rows below a sheet of 30 rows.
    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ "30=48=3=D=A", "28=33=05=05=H=D=ABCDEF=X=[F]" }));
    open("A.fmt");
    design([](SurfaceHands &s) {
        TFieldImage *f = s.field(1);
        QVERIFY(f);
        // The top of the picture is row 28 and its bottom is clamped to the sheet's end. Images 1
        // and 3 are 2 pixels higher than the 30 rows.
        QCOMPARE(f->geometry().top(), 27 * 17);
        QCOMPARE(f->geometry().bottom() + 1, 30 * 17);
        QCOMPARE(s.surface->Image1->height(), 30 * 17 + 2);
        QCOMPARE(s.surface->Image3->height(), 30 * 17 + 2);
    });
    // Left where it was placed, the field keeps the rows the sheet cannot show.
    save("B.fmt");
    QCOMPARE(fx->readFile("Fmt/B.fmt"), DesignerFixture::fileBytes({ "30=48=3=D=A", "28=33=05=05=H=D=ABCDEF=X=[F]" }));
}

// A file the reader program cannot load opens nothing to design: the
// definition on screen stays, and "Tasarım" lays out that one.
void TstDesignRun::conversionErrorStopsTheRun()
{
    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ "30=48=3=D=A", "01=03=05=05=H=D=ABC=X=[F]" }));
    // "aa" in B's first row number cannot be converted. A is opened first, so that there is
    // something on screen to stay.
    fx->writeFile("Fmt/B.fmt", DesignerFixture::fileBytes({ "30=48=3=D=B", "aa=03=05=05=H=D=AB=X=[F]" }));
    open("A.fmt");
    const GridRows before = fx->form->RzStringGrid1->rows();
    open("B.fmt");
    QCOMPARE(fx->errorBoxes().size(), 1);
    // The error box carries the conversion message itself. The grid and the form name still show
    // A.
    QCOMPARE(fx->errorBoxes().at(0).text, QStringLiteral("'aa' is not a valid integer value."));
    QCOMPARE(fx->form->RzStringGrid1->rows(), before);
    QCOMPARE(fx->form->EdtFormAd->text(), QStringLiteral("A"));
    // The design lays out A's field: rows 1 to 3 at the top, one column wide.
    design([](SurfaceHands &s) { QCOMPARE(s.field(1)->geometry(), QRect(17 * 46, 0, 17, 51)); });
    QCOMPARE(fx->form->Memo2->Lines(), (QStringList{ "30=48=3=D=A", "01=03=05=05=H=D=ABC=X=[F]" }));
}

// The reader loads a count of 100 rows; the surface has 99 at most.
void TstDesignRun::rowCountOffTheSurfaceIsRefused()
{
    // A header row count of three digits, 100, which the reader accepts.
    const QByteArray file = DesignerFixture::fileBytes({ "100=48=3=D=A", "01=03=05=05=H=D=ABC=X=[F]" });
    fx->writeFile("Fmt/A.fmt", file);
    open("A.fmt");
    QVERIFY(fx->requests.isEmpty());
    // The ModalCloser counts any design surfaces that open. Zero after the wait means that
    // "Tasarım" opened none.
    ModalCloser surfaces(ModalCloser::Surface);
    fx->click(fx->form->SpeedButton2);
    QTRY_COMPARE(fx->requests.size(), 1);
    fx->verifyOnlyMessage(Dlg::Kind::ErrorBox, QStringLiteral("Selvora FMT"), Dlg::Icon::Error,
                          QStringLiteral("TM Sayısı 1 ile 99 arasında bir tam sayı olmalıdır."));
    // Gives a surface that opened late the time to appear before the count is read.
    QTest::qWait(100);
    QCOMPARE(surfaces.closed, 0);
    fx->requests.clear();
    save("B.fmt");
    // The refused design has changed nothing, so the save writes the file back byte for byte.
    QCOMPARE(fx->readFile("Fmt/B.fmt"), file);
}

void TstDesignRun::headerEditsRefusedBeforeTheLoad_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    // The header edits' rows: a non-empty refusal means that both "Tasarım" and "Kaydet" refuse
    // the text with that message. The last two rows are accepted.
    QTest::addColumn<QString>("refusal");    // the refusal "Kaydet" shows too; none: not refused
    QTest::addColumn<QString>("conversion"); // the design load's conversion error; none: none

    const QString tm = QStringLiteral("TM Sayısı 1 ile 99 arasında bir tam sayı olmalıdır.");
    const QString sutun = QStringLiteral("Sütun Sayısı 1 ile 99 arasında bir tam sayı olmalıdır.");
    // 100 was read as 10 rows with the marks on the right.
    QTest::addRow("TM 100") << "EdtTMSayi" << "100" << tm << QString();
    QTest::addRow("TM 0") << "EdtTMSayi" << "0" << tm << QString();
    QTest::addRow("TM -5") << "EdtTMSayi" << "-5" << tm << QString();
    QTest::addRow("TM 12a") << "EdtTMSayi" << "12a" << tm << QString();
    QTest::addRow("TM abc") << "EdtTMSayi" << "abc" << tm << QString();
    QTest::addRow("TM a") << "EdtTMSayi" << "a" << tm << QString();
    // An empty column count made the side letter the form name's "O".
    QTest::addRow("columns empty") << "EdtSutSayi" << "" << sutun << QString();
    QTest::addRow("columns 100") << "EdtSutSayi" << "100" << sutun << QString();
    QTest::addRow("columns ab") << "EdtSutSayi" << "ab" << sutun << QString();
    QTest::addRow("name with =") << "EdtFormAd" << "A=B"
                                 << QStringLiteral("Form Adı içinde \"=\", \"[\", \"]\" ve \"~\" karakterleri kullanılamaz.")
                                 << QString();
    QTest::addRow("name with a pasted line break")
        << "EdtFormAd" << "ORNEK\r\nY" << QStringLiteral("Form Adı içinde satır sonu ve kontrol karakterleri kullanılamaz.")
        << QString();
    QTest::addRow("name leading out of the folder")
        << "EdtFormAd" << "../DIŞ" << FileNameRefusal(QStringLiteral("Form Adı")) << QString();
    QTest::addRow("name with a quote") << "EdtFormAd" << "A\"B" << FileNameRefusal(QStringLiteral("Form Adı")) << QString();
    QTest::addRow("name of a dot") << "EdtFormAd" << "." << FileNameRefusal(QStringLiteral("Form Adı")) << QString();
    QTest::addRow("device name") << "EdtFormAd" << "PRN.fmt" << FileNameRefusal(QStringLiteral("Form Adı")) << QString();
    QTest::addRow("name with Ω") << "EdtFormAd" << "Ωmega"
                                 << QStringLiteral("Form Adı içinde \"Ω\" karakteri kullanılamaz: FMT dosyası bu karakteri tutamaz.")
                                 << QString();
    // A row count of 5 is accepted and written with two digits, as 05, in the header.
    QTest::addRow("TM 5, two digits in the header") << "EdtTMSayi" << "5" << QString() << QString();
    QTest::addRow("another name") << "EdtFormAd" << "ÖRNEK 2" << QString() << QString();
}

// "Tasarım" builds the header from the edits only as "Kaydet" would write
// it: a refusal lays nothing out and changes nothing.
void TstDesignRun::headerEditsRefusedBeforeTheLoad()
{
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    QFETCH(QString, conversion);

    // Marks on the left, a field over rows 10 to 14 from the top.
    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ "60=48=3=T=ORNEK", "51=47=12=14=H=D=ABCDE=X=[F]" }));
    open("A.fmt");
    design([](SurfaceHands &) {});
    TMainFrm *w = fx->form.get();
    // Snapshots the design's definition rows, field by field, to show that a refused "Tasarım"
    // leaves them as they were.
    auto rowsOf = [w] {
        QStringList out;
        for (const DefinitionRow &r : w->Design.DefinitionRows)
            out << QStringList{ r.TmBas, r.TmBit, r.Sutunbas, r.SutunBit, r.YatDik, r.Deger, r.OkumaYon, r.AlanAd }.join(u'|');
        return out;
    };
    const QStringList text0 = w->Memo2->Lines();
    const GridRows grid0 = w->RzStringGrid1->rows();
    const QStringList rows0 = rowsOf();
    auto *target = w->findChild<QLineEdit *>(edit);
    DesignerFixture::focus(target);
    target->selectAll();
    QTest::keyClick(fx->window(), Qt::Key_Backspace);
    // The text is typed into the edit, and the comparison after it checks that the edit holds
    // exactly what was typed before anything is pressed.
    EnterText(fx->window(), text);
    QCOMPARE(target->text(), text);

    if (refusal.isEmpty() && conversion.isEmpty()) {
        QRect field;
        design([&](SurfaceHands &s) { field = s.field(1)->geometry(); });
        if (edit == u"EdtFormAd")
            QCOMPARE(field, QRect(17 * 12, 17 * 9, 17 * 3, 17 * 5));
        save("B");
        const QString header = edit == u"EdtTMSayi" ? "05=48=3=T=ORNEK" : "60=48=3=T=" + text;
        // Only the header at the start of the saved file is compared.
        QCOMPARE(fx->readFile("Fmt/B.FMT").left(header.size()), Ansi::encode(header));
        QVERIFY(fx->requests.isEmpty());
        return;
    }
    ModalCloser surfaces(ModalCloser::Surface);
    fx->click(w->SpeedButton2);
    QTRY_COMPARE(fx->requests.size(), 1);
    if (!conversion.isEmpty()) {
        fx->verifyOnlyMessage(Dlg::Kind::ErrorBox, QStringLiteral("Selvora FMT"), Dlg::Icon::Error, conversion);
    } else {
        fx->verifyOnlyRefusal(refusal);
        // verifyOnlyRefusal records a failure without returning. This return stops the checks that
        // would otherwise fail because of it.
        if (QTest::currentTestFailed())
            return;
        // After the refusal, focus goes back to the edit whose text was refused.
        QTRY_VERIFY(target->hasFocus());
        QCOMPARE(w->Memo2->Lines(), text0);
        QCOMPARE(rowsOf(), rows0);
    }
    QTest::qWait(100);
    QCOMPARE(surfaces.closed, 0);
    QCOMPARE(w->RzStringGrid1->rows(), grid0);
    // The refused text stays in the edit for the operator to correct.
    QCOMPARE(target->text(), text);
}

void TstDesignRun::cancelledNewFieldUsesUpANumber()
{
    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes({ "60=48=3=D=A", "01=01=01=01=H=D=X=X=[F]" }));
    open("A.fmt");
    design([](SurfaceHands &s) {
        RowAnswer cancel;
        cancel.cancel = true;
        // Cancelling a newly drawn field still takes number 2, so the next field drawn becomes
        // number 3.
        s.draw(s.cell(10, 10), s.cell(10, 10), cancel);
        RowAnswer g{ QStringLiteral("G"), QStringLiteral("Y") };
        s.draw(s.cell(12, 10), s.cell(12, 10), g);
        QCOMPARE(s.designState().FieldCount, 3);
        QVERIFY(!s.field(2));
        QVERIFY(s.field(3));
    });
    save("B.fmt");
    // The unused number 2 is written as no line, so G follows F directly in the file.
    QCOMPARE(fx->readFile("Fmt/B.fmt"),
             DesignerFixture::fileBytes({ "60=48=3=D=A", "01=01=01=01=H=D=X=X=[F]", "12=12=10=10=H=D=Y=X=[G]" }));
}

void TstDesignRun::moreThanFiftyFields()
{
    QStringList lines{ "70=48=3=D=COK" };
    // Since i stays below 70, i % 70 is i and i / 70 is 0. Each field is then one cell in column
    // 01 at row i + 1: the first is 01=01=01=01=...=[F1] and the last is 60=60=01=01=...=[F60].
    for (int i = 0; i < 60; ++i)
        lines << QStringLiteral("%1=%1=%2=%2=H=D=X=X=[F%3]")
                     .arg(1 + i % 70, 2, 10, QLatin1Char('0'))
                     .arg(1 + 2 * (i / 70), 2, 10, QLatin1Char('0'))
                     .arg(i + 1);
    fx->writeFile("Fmt/A.fmt", DesignerFixture::fileBytes(lines));
    open("A.fmt");
    design([](SurfaceHands &s) {
        // All 60 fields are numbered 1 to 60, and each one has its own picture on the surface.
        QCOMPARE(s.designState().FieldCount, 60);
        for (int n = 1; n <= 60; ++n)
            QVERIFY(s.field(n));
    });
    save("B.fmt");
    // The 60 lines, on a sheet of 70 rows, are saved back exactly as they were written.
    QCOMPARE(fx->readFile("Fmt/B.fmt"), DesignerFixture::fileBytes(lines));
}

DESIGNER_TEST_MAIN(TstDesignRun)
#include "tst_designrun.moc"
