// The design surface worked with the mouse: the row and column numbers, the
// snapped scroll, the selection rectangle and its size label, new fields with
// their pictures and characters, selection, the handle and deletion, the two
// menus, and the pixels the surface draws.
#include "controlhandler.h"
#include "designgeometry.h"
#include "designpictures.h"
#include "surfacefixture.h"

#include <QMenu>
#include <QPainter>

using namespace DesignGeometry;

// Qt Test class whose private slots run as test functions. Each slot with a _data twin runs once
// per row that twin adds, and init runs before every test.
class TstDesignSurface : public QObject {
    Q_OBJECT
private slots:
    void init();
    void window();
    void labelsFollowTheMouse_data();
    void labelsFollowTheMouse();
    void pressSnapsTheScroll_data();
    void pressSnapsTheScroll();
    void selectionRectangleDuringDrag();
    void finishedRectangleCoversPressedToReleased_data();
    void finishedRectangleCoversPressedToReleased();
    void cancelledNewFieldUsesUpItsNumber();
    void fieldPictureShowsItsCharacters();
    void everyStripShowsItsCharacters_data();
    void everyStripShowsItsCharacters();
    void reversedCharacters();
    void clickSelectsAndDeleteRemoves();
    void deleteWithModifiers_data();
    void deleteWithModifiers();
    void deleteRemovesTheSelectedFieldAfterRightPressOnAnother();
    void deleteWhileDraggingEndsTheDrag();
    void handleMovesAndResizesOnTheSheet();
    void menus();
    void renderedSheet_data();
    void renderedSheet();
    void manyFieldsGrowTheTables();

private:
    // Rebuilt by init before each test. It holds the open surface, its design state (state) and
    // the mouse helpers, and the tests reach the surface only through it.
    std::unique_ptr<SurfaceFixture> fx;
    // Draws one field by pressing on the first cell and releasing on the second. The row dialog is
    // answered with the given name, characters and arrangement index.
    void drawField(int row1, int col1, int row2, int col2, const QString &name, const QString &values, int arrangement = 0);
};

void TstDesignSurface::init()
{
    // Resetting first destroys the previous fixture and its surface before the new one is built.
    // Assigning make_unique directly would construct the new fixture while the old one still
    // exists.
    fx.reset();
    fx = std::make_unique<SurfaceFixture>();
}

void TstDesignSurface::drawField(int row1, int col1, int row2, int col2, const QString &name, const QString &values,
                                 int arrangement)
{
    RowAnswer a{ name, values, arrangement };
    // cell turns a row and column into a point for the press and release, so the field covers both
    // cells and all cells between them.
    fx->draw(fx->cell(row1, col1), fx->cell(row2, col2), a);
}

void TstDesignSurface::window()
{
    // The second argument puts the marks on the left, which the visibility checks below depend on.
    QVERIFY(fx->open(60, true));
    TFrmDesign *s = fx->surface;
    QCOMPARE(s->windowTitle(), QStringLiteral("FMT Dizayn"));
    QVERIFY(s->windowState() & Qt::WindowMaximized);
    QCOMPARE(s->kutu->width(), 908);
    // The sheet picture is 850 × 1190, fifty columns by seventy rows of 17-pixel cells, although
    // the sheet was opened with 60 rows.
    QCOMPARE(s->Image1->geometry(), QRect(18, 0, 850, 1190));
    // The right strip starts at 866, two pixels inside the sheet's right edge at 18 + 850, so it
    // covers the last column's right edge.
    QCOMPARE(s->Image3->geometry(), QRect(866, 0, 20, 1190));
    QCOMPARE(s->Image5->geometry(), QRect(0, 0, 17, 1190));
    // With marks on the left only the left strip is shown. The rectangle, its label and Image2 and
    // Image4 stay hidden until a press or a selection needs them.
    QVERIFY(s->Image5->isVisible() && !s->Image3->isVisible());
    QVERIFY(!s->bevel1->isVisible() && !s->Label3->isVisible() && !s->Image2->isVisible() && !s->Image4->isVisible());
    QCOMPARE(s->LblSatir->text(), QStringLiteral("0"));
    QCOMPARE(s->Button1->text(), QStringLiteral("Yazdır"));
    QCOMPARE(s->Menupop->actions().size(), 3);
    QCOMPARE(s->AlanSil1->text(), QStringLiteral("Alan Sil"));
    QCOMPARE(s->FMTSatrOlutur1->text(), QStringLiteral("FMT Satırı Düzenle"));
    QCOMPARE(s->HafzayaKopyala1->text(), QStringLiteral("Hafızaya Kopyala"));
    QCOMPARE(s->YeniAlanEkle1->text(), QStringLiteral("Yeni Alan Ekle"));
    QCOMPARE(s->HafzadanYaptr1->text(), QStringLiteral("Hafızadan Yapıştır"));
    // One scroll step is one 17-pixel row.
    QCOMPARE(s->kutu->verticalScrollBar()->singleStep(), 17);
    // Nothing has been copied yet, so pasting is not available.
    QVERIFY(!fx->state.CopyAvailable);
    DesignerFixture::screenshot(s, "surface-empty-left");
}

void TstDesignSurface::labelsFollowTheMouse_data()
{
    QTest::addColumn<bool>("left");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("column");
    // With marks on the right the column is 50 − x / 17, so x 0 gives 50 and x 840 (index 49)
    // gives 1. The row is y / 17 + 1, so y 20 gives 2.
    QTest::newRow("right, first cell") << false << QPoint(0, 0) << "1" << "50";
    QTest::newRow("right, edge of first cell") << false << QPoint(16, 16) << "1" << "50";
    QTest::newRow("right, last column") << false << QPoint(840, 20) << "2" << "1";
    // With marks on the left the column is x / 17 + 1, so x 849 gives 50. y 600 gives 600 / 17 + 1
    // = 36.
    QTest::newRow("left, first cell") << true << QPoint(3, 5) << "1" << "1";
    QTest::newRow("left, last column") << true << QPoint(849, 600) << "36" << "50";
}

void TstDesignSurface::labelsFollowTheMouse()
{
    QFETCH(bool, left);
    QFETCH(QPoint, at);
    QVERIFY(fx->open(60, left));
    // The one-pixel detour makes the final move a real change of position. The labels then come
    // from at and not from where the cursor already was.
    fx->move(at + QPoint(1, 1));
    fx->move(at);
    QTEST(fx->surface->LblSatir->text(), "row");
    QTEST(fx->surface->LblSutun->text(), "column");
    // MouseX and MouseY keep the raw pixel position, not the cell numbers.
    QCOMPARE(fx->state.MouseX, at.x());
    QCOMPARE(fx->state.MouseY, at.y());
}

void TstDesignSurface::pressSnapsTheScroll_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("snapped");
    // A press snaps the scroll to the nearest multiple of the 17-pixel row. 100 / 17 ≈ 5.9 gives 6
    // × 17 = 102, 93 / 17 ≈ 5.5 gives 5 × 17 = 85, and 0 stays 0.
    QTest::newRow("100") << 100 << 102;
    QTest::newRow("93") << 93 << 85;
    QTest::newRow("0") << 0 << 0;
}

void TstDesignSurface::pressSnapsTheScroll()
{
    QFETCH(int, position);
    QFETCH(int, snapped);
    QVERIFY(fx->open(70, false));
    // On the sheet.
    fx->surface->SetScrollPosition(position);
    QCOMPARE(fx->surface->ScrollPosition(), position);
    const QPoint p(100, position + 200);
    fx->move(p);
    fx->press(p);
    QCOMPARE(fx->surface->ScrollPosition(), snapped);
    RowAnswer cancel;
    cancel.cancel = true;
    // The cancel answer is queued before the release because the row dialog opens on release.
    // QTRY_VERIFY then waits until the dialog's numbers were read, which shows the dialog was
    // reached.
    SurfaceHands::answerRowDialog(cancel);
    fx->release(p);
    QTRY_VERIFY(!cancel.numbers.isEmpty());

    // On a field.
    fx->surface->SetScrollPosition(0);
    drawField(12, 10, 13, 12, "A", "AB");
    // The cancelled sheet press used up number 1, so this field is number 2.
    TFieldImage *f = fx->field(2);
    QVERIFY(f);
    fx->surface->SetScrollPosition(position);
    QTest::mouseMove(fx->window(), fx->onWindow(f, QPoint(5, 5)));
    QTest::mouseClick(fx->window(), Qt::LeftButton, Qt::NoModifier, fx->onWindow(f, QPoint(5, 5)));
    QCOMPARE(fx->surface->ScrollPosition(), snapped);
}

void TstDesignSurface::selectionRectangleDuringDrag()
{
    QVERIFY(fx->open(60, true));
    TFrmDesign *s = fx->surface;
    const QPoint from = fx->cell(3, 5);
    fx->move(from);
    fx->press(from);
    QVERIFY(s->bevel1->isVisible() && s->Label3->isVisible());
    // Row 3 starts at 2 × 17 = 34. With marks on the left, column 5 starts at 5 × 17 = 85, which
    // is (5 − 1) × 17 plus one 17-pixel column.
    QCOMPARE(s->bevel1->geometry(), QRect(17 * 5, 17 * 2, 17, 17));
    QCOMPARE(fx->state.DownRow, 3);
    QCOMPARE(fx->state.DownCol, 5);
    const QPoint to = fx->cell(6, 8) + QPoint(-6, -6); // the first half of the cell
    fx->move(to);
    // The release in the first half of cell (6, 8) still includes that cell. Rows 3 to 6 and
    // columns 5 to 8 give a rectangle of 4 × 4 cells.
    QCOMPARE(s->bevel1->geometry(), QRect(17 * 5, 17 * 2, 17 * 4, 17 * 4));
    QCOMPARE(s->Label3->text(), QStringLiteral("(4 Satır)\n(4 Sütun)"));
    // The size label trails the cursor by 20 pixels in both directions.
    QCOMPARE(s->Label3->pos(), to + QPoint(20, 20));
    QCOMPARE(s->LblSatir->text(), QStringLiteral("6"));
    QCOMPARE(s->LblSutun->text(), QStringLiteral("8"));
    DesignerFixture::screenshot(s, "surface-selecting");
    RowAnswer a;
    a.cancel = true;
    SurfaceHands::answerRowDialog(a);
    fx->release(to);
    QTRY_VERIFY(!a.numbers.isEmpty());
    // Once the dialog has been answered, here by a cancel, the rectangle and its label are hidden.
    QVERIFY(!s->Label3->isVisible());
    QVERIFY(!s->bevel1->isVisible());
}

void TstDesignSurface::finishedRectangleCoversPressedToReleased_data()
{
    QTest::addColumn<bool>("left");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    // Pictures are in plane pixels: x = 17 + 17 × column index from the left, y = 17 × (row − 1).
    // For example, (17·4+9, 17·9+9) is column 5, row 10, and the release is at column 7, row 14.
    // That gives x 85, y 153, three cells wide and five tall.
    QTest::addColumn<QRect>("picture");
    QTest::addColumn<QStringList>("numbers"); // as the row dialog shows them, in reading order
    // Marks on the left: columns from the left.
    QTest::newRow("left, down-right, release in first half")
        << true << QPoint(17 * 4 + 9, 17 * 9 + 9) << QPoint(17 * 6 + 2, 17 * 13 + 2) << QRect(85, 153, 51, 85)
        << QStringList{ "10", "14", "05", "07" };
    // Pressing at the far corner and releasing at the near one covers the same cells, with the
    // same numbers.
    QTest::newRow("left, up-left") << true << QPoint(17 * 6 + 2, 17 * 13 + 2) << QPoint(17 * 4 + 9, 17 * 9 + 9)
                                   << QRect(85, 153, 51, 85) << QStringList{ "10", "14", "05", "07" };
    // (40, 40) lies in cell index 2 both ways, so it is row 3, column 3: a single cell at x 17 +
    // 34 = 51.
    QTest::newRow("press and release in one place") << true << QPoint(40, 40) << QPoint(40, 40) << QRect(51, 34, 17, 17)
                                                    << QStringList{ "03", "03", "03", "03" };
    // Marks on the right: columns from the right; read from left to right,
    // the field starts at the column farther from the marks.
    QTest::newRow("right, across three columns")
        << false << QPoint(17 * 11 + 3, 17 * 2 + 3) << QPoint(17 * 13 + 3, 17 * 2 + 3) << QRect(204, 34, 51, 17)
        << QStringList{ "03", "03", "39", "37" };
    // The release lies past the last column and below the 60-row sheet, so the field ends at
    // column 50, row 60. From column 48, row 58 that is three cells each way, at x 17 + 17 × 47 =
    // 816.
    QTest::newRow("left, dragged past the sheet")
        << true << QPoint(17 * 47 + 5, 17 * 57 + 5) << QPoint(17 * 55, 17 * 64) << QRect(816, 969, 51, 51)
        << QStringList{ "58", "60", "48", "50" };
    // A release at negative coordinates stops at row 1 and, with marks on the right, at column 50
    // (index 0). From row 2, column 49 (index 1) that gives two cells each way starting at x 17.
    QTest::newRow("right, dragged above and left of the sheet")
        << false << QPoint(17 * 1 + 5, 17 * 1 + 5) << QPoint(-40, -40) << QRect(17, 0, 34, 34)
        << QStringList{ "01", "02", "50", "49" };
}

void TstDesignSurface::finishedRectangleCoversPressedToReleased()
{
    QFETCH(bool, left);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, picture);
    QFETCH(QStringList, numbers);
    QVERIFY(fx->open(60, left));
    RowAnswer a{ "ALAN", QString(), 1 };
    // Enough characters for whatever the dialog asks.
    WhenModal(QStringLiteral("FrmSatir"), [&a](QWidget *m) {
        auto *d = static_cast<TFrmSatir *>(m);
        // The four edits are read as start row, end row, start column, end column, two digits
        // each, as the data rows expect.
        a.numbers = QStringList{ d->edtbassat->text(), d->edtbitsat->text(), d->edtbassutun->text(), d->edtbitsutun->text() };
        // For "right, across three columns" the dialog shows columns 39 and 37, so n = |37 − 39| +
        // 1 = 3 characters, one per column.
        const int n = qAbs(d->edtbitsutun->text().toInt() - d->edtbassutun->text().toInt()) + 1;
        // Arrangement index 1 matches the third member of a.
        d->cmbduzen->setCurrentIndex(1);
        d->cmbveriler->setEditText(QString(n, u'A'));
        d->EdtAlanAd->setText(QStringLiteral("ALAN"));
        d->Devam->click();
    });
    fx->move(from);
    fx->press(from);
    fx->move(to);
    fx->release(to);
    // The handler fills a.numbers only when the dialog shows, so waiting on it proves the release
    // opened the dialog.
    QTRY_VERIFY(!a.numbers.isEmpty());
    QCOMPARE(a.numbers, numbers);
    TFieldImage *f = fx->field(1);
    QVERIFY(f);
    QCOMPARE(f->geometry(), picture);
    QCOMPARE(f->objectName(), QStringLiteral("Alan1"));
    // The first field gets 1 as Tag and Alan1 as object name. Its hint is the typed name followed
    // by that number.
    QCOMPARE(f->Tag, 1);
    QCOMPARE(f->Hint, QStringLiteral("ALAN1"));
    QCOMPARE(fx->state.FieldCount, 1);
    QVERIFY(!fx->surface->bevel1->isVisible());
    // The new-field flag is cleared once the field exists.
    QVERIFY(!fx->state.NewField);
}

void TstDesignSurface::cancelledNewFieldUsesUpItsNumber()
{
    QVERIFY(fx->open(60, false));
    RowAnswer cancel;
    cancel.cancel = true;
    fx->draw(fx->cell(2, 3), fx->cell(2, 3), cancel);
    // Cancelling still counts a field: FieldCount rises to 1 although neither row 1 nor a picture
    // exists.
    QCOMPARE(fx->state.FieldCount, 1);
    QVERIFY(!fx->state.Row(1).Present());
    QVERIFY(!fx->field(1));
    // RowCancelled is reset after the cancel is handled, so the next press is not treated as
    // cancelled.
    QVERIFY(!fx->state.RowCancelled);
    drawField(4, 3, 4, 3, "B", "X");
    QCOMPARE(fx->state.FieldCount, 2);
    QVERIFY(fx->field(2));
    // The next field takes number 2 and keeps its own name.
    QCOMPARE(fx->state.Row(2).AlanAd, QStringLiteral("B"));
}

void TstDesignSurface::fieldPictureShowsItsCharacters()
{
    QVERIFY(fx->open(60, true));
    drawField(1, 1, 10, 3, "NO", "0123456789");
    TFieldImage *f = fx->field(1);
    QVERIFY(f);
    // Three columns by ten rows of 17-pixel cells give 3 × 17 = 51 by 10 × 17 = 170.
    QCOMPARE(f->Surface().size(), QSize(51, 170));
    // Characters on white at (17d + 7, 17i + 3): the character cell's corner is white,
    // and something black is drawn inside it; the bubbles around are red.
    const QImage img = f->Surface();
    for (int d = 0; d < 3; ++d) {
        for (int i = 0; i < 10; ++i) {
            const QPoint at = DesignGeometry::CharacterPosition(true, d, i);
            bool black = false;
            // A 5 × 9 box from each character position is searched for a dark pixel (gray below
            // 100). The box is clipped at the picture's bottom.
            for (int y = at.y(); y < at.y() + 9 && y < img.height(); ++y)
                for (int x = at.x(); x < at.x() + 5; ++x)
                    black |= qGray(img.pixel(x, y)) < 100;
            QVERIFY2(black, qPrintable(QStringLiteral("no character at column %1 row %2").arg(d).arg(i)));
        }
    }
    QCOMPARE(QColor(img.pixel(2, 9)), QColor(Qt::red)); // the first bubble's left edge
    DesignerFixture::screenshot(fx->surface, "surface-one-field");
}

void TstDesignSurface::everyStripShowsItsCharacters_data()
{
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("values");
    QTest::addColumn<bool>("reversed");
    // The alphabet includes non-ASCII letters, so DrawField must draw these exactly as
    // QPainter::drawText does.
    const QString alphabet = QStringLiteral("ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ");
    // Vertical strips are columns. The whole sheet holds 50 columns of 70 rows, so 70 characters
    // fill each one.
    QTest::addRow("whole sheet, vertical") << true << QSize(850, 1190) << 50 << QString(70, u'W') << false;
    QTest::addRow("whole sheet, horizontal") << false << QSize(850, 1190) << 70 << alphabet << false;
    QTest::addRow("whole sheet, reversed") << true << QSize(850, 1190) << 50 << alphabet << true;
    // Strip counts beyond the sheet's 50 columns or 70 rows still fit, because this picture is as
    // large as they need.
    QTest::addRow("wider than the sheet") << true << QSize(99 * 17, 170) << 99 << QStringLiteral("0123456789") << false;
    QTest::addRow("taller than the sheet") << false << QSize(51, 99 * 17) << 99 << QStringLiteral("ABC") << false;
    // In a 60 × 40 picture most of the 9 strips fall outside, and the expected image skips those
    // positions.
    QTest::addRow("more strips than the picture") << true << QSize(60, 40) << 9 << QStringLiteral("@M") << false;
}

// A field picture shows, in every column (vertical) or row (horizontal), its
// characters on the template's bubbles exactly as if each were written one
// by one where it stands.
void TstDesignSurface::everyStripShowsItsCharacters()
{
    QFETCH(bool, vertical);
    QFETCH(QSize, size);
    QFETCH(int, count);
    QFETCH(QString, values);
    QFETCH(bool, reversed);
    // DrawField is compared pixel for pixel with the image rebuilt below. It must draw the
    // template at the origin and each character exactly as done here.
    const QImage tpl = DesignPictures::TemplatePicture();
    QImage drawn(size, QImage::Format_RGB32);
    drawn.fill(Qt::white);
    QImage expected = drawn.copy();
    DesignPictures::DrawField(drawn, tpl, { vertical, count, values, reversed });

    QPainter p(&expected);
    p.drawImage(0, 0, tpl);
    // The font must be bold 9-pixel Courier New with a typewriter hint, on an opaque white
    // background. Any difference from DrawField's font breaks the comparison.
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);
    const QFontMetrics fm(f);
    const int length = int(values.size());
    for (int d = 0; d < count; ++d) {
        for (int i = 0; i < length; ++i) {
            const QPoint at = DesignGeometry::CharacterPosition(vertical, d, i);
            // Reversed strips take characters from the end: i = 0 shows values[length − 1].
            const QChar ch = values.at(reversed ? length - 1 - i : i);
            // Positions are never negative, so only the right and bottom edges are checked.
            // Characters past them are not drawn.
            if (at.x() < size.width() && at.y() < size.height())
                p.drawText(QRect(at, QSize(fm.horizontalAdvance(ch), fm.height())), Qt::AlignLeft | Qt::AlignTop, QString(ch));
        }
    }
    p.end();
    QCOMPARE(drawn, expected);
}

void TstDesignSurface::reversedCharacters()
{
    // The same field read bottom to top shows its text from the last character.
    QImage forward(51, 170, QImage::Format_RGB32), backward(51, 170, QImage::Format_RGB32);
    const QImage tpl = DesignPictures::TemplatePicture();
    DesignPictures::DrawField(forward, tpl, { true, 1, QStringLiteral("0123456789"), false });
    DesignPictures::DrawField(backward, tpl, { true, 1, QStringLiteral("9876543210"), false });
    QImage reversed(51, 170, QImage::Format_RGB32);
    DesignPictures::DrawField(reversed, tpl, { true, 1, QStringLiteral("0123456789"), true });
    // Drawing "0123456789" reversed must give the same pixels as drawing "9876543210" forward.
    QCOMPARE(reversed, backward);
    QVERIFY(reversed != forward);
    // The number of characters follows the text: three characters on a ten-row field.
    QImage shortText(51, 170, QImage::Format_RGB32);
    DesignPictures::DrawField(shortText, tpl, { true, 1, QStringLiteral("ABC"), false });
    QImage blank(51, 170, QImage::Format_RGB32);
    DesignPictures::DrawField(blank, tpl, { true, 1, QString(), false });
    // The area below the third row (y 51 to 170, 119 rows) is compared. With three characters
    // those rows must match the picture drawn with no text.
    QCOMPARE(shortText.copy(0, 17 * 3, 51, 170 - 51), blank.copy(0, 17 * 3, 51, 170 - 51));
}

void TstDesignSurface::clickSelectsAndDeleteRemoves()
{
    QVERIFY(fx->open(60, false));
    drawField(2, 10, 4, 10, "A", "ABC");
    TFieldImage *f = fx->field(1);
    QVERIFY(f);
    fx->surface->SetScrollPosition(0);
    // (8, 20) lies in the field's single column, in its second row.
    const QPoint inside = fx->onWindow(f, QPoint(8, 20));
    QTest::mouseMove(fx->window(), inside);
    QTest::mouseClick(fx->window(), Qt::LeftButton, Qt::NoModifier, inside);
    // A left click selects the field and makes its row current.
    QCOMPARE(fx->state.SelectedField.data(), f);
    QCOMPARE(fx->state.CurrentRow, 1);
    QCOMPARE(fx->surface->FHandler->Control(), f);
    // The handler frames the field with a 5-pixel margin on each side.
    QCOMPARE(fx->surface->FHandler->geometry(), f->geometry().adjusted(-5, -5, 5, 5));
    QCOMPARE(fx->surface->bevel1->geometry(), f->geometry());
    // The rectangle takes the selected field's geometry but stays hidden.
    QVERIFY(!fx->surface->bevel1->isVisible());
    DesignerFixture::screenshot(fx->surface, "surface-selected");

    // Key clicks go to the focused widget, so the surface is focused first.
    DesignerFixture::focus(fx->surface);
    QTest::keyClick(fx->window(), Qt::Key_Delete);
    QVERIFY(!fx->field(1));
    QVERIFY(!fx->state.Row(1).Present());
    // With nothing selected, the handler is parked on Image4.
    QCOMPARE(fx->surface->FHandler->Control(), fx->surface->Image4);
    // Deleting does not lower FieldCount, so the deleted number is not given out again.
    QCOMPARE(fx->state.FieldCount, 1);
    // A second Delete finds nothing selected.
    QTest::keyClick(fx->window(), Qt::Key_Delete);
    QCOMPARE(fx->surface->FHandler->Control(), fx->surface->Image4);
    // Escape does not close the surface.
    QTest::keyClick(fx->window(), Qt::Key_Escape);
    QVERIFY(fx->surface->isVisible());
}

void TstDesignSurface::deleteWithModifiers_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addRow("Shift+Delete") << int(Qt::ShiftModifier);
    // The keypad's Delete key arrives with KeypadModifier when Num Lock is off.
    QTest::addRow("keypad Delete, Num Lock off") << int(Qt::KeypadModifier);
    QTest::addRow("Ctrl+Delete") << int(Qt::ControlModifier);
}

// The Delete key deletes the selected field whatever modifier comes with it.
void TstDesignSurface::deleteWithModifiers()
{
    QFETCH(int, modifiers);
    QVERIFY(fx->open(60, true));
    drawField(2, 10, 4, 10, "A", "ABC");
    drawField(12, 4, 12, 4, "B", "X");
    TFieldImage *f = fx->field(1);
    QVERIFY(f && fx->field(2));
    fx->clickField(f);
    QCOMPARE(fx->state.SelectedField.data(), f);
    DesignerFixture::focus(fx->surface);
    QTest::keyClick(fx->window(), Qt::Key_Delete, Qt::KeyboardModifiers(modifiers));
    QVERIFY(!fx->field(1));
    QVERIFY(!fx->state.Row(1).Present());
    QCOMPARE(fx->surface->FHandler->Control(), fx->surface->Image4);
    // Only the selected field goes. Field 2 and its row remain.
    QVERIFY(fx->field(2) && fx->state.Row(2).Present());
}

void TstDesignSurface::deleteRemovesTheSelectedFieldAfterRightPressOnAnother()
{
    QVERIFY(fx->open(60, true));
    drawField(2, 2, 2, 2, "A", "X");
    drawField(5, 5, 5, 5, "B", "Y");
    TFieldImage *a = fx->field(1);
    TFieldImage *b = fx->field(2);
    QTest::mouseMove(fx->window(), fx->onWindow(a, QPoint(8, 8)));
    QTest::mouseClick(fx->window(), Qt::LeftButton, Qt::NoModifier, fx->onWindow(a, QPoint(8, 8)));
    // A right press on B opens B's menu and makes its row current, without selecting it.
    bool menu = false;
    // The timer fires while the menu is up. It records that the menu is shown, triggers AlanSil1
    // and closes the menu so the test can go on.
    QTimer::singleShot(200, [&] {
        menu = fx->surface->Menupop->isVisible();
        fx->surface->AlanSil1->trigger();
        fx->surface->Menupop->close();
    });
    QTest::mouseMove(fx->window(), fx->onWindow(b, QPoint(8, 8)));
    QTest::mousePress(fx->window(), Qt::RightButton, Qt::NoModifier, fx->onWindow(b, QPoint(8, 8)));
    QTRY_VERIFY(menu);
    QTest::mouseRelease(fx->window(), Qt::RightButton, Qt::NoModifier, fx->onWindow(b, QPoint(8, 8)));
    // AlanSil1 removed A, the selected field, and not B, whose row the right press had made
    // current.
    QTRY_VERIFY(!fx->field(1));
    QVERIFY(!fx->state.Row(1).Present());
    QCOMPARE(fx->field(2), b);
    QVERIFY(fx->state.Row(2).Present());
}

// Delete while the field's handle is dragged: the drag ends with the field,
// and the parked handle neither moves nor frames a place on the sheet.
void TstDesignSurface::deleteWhileDraggingEndsTheDrag()
{
    QVERIFY(fx->open(20, true));
    drawField(2, 2, 3, 3, "A", "AB");
    drawField(8, 8, 8, 8, "B", "X");
    TFieldImage *f = fx->field(1);
    fx->clickField(f);
    TControlHandler *h = fx->surface->FHandler;
    TImage *parking = fx->surface->Image4;
    // The parked geometry is taken before the drag so it can be compared after the deletion.
    const QRect parked = parking->geometry();
    DesignerFixture::focus(fx->surface);
    // (20, 2) lies in the handler's 5-pixel top band, where a press starts a move.
    const QPoint grip = fx->onWindow(h, QPoint(20, 2));
    QTest::mouseMove(fx->window(), grip);
    QTest::mousePress(fx->window(), Qt::LeftButton, Qt::NoModifier, grip);
    QTest::mouseMove(fx->window(), grip + QPoint(17, 17));
    // One 17-pixel step makes the drag active before Delete arrives.
    QVERIFY(h->Dragging());
    QTest::keyClick(fx->window(), Qt::Key_Delete);
    QVERIFY(!fx->field(1));
    // Deleting the dragged field ends the drag at once, with the button still held.
    QVERIFY(!h->Dragging());
    QTest::mouseMove(fx->window(), grip + QPoint(60, 80));
    // The later move and release must not act on the parked handle or on Image4.
    QTest::mouseRelease(fx->window(), Qt::LeftButton, Qt::NoModifier, grip + QPoint(60, 80));
    QVERIFY(!h->Dragging());
    QCOMPARE(h->Control(), parking);
    QCOMPARE(parking->geometry(), parked);
    QCOMPARE(h->geometry(), parked.adjusted(-5, -5, 5, 5));
    // The parked handle either misses the plane or lies above its top.
    QVERIFY(!fx->surface->Plane->rect().intersects(h->geometry()) || h->geometry().bottom() < 0);
    // The other field is where it was and can be dragged as before.
    TFieldImage *g = fx->field(2);
    const QRect start = g->geometry();
    fx->clickField(g);
    // A one-cell drag of the other field moves it exactly 17 pixels, with the handler following
    // it.
    fx->drag(fx->onWindow(h, QPoint(10, 2)), QPoint(17, 0));
    QCOMPARE(g->geometry(), start.translated(17, 0));
    QCOMPARE(h->geometry(), g->geometry().adjusted(-5, -5, 5, 5));
}

void TstDesignSurface::handleMovesAndResizesOnTheSheet()
{
    QVERIFY(fx->open(20, true));
    drawField(2, 2, 3, 3, "A", "AB");
    TFieldImage *f = fx->field(1);
    const QRect start = f->geometry();
    QTest::mouseMove(fx->window(), fx->onWindow(f, QPoint(8, 8)));
    QTest::mouseClick(fx->window(), Qt::LeftButton, Qt::NoModifier, fx->onWindow(f, QPoint(8, 8)));
    TControlHandler *h = fx->surface->FHandler;
    // Move by the frame's top edge, 9 pixels right and 26 down: one and two cells.
    const QPoint grip = fx->onWindow(h, QPoint(20, 2));
    QTest::mouseMove(fx->window(), grip);
    QTest::mousePress(fx->window(), Qt::LeftButton, Qt::NoModifier, grip);
    // Moves snap to whole cells: 9 / 17 ≈ 0.53 rounds to one cell (17) and 26 / 17 ≈ 1.53 to two
    // (34).
    QTest::mouseMove(fx->window(), grip + QPoint(9, 26));
    QVERIFY(h->Dragging());
    // The field follows while the button is held and is already snapped before the release.
    QCOMPARE(f->geometry(), start.translated(17, 34));
    QTest::mouseRelease(fx->window(), Qt::LeftButton, Qt::NoModifier, grip + QPoint(9, 26));
    QCOMPARE(f->geometry(), start.translated(17, 34));
    QCOMPARE(h->geometry(), f->geometry().adjusted(-5, -5, 5, 5));
    // A move far below the sheet stops at its last row.
    fx->drag(fx->onWindow(h, QPoint(20, 2)), QPoint(0, 600));
    // The bottom edge stops at 20 × 17 = 340, the end of the 20-row sheet.
    QCOMPARE(f->geometry().bottom() + 1, 20 * 17);
    // A corner pulled past the opposite one leaves one cell.
    fx->drag(fx->onWindow(h, QPoint(h->width() - 2, h->height() - 2)), QPoint(-200, -200));
    QCOMPARE(f->size(), QSize(17, 17));
}

void TstDesignSurface::menus()
{
    QVERIFY(fx->open(60, false));
    // The sheet's menu opens on the right press; pasting needs a copy first.
    bool shown = false;
    bool pasteEnabled = true;
    // The timer checks the sheet's menu while it is open, records whether pasting is enabled and
    // closes it.
    QTimer::singleShot(200, [&] {
        shown = fx->surface->Popup1->isVisible();
        pasteEnabled = fx->surface->HafzadanYaptr1->isEnabled();
        fx->surface->Popup1->close();
    });
    const QPoint p = fx->cell(5, 20);
    fx->move(p);
    fx->press(p, Qt::RightButton);
    QTRY_VERIFY(shown);
    fx->release(p, Qt::RightButton);
    // Pasting stays disabled because nothing was copied.
    QVERIFY(!pasteEnabled);
    // The press point is remembered as the place for a later paste.
    QCOMPARE(QPoint(fx->state.PasteX, fx->state.PasteY), p);
    // "Yeni Alan Ekle" does nothing.
    fx->surface->YeniAlanEkle1->trigger();
    // No field is added and the count stays at zero.
    QCOMPARE(fx->state.FieldCount, 0);
}

void TstDesignSurface::renderedSheet_data()
{
    QTest::addColumn<bool>("left");
    QTest::newRow("marks on the right") << false;
    QTest::newRow("marks on the left") << true;
}

void TstDesignSurface::renderedSheet()
{
    QFETCH(bool, left);
    QVERIFY(fx->open(60, left));
    drawField(1, 1, 3, 1, "A", "ABC");
    fx->surface->SetScrollPosition(0);
    // Pending events are processed so the scroll and the new field are painted before the grab.
    QApplication::processEvents();
    const QImage shot = fx->surface->Plane->grab().toImage();
    // The grab is saved to the temp directory for inspection, but the checks use the image in
    // memory.
    shot.save(QDir::tempPath() + (left ? "/surface-left.png" : "/surface-right.png"));
    DesignerFixture::screenshot(fx->surface, left ? "surface-left" : "surface-right");
    const QColor green(192, 220, 192);
    // Bubble boxes of the sheet at plane x 18 + 17c + 2 .. 18 + 17c + 15: the outline's
    // leftmost and topmost pixels pale green, the centre white.
    for (int c : { 0, 25, 48 }) { // the right strip covers the last column's right edge
        for (int r : { 5, 59 }) {
            // SheetLeft + 17c is the left edge of column index c on the plane. The samples are the
            // outline's left, right and top pixels, the box centre, and the first pixel past its
            // right edge.
            const int x0 = SheetLeft + 17 * c, y0 = 17 * r;
            QCOMPARE(QColor(shot.pixel(x0 + 2, y0 + 9)), green);
            QCOMPARE(QColor(shot.pixel(x0 + 15, y0 + 9)), green);
            QCOMPARE(QColor(shot.pixel(x0 + 9, y0 + 2)), green);
            QCOMPARE(QColor(shot.pixel(x0 + 9, y0 + 9)), QColor(Qt::white));
            QCOMPARE(QColor(shot.pixel(x0 + 16, y0 + 9)), QColor(Qt::white)); // right edge exclusive
        }
    }
    // Row 61 has no bubble.
    QCOMPARE(QColor(shot.pixel(SheetLeft + 17 * 10 + 2, 17 * 60 + 9)), QColor(Qt::white));
    // The strip on the side of the marks: a black mark beside the first row's bubble centre.
    const int markX = left ? 12 : 866 + 3;
    QCOMPARE(QColor(shot.pixel(markX, 9)), QColor(Qt::black));
    const int otherX = left ? 866 + 3 : 12;
    QCOMPARE(QColor(shot.pixel(otherX, 9)), QColor(Qt::white));
    // The field lies one pixel left of the sheet's bubbles, its red bubbles over them.
    TFieldImage *f = fx->field(1);
    const int fx0 = f->x();
    // Column 1 lies at 17 with marks on the left and at 850 (17 + 17 × 49) with marks on the
    // right.
    QCOMPARE(fx0, left ? 17 : 850);
    // The field's red bubble edge is drawn where the sheet's green outline would be.
    QCOMPARE(QColor(shot.pixel(fx0 + 2, 9)), QColor(Qt::red));
}

void TstDesignSurface::manyFieldsGrowTheTables()
{
    QVERIFY(fx->open(70, true));
    for (int i = 0; i < 55; ++i) {
        // i runs from 0 to 54, so the row is i + 1 and the column stays 1. Every field is a single
        // cell in column 1, rows 1 to 55 of the 70-row sheet.
        const int row = 1 + i % 70;
        const int col = 1 + (i / 70);
        RowAnswer a{ QStringLiteral("F%1").arg(i + 1), QStringLiteral("X") };
        fx->draw(fx->cell(row, col), fx->cell(row, col), a);
    }
    // Each of the 55 dialogs was answered, so numbers 1 to 55 all exist with their own names.
    QCOMPARE(fx->state.FieldCount, 55);
    for (int n = 1; n <= 55; ++n) {
        QVERIFY2(fx->field(n), qPrintable(QString::number(n)));
        QCOMPARE(fx->state.Row(n).AlanAd, QStringLiteral("F%1").arg(n));
    }
    // A closed surface's pictures are never reached again.
    fx->closeSurface();
    // After closeSurface the state yields no picture for field 1 and no selected field.
    QVERIFY(!fx->state.Image(1));
    QVERIFY(!fx->state.SelectedField);
    // StartRun leaves the table of field pictures empty.
    fx->state.StartRun();
    QCOMPARE(fx->state.FieldImages.size(), 0);
}

DESIGNER_TEST_MAIN(TstDesignSurface)
#include "tst_designsurface.moc"
