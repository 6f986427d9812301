/*
 * Converts between the labels shown to the operator, a field line's four numbers and pixel
 * rectangles on the plane, all in 17-pixel cells. With the marks on the left, a line's rows count
 * from the sheet's bottom; with them on the right, its columns are mirrored through MirrorColumns.
 * PlacementOf and NumbersOf undo each other for pictures on grid lines, while NumbersOfSelection
 * and EditSelection apply the rounding the header describes.
 */
#include "designgeometry.h"

#include <QString>
#include <QtGlobal>

namespace DesignGeometry {

// qMax keeps the upper bound at least 1, so a tmCount of 0 still allows row 1 and qBound's bounds
// stay ordered.
int ClampRowLabel(int label, int tmCount) { return qBound(1, label, qMax(1, tmCount)); }

int ClampColumnLabel(int label) { return qBound(1, label, Columns); }

int HeldSelectionHeight(int firstRow, int tmCount, int top)
{
    // At least one cell tall. For firstRow 3, tmCount 10 and top 34: min(8·17, 170 − 34) = 136.
    return qMax(Pitch, qMin((tmCount - firstRow + 1) * Pitch, tmCount * Pitch - top));
}

QRect SheetBounds(int tmCount) { return QRect(Pitch, 0, Columns * Pitch, qMax(1, tmCount) * Pitch); }

QRect CellsRect(int rowA, int colA, int rowB, int colB, bool tmOnLeft)
{
    const int ca = ColumnIndexOfLabel(colA, tmOnLeft);
    const int cb = ColumnIndexOfLabel(colB, tmOnLeft);
    // Labels become 0-based indexes. Rows 2..4 and columns 1..3 with the marks on the left give
    // (17, 17, 51, 51).
    const int top = qMin(rowA, rowB) - 1;
    const int left = qMin(ca, cb);
    return QRect(Pitch * (left + 1), Pitch * top, Pitch * (qAbs(ca - cb) + 1), Pitch * (qAbs(rowA - rowB) + 1));
}

QRect BubbleRect(int c, int r) { return QRect(Pitch * c + 2, Pitch * r + 2, 14, 14); }

QPoint CharacterPosition(bool vertical, int d, int i)
{
    return vertical ? QPoint(Pitch * d + 7, Pitch * i + 3) : QPoint(Pitch * i + 7, Pitch * d + 3);
}

QRect EditSelection(const QRect &p) { return QRect(Trunc(p.left()) * Pitch, Nearest(p.top()) * Pitch, p.width(), p.height()); }

FieldNumbers NumbersOfSelection(const QRect &r, bool tmOnLeft)
{
    const int x = r.left();
    const int y = r.top();
    FieldNumbers n;
    // Rows take the cells under the top and bottom edges: y 17 and height 34 give rows 2 to 3.
    n.TmBas = Trunc(y) + 1;
    n.TmBit = Trunc(y + r.height());
    if (tmOnLeft) {
        // With the marks on the left, x 34 and width 51 give Sutunbas 2 and SutunBit Nearest(85) −
        // 1 = 4.
        n.Sutunbas = Nearest(x);
        n.SutunBit = Nearest(x + r.width()) - 1;
    } else {
        // With the marks on the right, the same x 34 and width 51 give SutunBit 51 − 2 = 49 and
        // Sutunbas 52 − 5 = 47.
        n.SutunBit = MirrorColumns - Trunc(x);
        n.Sutunbas = MirrorColumns + 1 - Trunc(x + r.width());
    }
    return n;
}

FieldNumbers InReadingOrder(const FieldNumbers &c, bool rowsBackward, bool columnsBackward, bool tmOnLeft)
{
    const int top = qMin(c.TmBas, c.TmBit);
    const int bottom = qMax(c.TmBas, c.TmBit);
    const int nearer = qMin(c.Sutunbas, c.SutunBit);
    const int farther = qMax(c.Sutunbas, c.SutunBit);
    // Read left to right, a field starts at the marks when they are on the left.
    const bool startNearer = columnsBackward != tmOnLeft;
    return { rowsBackward ? bottom : top, rowsBackward ? top : bottom, startNearer ? nearer : farther,
             startNearer ? farther : nearer };
}

FieldNumbers ShownNumbersOf(const QRect &r)
{
    FieldNumbers n;
    n.TmBas = Nearest(r.top()) + 1;
    n.TmBit = Nearest(r.top() + r.height());
    n.Sutunbas = Nearest(r.left()) + 1;
    n.SutunBit = Nearest(r.left() + r.width());
    return n;
}

QRect PlacementOf(int tmBas, int tmBit, int sutunbas, int sutunBit, bool rowsBackward, bool columnsBackward,
                  int tmCount, bool tmOnLeft)
{
    // The picture is anchored at the cell where reading starts, so a backward pair uses its last
    // number.
    const int r = rowsBackward ? tmBit : tmBas;
    const int c = columnsBackward ? sutunBit : sutunbas;
    // With the marks on the left, row r counts from the bottom: r 1 with tmCount 10 gives top 153.
    const int top = tmOnLeft ? (tmCount - r) * Pitch : (r - 1) * Pitch;
    const int left = tmOnLeft ? c * Pitch : (MirrorColumns - c) * Pitch;
    // The size does not depend on the order of either pair.
    return QRect(left, top, (qAbs(sutunbas - sutunBit) + 1) * Pitch, (qAbs(tmBas - tmBit) + 1) * Pitch);
}

FieldNumbers NumbersOf(const QRect &p, bool rowsBackward, bool columnsBackward, int tmCount, bool tmOnLeft)
{
    // Integer division cuts each edge down, so the corners' cells are taken even for a picture off
    // the grid lines.
    const int r1 = p.top() / Pitch + 1;
    const int r2 = (p.top() + p.height()) / Pitch;
    const int c1 = p.left() / Pitch;
    const int c2 = (p.left() + p.width()) / Pitch - 1;
    FieldNumbers n;
    n.TmBas = rowsBackward ? r2 : r1;
    n.TmBit = rowsBackward ? r1 : r2;
    n.Sutunbas = columnsBackward ? c2 : c1;
    n.SutunBit = columnsBackward ? c1 : c2;
    // This undoes PlacementOf: top 153 and height 17 with tmCount 10 give r1 10, which becomes
    // TmBas 1.
    if (tmOnLeft) {
        n.TmBas = tmCount - n.TmBas + 1;
        n.TmBit = tmCount - n.TmBit + 1;
    } else {
        n.Sutunbas = MirrorColumns - n.Sutunbas;
        n.SutunBit = MirrorColumns - n.SutunBit;
    }
    return n;
}

QString DirectionFromPairs(int tmBas, int tmBit, int sutunbas, int sutunBit, bool tmOnLeft)
{
    // With the marks on the left, rows count from the bottom, so TmBas ≥ TmBit is forward, and the
    // column test flips with the side: (5, 2, 1, 3) with the marks on the left gives "11".
    const bool rowsForward = tmOnLeft ? tmBas >= tmBit : tmBas <= tmBit;
    const bool columnsForward = tmOnLeft ? sutunbas <= sutunBit : sutunbas >= sutunBit;
    return QString(rowsForward ? u'1' : u'2') + QString(columnsForward ? u'1' : u'2');
}

} // namespace DesignGeometry
