#include "designpictures.h"
#include "designgeometry.h"
#include "errors.h"

#include <QFont>
#include <QPainter>

#include <memory>
#include <new>

using namespace DesignGeometry;

namespace DesignPictures {

static void drawBubbles(QImage &img, const QColor &pen, int rows)
{
    QPainter p(&img);
    p.setPen(QPen(pen, 1));
    p.setBrush(Qt::white);
    for (int c = 0; c < Columns; ++c)
        for (int r = 0; r < rows && Pitch * r < img.height(); ++r)
            p.drawEllipse(BubbleRect(c, r).adjusted(0, 0, -1, -1)); // right and bottom edges exclusive
}

// Room that must stay free beside a new picture: a maximized window's
// backing store and a message box, with some to spare.
static constexpr size_t Headroom = 32 * 1024 * 1024;

QImage WhitePicture(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    // Only address space is taken: the block is never touched.
    const std::unique_ptr<char[]> room(new (std::nothrow) char[Headroom]);
    if (img.isNull() || !room)
        throw EOutOfMemory();
    img.fill(Qt::white);
    return img;
}

QImage SheetPicture(int tmCount, QSize size)
{
    QImage img = WhitePicture(size);
    drawBubbles(img, QColor(192, 220, 192), qMax(0, tmCount));
    return img;
}

QImage TemplatePicture(QSize size)
{
    QImage img = WhitePicture(size);
    drawBubbles(img, Qt::red, TemplateRows);
    return img;
}

QImage StripPicture(bool leftStrip)
{
    QImage img = WhitePicture(QSize(20, SurfaceHeight));
    QPainter p(&img);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(7);
    p.setFont(f);
    p.setPen(Qt::black);
    for (int r = 0; r < TemplateRows; ++r) {
        const int centre = Pitch * r + 9;
        // Next to the sheet: the right strip's left edge, the left strip's right edge
        // (of which the surface shows the first 17 pixel columns).
        const QRect mark(leftStrip ? 8 : 0, centre - 3, 9, 6);
        p.fillRect(mark, Qt::black);
        const QRect digits(leftStrip ? 0 : 10, centre - 5, leftStrip ? 8 : 10, 10);
        p.drawText(digits, Qt::AlignCenter, QString::number(r + 1));
    }
    return img;
}

void DrawField(QImage &surface, const QImage &templatePicture, const FieldCharacters &chars)
{
    QPainter p(&surface);
    p.drawImage(0, 0, templatePicture);
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPixelSize(9); // 7 points
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::black);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(Qt::white);
    const int length = int(chars.values.size());
    const QFontMetrics fm(f);
    // Characters beyond the surface are cut, so the walk stops at its edges.
    for (int d = 0; d < chars.count; ++d) {
        const QPoint first = CharacterPosition(chars.vertical, d, 0);
        if (first.x() >= surface.width() || first.y() >= surface.height())
            break;
        for (int i = 0; i < length; ++i) {
            const QPoint at = CharacterPosition(chars.vertical, d, i);
            if (at.x() >= surface.width() || at.y() >= surface.height())
                break;
            const QChar ch = chars.values.at(chars.reversed ? length - 1 - i : i);
            p.drawText(QRect(at, QSize(fm.horizontalAdvance(ch), fm.height())), Qt::AlignLeft | Qt::AlignTop, QString(ch));
        }
    }
}

} // namespace DesignPictures
