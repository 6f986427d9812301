// Fuzz target: definition files from the property test's generator, driven
// by the fuzzer's bytes, opened into the designer's definition, shown in the
// grid, laid out for the design surface and closed unmoved, changed as an
// operator changes them, and saved. The reader program must read from the
// saved bytes what it read from the file (changed as the operator changed
// it), unless the operator was told which line it reads otherwise; a file
// the reader cannot load must fail to open with the reader's message.
#include "ansi.h"
#include "definitiongenerator.h"
#include "definitiontext.h"
#include "designrows.h"
#include "errors.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace DefinitionGenerator;

namespace {

void Require(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

const QByteArray Before = "60=48=3=D=ONCE\r\n01=01=01=01=H=D=A=X=[A]\r\n";

// The design load and a close with every picture where it was placed.
void DesignUnmoved(TDefinitionModel &m)
{
    const int tmCount = m.Header().TmSay;
    const bool left = DefinitionModel::MarksOnLeft(m.Header().TmYon);
    QList<DesignedField> closed;
    for (qsizetype i = 0; i < m.Rows().size(); ++i) {
        if (m.Rows().at(i).empty)
            continue;
        DefinitionRow row = DesignRows::RowOf(m.Rows().at(i), i, left);
        row.Placed = DesignRows::PictureRect(row, tmCount, left);
        row.PlacedDirection = row.OkumaYon;
        Require(DesignGeometry::SheetBounds(tmCount).contains(row.Placed), "a picture off the sheet");
        const DesignGeometry::FieldNumbers n = DesignRows::ClosedNumbers(row, row.Placed, tmCount, left);
        row.TmBas = FormDefinition::TwoDigits(n.TmBas);
        row.TmBit = FormDefinition::TwoDigits(n.TmBit);
        row.Sutunbas = FormDefinition::TwoDigits(n.Sutunbas);
        row.SutunBit = FormDefinition::TwoDigits(n.SutunBit);
        closed << m.Revised(i, DesignRows::FieldOf(row), row.OkumaYon);
    }
    m.SetRows(closed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ByteChoices pick(data, size);
    const QByteArray file = File(pick);
    const FormDefinition::Outcome read = FormDefinition::ParseUpToFailure(Ansi::decode(file));

    TDefinitionModel m;
    m.Open(Before);
    try {
        m.Open(file);
    } catch (const EConvertError &e) {
        Require(!read.ok() && e.message() == read.error, "an error where the reader loads the file");
        Require(m.FileBytes() == Before, "a failed open changed the definition");
        return 0;
    }
    Require(read.ok(), "opened what the reader cannot load");

    const DefinitionText::GridRows grid = DefinitionText::GridOf(m);
    Require(grid.size() == read.definition.fields.size(), "one grid row per field");
    qint64 start = 1;
    for (qsizetype i = 0; i < grid.size(); ++i) {
        const FieldDefinition &f = read.definition.fields.at(i);
        Require(grid.at(i)[DefinitionText::ColLength] == QString::number(f.Width()), "a length the reader does not give");
        Require(grid.at(i)[DefinitionText::ColStart] == QString::number(start), "a start the reader does not give");
        start += f.Width();
    }
    if (m.Header().TmSay >= 1 && m.Header().TmSay <= 99)
        DesignUnmoved(m);
    Require(m.FileBytes() == file, "an unchanged definition saved with other bytes");

    const Change c = PickChange(pick, int(m.Rows().size()));
    switch (c.kind) {
    case Change::Rename: {
        const DefinitionText::HeaderEdits shown = DefinitionText::EditsOf(m);
        DefinitionText::HeaderEdits typed = shown;
        typed.FormAd = c.name;
        m.SetHeader(DefinitionText::HeaderOf(typed, shown, m));
        break;
    }
    case Change::Move: m.MoveRow(c.from, c.to); break;
    case Change::Remove: m.RemoveRow(c.from); break;
    case Change::AddEmpty: m.AddEmptyRow(); break;
    case Change::None: break;
    }
    const QByteArray saved = m.FileBytes();
    const FormDefinition::Outcome again = FormDefinition::ParseUpToFailure(Ansi::decode(saved));
    const FormDefinition::Definition expected = Expected(read.definition, c);
    const bool same = again.ok() && again.definition.header == expected.header
        && again.definition.fields == expected.fields;
    Require(same || !m.Misreadings(saved).isEmpty(), "the reader reads the saved file otherwise, untold");
    return 0;
}
