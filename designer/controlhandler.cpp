#include "controlhandler.h"
#include "designgeometry.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>

namespace HandleGeometry {

using DesignGeometry::CeilToGrid;
using DesignGeometry::FloorToGrid;
using DesignGeometry::Pitch;
using DesignGeometry::SnapNearest;

QRect HandleBounds(const QRect &control)
{
    return QRect(control.x() - Border, control.y() - Border, control.width() + 2 * Border,
                 control.height() + 2 * Border);
}

QRegion FrameRegion(const QSize &controlSize)
{
    const QRegion outer(0, 0, controlSize.width() + 2 * Border, controlSize.height() + 2 * Border);
    return outer.subtracted(QRegion(Border, Border, controlSize.width(), controlSize.height()));
}

QRect CornerSquare(TGrabZone zone, const QSize &handleSize)
{
    const int right = handleSize.width() - Border;
    const int bottom = handleSize.height() - Border;
    switch (zone) {
    case gzTopLeft: return QRect(0, 0, Border, Border);
    case gzTopRight: return QRect(right, 0, Border, Border);
    case gzBottomLeft: return QRect(0, bottom, Border, Border);
    case gzBottomRight: return QRect(right, bottom, Border, Border);
    case gzMove: break;
    }
    return QRect();
}

TGrabZone ZoneAt(const QPoint &p, const QSize &handleSize)
{
    for (TGrabZone z : {gzTopLeft, gzTopRight, gzBottomLeft, gzBottomRight})
        if (CornerSquare(z, handleSize).contains(p))
            return z;
    return gzMove;
}

Qt::CursorShape ZoneCursor(TGrabZone zone)
{
    switch (zone) {
    case gzTopLeft:
    case gzBottomRight: return Qt::SizeFDiagCursor;
    case gzTopRight:
    case gzBottomLeft: return Qt::SizeBDiagCursor;
    case gzMove: break;
    }
    return Qt::DragMoveCursor;
}

namespace {

// Edges as the drag works on them: right and bottom exclusive.
struct Edges {
    int left, top, right, bottom;
};

// Shifts [low, high) into [min, max) keeping its length; too long, it starts at min.
void ShiftInto(int &low, int &high, int min, int max)
{
    int d = 0;
    if (high > max)
        d = max - high;
    if (low + d < min)
        d = min - low;
    low += d;
    high += d;
}

} // namespace

QRect DraggedRect(TGrabZone zone, const QRect &start, const QPoint &down, const QPoint &mouse, const QRect &limits)
{
    const int dx = mouse.x() - down.x();
    const int dy = mouse.y() - down.y();
    const Edges s{start.left(), start.top(), start.left() + start.width(), start.top() + start.height()};
    const bool moveAll = zone == gzMove;
    const bool left = moveAll || zone == gzTopLeft || zone == gzBottomLeft;
    const bool right = moveAll || zone == gzTopRight || zone == gzBottomRight;
    const bool top = moveAll || zone == gzTopLeft || zone == gzTopRight;
    const bool bottom = moveAll || zone == gzBottomLeft || zone == gzBottomRight;

    Edges e = s;
    if (left)
        e.left = SnapNearest(s.left + dx);
    if (right)
        e.right = SnapNearest(s.right + dx);
    if (top)
        e.top = SnapNearest(s.top + dy);
    if (bottom)
        e.bottom = SnapNearest(s.bottom + dy);

    const bool limited = !limits.isEmpty();
    const Edges l{limits.left(), limits.top(), limits.left() + limits.width(), limits.top() + limits.height()};
    if (moveAll) {
        if (limited) {
            ShiftInto(e.left, e.right, l.left, l.right);
            ShiftInto(e.top, e.bottom, l.top, l.bottom);
        }
    } else {
        if (limited) {
            if (left)
                e.left = qMax(e.left, l.left);
            if (right)
                e.right = qMin(e.right, l.right);
            if (top)
                e.top = qMax(e.top, l.top);
            if (bottom)
                e.bottom = qMin(e.bottom, l.bottom);
        }
        // At least one cell: the moved edge stops on the grid a cell or more from the fixed one.
        if (left)
            e.left = qMin(e.left, FloorToGrid(e.right - Pitch));
        if (right)
            e.right = qMax(e.right, CeilToGrid(e.left + Pitch));
        if (top)
            e.top = qMin(e.top, FloorToGrid(e.bottom - Pitch));
        if (bottom)
            e.bottom = qMax(e.bottom, CeilToGrid(e.top + Pitch));
    }
    return QRect(e.left, e.top, e.right - e.left, e.bottom - e.top);
}

} // namespace HandleGeometry

using namespace HandleGeometry;

TControlHandler::TControlHandler(QWidget *plane)
    : QWidget(plane)
{
    setObjectName(QStringLiteral("FHandler"));
    setGeometry(0, 0, 0, 0);
    hide();
    // The cursor follows the zone under the mouse also without a button held.
    setMouseTracking(true);
    // A right press on the frame starts a drag; it opens no menu, not even the plane's.
    setContextMenuPolicy(Qt::PreventContextMenu);
    plane->installEventFilter(this);
}

// The mask is a value: nothing to free.
TControlHandler::~TControlHandler() = default;

void TControlHandler::SetControl(QWidget *control)
{
    // A drag belongs to the control it started on: it ends with it (a field
    // deleted while its frame is dragged).
    FDragging = false;
    FControl = control;
    UpdateRegion();
}

void TControlHandler::SetLimits(const QRect &planeRect) { FLimits = planeRect; }

TGrabZone TControlHandler::GetGrabZone(const QPoint &p) const { return ZoneAt(p, size()); }

void TControlHandler::UpdateRegion()
{
    if (!FControl) {
        hide();
        return;
    }
    // The control's bounds are plane coordinates, as are the handle's.
    const QRect c = FControl->geometry();
    setGeometry(HandleBounds(c));
    FRegion = FrameRegion(c.size());
    // Only the frame is the handle's: the inside passes the mouse to the control.
    setMask(FRegion);
    raise();
    show();
    update();
}

// The frame lies above everything on the plane, also pictures made after it.
bool TControlHandler::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ChildAdded && static_cast<QChildEvent *>(event)->child() != this)
        raise();
    return QWidget::eventFilter(watched, event);
}

void TControlHandler::mousePressEvent(QMouseEvent *event) { HandlerMouseDown(event->position().toPoint()); }

void TControlHandler::mouseMoveEvent(QMouseEvent *event) { HandlerMouseMove(event->position().toPoint()); }

void TControlHandler::mouseReleaseEvent(QMouseEvent *) { HandlerMouseUp(); }

// Any button starts a drag; the shift state is not looked at.
void TControlHandler::HandlerMouseDown(const QPoint &p)
{
    if (!FControl)
        return;
    FDownPoint = p;
    FDragging = true;
    FStartRect = FNewRect = FControl->geometry();
    FGrabZone = GetGrabZone(FDownPoint);
    // The frame vanishes by painting nothing: hidden, the handle would lose
    // the mouse grab, and with it the moves and the release.
    update();
}

void TControlHandler::HandlerMouseMove(const QPoint &p)
{
    const Qt::CursorShape shape = ZoneCursor(GetGrabZone(p));
    if (cursor().shape() != shape)
        setCursor(shape);
    if (!FDragging || !FControl)
        return;
    // The handle stays where it was, so p and FDownPoint share their origin.
    FNewRect = DraggedRect(FGrabZone, FStartRect, FDownPoint, p, FLimits);
    FControl->setGeometry(FNewRect);
}

void TControlHandler::HandlerMouseUp()
{
    // The screen cursor goes back to the default, whoever changed it.
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (!FDragging || !FControl)
        return;
    FDragging = false;
    FControl->setGeometry(FNewRect);
    UpdateRegion();
}

void TControlHandler::paintEvent(QPaintEvent *)
{
    if (FDragging)
        return;
    QPainter p(this);
    // The mask cuts all of this to the frame.
    p.fillRect(rect(), palette().window());
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QBrush(Qt::black, Qt::BDiagPattern));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    for (TGrabZone z : {gzTopLeft, gzTopRight, gzBottomLeft, gzBottomRight})
        p.fillRect(CornerSquare(z, size()), Qt::black);
}
