// Fuzz target: what an operator types into the first-row dialog and the row
// dialog, through the designer's number checks and the geometry they feed,
// to the line the design close writes, which both programs must load again.
//
// Input: lines (LF) of typed texts: row count, column count, first row, last
// row, first column, last column; then a line of bytes: the side and the
// reading direction, the pressed and the released cell of the rectangle;
// then a form name.
#include "ansi.h"
#include "designrows.h"
#include "designgeometry.h"
#include "errors.h"
#include "formdefinition.h"
#include "inputchecks.h"
#include "strutils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace DesignGeometry;
using namespace InputChecks;

namespace {

void Require(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// The check agrees with the program's own conversion of what it passes.
bool Passes(const QString &text, int low, int high)
{
    const bool ok = IsNumberIn(text, low, high);
    Require(NumberProblem(QStringLiteral("X"), text, low, high).isEmpty() == ok, "check and message disagree");
    if (ok) {
        const int v = StrUtils::StrToIntDef(text, -1);
        Require(text.size() <= 2 && v >= low && v <= high, "a passing number out of its range");
    }
    return ok;
}

int Number(const QString &text) { return StrUtils::StrToIntDef(text, 0); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QList<QByteArray> parts = bytes.split('\n');
    auto text = [&parts](int i) { return i < parts.size() ? Ansi::decode(parts.at(i)) : QString(); };
    const QByteArray picks = parts.size() > 6 ? parts.at(6) : QByteArray();
    auto pick = [&picks](int i) { return i < picks.size() ? int(qint8(picks.at(i))) : 0; };

    for (int i = 0; i < 6; ++i)
        TextProblem(QStringLiteral("X"), text(i)); // never fails

    // A form name that passes proposes a definition and a side file that
    // Windows can hold, in the fmt folder.
    const QString formName = text(7);
    if (!formName.isEmpty() && FormNameProblem(QStringLiteral("X"), formName).isEmpty()
        && SideFileNameProblem(QStringLiteral("X"), formName).isEmpty()) {
        for (const QString &proposed : { formName + QStringLiteral(".FMT"), formName + QStringLiteral("_sbl.txt") }) {
            Require(IsWindowsFileName(proposed), "a passing form name proposes a name Windows cannot hold");
            for (const QChar c : proposed)
                Require(!QStringView(u"/\\:*?\"<>|").contains(c) && c.unicode() >= 0x20,
                        "a proposed name leads out of the folder or holds a character Windows refuses");
        }
    }

    // The first-row dialog.
    const QString rows = text(0);
    const QString columns = text(1);
    if (!Passes(rows, 1, MaxCount) || !Passes(columns, 1, MaxCount))
        return 0;
    const int tmCount = Number(rows);
    const bool tmOnLeft = pick(0) & 1;
    const QString header = FormDefinition::HeaderLine(
        { tmCount, Number(columns), 3, tmOnLeft ? QStringLiteral("T") : QStringLiteral("D"), QStringLiteral("F") });
    const FormHeader read = FormDefinition::ParseHeader(FormDefinition::SplitFields(header));
    Require(read.TmSay == tmCount && read.SutunSay == Number(columns), "the reader reads other counts");
    Require(DefinitionModel::MarksOnLeft(read.TmYon) == tmOnLeft, "the designer reads another side");
    Require(NewSheetHeight(tmCount) > NewStripHeight(tmCount) && LoadedPictureHeight(tmCount) > 0, "picture heights");

    // A rectangle drawn on the sheet: its cells are held on the sheet.
    const int downRow = ClampRowLabel(pick(1), tmCount);
    const int downCol = ClampColumnLabel(pick(2));
    QRect bevel = CellsRect(downRow, downCol, ClampRowLabel(pick(3), tmCount), ClampColumnLabel(pick(4)), tmOnLeft);
    const QRect sheet = SheetBounds(tmCount);
    Require(sheet.contains(bevel), "a drawn rectangle off the sheet");
    // The edit of a field standing there names the same cells.
    const FieldNumbers edited = NumbersOfSelection(EditSelection(bevel), tmOnLeft);
    Require(CellsRect(edited.TmBas, edited.Sutunbas, edited.TmBit, edited.SutunBit, tmOnLeft) == bevel,
            "the row editing names other cells");

    // The row dialog's limits while typed, then "Devam".
    QString first = text(2);
    QString last = text(3);
    if (Number(first) > tmCount)
        first = QString::number(tmCount);
    if (Number(last) > tmCount) {
        last = QString::number(tmCount);
        if (Number(first) >= 1 && Number(first) <= tmCount)
            bevel.setHeight(HeldSelectionHeight(Number(first), tmCount, bevel.top()));
    }
    Require(sheet.contains(bevel), "the held rectangle leaves the sheet");
    if (!Passes(first, 1, tmCount) || !Passes(last, 1, tmCount) || !Passes(text(4), 1, Columns)
        || !Passes(text(5), 1, Columns))
        return 0;

    // The close writes the picture's numbers; the line loads again, in place.
    DefinitionRow row;
    row.HSabit = QStringLiteral("H");
    row.YatDik = QStringLiteral("D");
    row.Deger = QStringLiteral("AB");
    row.AlanAd = QStringLiteral("F");
    row.OkumaYon = QString(pick(0) & 2 ? u'2' : u'1') + QString(pick(0) & 4 ? u'2' : u'1');
    const FieldNumbers closed = NumbersOf(bevel, row.RowsBackward(), row.ColumnsBackward(), tmCount, tmOnLeft);
    for (int n : { closed.TmBas, closed.TmBit })
        Require(n >= 1 && n <= tmCount, "a closed row off the sheet");
    for (int n : { closed.Sutunbas, closed.SutunBit })
        Require(n >= 1 && n <= Columns, "a closed column off the sheet");
    row.TmBas = FormDefinition::TwoDigits(closed.TmBas);
    row.TmBit = FormDefinition::TwoDigits(closed.TmBit);
    row.Sutunbas = FormDefinition::TwoDigits(closed.Sutunbas);
    row.SutunBit = FormDefinition::TwoDigits(closed.SutunBit);
    const QString line = FormDefinition::FieldLine(DesignRows::FieldOf(row));
    DesignedField saved;
    try {
        saved.field = FormDefinition::ParseField(FormDefinition::SplitFields(line));
    } catch (const EConvertError &) {
        Require(false, "the reader cannot load the line");
    }
    Require(saved.field.TmBas == closed.TmBas && saved.field.TmBit == closed.TmBit
                && saved.field.Sutunbas == closed.Sutunbas && saved.field.SutunBit == closed.SutunBit,
            "the reader reads other numbers");
    // Loaded again, the field stands where it was drawn.
    const DefinitionRow again = DesignRows::RowOf(saved, 0, tmOnLeft);
    Require(DesignRows::PictureRect(again, tmCount, tmOnLeft) == bevel, "the loaded picture stands elsewhere");
    return 0;
}
