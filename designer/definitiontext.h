#pragma once
// The designer's definition text and grid: the header edits and grid cells
// read from a definition text (by the fixed positions of definitionlayout.h),
// and the text rebuilt from them; the start and length of each field in the data line;
// the field side file's lines.
#include "definitionlayout.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace DefinitionText {

// Grid columns.
enum Column {
    ColHandle = 0,  // "•", drag handle
    ColName = 1,    // "Alan Adı"
    ColFirstRow = 2,
    ColLastRow = 3,
    ColFirstCol = 4,
    ColLastCol = 5,
    ColArrangement = 6,
    ColValues = 7,
    ColStart = 8,   // "Başlangıç"
    ColLength = 9,  // "Uzunluk"
    ColumnCount = 10
};

using GridRow = std::array<QString, ColumnCount>;
using GridRows = QList<GridRow>; // field rows only: grid row r is element r - 1

// The four header edits.
struct HeaderEdits {
    QString TMSayi;  // "TM Sayısı:"
    QString SutSayi; // "Sütun Sayısı:"
    QString TMYer;   // "TM Yeri:"
    QString FormAd;  // "Form Adı:"
};

extern const QString SideLeft;  // "SOLDA"
extern const QString SideRight; // "SAĞDA"

// Header line to edits: characters 1-2, 4-5, 9 ("T" is "SOLDA") and 11 on.
HeaderEdits HeaderFromLine(const QString &line);

// A field line's cells 1 to 7 by their fixed positions; never fails.
GridRow CellsFromLine(const QString &line);

// The field's length from its cells, by the reader program's width rule
// (rows for exactly "Y", columns otherwise), the later cell of the pair
// converted first; throws EConvertError.
QString LengthOf(const GridRow &row);

// Fills edits and rows from the text's lines: rows becomes one empty row per
// field line before any is filled, then row after row gets its cells and
// length. Throws EConvertError at the first length that does not convert;
// the rows before it stay filled, the failing row keeps its cells 1 to 7.
void TextToGrid(const QStringList &lines, HeaderEdits &edits, GridRows &rows);

// Start of each field in the data line, for the first lineCount - 1 rows
// (the field lines of the text the grid was filled from), as far as the
// grid reaches: 1, then start plus length of the row above. Throws
// EConvertError at the first cell that does not convert; the later starts
// stay as they were.
void ComputeStarts(qsizetype lineCount, GridRows &rows);

// True when the cells that make a field line (1 to 7) are all empty.
bool IsEmptyRow(const GridRow &row);

// "T" for exactly "SOLDA", otherwise "D".
QString SideLetter(const QString &tmYer);

// The header line: counts through DefinitionLayout::PadTwoDigits, "3", side letter, form name.
QString HeaderLine(const HeaderEdits &edits);

// One field line for a grid row.
QString FieldLine(const GridRow &row);

// The definition text: the header line, then one line per grid row in grid
// order; a row whose cells are all empty gives no line.
QStringList GridToText(const HeaderEdits &edits, const GridRows &rows);

// The field side file: the form name, then "name:start-length" per grid row,
// cells as they stand.
QStringList SideFileLines(const QString &formName, const GridRows &rows);

} // namespace DefinitionText
