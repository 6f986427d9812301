#pragma once
// The definition's fields on the design surface and back: the row a loaded
// field becomes, where its picture stands, and the field a row gives once
// the surface closes. Free of widgets, so that the round trip can be run
// without a surface.
#include "definitionmodel.h"
#include "definitionrow.h"
#include "designgeometry.h"

#include <QRect>

namespace DesignRows {

// Definition row `source` as a design entry: the numbers with two digits,
// the name without brackets, the direction the last design gave it or, for
// a field read from a file, the one the order of its pairs gives.
DefinitionRow RowOf(const DesignedField &field, qsizetype source, bool tmOnLeft);

// Where the picture of a loaded row stands: the cells of the sheet the
// field covers, or the sheet's cell nearest to it when it covers none.
QRect PictureRect(const DefinitionRow &row, int tmCount, bool tmOnLeft);

// The numbers the close gives a row whose picture stands at picture: the
// field's own while its picture stands where it was placed with the same
// direction, else the picture's cells in the reading direction.
DesignGeometry::FieldNumbers ClosedNumbers(const DefinitionRow &row, const QRect &picture, int tmCount, bool tmOnLeft);

// The field a closed row stands for: the loaded field with the row's
// numbers, arrangement, values and name, or a new field's.
FieldDefinition FieldOf(const DefinitionRow &row);

} // namespace DesignRows
