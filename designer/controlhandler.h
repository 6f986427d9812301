#pragma once
// The field handle: a hatched 5-pixel frame around one field picture that
// moves the picture, or resizes it at a corner, in steps of 17 pixels.
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>

// Where a press on the frame grabs it; decides which edges a drag moves.
enum TGrabZone : quint8 { gzTopLeft, gzTopRight, gzBottomLeft, gzBottomRight, gzMove };

// The handle's arithmetic, free of widgets. Rectangles are the control's
// bounds in its parent's coordinates; points are in the handle's coordinates.
namespace HandleGeometry {

constexpr int Border = 5; // frame width, and the side of the corner squares

// The handle's bounds around a control's bounds: 5 pixels outside each edge.
QRect HandleBounds(const QRect &control);

// The frame: the handle's rectangle minus the control's, in handle coordinates.
QRegion FrameRegion(const QSize &controlSize);

// The corner square of a zone for a handle of the given size (gzMove: none).
QRect CornerSquare(TGrabZone zone, const QSize &handleSize);

// The zone of a point: the first corner square, in zone order, that holds it
// (squares overlap on a handle narrower or lower than 10 pixels), else gzMove.
TGrabZone ZoneAt(const QPoint &p, const QSize &handleSize);

// The cursor shown over a zone.
Qt::CursorShape ZoneCursor(TGrabZone zone);

// The control's bounds during a drag: each edge the zone moves is its start
// value moved by (mouse - down) and brought to the nearest multiple of 17 by
// itself; the other edges keep their start value. A resize never leaves a
// side shorter than 17 (the moved edge gives way, on the grid). With
// non-empty limits the result stays inside them: a move keeps the size and
// shifts the rectangle in, a resize stops each moved edge at the limit.
QRect DraggedRect(TGrabZone zone, const QRect &start, const QPoint &down, const QPoint &mouse,
                  const QRect &limits = QRect());

} // namespace HandleGeometry

class TControlHandler : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QWidget *Control READ Control WRITE SetControl)
public:
    // The handle lives on plane, the widget that also holds the controls it
    // wraps; it shows nothing until a control is set.
    explicit TControlHandler(QWidget *plane);
    ~TControlHandler() override;

    QWidget *Control() const { return FControl; }
    // Wraps the frame around control, a child of the plane; null hides the
    // frame. A drag under way ends: the release that follows moves nothing.
    void SetControl(QWidget *control);

    // The rectangle moved and resized controls must stay inside (the sheet's
    // cells on the plane); an empty rectangle lets them go anywhere.
    void SetLimits(const QRect &planeRect);

    // True from a press on the frame to the release.
    bool Dragging() const { return FDragging; }

protected:
    void paintEvent(QPaintEvent *event) override; // Paint
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void HandlerMouseDown(const QPoint &p);
    void HandlerMouseMove(const QPoint &p);
    void HandlerMouseUp();
    TGrabZone GetGrabZone(const QPoint &p) const;
    void UpdateRegion();

    QRegion FRegion;   // the frame built by the last wrap; the widget's mask
    QRect FNewRect;    // the control's bounds as the drag computes them
    QRect FStartRect;  // the control's bounds at the press
    QPoint FDownPoint; // the press, in handle coordinates
    TGrabZone FGrabZone = gzMove;
    bool FDragging = false;
    QPointer<QWidget> FControl; // not owned
    QRect FLimits;
};
