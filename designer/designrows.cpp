/*
 * Maps loaded FieldDefinitions to DefinitionRow entries for the design surface and back. RowOf
 * formats a field for editing and keeps the loaded field in Source. PictureRect places the field's
 * picture on the sheet. At close, ClosedNumbers keeps the loaded numbers unless the picture was
 * moved, resized or given another direction, and FieldOf folds the edited row back into a
 * FieldDefinition.
 */
#include "designrows.h"
#include "strutils.h"

using namespace DesignGeometry;
using FormDefinition::TwoDigits;

namespace DesignRows {

DefinitionRow RowOf(const DesignedField &d, qsizetype source, bool tmOnLeft)
{
    const FieldDefinition &f = d.field;
    DefinitionRow r;
    r.TmBas = TwoDigits(f.TmBas);
    r.TmBit = TwoDigits(f.TmBit);
    r.Sutunbas = TwoDigits(f.Sutunbas);
    r.SutunBit = TwoDigits(f.SutunBit);
    r.HSabit = f.HSabit;
    r.YatDik = f.YatDik;
    r.Deger = f.Deger;
    r.XSabit = f.XSabit;
    r.AlanAd = DefinitionModel::ShownName(f.AlanAd);
    // An empty direction means the last design recorded none, so one is derived from the order of
    // the pairs and the side of the marks.
    r.OkumaYon = d.direction.isEmpty() ? DirectionFromPairs(f.TmBas, f.TmBit, f.Sutunbas, f.SutunBit, tmOnLeft)
                                       : d.direction;
    r.SourceRow = source;
    // The loaded field is kept so that ClosedNumbers and FieldOf can start from it.
    r.Source = f;
    return r;
}

QRect PictureRect(const DefinitionRow &row, int tmCount, bool tmOnLeft)
{
    // Source is dereferenced without a check, so the row must carry a loaded field, as RowOf gives
    // it.
    const FieldDefinition &f = *row.Source;
    // Numbers far off the sheet stand just beside it, so that no pixel
    // position overflows; the cells on the sheet stay the same.
    const auto rowNumber = [tmCount](int n) { return qBound(-1, n, tmCount + 2); };
    const auto columnNumber = [](int n) { return qBound(-1, n, Columns + 2); };
    const QRect placed = PlacementOf(rowNumber(f.TmBas), rowNumber(f.TmBit), columnNumber(f.Sutunbas),
                                     columnNumber(f.SutunBit), row.RowsBackward(), row.ColumnsBackward(), tmCount,
                                     tmOnLeft);
    const QRect sheet = SheetBounds(tmCount);
    const QRect on = placed.intersected(sheet);
    if (!on.isEmpty())
        return on;
    // When the field lies wholly off the sheet, its corner is clamped so that a whole Pitch cell
    // still fits inside, then floored to the grid. The result is a one-cell picture at the nearest
    // edge.
    const int left = qBound(sheet.left(), placed.left(), sheet.right() + 1 - Pitch);
    const int top = qBound(sheet.top(), placed.top(), sheet.bottom() + 1 - Pitch);
    return QRect(FloorToGrid(left), FloorToGrid(top), Pitch, Pitch);
}

FieldNumbers ClosedNumbers(const DefinitionRow &row, const QRect &picture, int tmCount, bool tmOnLeft)
{
    // An untouched field keeps numbers the geometry would not reproduce, such as off-sheet ones
    // that PictureRect clamped.
    if (row.Source && picture == row.Placed && row.OkumaYon == row.PlacedDirection)
        return { row.Source->TmBas, row.Source->TmBit, row.Source->Sutunbas, row.Source->SutunBit };
    return NumbersOf(picture, row.RowsBackward(), row.ColumnsBackward(), tmCount, tmOnLeft);
}

FieldDefinition FieldOf(const DefinitionRow &row)
{
    // A row without a loaded field starts from a new field's defaults. Numbers that are not digits
    // become 0.
    FieldDefinition f = row.Source.value_or(DefinitionModel::NewField());
    f.TmBas = StrUtils::StrToIntDef(row.TmBas, 0);
    f.TmBit = StrUtils::StrToIntDef(row.TmBit, 0);
    f.Sutunbas = StrUtils::StrToIntDef(row.Sutunbas, 0);
    f.SutunBit = StrUtils::StrToIntDef(row.SutunBit, 0);
    f.YatDik = row.YatDik;
    f.Deger = row.Deger;
    // For a new field, the brackets that RowOf-style entries drop are put back around the name.
    f.AlanAd = row.Source ? DefinitionModel::AlanAdOf(row.AlanAd, row.Source->AlanAd) : u'[' + row.AlanAd + u']';
    return f;
}

} // namespace DesignRows
