/*
 * Keeps the shared row and picture tables for a design run, growing both on demand so any
 * non-negative field number can be used, and resets them when a run starts.
 */
#include "designstate.h"
#include "designimages.h"

DefinitionRow &TDesignState::Row(int n)
{
    Q_ASSERT(n >= 0);
    while (DefinitionRows.size() <= n)
        DefinitionRows.append(DefinitionRow());
    return DefinitionRows[n];
}

const DefinitionRow *TDesignState::RowIfAny(int n) const
{
    // Unlike Row, the lookups never grow the table: an out-of-range number gives null.
    return n >= 0 && n < DefinitionRows.size() ? &DefinitionRows.at(n) : nullptr;
}

TFieldImage *TDesignState::Image(int n) const
{
    return n >= 0 && n < FieldImages.size() ? FieldImages.at(n).data() : nullptr;
}

void TDesignState::SetImage(int n, TFieldImage *image)
{
    Q_ASSERT(n >= 0);
    while (FieldImages.size() <= n)
        FieldImages.append(QPointer<TFieldImage>());
    FieldImages[n] = image;
}

void TDesignState::StartRun()
{
    // Row 0 stays as the table's first entry, so field numbers start at 1.
    DefinitionRows = { DefinitionRow() };
    FieldImages.clear();
    SelectedField = nullptr;
    FieldCount = 0;
}
