/*
 * Lays the sheet (its white made see-through), the mark strip and the fields over a fresh white
 * canvas; PictureRectMm places that picture on the page.
 */
#include "printcomposition.h"
#include "designgeometry.h"
#include "designpictures.h"
#include "errors.h"

#include <QPainter>

namespace PrintComposition {

QImage Compose(const QImage &sheet, const QImage &strip, bool tmOnLeft, const QList<PlacedField> &fields)
{
    QImage out = DesignPictures::WhitePicture(QSize(Width, Height));
    QImage seeThrough = sheet.convertToFormat(QImage::Format_ARGB32);
    // A null result from a non-null sheet means the conversion could not get its memory.
    if (seeThrough.isNull() && !sheet.isNull())
        throw EOutOfMemory();
    QPainter p(&out);
    // Every pure white pixel, whatever its alpha, becomes fully transparent.
    for (int y = 0; y < seeThrough.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(seeThrough.scanLine(y));
        for (int x = 0; x < seeThrough.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF)
                line[x] = 0;
    }
    const int pitch = DesignGeometry::Pitch;
    if (tmOnLeft) {
        p.drawImage(pitch, 0, seeThrough);
        p.drawImage(0, 0, strip);
    } else {
        p.drawImage(0, 0, seeThrough);
        p.drawImage(DesignGeometry::SheetWidth, 0, strip);
    }
    for (const PlacedField &f : fields)
        p.drawImage(tmOnLeft ? f.position : f.position - QPoint(pitch, 0), f.surface);
    p.end();
    return out;
}

QRectF PictureRectMm()
{
    const double margin = 5.0;
    const double inset = 0.26;
    return QRectF(margin + inset, margin + inset, 199.23, 286.81);
}

} // namespace PrintComposition
