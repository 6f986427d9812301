#pragma once
// The designer's definition as the main window shows it: the four header
// edits and the grid's cells, each field's start and length in the data
// line, the header the edits make, and the field side file's lines. All of
// it is computed from the definition model.
#include "definitionmodel.h"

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
    bool operator==(const HeaderEdits &) const = default;
};

extern const QString SideLeft;  // "SOLDA"
extern const QString SideRight; // "SAĞDA"

// "T" for exactly "SOLDA", otherwise "D".
QString SideLetter(const QString &tmYer);

// The edits as the model's header shows in them: the counts with two digits,
// "SOLDA" for marks on the left, else "SAĞDA"; all empty without a header.
HeaderEdits EditsOf(const TDefinitionModel &model);

// Which edits the operator changed from what they showed of the model's
// header (every one without a header): a count that reads as the same number
// is unchanged.
struct ChangedEdits {
    bool TMSayi = false;
    bool SutSayi = false;
    bool TMYer = false;
    bool FormAd = false;
    bool Any() const { return TMSayi || SutSayi || TMYer || FormAd; }
};
ChangedEdits Changed(const HeaderEdits &edits, const HeaderEdits &shown, bool hasHeader);

// The header the edits make: the model's header with each changed edit
// taken (counts as numbers, the side as its letter, the name as typed). A
// side kept from the file that holds a "=" (an empty name left it there) is
// written as its letter once the header changes. Without a header in the
// model every edit is taken and MinOkuma is 3.
FormHeader HeaderOf(const HeaderEdits &edits, const HeaderEdits &shown, const TDefinitionModel &model);

// The grid's rows: name without brackets, the numbers with two digits, the
// arrangement and values as the reader program keeps them, the start and
// the length of the field in the data line; an empty row is all empty.
GridRows GridOf(const TDefinitionModel &model);

// The field side file: the form name, then "name:start-length" per grid row,
// cells as they stand.
QStringList SideFileLines(const QString &formName, const GridRows &rows);

} // namespace DefinitionText
