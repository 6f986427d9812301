// Fuzz target: bytes of a definition file through the designer's reading by
// fixed positions, the starts, and the text and side file rebuilt from the grid.
#include "ansi.h"
#include "definitiontext.h"
#include "errors.h"
#include "strutils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace DefinitionText;

namespace {

void Require(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = StrUtils::SplitLines(Ansi::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size))));
    HeaderEdits edits;
    GridRows rows;
    bool filled = true;
    try {
        TextToGrid(lines, edits, rows);
    } catch (const EConvertError &) {
        filled = false;
    }
    Require(rows.size() == qMax<qsizetype>(0, lines.size() - 1), "one grid row per field line");
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString &line = lines.at(i + 1);
        for (int c = ColName; c <= ColValues; ++c)
            Require(rows[i][c].size() <= line.size(), "a cell longer than its line");
        Require(line.contains(rows[i][ColValues]), "values not taken from the line");
        Require(line.contains(rows[i][ColName]), "name not taken from the line");
    }
    if (filled) {
        try {
            ComputeStarts(lines.size(), rows);
        } catch (const EConvertError &) {
        }
    }
    const QStringList text = GridToText(edits, rows);
    Require(!text.isEmpty() && text.size() <= rows.size() + 1, "one line per row at most, after the header");
    for (qsizetype i = 1; i < text.size(); ++i)
        Require(text.at(i).endsWith(u']'), "a field line ends with its name's bracket");
    const QStringList side = SideFileLines(edits.FormAd, rows);
    Require(side.size() == rows.size() + 1, "one side file line per row after the name");
    return 0;
}
