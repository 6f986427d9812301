// The whole road across both programs. A form is drawn on the designer's
// design surface and saved, with its field side file, into the definition
// folder of a program folder that both programs share; the reader program
// chooses it there and reads sheets, marked on the cells that were drawn and
// sent by the reader simulator over a pseudo-terminal, into the data lines
// that the drawing promises. Everything goes through the real windows, with
// the mouse and keys as an operator uses them.
//
// The marks are placed from what was drawn on the screen, by the numbering
// of the definition format (column 1 beside the timing marks; row 1 the top
// row with the marks on the right, the bottom row with them on the left),
// not from the file the designer wrote: a mistake in the designer's
// numbering shows in the data line.
#include "ansi.h"
#include "appdir.h"
#include "designerfixture.h"
#include "frmdesignu.h"
#include "frmilksatiru.h"
#include "frmsatiru.h"
#include "memfmt.h"
#include "omrokufrm.h"
#include "readersimulator.h"
#include "recordedmessages.h"
#include "sheetbuilder.h"
#include "stringgrid.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QStyleOptionToolButton>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int CellPitch = 17;  // pixels of one cell of the design surface
constexpr int SheetColumns = 50;
const QString FormName = QStringLiteral("ÖĞRENCİ SINAVI");

// One field as the operator draws it: rows as the surface's "Satır" counts
// them (from the top), columns as its "Sütun" counts them (from the timing
// marks), and what is answered in the row dialog.
struct DrawnField {
    QString name;
    QString values;
    bool vertical = true; // "DİKEY", else "YATAY"
    int topRow = 0, bottomRow = 0;
    int nearColumn = 0, farColumn = 0;
    bool bottomToTop = false; // `BottomToTop` pressed
    bool rightToLeft = false; // `RightToLeft` pressed
    bool dragBack = false;    // drawn from the lower right cell to the upper left one

    int width() const { return vertical ? farColumn - nearColumn + 1 : bottomRow - topRow + 1; }
};

// Beside the marks and down to the last row of the sheet; along the top
// row out to the last column the reader reads; one read upwards, one right
// to left, one whose columns come out right to left, one whose rows come
// out upwards.
QList<DrawnField> fieldsOn(int rows)
{
    return {
        { QStringLiteral("ÖĞRENCİ NO"), QStringLiteral("0123456789"), true, rows - 9, rows, 1, 2 },
        { QStringLiteral("CEVAPLAR"), QStringLiteral("ABCÇD"), false, 1, 3, 44, 48 },
        { QStringLiteral("SINIF"), QStringLiteral("ABCD"), true, 10, 13, 20, 22, true },
        { QStringLiteral("ŞIK"), QStringLiteral("ABCDE"), false, 15, 17, 10, 14, false, true },
        { QStringLiteral("YAŞ"), QStringLiteral("0123456789"), true, 5, 14, 30, 31, false, true },
        { QStringLiteral("GRUP"), QStringLiteral("ABC"), false, 20, 22, 36, 38, true, false, true },
    };
}

// What the operator marks on a sheet, field by field (a blank: nothing
// marked there), and the data line that this gives, worked out by hand.
struct MarkedSheet {
    QStringList texts;
    QString line;
};

const MarkedSheet Sheet1{ { "47", "Ç A", "BDA", "EBC", "58", "CAB" }, QStringLiteral("47Ç ABDAEBC58CAB") };
// The first and the last value of every field.
const MarkedSheet Sheet2{ { "09", "ADA", "DAD", "AEA", "90", "CAC" }, QStringLiteral("09ADADADAEA90CAC") };

// The sheet as the design surface shows it: cells counted from 0 at the
// surface's left and top edges, and their numbers in a definition.
struct SurfaceSheet {
    int rows = 0; // timing marks
    bool marksLeft = false;
    QList<DrawnField> fields = fieldsOn(rows);

    int screenColumn(int fromMarks) const { return marksLeft ? fromMarks - 1 : SheetColumns - fromMarks; }
    int definitionRow(int screenRow) const { return marksLeft ? rows - screenRow : screenRow + 1; }
    int definitionColumn(int screenColumn) const
    {
        return marksLeft ? screenColumn + 1 : SheetColumns - screenColumn;
    }
    // The middle of a cell, in the sheet picture's own coordinates.
    static QPoint point(int screenRow, int screenColumn)
    {
        return QPoint(CellPitch * screenColumn + CellPitch / 2, CellPitch * screenRow + CellPitch / 2);
    }

    struct Cells {
        int top, bottom, left, right;
    };
    Cells cells(const DrawnField &f) const
    {
        const int a = screenColumn(f.nearColumn);
        const int b = screenColumn(f.farColumn);
        return { f.topRow - 1, f.bottomRow - 1, qMin(a, b), qMax(a, b) };
    }

    // The cell (x: column, y: row) of every value of every output position
    // of the field: rows and columns are walked in the field's reading
    // direction as seen on the screen; one character comes out per column
    // of a vertical field, per row of a horizontal one.
    QList<QList<QPoint>> positions(const DrawnField &f) const
    {
        const Cells c = cells(f);
        QList<int> down, across;
        for (int r = c.top; r <= c.bottom; ++r)
            down << r;
        for (int k = c.left; k <= c.right; ++k)
            across << k;
        if (f.bottomToTop)
            std::reverse(down.begin(), down.end());
        if (f.rightToLeft)
            std::reverse(across.begin(), across.end());
        QList<QList<QPoint>> out;
        for (int j : f.vertical ? across : down) {
            QList<QPoint> values;
            for (int i : f.vertical ? down : across)
                values << (f.vertical ? QPoint(j, i) : QPoint(i, j));
            out << values;
        }
        return out;
    }

    // The marks that make the field read text.
    QList<Mark> marks(const DrawnField &f, const QString &text) const
    {
        const QList<QList<QPoint>> at = positions(f);
        QList<Mark> out;
        for (int j = 0; j < text.size() && j < at.size(); ++j) {
            const qsizetype i = f.values.indexOf(text.at(j));
            if (i < 0)
                continue;
            const QPoint cell = at.at(j).at(i);
            out << Mark{ definitionRow(cell.y()), definitionColumn(cell.x()), 15 };
        }
        return out;
    }

    QByteArray reply(const MarkedSheet &s) const
    {
        QList<Mark> all;
        for (int n = 0; n < fields.size(); ++n)
            all << marks(fields.at(n), s.texts.at(n));
        return BuildSheetMarks(rows, all);
    }
};

// The program folder that both programs are installed in. Message boxes are
// recorded and answered with OK.
struct SharedFolder : ProgramFolder {
    Messages messages;

    SharedFolder() { AppDirs::SetAppDirForTesting(dir.path()); }
    ~SharedFolder()
    {
        AppDirs::SetAppDirForTesting(QString());
        QCoreApplication::setApplicationName(QStringLiteral("Selvora FMT"));
    }
};

void selectAll(QWindow *w) { QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier); }

// What the field pictures show: the bubble that a value reads from shows
// that value. Cells showing one character look alike in every field, and
// cells of different characters differ. Empty when they do.
QString picturesAgreeWithReading(TFrmDesign *s, const SurfaceSheet &sheet)
{
    QHash<QChar, QImage> looks;
    for (int n = 0; n < sheet.fields.size(); ++n) {
        const DrawnField &f = sheet.fields.at(n);
        const TFieldImage *picture = s->State().Image(n + 1);
        if (!picture)
            return f.name + ": no picture";
        const SurfaceSheet::Cells c = sheet.cells(f);
        for (const QList<QPoint> &values : sheet.positions(f)) {
            for (int i = 0; i < values.size(); ++i) {
                const QPoint cell = values.at(i) - QPoint(c.left, c.top);
                const QImage look = picture->Surface().copy(CellPitch * cell.x(), CellPitch * cell.y(), CellPitch, CellPitch);
                const QChar v = f.values.at(i);
                if (!looks.contains(v))
                    looks.insert(v, look);
                else if (looks.value(v) != look)
                    return f.name + ": " + v + " shown otherwise";
            }
        }
    }
    for (auto a = looks.cbegin(); a != looks.cend(); ++a)
        for (auto b = std::next(a); b != looks.cend(); ++b)
            if (a.value() == b.value())
                return QString(a.key()) + " and " + b.key() + " look alike";
    return QString();
}

// Opens a combo box's list with a click on its arrow and takes the entry
// with the arrow keys and Enter. False when the list did not behave so.
bool pickFromList(QComboBox *box, const QString &entry)
{
    const int target = box->findText(entry);
    if (target < 0)
        return false;
    DesignerFixture::click(box, QPoint(box->width() - 4, box->height() / 2));
    QAbstractItemView *view = box->view();
    if (!view->isVisible())
        return false;
    QWindow *list = view->window()->windowHandle();
    for (int i = 0; i <= box->count() && view->currentIndex().row() < target; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    for (int i = 0; i <= box->count() && view->currentIndex().row() > target; ++i)
        QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return);
    return !view->isVisible() && box->currentIndex() == target;
}

// Scrolls the design surface's sheet with clicks on its scroll bar, above
// or below the slider, until rows first to last (from the top) are in view.
bool bringRowsIntoView(TFrmDesign *s, int first, int last)
{
    QScrollBar *bar = s->kutu->verticalScrollBar();
    const int top = CellPitch * (first - 1);
    const int bottom = CellPitch * last;
    for (int i = 0; i <= bar->maximum() / qMax(1, bar->pageStep()) + 1; ++i) {
        const int value = bar->value();
        const int view = s->kutu->viewport()->height();
        if (top >= value && bottom <= value + view)
            return true;
        QStyleOptionSlider opt;
        opt.initFrom(bar);
        opt.subControls = QStyle::SC_All;
        opt.orientation = bar->orientation();
        opt.minimum = bar->minimum();
        opt.maximum = bar->maximum();
        opt.sliderPosition = bar->sliderPosition();
        opt.sliderValue = bar->value();
        opt.singleStep = bar->singleStep();
        opt.pageStep = bar->pageStep();
        const QStyle::SubControl page = top < value ? QStyle::SC_ScrollBarSubPage : QStyle::SC_ScrollBarAddPage;
        DesignerFixture::click(bar, bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, page, bar).center());
    }
    return false;
}

// Takes item of an open menu with the arrow keys and Enter.
bool pickFromMenu(QMenu *menu, QAction *item)
{
    if (!menu->isVisible())
        return false;
    QWindow *w = menu->windowHandle();
    for (int i = 0; i <= menu->actions().size() && menu->activeAction() != item; ++i)
        QTest::keyClick(w, Qt::Key_Down);
    if (menu->activeAction() != item)
        return false;
    QTest::keyClick(w, Qt::Key_Return);
    return true;
}

// Runs action once, as soon as w is shown (a menu runs its own event loop).
void whenShown(QWidget *w, std::function<void()> action, QObject *owner)
{
    auto *t = new QTimer(owner);
    QObject::connect(t, &QTimer::timeout, t, [t, w, action] {
        if (!w->isVisible())
            return;
        t->stop();
        t->deleteLater();
        action();
    });
    t->start(10);
}

// Lets the reader program handle what arrives over the line until done holds.
void handleUntil(const std::function<bool()> &done)
{
    while (!done())
        QTest::qWait(5);
}

} // namespace

class TstWholeRoad : public QObject {
    Q_OBJECT
private slots:
    void formDrawnInTheDesignerIsReadByTheReader_data();
    void formDrawnInTheDesignerIsReadByTheReader();

private:
    // The designer's part: "Yeni Form", the fields drawn, the surface closed,
    // "Kaydet" and "Bilgileri Kaydet". Problems met inside modal windows are
    // collected, so that every window is still closed.
    void drawAndSave(const SurfaceSheet &sheet, QStringList &problems, int &deepestScroll);
    static void answerRowDialog(TFrmSatir *d, const DrawnField &f, QStringList &problems);
    static void drawFields(TFrmDesign *s, const SurfaceSheet &sheet, QStringList &problems, int &deepestScroll);
    // The reader program's part, in the same program folder.
    void chooseAndRead(const SharedFolder &folder, const SurfaceSheet &sheet);
};

void TstWholeRoad::formDrawnInTheDesignerIsReadByTheReader_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("marksLeft");
    QTest::addColumn<bool>("scrolled"); // the sheet is taller than the screen
    QTest::addColumn<QStringList>("definition");
    // The lines worked out by hand from the drawing.
    QTest::newRow("marks on the right")
        << 30 << false << false
        << QStringList{ "30=48=3=D=ÖĞRENCİ SINAVI",           "21=30=02=01=H=D=0123456789=X=[ÖĞRENCİ NO]",
                        "01=03=48=44=H=Y=ABCÇD=X=[CEVAPLAR]", "13=10=22=20=H=D=ABCD=X=[SINIF]",
                        "15=17=10=14=H=Y=ABCDE=X=[ŞIK]",      "05=14=30=31=H=D=0123456789=X=[YAŞ]",
                        "22=20=38=36=H=Y=ABC=X=[GRUP]" };
    QTest::newRow("marks on the left")
        << 30 << true << false
        << QStringList{ "30=48=3=T=ÖĞRENCİ SINAVI",           "10=01=01=02=H=D=0123456789=X=[ÖĞRENCİ NO]",
                        "30=28=44=48=H=Y=ABCÇD=X=[CEVAPLAR]", "18=21=20=22=H=D=ABCD=X=[SINIF]",
                        "16=14=14=10=H=Y=ABCDE=X=[ŞIK]",      "26=17=31=30=H=D=0123456789=X=[YAŞ]",
                        "09=11=36=38=H=Y=ABC=X=[GRUP]" };
    // All 70 rows of bubbles: the sheet is scrolled down for the first
    // field and up again for the next.
    QTest::newRow("marks on the left, 70 rows")
        << 70 << true << true
        << QStringList{ "70=48=3=T=ÖĞRENCİ SINAVI",           "10=01=01=02=H=D=0123456789=X=[ÖĞRENCİ NO]",
                        "70=68=44=48=H=Y=ABCÇD=X=[CEVAPLAR]", "58=61=20=22=H=D=ABCD=X=[SINIF]",
                        "56=54=14=10=H=Y=ABCDE=X=[ŞIK]",      "66=57=31=30=H=D=0123456789=X=[YAŞ]",
                        "49=51=36=38=H=Y=ABC=X=[GRUP]" };
}

void TstWholeRoad::formDrawnInTheDesignerIsReadByTheReader()
{
    QFETCH(int, rows);
    QFETCH(bool, marksLeft);
    QFETCH(bool, scrolled);
    QFETCH(QStringList, definition);
    const SurfaceSheet sheet{ rows, marksLeft };
    SharedFolder folder;

    QStringList problems;
    int deepestScroll = 0;
    drawAndSave(sheet, problems, deepestScroll);
    QCOMPARE(problems.join(u'\n'), QString());
    QCOMPARE(deepestScroll > 0, scrolled);
    QVERIFY(folder.messages.requests.isEmpty());
    QByteArray bytes;
    for (const QString &l : definition)
        bytes += Ansi::encode(l) + "\r\n";
    QCOMPARE(folder.readFile("Fmt/" + FormName + ".FMT"), bytes);
    QCOMPARE(Ansi::ReadFile(folder.path("Fmt/" + FormName + "_sbl.txt")),
             QStringLiteral("ÖĞRENCİ SINAVI\r\nÖĞRENCİ NO:1-2\r\nCEVAPLAR:3-3\r\nSINIF:6-3\r\nŞIK:9-3\r\nYAŞ:12-2\r\n"
                            "GRUP:14-3\r\n"));

    chooseAndRead(folder, sheet);
}

void TstWholeRoad::answerRowDialog(TFrmSatir *d, const DrawnField &f, QStringList &problems)
{
    QWindow *w = d->windowHandle();
    // A new field's dialog opens on "YATAY".
    if (f.vertical && !pickFromList(d->cmbduzen, QStringLiteral("DİKEY")))
        problems << f.name + ": no DİKEY";
    DesignerFixture::click(d->EdtAlanAd);
    TypeText(w, f.name);
    if (f.bottomToTop)
        DesignerFixture::click(d->BottomToTop);
    if (f.rightToLeft)
        DesignerFixture::click(d->RightToLeft);
    DesignerFixture::click(d->cmbveriler->lineEdit());
    selectAll(w);
    TypeText(w, f.values);
    DesignerFixture::click(d->Devam);
    if (d->isVisible()) {
        problems << f.name + ": Devam refused";
        DesignerFixture::click(d->Button1);
    }
}

void TstWholeRoad::drawFields(TFrmDesign *s, const SurfaceSheet &sheet, QStringList &problems, int &deepestScroll)
{
    QWindow *w = s->windowHandle();
    auto at = [s](const QPoint &p) { return s->Image1->mapTo(s, p); };
    for (const DrawnField &f : sheet.fields) {
        const SurfaceSheet::Cells c = sheet.cells(f);
        QPoint from = SurfaceSheet::point(c.top, c.left);
        QPoint to = SurfaceSheet::point(c.bottom, c.right);
        if (f.dragBack)
            std::swap(from, to);
        if (!bringRowsIntoView(s, f.topRow, f.bottomRow))
            problems << f.name + ": not brought into view";
        deepestScroll = qMax(deepestScroll, s->kutu->verticalScrollBar()->value());
        bool answered = false;
        WhenModal(QStringLiteral("FrmSatir"), [&](QWidget *m) {
            answered = true;
            answerRowDialog(static_cast<TFrmSatir *>(m), f, problems);
        });
        QTest::mouseMove(w, at(from));
        QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, at(from));
        QTest::mouseMove(w, at((from + to) / 2));
        QTest::mouseMove(w, at(to));
        QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, at(to));
        if (!answered)
            problems << f.name + ": no row dialog";
    }
}

void TstWholeRoad::drawAndSave(const SurfaceSheet &sheet, QStringList &problems, int &deepestScroll)
{
    QCoreApplication::setApplicationName(QStringLiteral("Selvora FMT"));
    TMainFrm main;
    TFrmYazdir printForm;
    main.show();

    bool designed = false;
    WhenModal(QStringLiteral("FrmilkSatir"), [&](QWidget *m) {
        auto *d = static_cast<TFrmilkSatir *>(m);
        QWindow *w = d->windowHandle();
        DesignerFixture::click(d->EdtFormAd);
        TypeText(w, FormName);
        DesignerFixture::click(d->edttmsay);
        selectAll(w);
        TypeText(w, QString::number(sheet.rows));
        if (!pickFromList(d->ComboBox1, sheet.marksLeft ? QStringLiteral("SOLDA") : QStringLiteral("SAĞDA")))
            problems << "no side chosen";
        WhenModal(QStringLiteral("FrmDesign"), [&](QWidget *sm) {
            // The maximized window's new size is taken first.
            QCoreApplication::processEvents();
            auto *surface = static_cast<TFrmDesign *>(sm);
            drawFields(surface, sheet, problems, deepestScroll);
            if (const QString p = picturesAgreeWithReading(surface, sheet); !p.isEmpty())
                problems << p;
            designed = true;
            // The close box.
            sm->windowHandle()->close();
        });
        DesignerFixture::click(d->Button1);
        if (d->isVisible()) {
            problems << "first-row dialog left open";
            DesignerFixture::click(d->Button2);
        }
    });
    DesignerFixture::click(main.SpeedButton1);
    if (!designed)
        problems << "no design surface";
    if (QApplication::activeModalWidget())
        problems << "a window left open";

    // "Kaydet": the dialog starts in the definition folder with the form's name.
    QString saveFolder, proposed;
    WhenModal(QStringLiteral("SD"), [&](QWidget *m) {
        auto *d = static_cast<QFileDialog *>(m);
        saveFolder = d->directory().absolutePath();
        auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        proposed = edit->text();
        DesignerFixture::click(edit);
        QTest::keyClick(d->windowHandle(), Qt::Key_Return);
    });
    DesignerFixture::click(main.BitBtn1);

    // "Bilgileri Kaydet" from the grid's menu: the side file beside it.
    QString sideProposed;
    WhenModal(QStringLiteral("SD"), [&](QWidget *m) {
        auto *d = static_cast<QFileDialog *>(m);
        auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        sideProposed = edit->text();
        DesignerFixture::click(edit);
        QTest::keyClick(d->windowHandle(), Qt::Key_Return);
    });
    QWidget *grid = main.RzStringGrid1->viewport();
    QTest::mouseClick(main.windowHandle(), Qt::RightButton, Qt::NoModifier, grid->mapTo(&main, grid->rect().center()));
    if (!pickFromMenu(main.PopupMenu1, main.BilgileriKaydet1)) {
        problems << "no side file item";
        main.PopupMenu1->close();
    }

    if (QDir(saveFolder) != QDir(AppDirs::DefinitionFolder()))
        problems << "saved in " + saveFolder;
    if (proposed != FormName || sideProposed != FormName + QStringLiteral("_sbl"))
        problems << "proposed " + proposed + ", " + sideProposed;
}

void TstWholeRoad::chooseAndRead(const SharedFolder &folder, const SurfaceSheet &sheet)
{
    QCoreApplication::setApplicationName(QStringLiteral("Selvora OMR"));
    ReaderSimulator sim;
    QVERIFY(sim.Start());
    {
        QFile port(folder.path(QStringLiteral("Port.txt")));
        QVERIFY(port.open(QIODevice::WriteOnly));
        port.write(sim.SlavePath().toLatin1() + "\r\n");
    }
    TOmrOkuFrm reader;
    reader.show();
    QWindow *w = reader.windowHandle();

    // Both files that the designer saved are offered.
    QStringList offered;
    for (int i = 0; i < reader.ComboBox1->count(); ++i)
        offered << reader.ComboBox1->itemText(i);
    offered.sort();
    QCOMPARE(offered, (QStringList{ FormName + ".FMT", FormName + "_sbl.txt" }));
    QVERIFY(pickFromList(reader.ComboBox1, FormName + ".FMT"));
    // The choice is taken once the list has closed.
    QCoreApplication::processEvents();

    // The fields and their widths as drawn.
    QCOMPARE(reader.Formad->text(), FormName);
    QCOMPARE(reader.TmSay->value(), sheet.rows);
    QCOMPARE(reader.TmYon->text(), sheet.marksLeft ? QStringLiteral("T") : QStringLiteral("D"));
    const TMemFmt *table = reader.definitionTable();
    QCOMPARE(table->RecordCount(), int(sheet.fields.size()));
    for (int n = 0; n < sheet.fields.size(); ++n) {
        const DrawnField &f = sheet.fields.at(n);
        const FieldDefinition &d = table->Record(n).field;
        const QString name = u'[' + f.name + u']';
        QCOMPARE(d.AlanAd, name);
        QCOMPARE(reader.SG1->item(n + 1, 0)->text(), name);
        QCOMPARE(d.IsHorizontal(), !f.vertical);
        QCOMPARE(d.Deger, f.values);
        QCOMPARE(d.Width(), qint64(f.width()));
    }

    DesignerFixture::click(reader.DosyaAd, QPoint(8, reader.DosyaAd->height() / 2));
    TypeText(w, QStringLiteral("SINAV"));

    // One sheet from "Tek Bir Form Oku" in the menu of "Form Oku".
    sim.QueueSheet(sheet.reply(Sheet1));
    QToolButton *okuma = reader.OKUMA;
    QStyleOptionToolButton opt;
    opt.initFrom(okuma);
    opt.features = QStyleOptionToolButton::MenuButtonPopup | QStyleOptionToolButton::HasMenu;
    opt.subControls = QStyle::SC_All;
    const QRect arrow = okuma->style()->subControlRect(QStyle::CC_ToolButton, &opt, QStyle::SC_ToolButtonMenu, okuma);
    bool picked = false;
    whenShown(okuma->menu(), [&] {
        picked = pickFromMenu(okuma->menu(), reader.ekBirFormOku1);
        if (!picked)
            okuma->menu()->close();
    }, &reader);
    const QPoint arrowAt = okuma->mapTo(&reader, arrow.center());
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, arrowAt);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, arrowAt);
    QVERIFY(picked);
    handleUntil([&] { return !reader.sheetOutstanding(); });
    QCOMPARE(reader.Memo3->toPlainText(), Sheet1.line);
    QCOMPARE(reader.Sayac->value(), 1);
    for (int n = 0; n < sheet.fields.size(); ++n)
        QCOMPARE(reader.SG1->item(n + 1, 1)->text(), Sheet1.texts.at(n));
    QCOMPARE(folder.messages.texts(), QStringList());

    // A batch from "Form Oku": one sheet, then the empty tray ends it.
    sim.QueueSheet(sheet.reply(Sheet2));
    DesignerFixture::click(okuma, QPoint(8, okuma->height() / 2));
    handleUntil([&] { return reader.replyMode() == rmIdle; });
    QCOMPARE(reader.Memo3->toPlainText().split(u'\n'), (QStringList{ Sheet1.line, Sheet2.line }));
    QCOMPARE(reader.Sayac->value(), 2);
    QCOMPARE(folder.messages.texts(), QStringList{ QStringLiteral("Tepside Kağıt Yok") });
    QCOMPARE(okuma->text(), QStringLiteral("Form Oku"));
    QCOMPARE(sim.SheetRequests(), 3);
    QCOMPARE(sim.RowCount(), sheet.rows);

    // The side file tells where each field stands in the data line.
    const QStringList side = Ansi::ReadFile(folder.path("Fmt/" + FormName + "_sbl.txt")).split(QStringLiteral("\r\n"));
    for (int n = 0; n < sheet.fields.size(); ++n) {
        const QString entry = side.at(n + 1);
        const qsizetype colon = entry.lastIndexOf(u':');
        const qsizetype dash = entry.lastIndexOf(u'-');
        QCOMPARE(entry.left(colon), sheet.fields.at(n).name);
        const int start = entry.mid(colon + 1, dash - colon - 1).toInt();
        const int length = entry.mid(dash + 1).toInt();
        QCOMPARE(Sheet1.line.mid(start - 1, length), Sheet1.texts.at(n));
        QCOMPARE(Sheet2.line.mid(start - 1, length), Sheet2.texts.at(n));
    }
}

DESIGNER_TEST_MAIN(TstWholeRoad)
#include "tst_wholeroad.moc"
