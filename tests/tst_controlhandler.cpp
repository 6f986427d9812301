// The field handle: its grab zones, the snapped moves and resizes with their
// minimum size and the sheet's limits, and dragging it through the window.
#include "controlhandler.h"
#include "designgeometry.h"
#include "designimages.h"

#include <QContextMenuEvent>
#include <QtTest>

#include <functional>

using namespace HandleGeometry;

namespace {

// Checks the handle that frames a field picture in two ways: data-driven rows call the
// HandleGeometry functions (zone lookup, cursors, frame region, corner squares, DraggedRect)
// directly, and window tests drive a real TControlHandler with QTest mouse events. Expected values
// are in handle coordinates, where the handle is the control grown by 5 pixels on every side, and
// every snap uses a 17-pixel grid. Window tests build a HandleWindow, wait for it to be exposed
// and convert handle points with at(). They then read the picture's geometry, the handle's
// geometry and mask, press and menu counters, and black pixels grabbed from the plane. Picture
// lies on the grid: 170 = 10 x 17, 85 = 5 x 17, and its size is 2 by 3 cells.
const QRect Picture(170, 85, 34, 51); // handle at (165, 80), 44 x 61
// The sheet is 850 wide (50 cells) and 340 high. With 20 rows of 17 that is 340, and the drag rows
// below rely on 10 rows ending at 170.
const QRect Sheet = DesignGeometry::SheetBounds(20); // x 17..867, y 0..340

// A plane that counts the context menus asked of it.
class Plane : public QWidget {
public:
    using QWidget::QWidget;
    // Stays 0 in the window tests, which shows that right presses on the frame never reach the
    // plane's own menu handler.
    int menus = 0;

protected:
    void contextMenuEvent(QContextMenuEvent *e) override
    {
        ++menus;
        // Accepting keeps the event from going on to the top widget, so each request is counted
        // once.
        e->accept();
    }
};

// The test window: a white plane with a red field picture and the handle around it.
struct HandleWindow {
    QWidget top;
    Plane *plane = nullptr;
    TFieldImage *picture = nullptr;
    TControlHandler *handle = nullptr;
    // Bumped by the picture's mousePressed signal, so a drag on the frame must leave it at 0.
    int picturePresses = 0;
    int pictureMenus = 0;

    explicit HandleWindow(const QRect &pictureBounds = Picture)
    {
        // Plane and top are the same size, so plane and window coordinates coincide and a grab of
        // the plane shows everything the mouse events hit.
        top.resize(420, 320);
        plane = new Plane(&top);
        plane->setGeometry(0, 0, 420, 320);
        QPalette pal = plane->palette();
        pal.setColor(QPalette::Window, Qt::white);
        plane->setPalette(pal);
        // White behind red keeps every black pixel in a grab down to the handle's frame and hatch.
        plane->setAutoFillBackground(true);
        picture = new TFieldImage(plane);
        picture->setGeometry(pictureBounds);
        picture->Canvas().fill(Qt::red);
        // The handle is created after the picture and wrapped around it at once, so each window
        // test starts with the frame already placed.
        handle = new TControlHandler(plane);
        handle->SetControl(picture);
        QObject::connect(picture, &TImage::mousePressed, [this] { ++picturePresses; });
        QObject::connect(picture, &TImage::contextMenuAt, [this] { ++pictureMenus; });
        top.show();
    }

    QWindow *window() const { return top.windowHandle(); }
    // QTest events on a QWindow take top-level coordinates, so every handle-local test point goes
    // through here first.
    QPoint at(const QPoint &handlePoint) const { return handle->mapTo(&top, handlePoint); }

    // A person's drag: onto the frame, press, move by d, and release there.
    // during runs while the button is still held.
    void drag(Qt::MouseButton button, const QPoint &from, const QPoint &d, const std::function<void()> &during = {})
    {
        const QPoint p = at(from);
        // Hovering before the press lets the handle see the mouse over the frame before the button
        // goes down, as a real user's pointer would.
        QTest::mouseMove(window(), p);
        QTest::mousePress(window(), button, Qt::NoModifier, p);
        // A single move carries the whole offset, so the end result comes from one DraggedRect
        // computation and not from many small steps.
        QTest::mouseMove(window(), p + d);
        if (during)
            during();
        QTest::mouseRelease(window(), button, Qt::NoModifier, p + d);
    }

    QImage shown() const { return plane->grab().toImage(); }
};

int BlackPixels(const QImage &img, const QRect &r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (img.valid(x, y) && img.pixelColor(x, y) == Qt::black)
                ++n;
    return n;
}

// A point for a failure message.
QByteArray Where(const QPoint &p) { return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y()).toUtf8(); }

} // namespace

class TstControlHandler : public QObject {
    Q_OBJECT
private slots:
    void zoneOfPoint_data();
    void zoneOfPoint();
    void zoneCursors();
    void frameAroundControl();
    void draggedRect_data();
    void draggedRect();

    void wrapPlacesFrameAroundControl();
    void dragThroughWindow_data();
    void dragThroughWindow();
    void pressWithoutMoveLeavesPicture();
    void cursorFollowsZoneUnderMouse_data();
    void cursorFollowsZoneUnderMouse();
    void insideOfFramePassesMouseToPicture();
    void rightPressOnFrameOpensNoMenu();
    void frameIsHatchedWithCornerSquares();
};

void TstControlHandler::zoneOfPoint_data()
{
    QTest::addColumn<QSize>("handle");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("zone");

    const QSize h(44, 61);
    // Corner squares are 5 x 5, so pixels 0..4 on both axes are the top-left square and pixel 5 is
    // already the moving edge.
    QTest::addRow("top-left square's corner") << h << QPoint(0, 0) << int(gzTopLeft);
    QTest::addRow("top-left square's last pixel") << h << QPoint(4, 4) << int(gzTopLeft);
    QTest::addRow("right of top-left square") << h << QPoint(5, 0) << int(gzMove);
    QTest::addRow("below top-left square") << h << QPoint(0, 5) << int(gzMove);
    // 44 - 5 = 39 is the first column of the right-hand squares, and 61 - 5 = 56 is the first row
    // of the bottom ones.
    QTest::addRow("top-right square's left edge") << h << QPoint(39, 0) << int(gzTopRight);
    QTest::addRow("left of top-right square") << h << QPoint(38, 0) << int(gzMove);
    QTest::addRow("top-right square's last pixel") << h << QPoint(43, 4) << int(gzTopRight);
    QTest::addRow("bottom-left square's top edge") << h << QPoint(0, 56) << int(gzBottomLeft);
    QTest::addRow("above bottom-left square") << h << QPoint(0, 55) << int(gzMove);
    QTest::addRow("bottom-right square's corner") << h << QPoint(39, 56) << int(gzBottomRight);
    QTest::addRow("bottom-right square's last pixel") << h << QPoint(43, 60) << int(gzBottomRight);
    // Anywhere on the frame outside the four squares is gzMove, on any edge.
    QTest::addRow("top edge between squares") << h << QPoint(20, 2) << int(gzMove);
    QTest::addRow("left edge between squares") << h << QPoint(2, 30) << int(gzMove);

    // A control of width and height -2: the squares overlap, the first in zone order wins.
    const QSize narrow(8, 8);
    // Squares span 0..4 and 3..7 in an 8-pixel handle, so columns and rows 3..4 belong to two
    // squares. (4, 2) is in both top squares and resolves to top-left.
    QTest::addRow("narrow: top-left over top-right") << narrow << QPoint(4, 2) << int(gzTopLeft);
    QTest::addRow("narrow: top-right alone") << narrow << QPoint(6, 1) << int(gzTopRight);
    QTest::addRow("narrow: top-left over bottom-left") << narrow << QPoint(2, 4) << int(gzTopLeft);
    QTest::addRow("narrow: bottom-left over bottom-right") << narrow << QPoint(4, 6) << int(gzBottomLeft);
    QTest::addRow("narrow: bottom-right alone") << narrow << QPoint(6, 6) << int(gzBottomRight);
    // A control of width 0: the squares touch.
    QTest::addRow("zero width: top-right begins at 5") << QSize(10, 20) << QPoint(5, 2) << int(gzTopRight);
}

void TstControlHandler::zoneOfPoint()
{
    QFETCH(QSize, handle);
    QFETCH(QPoint, point);
    QFETCH(int, zone);
    QCOMPARE(int(ZoneAt(point, handle)), zone);
}

void TstControlHandler::zoneCursors()
{
    QCOMPARE(ZoneCursor(gzTopLeft), Qt::SizeFDiagCursor);
    QCOMPARE(ZoneCursor(gzBottomRight), Qt::SizeFDiagCursor);
    QCOMPARE(ZoneCursor(gzTopRight), Qt::SizeBDiagCursor);
    QCOMPARE(ZoneCursor(gzBottomLeft), Qt::SizeBDiagCursor);
    QCOMPARE(ZoneCursor(gzMove), Qt::DragMoveCursor);
}

void TstControlHandler::frameAroundControl()
{
    // The handle is the control grown by 5 pixels on every side: 170 - 5 = 165 and 34 + 10 = 44.
    QCOMPARE(HandleBounds(Picture), QRect(165, 80, 44, 61));

    const QRegion frame = FrameRegion(Picture.size());
    QCOMPARE(frame.boundingRect(), QRect(0, 0, 44, 61));
    int area = 0;
    for (const QRect &r : frame)
        area += r.width() * r.height();
    // The frame is the handle minus the control: 44 x 61 - 34 x 51 = 2684 - 1734 = 950 pixels,
    // summed over the region's rectangles.
    QCOMPARE(area, 44 * 61 - 34 * 51);
    for (const QPoint p : {QPoint(4, 30), QPoint(39, 30), QPoint(20, 4), QPoint(20, 56), QPoint(0, 0), QPoint(43, 60)})
        QVERIFY2(frame.contains(p), Where(p));
    // (5, 5) and (38, 55) are the control's first and last pixels in handle coordinates, so the
    // hole matches the control exactly.
    for (const QPoint p : {QPoint(5, 5), QPoint(38, 55), QPoint(20, 30)})
        QVERIFY2(!frame.contains(p), Where(p));

    QCOMPARE(CornerSquare(gzTopLeft, QSize(44, 61)).topLeft(), QPoint(0, 0));
    QCOMPARE(CornerSquare(gzTopRight, QSize(44, 61)).topLeft(), QPoint(39, 0));
    QCOMPARE(CornerSquare(gzBottomLeft, QSize(44, 61)).topLeft(), QPoint(0, 56));
    QCOMPARE(CornerSquare(gzBottomRight, QSize(44, 61)).topLeft(), QPoint(39, 56));
}

void TstControlHandler::draggedRect_data()
{
    QTest::addColumn<int>("zone");
    QTest::addColumn<QRect>("start");
    QTest::addColumn<QPoint>("down");
    QTest::addColumn<QPoint>("mouse");
    QTest::addColumn<QRect>("limits");
    QTest::addColumn<QRect>("expected");

    const QRect none;
    const QPoint d(20, 2);
    // Moves: every edge by itself to the nearest multiple of 17.
    QTest::addRow("move +9 +25") << int(gzMove) << Picture << d << d + QPoint(9, 25) << none << QRect(187, 102, 34, 51);
    QTest::addRow("move +8 +8 stays") << int(gzMove) << Picture << d << d + QPoint(8, 8) << none << Picture;
    QTest::addRow("move -8 -8 stays") << int(gzMove) << Picture << d << d + QPoint(-8, -8) << none << Picture;
    QTest::addRow("move +9 +9 one cell") << int(gzMove) << Picture << d << d + QPoint(9, 9) << none << QRect(187, 102, 34, 51);
    QTest::addRow("move -9 -9 one cell") << int(gzMove) << Picture << d << d + QPoint(-9, -9) << none << QRect(153, 68, 34, 51);
    // With no movement at all, the left edge stays at 170, but the right edge 210 snaps to 204
    // (12.35 cells). A move can therefore change the width.
    QTest::addRow("move off-grid edges each by itself") << int(gzMove) << QRect(170, 85, 40, 51) << d << d << none
                                                        << QRect(170, 85, 34, 51);
    // Negative positions round to the nearest too (-9/17 is -1, not 0).
    QTest::addRow("left at 0 moved -9") << int(gzMove) << QRect(0, 0, 34, 34) << d << d + QPoint(-9, 0) << none
                                        << QRect(-17, 0, 34, 34);
    QTest::addRow("left at 0 moved -8") << int(gzMove) << QRect(0, 0, 34, 34) << d << d + QPoint(-8, 0) << none
                                        << QRect(0, 0, 34, 34);
    // -26 / 17 = -1.53 cells, which rounds to -2, giving -34.
    QTest::addRow("top at 0 moved -26") << int(gzMove) << QRect(0, 0, 34, 34) << d << d + QPoint(0, -26) << none
                                        << QRect(0, -34, 34, 34);
    QTest::addRow("left at -17 moved +8") << int(gzMove) << QRect(-17, 0, 34, 34) << d << d + QPoint(8, 0) << none
                                          << QRect(-17, 0, 34, 34);

    // Resizes: only the zone's edges move.
    QTest::addRow("bottom-right +30 -20") << int(gzBottomRight) << Picture << QPoint(41, 58) << QPoint(71, 38) << none
                                          << QRect(170, 85, 68, 34);
    // The left edge goes from 179 to 187 and the top from 76 to 68. Right 204 and bottom 136 are
    // kept, so the size is 17 x 68.
    QTest::addRow("top-left +9 -9") << int(gzTopLeft) << Picture << QPoint(2, 2) << QPoint(11, -7) << none
                                    << QRect(187, 68, 17, 68);
    QTest::addRow("top-right +8 -8 stays") << int(gzTopRight) << Picture << QPoint(41, 2) << QPoint(49, -6) << none
                                           << Picture;
    QTest::addRow("bottom-left -9 +9") << int(gzBottomLeft) << Picture << QPoint(2, 58) << QPoint(-7, 67) << none
                                       << QRect(153, 85, 51, 68);

    // Never smaller than one cell, also dragged past the opposite corner.
    QTest::addRow("bottom-right onto top-left") << int(gzBottomRight) << Picture << QPoint(41, 58) << QPoint(1, -2)
                                                << none << QRect(170, 85, 17, 17);
    // The top-left corner may not pass the fixed bottom-right corner (204, 136). It stops one cell
    // before it, at (187, 119).
    QTest::addRow("top-left past bottom-right") << int(gzTopLeft) << Picture << QPoint(2, 2) << QPoint(62, 82) << none
                                                << QRect(187, 119, 17, 17);
    QTest::addRow("top-right past bottom-left") << int(gzTopRight) << Picture << QPoint(41, 2) << QPoint(-9, 72)
                                                << none << QRect(170, 119, 17, 17);
    QTest::addRow("bottom-left past top-right") << int(gzBottomLeft) << Picture << QPoint(2, 58) << QPoint(80, -40)
                                                << none << QRect(187, 85, 17, 17);
    // An off-grid fixed edge: the moved one still stops on the grid.
    QTest::addRow("bottom-right onto off-grid top-left") << int(gzBottomRight) << QRect(175, 90, 34, 51)
                                                         << QPoint(41, 58) << QPoint(1, -2) << none
                                                         << QRect(175, 90, 29, 29);

    // Limits: a move keeps the size and comes back inside.
    QTest::addRow("limits: left at 0 moved -9") << int(gzMove) << QRect(0, 0, 34, 34) << d << d + QPoint(-9, 0)
                                                << Sheet << QRect(17, 0, 34, 34);
    QTest::addRow("limits: first column moved left") << int(gzMove) << QRect(17, 17, 34, 34) << d << d + QPoint(-9, -9)
                                                     << Sheet << QRect(17, 0, 34, 34);
    // 833 + 30 snaps to 867, putting the right edge at 901. Shifting back inside the sheet's right
    // edge 867 returns it to 833.
    QTest::addRow("limits: last column moved right") << int(gzMove) << QRect(833, 0, 34, 17) << d << d + QPoint(30, 0)
                                                     << Sheet << QRect(833, 0, 34, 17);
    // Only the axis that left the sheet is pulled back: x snaps freely to 187, while y (374)
    // returns to 340 - 34 = 306.
    QTest::addRow("limits: last row moved down") << int(gzMove) << QRect(170, 306, 34, 34) << d << d + QPoint(9, 60)
                                                 << Sheet << QRect(187, 306, 34, 34);
    QTest::addRow("limits: inside unchanged") << int(gzMove) << Picture << d << d + QPoint(9, 25) << Sheet
                                              << QRect(187, 102, 34, 51);
    // A resize stops the moved edges at the limits and keeps the others.
    QTest::addRow("limits: bottom-right past sheet's corner") << int(gzBottomRight) << QRect(816, 289, 34, 34)
                                                              << QPoint(41, 41) << QPoint(100, 100) << Sheet
                                                              << QRect(816, 289, 51, 51);
    QTest::addRow("limits: top-left past sheet's corner") << int(gzTopLeft) << QRect(34, 17, 34, 34) << QPoint(2, 2)
                                                          << QPoint(-60, -60) << Sheet << QRect(17, 0, 51, 51);
    // The top-left corner is stopped by two rules here. The minimum cell keeps it at or before
    // (850, 323), one cell before the fixed corner (867, 340), and the sheet bounds keep it
    // inside.
    QTest::addRow("limits: top-left past bottom-right") << int(gzTopLeft) << QRect(833, 323, 34, 17) << QPoint(2, 2)
                                                        << QPoint(80, 80) << Sheet << QRect(850, 323, 17, 17);
}

void TstControlHandler::draggedRect()
{
    QFETCH(int, zone);
    QFETCH(QRect, start);
    QFETCH(QPoint, down);
    QFETCH(QPoint, mouse);
    QFETCH(QRect, limits);
    QFETCH(QRect, expected);
    QCOMPARE(DraggedRect(TGrabZone(zone), start, down, mouse, limits), expected);
}

void TstControlHandler::wrapPlacesFrameAroundControl()
{
    QWidget plane;
    plane.resize(900, 300);
    auto *handle = new TControlHandler(&plane);
    plane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&plane));
    // A new handle has no control and stays hidden until SetControl is given one.
    QVERIFY(!handle->Control());
    QVERIFY(!handle->isVisible());

    auto *a = new TFieldImage(&plane);
    a->setGeometry(Picture);
    a->show();
    handle->SetControl(a);
    QCOMPARE(handle->Control(), a);
    QVERIFY(handle->isVisible());
    QCOMPARE(handle->geometry(), QRect(165, 80, 44, 61));
    QCOMPARE(handle->width(), 44);
    QCOMPARE(handle->height(), 61);
    // The mask takes the control's size, not the handle's, because FrameRegion itself adds the
    // 5-pixel ring.
    QCOMPARE(handle->mask(), FrameRegion(QSize(34, 51)));

    // A picture made later beside the wrapped one stays below the frame.
    auto *b = new TFieldImage(&plane);
    b->setGeometry(QRect(204, 85, 34, 51));
    b->show();
    // x 206 is inside both b (204..237) and the frame's right strip (204..208). The handle
    // answering there shows it stays stacked above a sibling created after it.
    QCOMPARE(plane.childAt(206, 100), handle);
    QCOMPARE(plane.childAt(210, 100), b);

    handle->SetControl(b);
    QCOMPARE(handle->Control(), b);
    QCOMPARE(handle->geometry(), QRect(199, 80, 44, 61));
    QCOMPARE(plane.childAt(200, 100), handle);
    // After re-wrapping, the frame's left strip 199..203 covers a's right columns, while x 198 is
    // outside the handle.
    QCOMPARE(plane.childAt(198, 100), a);

    // Parked on a picture above the plane's top: nothing of the frame is seen.
    auto *parking = new TImage(&plane);
    parking->setGeometry(568, -120, 105, 105);
    parking->hide();
    handle->SetControl(parking);
    QCOMPARE(handle->Control(), parking);
    // The parking picture is hidden and the handle is still sized around it. The handle's bottom
    // is -125 + 115 = -10, above the plane, so none of it is visible.
    QCOMPARE(handle->geometry(), QRect(563, -125, 115, 115));
    QVERIFY(handle->visibleRegion().isEmpty());

    handle->SetControl(nullptr);
    // Passing nullptr hides the handle again.
    QVERIFY(!handle->isVisible());
}

void TstControlHandler::dragThroughWindow_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QRect>("start");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("by");
    QTest::addColumn<QRect>("limits");
    QTest::addColumn<QRect>("expected");

    QTest::addRow("move") << int(Qt::LeftButton) << Picture << QPoint(20, 2) << QPoint(9, 25) << QRect()
                          << QRect(187, 102, 34, 51);
    QTest::addRow("move with right button") << int(Qt::RightButton) << Picture << QPoint(20, 2) << QPoint(9, 25)
                                            << QRect() << QRect(187, 102, 34, 51);
    // (2, 30) is on the left edge between squares, so this is a move. x goes from 161 to 153, and
    // y from 77 to 85 (4.53 cells rounds up).
    QTest::addRow("move with middle button") << int(Qt::MiddleButton) << Picture << QPoint(2, 30) << QPoint(-9, -8)
                                             << QRect() << QRect(153, 85, 34, 51);
    QTest::addRow("resize bottom-right") << int(Qt::LeftButton) << Picture << QPoint(41, 58) << QPoint(30, -20)
                                         << QRect() << QRect(170, 85, 68, 34);
    QTest::addRow("resize top-left with right button") << int(Qt::RightButton) << Picture << QPoint(2, 2)
                                                       << QPoint(9, -9) << QRect() << QRect(187, 68, 17, 68);
    // The right and bottom edges would land left of and above the fixed corner, so the minimum
    // cell of 17 x 17 applies.
    QTest::addRow("resize to less than a cell") << int(Qt::LeftButton) << Picture << QPoint(41, 58)
                                                << QPoint(-60, -60) << QRect() << QRect(170, 85, 17, 17);
    // A sheet of 10 rows ends at y 170.
    QTest::addRow("move held on the sheet") << int(Qt::LeftButton) << QRect(170, 136, 34, 34) << QPoint(20, 2)
                                            << QPoint(9, 25) << DesignGeometry::SheetBounds(10)
                                            << QRect(187, 136, 34, 34);
}

void TstControlHandler::dragThroughWindow()
{
    QFETCH(int, button);
    QFETCH(QRect, start);
    QFETCH(QPoint, press);
    QFETCH(QPoint, by);
    QFETCH(QRect, limits);
    QFETCH(QRect, expected);

    HandleWindow w(start);
    // An empty QRect, as in the first rows, means no limits.
    w.handle->SetLimits(limits);
    QVERIFY(QTest::qWaitForWindowExposed(&w.top));
    const QRect frameBefore = w.handle->geometry();
    QVERIFY(BlackPixels(w.shown(), frameBefore) > 0);

    bool checked = false;
    // QVERIFY and QCOMPARE in the lambda only return from the lambda. So checked proves it ran,
    // and the failure check below stops the test before the after-drag asserts.
    w.drag(Qt::MouseButton(button), press, by, [&] {
        checked = true;
        QVERIFY(w.handle->Dragging());
        QCOMPARE(w.picture->geometry(), expected);
        // The frame is not drawn while the picture follows the mouse.
        QCOMPARE(w.handle->geometry(), frameBefore);
        QCOMPARE(BlackPixels(w.shown(), frameBefore), 0);
    });
    QVERIFY(checked);
    if (QTest::currentTestFailed())
        return;

    QVERIFY(!w.handle->Dragging());
    QCOMPARE(w.picture->geometry(), expected);
    // After release the handle is wrapped again around the final picture, and its mask is rebuilt
    // for the new size.
    QCOMPARE(w.handle->geometry(), HandleBounds(expected));
    QCOMPARE(w.handle->mask(), FrameRegion(expected.size()));
    const QImage after = w.shown();
    for (TGrabZone z : {gzTopLeft, gzTopRight, gzBottomLeft, gzBottomRight}) {
        const QRect sq = CornerSquare(z, w.handle->size()).translated(w.handle->pos());
        // Each 5 x 5 square is drawn fully black, 25 pixels, at its place around the moved
        // picture.
        QCOMPARE(BlackPixels(after, sq), 25);
    }
    QCOMPARE(w.plane->menus, 0);
    // Presses on the frame go to the handle, so the picture never sees them, whatever the button.
    QCOMPARE(w.picturePresses, 0);
}

void TstControlHandler::pressWithoutMoveLeavesPicture()
{
    // Off the grid: a move of no pixels would snap it, a press and release must not.
    const QRect offGrid(175, 90, 40, 51);
    HandleWindow w(offGrid);
    QVERIFY(QTest::qWaitForWindowExposed(&w.top));
    const QPoint p = w.at(QPoint(20, 2));
    QTest::mouseMove(w.window(), p);
    QTest::mousePress(w.window(), Qt::LeftButton, Qt::NoModifier, p);
    // Dragging starts at the press itself, before any move.
    QVERIFY(w.handle->Dragging());
    QTest::mouseRelease(w.window(), Qt::LeftButton, Qt::NoModifier, p);
    QVERIFY(!w.handle->Dragging());
    // With no move between press and release, the off-grid geometry is left as it was, although
    // DraggedRect with a zero offset would snap the right edge, as the data row above shows.
    QCOMPARE(w.picture->geometry(), offGrid);
    QCOMPARE(w.handle->geometry(), HandleBounds(offGrid));
    QCOMPARE(BlackPixels(w.shown(), CornerSquare(gzTopLeft, w.handle->size()).translated(w.handle->pos())), 25);
}

void TstControlHandler::cursorFollowsZoneUnderMouse_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("shape");
    QTest::addRow("top-left") << QPoint(2, 2) << int(Qt::SizeFDiagCursor);
    QTest::addRow("top-right") << QPoint(41, 2) << int(Qt::SizeBDiagCursor);
    QTest::addRow("bottom-left") << QPoint(2, 58) << int(Qt::SizeBDiagCursor);
    QTest::addRow("bottom-right") << QPoint(41, 58) << int(Qt::SizeFDiagCursor);
    QTest::addRow("edge") << QPoint(20, 58) << int(Qt::DragMoveCursor);
}

void TstControlHandler::cursorFollowsZoneUnderMouse()
{
    QFETCH(QPoint, point);
    QFETCH(int, shape);
    HandleWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.top));
    // From another zone, without a button held.
    QTest::mouseMove(w.window(), w.at(point == QPoint(2, 2) ? QPoint(20, 58) : QPoint(2, 2)));
    QTest::mouseMove(w.window(), w.at(point));
    QCOMPARE(int(w.handle->cursor().shape()), shape);
}

void TstControlHandler::insideOfFramePassesMouseToPicture()
{
    HandleWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.top));
    int clicks = 0;
    QObject::connect(w.picture, &TImage::clicked, [&] { ++clicks; });
    // These points are the control's first pixel, its middle and its last pixel, all inside the
    // masked-out hole of the frame.
    for (const QPoint p : {QPoint(5, 5), QPoint(22, 30), QPoint(38, 55)}) {
        QTest::mouseMove(w.window(), w.at(p));
        QTest::mouseClick(w.window(), Qt::LeftButton, Qt::NoModifier, w.at(p));
        QVERIFY(!w.handle->Dragging());
    }
    // Every press and click inside the hole reaches the picture and starts no drag.
    QCOMPARE(w.picturePresses, 3);
    QCOMPARE(clicks, 3);
    QCOMPARE(w.picture->geometry(), Picture);
}

void TstControlHandler::rightPressOnFrameOpensNoMenu()
{
    HandleWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.top));
    // Inside the frame the picture's own menu is asked for...
    const QPoint inside = w.at(QPoint(22, 30));
    QTest::mouseMove(w.window(), inside);
    QTest::mouseClick(w.window(), Qt::RightButton, Qt::NoModifier, inside);
    // A right click inside the hole goes to the picture, which asks for its own menu once.
    QCOMPARE(w.pictureMenus, 1);
    // ...on the frame neither the picture's nor the plane's.
    for (const QPoint p : {QPoint(2, 2), QPoint(20, 2), QPoint(41, 58)}) {
        QTest::mouseMove(w.window(), w.at(p));
        QTest::mouseClick(w.window(), Qt::RightButton, Qt::NoModifier, w.at(p));
    }
    QCOMPARE(w.pictureMenus, 1);
    QCOMPARE(w.plane->menus, 0);
    // No popup is open, so no menu was shown by anything else.
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(w.picture->geometry(), Picture);
}

void TstControlHandler::frameIsHatchedWithCornerSquares()
{
    HandleWindow w;
    QVERIFY(QTest::qWaitForWindowExposed(&w.top));
    // The grab is cut to the handle's geometry, so image coordinates equal handle coordinates. The
    // file is saved to the temp directory so the drawn frame can be inspected.
    const QImage img = w.shown().copy(w.handle->geometry());
    QVERIFY(img.save(QDir::temp().filePath(QStringLiteral("controlhandler.png"))));
    const int W = img.width();
    const int H = img.height();
    QCOMPARE(QSize(W, H), QSize(44, 61));
    auto black = [&](int x, int y) { return img.pixelColor(x, y) == Qt::black; };

    for (TGrabZone z : {gzTopLeft, gzTopRight, gzBottomLeft, gzBottomRight})
        QCOMPARE(BlackPixels(img, CornerSquare(z, img.size())), 25);
    // The outermost rows and columns are solid black, so the frame has a closed outline.
    for (int x = 0; x < W; ++x)
        QVERIFY(black(x, 0) && black(x, H - 1));
    for (int y = 0; y < H; ++y)
        QVERIFY(black(0, y) && black(W - 1, y));
    // Inside the frame the picture shows.
    QCOMPARE(img.pixelColor(5, 5), QColor(Qt::red));
    QCOMPARE(img.pixelColor(38, 55), QColor(Qt::red));

    // Within the left edge's strip (x 1..3, between the squares): hatch lines
    // rising from left to right over white.
    int lines = 0;
    int whites = 0;
    // Rows 6..H-7 skip both 5-pixel corner squares plus one row, and x 1..3 skips the outline at
    // column 0.
    for (int y = 6; y < H - 6; ++y) {
        for (int x = 1; x <= 3; ++x) {
            const QColor c = img.pixelColor(x, y);
            QVERIFY2(c == Qt::black || c == Qt::white, qPrintable(c.name()));
            if (c == Qt::white) {
                ++whites;
            } else if (x < 3) {
                ++lines;
                // A black pixel must continue up and to the right, which makes the lines rise from
                // left to right.
                QVERIFY2(black(x + 1, y - 1), Where(QPoint(x, y)));
            }
        }
    }
    QVERIFY(lines > 0);
    // More white than line pixels means the strip is hatched, not filled.
    QVERIFY(whites > lines);
}

QTEST_MAIN(TstControlHandler)
#include "tst_controlhandler.moc"
