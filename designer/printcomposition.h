#pragma once
// The printed sheet picture: composed from the surface's pictures, and the
// place it takes on its A4 page.
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRectF>

namespace PrintComposition {

constexpr int Width = 867;
constexpr int Height = 1190;

struct PlacedField {
    QPoint position; // the field picture's left and top on the plane
    QImage surface;  // drawn at its own size
};

// The print picture, a new white one every time, so that nothing of an
// earlier print (a field deleted or moved since) shows: the sheet (its white
// see-through) and the strip of the side of the marks, then the fields in
// the order given, each at its own pixel size, cut at the picture's edges. With the marks on the
// left the sheet lies at x 17 under the strip at 0; on the right the sheet
// at 0 and the strip at 850, and each field 17 pixels left of its plane place.
// Throws EOutOfMemory when the pictures cannot be had.
QImage Compose(const QImage &sheet, const QImage &strip, bool tmOnLeft, const QList<PlacedField> &fields);

// The page: A4 portrait, 5 mm margins, the picture box 0.26 mm inside the
// band, 199.23 x 286.81 mm, the picture stretched over it. In millimetres
// from the paper's corner.
QRectF PictureRectMm();
constexpr double PaperWidthMm = 210.0;
constexpr double PaperHeightMm = 297.0;

} // namespace PrintComposition
