// Printing the sheet picture from the design surface: the composed picture,
// pixel by pixel; the A4 page written to a PDF by "Yazdır", rasterised, with
// the sheet, the strip and every field where they belong; later prints that
// show nothing of deleted or moved fields; and "Yazdır" without a printer.
#include "controlhandler.h"
#include "designgeometry.h"
#include "dialogs.h"
#include "frmyazdiru.h"
#include "printcomposition.h"
#include "surfacefixture.h"

#include <QPrinterInfo>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>

using namespace DesignGeometry;

namespace {

constexpr int Dpi = 200; // rasterising resolution of the printed page

// The picture's place on the page: 199.23 x 286.81 mm at 5.26 mm from the
// paper's corner, as page pixels at Dpi.
double pageX(double pictureX) { return (5.26 + pictureX * 199.23 / 867) * Dpi / 25.4; }
double pageY(double pictureY) { return (5.26 + pictureY * 286.81 / 1190) * Dpi / 25.4; }

// A rectangle of picture pixels as the page pixels it covers.
QRect onPage(const QRect &picture)
{
    const int l = qRound(pageX(picture.left()));
    const int t = qRound(pageY(picture.top()));
    const int r = qRound(pageX(picture.right() + 1)) - 1;
    const int b = qRound(pageY(picture.bottom() + 1)) - 1;
    return QRect(QPoint(l, t), QPoint(r, b));
}

bool isRed(QRgb c) { return qRed(c) > 180 && qGreen(c) < 110 && qBlue(c) < 110; }
bool isBlack(QRgb c) { return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90; }
bool isNotWhite(QRgb c) { return (c & 0xFFFFFF) != 0xFFFFFF; }
bool isPaleGreen(QRgb c) { return qGreen(c) > 160 && qGreen(c) - qRed(c) > 12 && qGreen(c) - qBlue(c) > 12; }

// The bounding box of the pixels of one kind inside a region.
QRect boxOf(const QImage &img, const QRect &region, bool (*kind)(QRgb))
{
    QRect box;
    const QRect r = region & img.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (kind(img.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

int countOf(const QImage &img, const QRect &region, bool (*kind)(QRgb))
{
    int n = 0;
    const QRect r = region & img.rect();
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += kind(img.pixel(x, y));
    return n;
}

// Edge by edge within a tolerance of page pixels, for the stretch.
bool near(const QRect &a, const QRect &b, int tolerance = 2)
{
    return !a.isNull() && !b.isNull() && qAbs(a.left() - b.left()) <= tolerance && qAbs(a.top() - b.top()) <= tolerance
           && qAbs(a.right() - b.right()) <= tolerance && qAbs(a.bottom() - b.bottom()) <= tolerance;
}

QString text(const QRect &r)
{
    return QStringLiteral("(%1,%2)-(%3,%4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom());
}

// The print picture worked out pixel by pixel: the topmost of the layers
// that covers a point gives its colour; the sheet's white lets through what
// lies beneath, which is the white of the picture.
QImage referencePicture(const QImage &sheet, const QImage &strip, bool tmOnLeft,
                        const QList<PrintComposition::PlacedField> &fields)
{
    QImage out(867, 1190, QImage::Format_RGB32);
    const QPoint sheetAt = tmOnLeft ? QPoint(17, 0) : QPoint(0, 0);
    const QPoint stripAt = tmOnLeft ? QPoint(0, 0) : QPoint(850, 0);
    const QPoint fieldShift = tmOnLeft ? QPoint(0, 0) : QPoint(-17, 0);
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            const QPoint p(x, y);
            QRgb c = 0xFFFFFFFF;
            bool done = false;
            for (qsizetype i = fields.size() - 1; i >= 0 && !done; --i) {
                const QPoint at = fields[i].position + fieldShift;
                if (QRect(at, fields[i].surface.size()).contains(p)) {
                    c = fields[i].surface.pixel(p - at);
                    done = true;
                }
            }
            if (!done && QRect(stripAt, strip.size()).contains(p)) {
                c = strip.pixel(p - stripAt);
                done = true;
            }
            if (!done && QRect(sheetAt, sheet.size()).contains(p)) {
                const QRgb s = sheet.pixel(p - sheetAt);
                if ((s & 0xFFFFFF) != 0xFFFFFF)
                    c = s;
            }
            out.setPixel(p, c | 0xFF000000);
        }
    }
    return out;
}

// A picture of the given size whose pixels all differ from their
// neighbours' and from any other picture's (salt), with white in between.
QImage patterned(QSize size, int salt)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, (x + 2 * y) % 5 == 0 ? 0xFFFFFFFF : qRgb((x * 7 + salt) % 250, (y * 3) % 250, (salt * 40 + x + y) % 250));
    return img;
}

// The first point where two pictures differ, for the failure message.
QString firstDifference(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return QStringLiteral("sizes differ");
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF))
                return QStringLiteral("first difference at (%1, %2): %3 instead of %4")
                    .arg(x).arg(y).arg(a.pixel(x, y) & 0xFFFFFF, 6, 16).arg(b.pixel(x, y) & 0xFFFFFF, 6, 16);
    return QString();
}

// The two sides of the timing marks as rows of a test table.
void addSides()
{
    QTest::addColumn<bool>("left");
    QTest::newRow("marks on the right") << false;
    QTest::newRow("marks on the left") << true;
}

// Records the windows shown while it lives.
struct ShownWindows : QObject {
    QStringList names;
    ShownWindows() { qApp->installEventFilter(this); }
    ~ShownWindows() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget *>(o)->isWindow())
            names << QString::fromLatin1(o->metaObject()->className()) + u':' + o->objectName();
        return false;
    }
};

} // namespace

class TstPrinting : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void composition_data();
    void composition();
    void printPicture_data();
    void printPicture();
    void printedPage_data();
    void printedPage();
    void laterPrintShowsNoDeletedOrMovedField();
    void onlyLiveFieldsOfThisSurfaceArePrinted();
    void noPrinterReturnsQuietly();
    void pdfThatCannotBeWrittenSaysSo_data();
    void pdfThatCannotBeWrittenSaysSo();

private:
    std::unique_ptr<TFrmYazdir> printForm;
    std::unique_ptr<SurfaceFixture> fx;
    std::unique_ptr<QTemporaryDir> dir;
    QList<Dlg::Request> messages;

    void drawField(int row1, int col1, int row2, int col2, const QString &values, int arrangement = 0)
    {
        RowAnswer a{ QStringLiteral("F"), values, arrangement };
        fx->draw(fx->cell(row1, col1), fx->cell(row2, col2), a);
    }
    // The print picture's rectangle of a field over the given row and column labels.
    QRect printRect(int row1, int col1, int row2, int col2) const
    {
        const bool left = fx->state.TmOnLeft;
        const auto x = [left](int col) { return left ? 17 * col : 17 * (50 - col); };
        return QRect(QPoint(qMin(x(col1), x(col2)), 17 * (qMin(row1, row2) - 1)),
                     QSize(17 * (qAbs(col1 - col2) + 1), 17 * (qAbs(row1 - row2) + 1)));
    }
    void clickYazdir() const
    {
        const QPoint p = fx->onWindow(fx->surface->Button1, fx->surface->Button1->rect().center());
        QTest::mouseMove(fx->window(), p);
        QTest::mouseClick(fx->window(), Qt::LeftButton, Qt::NoModifier, p);
    }
    QString pdfOf(const QString &name) const { return dir->filePath(name + QStringLiteral(".pdf")); }
    // "Yazdır" into a PDF file; true when the file was written.
    bool printToPdf(const QString &name);
    // The same, and the page rasterised and saved as /tmp/tst_printing-<name>.png.
    QImage printPage(const QString &name);
    // The composition from the surface's own pictures, worked out pixel by pixel.
    QImage expectedFromSurface() const;
    void moveField(TFieldImage *f, const QPoint &by) const;
    void resizeField(TFieldImage *f, const QPoint &by) const;
};

void TstPrinting::initTestCase()
{
    // No printer is reached from this test, whatever the machine has: the
    // print system's server is a socket that does not exist.
    static QTemporaryDir nowhere;
    qputenv("CUPS_SERVER", (nowhere.path() + QStringLiteral("/no-cups.sock")).toLocal8Bit());
    printForm = std::make_unique<TFrmYazdir>();
    QCOMPARE(FrmYazdir, printForm.get());
}

void TstPrinting::init()
{
    messages.clear();
    Dlg::SetInterceptor([this](const Dlg::Request &r) {
        messages << r;
        return Dlg::Answer{};
    });
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    fx = std::make_unique<SurfaceFixture>();
}

void TstPrinting::cleanup()
{
    fx.reset();
    qunsetenv("SELVORAFMT_PRINT_PDF");
    Dlg::SetInterceptor(nullptr);
}

bool TstPrinting::printToPdf(const QString &name)
{
    const QString pdf = pdfOf(name);
    QFile::remove(pdf);
    qputenv("SELVORAFMT_PRINT_PDF", pdf.toLocal8Bit());
    clickYazdir();
    return QFileInfo(pdf).size() > 0;
}

QImage TstPrinting::printPage(const QString &name)
{
    const QString pdf = pdfOf(name);
    if (!printToPdf(name)) {
        qWarning("no PDF written");
        return QImage();
    }
    const QString prefix = QDir::tempPath() + QStringLiteral("/tst_printing-") + name;
    QProcess pdftoppm;
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   { QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix });
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0) {
        qWarning("pdftoppm failed: %s", pdftoppm.readAllStandardError().constData());
        return QImage();
    }
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

QImage TstPrinting::expectedFromSurface() const
{
    TFrmDesign *s = fx->surface;
    QList<PrintComposition::PlacedField> fields;
    for (int n = 1; n <= fx->state.FieldCount; ++n)
        if (TFieldImage *f = fx->field(n))
            fields.append({ f->pos(), f->Surface() });
    const TImage *strip = fx->state.TmOnLeft ? s->Image5 : s->Image3;
    return referencePicture(s->Image1->Surface(), strip->Surface(), fx->state.TmOnLeft, fields);
}

void TstPrinting::moveField(TFieldImage *f, const QPoint &by) const
{
    fx->clickField(f);
    TControlHandler *h = fx->surface->FHandler;
    fx->drag(fx->onWindow(h, QPoint(20, 2)), by); // by the frame's top edge
}

void TstPrinting::resizeField(TFieldImage *f, const QPoint &by) const
{
    fx->clickField(f);
    TControlHandler *h = fx->surface->FHandler;
    fx->drag(fx->onWindow(h, QPoint(h->width() - 2, h->height() - 2)), by);
}

// The widget-free composition against the picture worked out pixel by pixel.
void TstPrinting::composition_data()
{
    using PrintComposition::PlacedField;
    QTest::addColumn<bool>("left");
    QTest::addColumn<QList<PlacedField>>("fields");
    const QImage a = patterned(QSize(51, 34), 1);
    const QImage b = patterned(QSize(85, 17), 2);
    const QImage c = patterned(QSize(34, 68), 3);
    QTest::newRow("right, no fields") << false << QList<PlacedField>{};
    QTest::newRow("left, no fields") << true << QList<PlacedField>{};
    // Column 1 beside the marks: at the plane's 850 on the right, 17 on the left.
    QTest::newRow("right, first column, overlapping, later on top")
        << false << QList<PlacedField>{ { QPoint(850, 0), a }, { QPoint(816, 17), b }, { QPoint(17, 34), c } };
    QTest::newRow("left, first column over the strip's edge, overlapping")
        << true << QList<PlacedField>{ { QPoint(17, 0), a }, { QPoint(34, 17), b }, { QPoint(850, 340), c } };
    QTest::newRow("right, cut at the right and bottom edges")
        << false << QList<PlacedField>{ { QPoint(850, 1156), c }, { QPoint(800, 1180), b } };
    QTest::newRow("left, cut at the right and bottom edges")
        << true << QList<PlacedField>{ { QPoint(833, 1156), c }, { QPoint(840, 1180), b } };
}

void TstPrinting::composition()
{
    QFETCH(bool, left);
    QFETCH(QList<PrintComposition::PlacedField>, fields);
    const QImage sheet = patterned(QSize(850, 1190), 4);
    const QImage strip = patterned(QSize(20, 1190), 5);
    const QImage got = PrintComposition::Compose(sheet, strip, left, fields);
    QCOMPARE(got.size(), QSize(867, 1190));
    const QImage want = referencePicture(sheet, strip, left, fields);
    QVERIFY2(got.convertToFormat(QImage::Format_RGB32) == want, qPrintable(firstDifference(got, want)));
}

// Image6 after "Yazdır" on a surface worked with the mouse: its own pictures
// composed, fields resized by the handle drawn at their first size, and the
// report given the same picture.
void TstPrinting::printPicture_data() { addSides(); }

void TstPrinting::printPicture()
{
    QFETCH(bool, left);
    QVERIFY(fx->open(60, left));
    drawField(1, 1, 3, 1, "ABC");            // beside the marks
    drawField(11, 12, 13, 12, "012");
    drawField(10, 10, 11, 14, "VWXYZ", 1);   // horizontal, over the one before
    drawField(30, 50, 31, 49, "12");         // the far side
    TFieldImage *grown = fx->field(3);
    TFieldImage *shrunk = fx->field(4);
    const QSize grownSurface = grown->Surface().size();
    resizeField(grown, QPoint(34, 17));
    QCOMPARE(grown->size(), grownSurface + QSize(34, 17));
    resizeField(shrunk, QPoint(-17, -17));
    QCOMPARE(shrunk->size(), QSize(17, 17));
    fx->surface->SetScrollPosition(17 * 5);

    ShownWindows shown;
    QVERIFY(printToPdf(QStringLiteral("print-picture")));
    const QImage picture = fx->surface->Image6->Surface();
    QCOMPARE(picture.size(), QSize(867, 1190));
    const QImage want = expectedFromSurface();
    QVERIFY2(picture.convertToFormat(QImage::Format_RGB32) == want, qPrintable(firstDifference(picture, want)));
    QCOMPARE(printForm->QRImage1->Picture, picture);
    QCOMPARE(fx->surface->ScrollPosition(), 0);

    // The first field's red bubbles over the first column's place on the sheet.
    const int firstColumn = left ? 17 : 833;
    QVERIFY(isRed(picture.pixel(firstColumn + 2, 9)));
    // Beyond the grown field's first size the sheet's pale green bubbles show.
    const QRect g(grown->pos() + (left ? QPoint() : QPoint(-17, 0)), grown->size());
    const QRect beyond(g.left() + grownSurface.width(), g.top(), 34, g.height());
    QVERIFY(countOf(picture, beyond, isPaleGreen) > 0);
    QCOMPARE(countOf(picture, beyond, isRed), 0);
    // The shrunk field still covers its three cells of two columns.
    QCOMPARE(boxOf(picture, QRect(0, 17 * 29, 867, 34), isRed), printRect(30, 50, 31, 49).adjusted(2, 2, -1, -1));

    // The progress window showed while printing and is gone; nothing else showed.
    QCOMPARE(shown.names, QStringList{ QStringLiteral("QProgressDialog:PrintProgress") });
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY(!(qobject_cast<QProgressDialog *>(w) && w->isVisible()));
    QVERIFY(messages.isEmpty());
}

// The page from the PDF: A4, and the sheet, the whole strip and each field
// where the stretched picture puts them.
void TstPrinting::printedPage_data() { addSides(); }

void TstPrinting::printedPage()
{
    QFETCH(bool, left);
    QVERIFY(fx->open(60, left));
    // As a new form sizes them: the strips show 60 marks on the surface.
    fx->surface->Image1->resize(850, 64 * 17);
    fx->surface->Image3->resize(20, 60 * 17);
    fx->surface->Image5->resize(17, 60 * 17);
    struct Field {
        int row1, col1, row2, col2;
        QString values;
        int arrangement;
    };
    const QList<Field> fields{ { 1, 1, 3, 1, "ABC", 0 },        // beside the marks
                               { 20, 10, 21, 14, "VWXYZ", 1 },  // horizontal
                               { 58, 50, 60, 48, "012", 0 } };  // the far corner
    for (const Field &f : fields)
        drawField(f.row1, f.col1, f.row2, f.col2, f.values, f.arrangement);
    fx->surface->SetScrollPosition(17 * 5);
    const QString name = left ? QStringLiteral("printed-page-left") : QStringLiteral("printed-page-right");
    const QImage page = printPage(name);
    QVERIFY(!page.isNull());

    // One A4 portrait page.
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), { pdfOf(name) });
    QVERIFY(pdfinfo.waitForFinished(60000));
    const QString info = QString::fromLocal8Bit(pdfinfo.readAllStandardOutput());
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 842(\\.\\d+)? pts \\(A4\\)"))),
             qPrintable(info));
    // A4 at the rasterising resolution.
    QVERIFY2(qAbs(page.width() - 210 / 25.4 * Dpi) <= 2 && qAbs(page.height() - 297 / 25.4 * Dpi) <= 2,
             qPrintable(QStringLiteral("%1 x %2").arg(page.width()).arg(page.height())));
    // Nothing outside the picture's box.
    const QRect box = onPage(QRect(0, 0, 867, 1190));
    const QRect printed = boxOf(page, page.rect(), isNotWhite);
    QVERIFY2(box.adjusted(-2, -2, 2, 2).contains(printed), qPrintable(text(printed) + " outside " + text(box)));

    // The sheet: the bubbles of 50 columns and 60 rows, from the first one's
    // left edge (on the left under the strip's last pixel column) to the last one's.
    const QRect sheet = left ? QRect(QPoint(17 + 3, 2), QPoint(17 + 848, 17 * 59 + 15))
                             : QRect(QPoint(2, 2), QPoint(848, 17 * 59 + 15));
    const QRect sheetOnPage = boxOf(page, box, isPaleGreen);
    QVERIFY2(near(sheetOnPage, onPage(sheet)), qPrintable(text(sheetOnPage) + " instead of " + text(onPage(sheet))));

    // The strip, drawn whole: 70 timing marks, next to the sheet.
    const QRect marks(left ? 8 : 850, 6, 9, 17 * 69 + 6);
    const QRect marksOnPage = boxOf(page, onPage(marks).adjusted(-3, -6, 3, 6), isBlack);
    QVERIFY2(near(marksOnPage, onPage(marks)), qPrintable(text(marksOnPage) + " instead of " + text(onPage(marks))));
    QVERIFY(countOf(page, onPage(QRect(marks.left(), 17 * 69, 9, 17)), isBlack) > 0);

    // Each field: its red bubbles from its first cell's bubble to its last one's,
    // with its value characters.
    for (const Field &f : fields) {
        const QRect r = printRect(f.row1, f.col1, f.row2, f.col2);
        const QRect bubbles = r.adjusted(2, 2, -1, -1);
        const QRect got = boxOf(page, onPage(r).adjusted(-4, -4, 4, 4), isRed);
        QVERIFY2(near(got, onPage(bubbles)), qPrintable(text(got) + " instead of " + text(onPage(bubbles))));
        QVERIFY(countOf(page, onPage(r), isBlack) > 0);
    }
}

// A print after a deletion and a move: the deleted field and the moved
// field's old place show the sheet alone, on the page and in the picture.
void TstPrinting::laterPrintShowsNoDeletedOrMovedField()
{
    QVERIFY(fx->open(60, false));
    drawField(5, 5, 7, 7, "ABC");
    drawField(20, 20, 21, 30, "ABCDEFGHIJK", 1);
    const QRect deleted = printRect(5, 5, 7, 7);
    const QRect before = printRect(20, 20, 21, 30);
    QVERIFY(!printPage(QStringLiteral("print-before")).isNull());
    QVERIFY(countOf(fx->surface->Image6->Surface(), deleted, isRed) > 0);

    fx->clickField(fx->field(1));
    DesignerFixture::focus(fx->surface);
    QTest::keyClick(fx->window(), Qt::Key_Delete);
    QVERIFY(!fx->field(1));
    moveField(fx->field(2), QPoint(0, 17 * 10));
    const QRect after = before.translated(0, 17 * 10);
    QCOMPARE(fx->field(2)->geometry().translated(-17, 0), after);

    const QImage page = printPage(QStringLiteral("print-after"));
    QVERIFY(!page.isNull());
    const QImage picture = fx->surface->Image6->Surface();
    for (const QRect &gone : { deleted, before }) {
        QCOMPARE(countOf(picture, gone, isRed), 0);
        QCOMPARE(countOf(picture, gone, isBlack), 0);
        QVERIFY(countOf(picture, gone, isPaleGreen) > 0);
        const QRect inner = onPage(gone).adjusted(3, 3, -3, -3);
        QCOMPARE(countOf(page, inner, isRed), 0);
        QCOMPARE(countOf(page, inner, isBlack), 0);
        QVERIFY(countOf(page, inner, isPaleGreen) > 0);
    }
    const QRect moved = boxOf(page, onPage(after).adjusted(-4, -4, 4, 4), isRed);
    QVERIFY2(near(moved, onPage(after.adjusted(2, 2, -1, -1))), qPrintable(text(moved)));
    const QImage want = expectedFromSurface();
    QVERIFY2(picture.convertToFormat(QImage::Format_RGB32) == want, qPrintable(firstDifference(picture, want)));
}

// Rows without a picture, rows past the end of the picture table, and
// pictures that are not on this surface give nothing to the print.
void TstPrinting::onlyLiveFieldsOfThisSurfaceArePrinted()
{
    QVERIFY(fx->open(60, true));
    drawField(2, 2, 2, 2, "A");
    // A picture that is not the surface's, entered for a present row.
    QWidget elsewhere;
    auto *foreign = new TFieldImage(&elsewhere);
    foreign->setGeometry(17 * 10, 17 * 10, 170, 170);
    foreign->Canvas().fill(Qt::red);
    fx->state.Row(3).TmBas = QStringLiteral("01");
    fx->state.SetImage(3, foreign);
    // A present row whose number no picture has had.
    fx->state.Row(fx->state.FieldImages.size() + 40).TmBas = QStringLiteral("01");
    // A present row whose picture was freed.
    auto *freed = new TFieldImage(fx->surface->Plane);
    freed->setGeometry(17 * 20, 17 * 20, 170, 170);
    freed->Canvas().fill(Qt::red);
    fx->state.Row(4).TmBas = QStringLiteral("01");
    fx->state.SetImage(4, freed);
    delete freed;

    QVERIFY(printToPdf(QStringLiteral("live")));
    const QImage picture = fx->surface->Image6->Surface();
    QCOMPARE(boxOf(picture, picture.rect(), isRed), printRect(2, 2, 2, 2).adjusted(2, 2, -1, -1));
}

// Without a printer and without a PDF named: the picture is composed, the
// surface is scrolled to the top, nothing is written and nothing is shown.
void TstPrinting::noPrinterReturnsQuietly()
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("a printer is reachable here; this test would print a page");
    QVERIFY(fx->open(70, false));
    drawField(40, 5, 45, 6, "ABCDEF");
    fx->surface->SetScrollPosition(17 * 5);
    QCOMPARE(fx->surface->ScrollPosition(), 17 * 5);
    const QString oldCurrent = QDir::currentPath();
    QDir::setCurrent(dir->path());
    printForm->QRImage1->Picture = QImage();

    ShownWindows shown;
    clickYazdir();
    QDir::setCurrent(oldCurrent);

    QCOMPARE(fx->surface->ScrollPosition(), 0);
    QVERIFY(shown.names.isEmpty());
    QVERIFY(messages.isEmpty());
    QVERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == fx->surface);
    QCOMPARE(QDir(dir->path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    // The report holds the composed picture until the next print.
    QCOMPARE(printForm->QRImage1->Picture, fx->surface->Image6->Surface());
    QVERIFY(countOf(printForm->QRImage1->Picture, printRect(40, 5, 45, 6), isRed) > 0);
}

void TstPrinting::pdfThatCannotBeWrittenSaysSo_data()
{
    QTest::addColumn<QString>("where"); // below the test's folder
    QTest::addRow("a folder") << "folder";
    QTest::addRow("a missing folder") << "missing/page.pdf";
    QTest::addRow("a path that cannot be written") << "locked/page.pdf";
}

// "Yazdır" into a PDF that cannot be written shows the file-create error
// naming the path, and writes nothing; the surface stays usable.
void TstPrinting::pdfThatCannotBeWrittenSaysSo()
{
    QFETCH(QString, where);
    QString pdf = dir->filePath(where);
    QVERIFY(QDir(dir->path()).mkpath("folder"));
    if (where.startsWith(u"locked")) {
        QVERIFY(QDir(dir->path()).mkpath("locked"));
        QFile::setPermissions(dir->filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
        // Permissions do not bind the superuser: there, a folder that takes no new file.
        if (QFileInfo(dir->filePath("locked")).isWritable())
            pdf = QStringLiteral("/sys/page.pdf");
    }
    QVERIFY(fx->open(40, false));
    drawField(4, 5, 8, 6, "ABCDE");
    qputenv("SELVORAFMT_PRINT_PDF", pdf.toLocal8Bit());
    clickYazdir();
    QTRY_COMPARE(messages.size(), 1);
    const Dlg::Request r = messages.at(0);
    QCOMPARE(r.kind, Dlg::Kind::ErrorBox);
    const QString start = QStringLiteral("Cannot create file \"%1\". ").arg(QDir::toNativeSeparators(pdf));
    QVERIFY2(r.text.startsWith(start) && r.text.size() > start.size() + 2, qPrintable(r.text));
    QCOMPARE(QDir(dir->filePath("folder")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    QVERIFY(!QFile::exists(dir->filePath("missing")));
    QFile::setPermissions(dir->filePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (QDir(dir->filePath("locked")).exists())
        QCOMPARE(QDir(dir->filePath("locked")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    QVERIFY(!QApplication::activeModalWidget() || QApplication::activeModalWidget() == fx->surface);

    // A path that can be written prints again.
    messages.clear();
    QVERIFY(printToPdf(QStringLiteral("again")));
    QVERIFY(messages.isEmpty());
}

DESIGNER_TEST_MAIN(TstPrinting)
#include "tst_printing.moc"
