/*
 * Picture controls that keep a QImage surface and paint it from their top-left corner. Opaque
 * controls paint the surface directly; transparent ones paint a cached pixmap whose white pixels
 * are masked out. Callers draw through Canvas() or hand a whole picture to SetPicture, and
 * Changed() marks the cached copy stale and schedules a repaint. paintEvent rebuilds the masked
 * copy only while m_dirty is set. Mouse and context-menu events go out as signals carrying the
 * control itself, and TSelectionRect fills its surface once with red discs before turning
 * transparency on.
 */
#include "designimages.h"
#include "designgeometry.h"
#include "designpictures.h"

#include <QBitmap>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>

using namespace DesignGeometry;

TImage::TImage(QWidget *parent)
    : QWidget(parent)
{
}

QImage &TImage::Canvas()
{
    // The surface is made once, at the control's size at that moment, at least 1 x 1 so an empty
    // control still gets a picture. Later resizes leave it as it is.
    if (m_surface.isNull())
        m_surface = DesignPictures::WhitePicture(QSize(qMax(1, width()), qMax(1, height())));
    // Any caller may draw through the returned reference, so the masked copy counts as stale from
    // here on.
    m_dirty = true;
    return m_surface;
}

void TImage::SetPicture(const QImage &picture)
{
    m_surface = picture;
    Changed();
}

void TImage::Changed()
{
    m_dirty = true;
    update();
}

void TImage::SetTransparent(bool on)
{
    m_transparent = on;
    m_dirty = true;
    // An opaque control paints straight from m_surface, so the masked copy is dropped and holds no
    // memory.
    if (!on)
        m_shown = QPixmap();
    update();
}

void TImage::paintEvent(QPaintEvent *)
{
    if (m_surface.isNull())
        return;
    QPainter p(this);
    if (!m_transparent) {
        p.drawImage(0, 0, m_surface);
        return;
    }
    // The mask is rebuilt only after Canvas, SetPicture, Changed or SetTransparent set m_dirty, so
    // repeated paints reuse the same pixmap.
    if (m_dirty) {
        m_shown = QPixmap::fromImage(m_surface);
        m_shown.setMask(m_shown.createMaskFromColor(Qt::white));
        m_dirty = false;
    }
    p.drawPixmap(0, 0, m_shown);
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_leftDown = true;
    emit mousePressed(this, event);
}

void TImage::mouseMoveEvent(QMouseEvent *event) { emit mouseMoved(this, event); }

void TImage::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs a left press on this control and a release inside its rectangle. A press here
    // released outside gives mouseReleased but no clicked.
    const bool click = event->button() == Qt::LeftButton && m_leftDown && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_leftDown = false;
    emit mouseReleased(this, event);
    if (click)
        emit clicked(this);
}

void TImage::contextMenuEvent(QContextMenuEvent *event)
{
    emit contextMenuAt(this, event->globalPos());
    event->accept();
}

TFieldImage::TFieldImage(QWidget *parent)
    : TImage(parent)
{
}

TSelectionRect::TSelectionRect(QWidget *parent)
    : TImage(parent)
{
    // The control is 849 x 1188, its picture 850 x 1189.
    resize(SheetWidth, 1189);
    // Canvas is taken while the control still has the size set just above, so the surface ends up
    // one pixel wider and taller than the control. Painting cuts that extra column and row at the
    // edges.
    QImage &c = Canvas();
    resize(849, 1188);
    QPainter p(&c);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::red);
    // Each disc has radius 5 and is centred 9 pixels into its Pitch cell. For the cell at x = 0
    // the disc spans x 4 to 14.
    for (int x = 0; x < SheetWidth; x += Pitch)
        for (int y = 0; y < 1189; y += Pitch)
            p.drawEllipse(QPointF(x + 9, y + 9), 5, 5);
    p.end();
    // The white between the discs becomes see-through, so what lies beneath shows around them.
    SetTransparent(true);
}
