#pragma once
// The pictures of the design surface: a control that shows a drawing surface
// of its own, the field picture, and the selection rectangle.
#include <QImage>
#include <QPixmap>
#include <QWidget>

class QMenu;

// A picture control. Its drawing surface is made, white, at the control's
// size when it is first used and keeps that size when the control is
// resized; it is shown from the control's top-left corner and cut at its
// edges. An opaque picture is painted straight from its surface, so that it
// holds that one picture and no second copy; a transparent one shows its
// white as see-through, through a masked copy.
class TImage : public QWidget {
    Q_OBJECT
public:
    explicit TImage(QWidget *parent = nullptr);

    // The drawing surface; made on first use (throws EOutOfMemory when it
    // cannot be). Call Changed() after drawing.
    QImage &Canvas();
    // The drawing surface given whole.
    void SetPicture(const QImage &picture);
    const QImage &Surface() const { return m_surface; }
    bool HasSurface() const { return !m_surface.isNull(); }
    void Changed();

    void SetTransparent(bool on);

signals:
    void mousePressed(TImage *image, QMouseEvent *event);
    void mouseMoved(TImage *image, QMouseEvent *event);
    void mouseReleased(TImage *image, QMouseEvent *event);
    void clicked(TImage *image);
    void contextMenuAt(TImage *image, const QPoint &globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    QImage m_surface;
    QPixmap m_shown; // a transparent picture as shown
    bool m_transparent = false;
    bool m_dirty = true;
    bool m_leftDown = false;
};

// One field on the design surface: "Alan" followed by its number, Tag = number.
class TFieldImage : public TImage {
    Q_OBJECT
public:
    explicit TFieldImage(QWidget *parent = nullptr);
    int Tag = 0;
    QString Hint;
};

// The selection rectangle: red discs, one per 17-pixel cell, on see-through white.
class TSelectionRect : public TImage {
    Q_OBJECT
public:
    explicit TSelectionRect(QWidget *parent = nullptr);
};
