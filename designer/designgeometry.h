#pragma once
// Geometry of the design surface: 17-pixel cells, 50 columns, one row per
// timing mark, and the rounding rules every designer window uses.
//
// Where things sit. The scroll box is a QScrollArea whose content widget, the
// sheet plane, carries the sheet picture, the template, the strips, the
// selection rectangle, the field pictures and the field handle. Everything on
// the plane is placed in plane coordinates, which do not change when the box
// scrolls: a control at sheet row index r has top 17r, a field whose first
// column index is c has left 17(c + 1) (column k from the left begins at 17k),
// and the sheet picture lies at left 18, one pixel right of the fields. Where
// a scroll box would give a top of "17r - scroll position" and read it back
// as "top + scroll position", the plane gives 17r and reads 17r: the scroll
// position only decides what is seen, and is snapped to a multiple of 17 on a
// press. Mouse positions over the sheet picture are sheet coordinates
// (plane minus the sheet's left of 18).
#include <QPoint>
#include <QRect>

namespace DesignGeometry {

constexpr int Pitch = 17;
constexpr int Columns = 50;
// Columns counted from the right: a picture's left at 17k (k from the left)
// is column Columns + 1 - k.
constexpr int MirrorColumns = Columns + 1;
constexpr int TemplateRows = 70;  // rows of the drawing surfaces; later rows are not seen
constexpr int SheetLeft = 18;     // the sheet picture's left on the plane
constexpr int SheetWidth = 850;
constexpr int SurfaceHeight = 1190;

// a / 17 cut toward zero (as C++ divides).
constexpr int Trunc(int a) { return a / Pitch; }

// The whole number nearest to a / 17, for either sign (17 is odd: no halves).
constexpr int Nearest(int a) { return a >= 0 ? (a + Pitch / 2) / Pitch : -((-a + Pitch / 2) / Pitch); }

// a brought to the nearest multiple of 17.
constexpr int SnapNearest(int a) { return Pitch * Nearest(a); }

// The largest multiple of 17 not above a, and the smallest not below it.
constexpr int FloorToGrid(int a) { return Pitch * (a >= 0 ? a / Pitch : -((-a + Pitch - 1) / Pitch)); }
constexpr int CeilToGrid(int a) { return -FloorToGrid(-a); }

// The numbers shown to the operator for a sheet point: rows from 1 at the
// top on both sides; columns from 1 at the timing-mark edge. Not clamped.
constexpr int RowLabel(int sheetY) { return Trunc(sheetY) + 1; }
constexpr int ColumnLabel(int sheetX, bool tmOnLeft) { return tmOnLeft ? Trunc(sheetX) + 1 : Columns - Trunc(sheetX); }

// Four numbers of a field: its first and last row and column.
struct FieldNumbers {
    int TmBas = 0;
    int TmBit = 0;
    int Sutunbas = 0;
    int SutunBit = 0;
};

// Column index (0 at the left) of a column label.
constexpr int ColumnIndexOfLabel(int label, bool tmOnLeft) { return tmOnLeft ? label - 1 : Columns - label; }

// The rows and columns a field may take: rows 1 to the timing-mark count
// (at least one row), columns 1 to 50.
int ClampRowLabel(int label, int tmCount);
int ClampColumnLabel(int label);

// The selection's height once the row dialog holds the last row at row
// tmCount: from firstRow (1..tmCount) to that row, and never past the
// sheet's bottom, since the selection's top need not be at firstRow.
int HeldSelectionHeight(int firstRow, int tmCount, int top);

// The sheet's cells on the plane, for the handle's limits.
QRect SheetBounds(int tmCount);

// The plane rectangle over the cells from one (row label, column label) to
// the other, both included, whichever is first.
QRect CellsRect(int rowA, int colA, int rowB, int colB, bool tmOnLeft);

// The bounding box of the bubble of cell (c, r) on a sheet or template picture.
QRect BubbleRect(int c, int r);

// Where a field picture's value character for column or row offset d and
// character offset i has its top-left corner (a bubble's inside).
QPoint CharacterPosition(bool vertical, int d, int i);

// Heights of the sheet picture and the strips: for a new form the sheet
// shows four rows more than the strips; a loaded definition gives all three
// the sheet's rows and two pixels.
constexpr int NewSheetHeight(int tmCount) { return (tmCount + 4) * Pitch; }
constexpr int NewStripHeight(int tmCount) { return tmCount * Pitch; }
constexpr int LoadedPictureHeight(int tmCount) { return tmCount * Pitch + 2; }

// Rounding. A cell under a point is found by cutting toward zero, an edge by
// the nearest grid line. On a picture's edges, which stand on grid lines,
// both give the same number, so the uses below part only for the paste point
// (any pixel) and for a picture between lines:
// - an edited or pasted field's numbers (NumbersOfSelection) round its left
//   edge to the nearest line with the marks on the left, but cut it with the
//   marks on the right, where the columns count from the right and the cell
//   under the edge is taken; its rows always take the cells under its edges;
// - the edit's selection (EditSelection) cuts the picture's left but snaps
//   its top to the nearest line, as a press snaps the scroll position;
// - the close (NumbersOf) cuts every edge: a picture's cells are those its
//   corners lie in.

// The selection an existing field's row editing starts from: the picture's
// left cut to a grid line, its top snapped to the nearest one.
QRect EditSelection(const QRect &picture);

// The numbers of a field's cells (rows from the top, columns from the marks'
// side, either order) as the row dialog shows them: each pair in the order
// the field is read, the first where reading starts.
FieldNumbers InReadingOrder(const FieldNumbers &cells, bool rowsBackward, bool columnsBackward, bool tmOnLeft);

// The four numbers of an edited or pasted field from its rectangle (left,
// top, width, height on the plane, or the paste point and the copied size on
// the sheet): rows from the top, columns from the timing-mark side, the
// number nearer the marks in Sutunbas.
FieldNumbers NumbersOfSelection(const QRect &r, bool tmOnLeft);

// The row and column numbers a loaded field's picture is drawn with, placed
// at r (edges on grid lines): first and last row from the top, first and
// last column as the picture routine counts them.
FieldNumbers ShownNumbersOf(const QRect &r);

// A loaded field line's picture on the plane (numbers as in the line).
QRect PlacementOf(int tmBas, int tmBit, int sutunbas, int sutunBit, bool rowsBackward, bool columnsBackward,
                  int tmCount, bool tmOnLeft);

// The four numbers a field picture's bounds give at the design close.
FieldNumbers NumbersOf(const QRect &picture, bool rowsBackward, bool columnsBackward, int tmCount, bool tmOnLeft);

// The reading direction of a line that carries none, from the order of its
// pairs: "1" where a pair runs forward for the side of the marks, else "2".
QString DirectionFromPairs(int tmBas, int tmBit, int sutunbas, int sutunBit, bool tmOnLeft);

} // namespace DesignGeometry
