#include "designpictures.h"
#include "designgeometry.h"
#include "errors.h"

#include <QFont>
#include <QPainter>

#include <cstring>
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

// Whether every character, its white box and its ink, keeps to its own cell
// across the strip of cells it stands in (vertical) or down it (horizontal).
static bool keepToTheirCells(const QFontMetrics &fm, const QString &values, bool vertical)
{
    const QPoint at = CharacterPosition(vertical, 0, 0);
    for (const QChar ch : values) {
        const QRect box(at, QSize(fm.horizontalAdvance(ch), fm.height()));
        const QRect ink = fm.boundingRect(ch).translated(at.x(), at.y() + fm.ascent()).adjusted(-1, -1, 1, 1);
        const QRect all = box | ink;
        if (vertical ? (all.left() < 0 || all.right() >= Pitch) : (all.top() < 0 || all.bottom() >= Pitch))
            return false;
    }
    return true;
}

void DrawField(QImage &surface, const QImage &templatePicture, const FieldCharacters &chars)
{
    const QSize size = surface.size();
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
    const auto beyond = [size](const QPoint &at) { return at.x() >= size.width() || at.y() >= size.height(); };
    const auto drawStrip = [&](int d) {
        for (int i = 0; i < length; ++i) {
            const QPoint at = CharacterPosition(chars.vertical, d, i);
            if (beyond(at))
                break;
            const QChar ch = chars.values.at(chars.reversed ? length - 1 - i : i);
            p.drawText(QRect(at, QSize(fm.horizontalAdvance(ch), fm.height())), Qt::AlignLeft | Qt::AlignTop, QString(ch));
        }
    };
    // Every strip shows the same characters on the same bubbles, and the
    // template repeats every 17 pixels as far as it reaches: there the first
    // strip drawn is copied, as long as no character leaves its cell.
    const int templateStrips = ((chars.vertical ? templatePicture.width() : templatePicture.height()) + Pitch - 1) / Pitch;
    const bool copies = surface.depth() == 32 && keepToTheirCells(fm, chars.values, chars.vertical);
    int copied = 0; // strips 1 to copied are copies of strip 0
    for (int d = 0; d < chars.count; ++d) {
        if (beyond(CharacterPosition(chars.vertical, d, 0)))
            break;
        if (d > 0 && copies && d < templateStrips)
            copied = d;
        else
            drawStrip(d);
    }
    p.end();
    constexpr int bytes = 4; // a pixel of a 32-bit surface
    for (int d = 1; d <= copied; ++d) {
        if (chars.vertical) {
            const int width = qMin(Pitch, size.width() - Pitch * d);
            for (int y = 0; y < size.height(); ++y) {
                uchar *line = surface.scanLine(y);
                std::memcpy(line + bytes * Pitch * d, line, size_t(bytes * width));
            }
        } else {
            const int height = qMin(Pitch, size.height() - Pitch * d);
            for (int y = 0; y < height; ++y)
                std::memcpy(surface.scanLine(Pitch * d + y), surface.constScanLine(y), size_t(surface.bytesPerLine()));
        }
    }
}

} // namespace DesignPictures
