#pragma once
// Sheet replies as the reader sends them: 25 bytes per timing-mark row (a
// lead byte, then 48 columns two to a byte, odd columns in the high half),
// followed by CR. Data bytes are what the marks make them, 0D included.
#include "formdefinition.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

namespace SheetBuilder {

constexpr int BytesPerRow = 25;
constexpr int Columns = 48;
// What the simulated reader puts first in each row; no reply of a reader
// starts with NUL or LF, so these can be told apart from bytes before a reply.
constexpr char LeadByte = char(0x80);

struct Mark {
    int row = 0;    // from 1
    int column = 0; // 1 to 48
    int nibble = 0; // 0 to 15, written into the column's half of its byte
};

// Index (from 0) of the byte that holds row and column.
inline int ByteIndex(int row, int column) { return (column + 1) / 2 + BytesPerRow * (row - 1); }

// The half value that gives a column the darkness level (as the program
// reads it back): odd columns show nibble + 1 for nibble >= 1, even columns
// the nibble itself. Levels are clamped to what the column can show (odd
// 2 to 16, even 1 to 15); 0 or below gives 0.
int NibbleForLevel(int column, int level);

// rows rows of lead byte and zeros, the marks written in, then CR. Marks
// outside the rows or columns 1 to 48 are left out.
QByteArray BuildSheetMarks(int rows, const QList<Mark> &marks);

// A sheet on which each field of values (key: field index from 0, in
// definition order) decodes to its text: per output position the first
// occurrence of its character in the field's Deger is marked at level; a
// blank, a character not in Deger or beyond the candidates, and positions
// past the text's end stay unmarked; "*" marks the first two candidates.
// rows < 0 takes the definition's TmSay.
QByteArray BuildSheet(const FormDefinition::Definition &def, const QMap<int, QString> &values, int level = 15,
                      int rows = -1);

} // namespace SheetBuilder

using SheetBuilder::BuildSheet;
using SheetBuilder::BuildSheetMarks;
using SheetBuilder::Mark;
