#pragma once
// The pictures the design surface draws: the sheet's bubble grid, the red
// template, the two timing-mark strips, and a field picture's characters.
#include <QImage>
#include <QString>

namespace DesignPictures {

// A white picture of the size (RGB32), the one way the designer makes a
// drawing surface. Throws EOutOfMemory where Qt would give a null picture,
// and also where the memory left would not hold the picture and the work
// around it (the window, its painting, a message), so that running out is
// met here and not in the middle of Qt's own work.
QImage WhitePicture(QSize size);

// A picture of the sheet control's size (850 x 1190): pale green bubbles for
// 50 columns and tmCount rows on white; rows past the picture are not seen.
QImage SheetPicture(int tmCount, QSize size = QSize(850, 1190));

// The template: 50 x 70 red bubbles on white (849 x 1189).
QImage TemplatePicture(QSize size = QSize(849, 1189));

// A timing-mark strip of 20 x 1190: 70 marks and their row numbers; on the
// right strip the marks lie at its left edge, on the left strip at its right.
QImage StripPicture(bool leftStrip);

// What a field picture shows: the template from its top-left corner, then
// the value characters, one per bubble, running down each column (vertical)
// or along each row (horizontal), from the last character when reversed.
struct FieldCharacters {
    bool vertical = true;
    int count = 0;       // columns (vertical) or rows (horizontal) of the field
    QString values;
    bool reversed = false;
};
// The characters stand where DesignGeometry::CharacterPosition puts them.
void DrawField(QImage &surface, const QImage &templatePicture, const FieldCharacters &chars);

} // namespace DesignPictures
