#pragma once
// Definition lines onto the design surface and back: a field line taken
// apart into its entry of the definition rows, and the line an entry gives
// when the surface closes.
#include "designstate.h"

#include <QString>

namespace DesignLines {

// The header's timing-mark count (characters 1 and 2); throws EConvertError.
int HeaderTmCount(const QString &header);

// Whether the header names the marks on the left (character 9 is "T").
bool HeaderTmOnLeft(const QString &header);

// A field line's entry by its fixed positions. The values are taken as the
// grid takes them. The reading direction comes from a trailing "]~" and two
// digits ("]~" alone: none); a line without one gets it from the order of
// its pairs and the side of the marks, so a saved file loads unturned.
DefinitionRow ParseFieldLine(const QString &line, bool tmOnLeft);

// A number of the close: decimal, a one-character result with a leading "0".
QString CloseNumber(int n);

// The line the close writes for an entry: its fields joined, "]~" and the direction.
QString CloseLine(const DefinitionRow &row);

} // namespace DesignLines
