/*
 * Converts the model into what the main window shows, and the header edits back into a header.
 * EditsOf fills the four edits from the header. That result is kept as `shown`, so Changed and
 * HeaderOf can tell which edits the operator touched and apply only those onto the model's header.
 * GridOf builds the grid's cells, with starts taken from the model's Starts(). SideFileLines turns
 * those cells into the side file.
 */
#include "definitiontext.h"
#include "strutils.h"

using FormDefinition::TwoDigits;

namespace DefinitionText {

const QString SideLeft = QStringLiteral("SOLDA");
const QString SideRight = QStringLiteral("SAĞDA");

// The match is exact, so any other text, including an empty edit, gives "D".
QString SideLetter(const QString &tmYer) { return tmYer == SideLeft ? QStringLiteral("T") : QStringLiteral("D"); }

HeaderEdits EditsOf(const TDefinitionModel &model)
{
    if (!model.HasHeader())
        return {};
    const FormHeader &h = model.Header();
    return { TwoDigits(h.TmSay), TwoDigits(h.SutunSay), DefinitionModel::MarksOnLeft(h.TmYon) ? SideLeft : SideRight,
             h.Formad };
}

static bool countChanged(const QString &edit, const QString &shown)
{
    int a = 0;
    int b = 0;
    // When both edits convert, they compare as numbers, so "05" against "5" is unchanged;
    // otherwise they compare as text.
    if (StrUtils::TryStrToInt(edit, a) && StrUtils::TryStrToInt(shown, b))
        return a != b;
    return edit != shown;
}

ChangedEdits Changed(const HeaderEdits &edits, const HeaderEdits &shown, bool hasHeader)
{
    // Without a header every edit counts as changed, so HeaderOf takes all four.
    if (!hasHeader)
        return { true, true, true, true };
    return { countChanged(edits.TMSayi, shown.TMSayi), countChanged(edits.SutSayi, shown.SutSayi),
             edits.TMYer != shown.TMYer, edits.FormAd != shown.FormAd };
}

FormHeader HeaderOf(const HeaderEdits &edits, const HeaderEdits &shown, const TDefinitionModel &model)
{
    const ChangedEdits c = Changed(edits, shown, model.HasHeader());
    FormHeader h = model.HasHeader() ? model.Header() : FormHeader();
    if (!model.HasHeader())
        h.MinOkuma = 3;
    // With nothing changed, the model's header comes back equal, so SetHeader keeps the header
    // line read from the file.
    if (!c.Any())
        return h;
    if (c.TMSayi)
        h.TmSay = StrUtils::StrToIntDef(edits.TMSayi, 0);
    if (c.SutSayi)
        h.SutunSay = StrUtils::StrToIntDef(edits.SutSayi, 0);
    // Once any edit changes, a side holding "=" is rewritten as its letter even if the side edit
    // is untouched: "T=" becomes "T".
    if (c.TMYer || h.TmYon.contains(u'='))
        h.TmYon = SideLetter(edits.TMYer);
    if (c.FormAd)
        h.Formad = edits.FormAd;
    return h;
}

GridRows GridOf(const TDefinitionModel &model)
{
    GridRows rows;
    const QList<qint64> starts = model.Starts();
    // Row i of the model and entry i of Starts() line up, because both include empty rows; an
    // empty row leaves every cell empty.
    for (qsizetype i = 0; i < model.Rows().size(); ++i) {
        const DesignedField &d = model.Rows().at(i);
        GridRow r;
        if (!d.empty) {
            const FieldDefinition &f = d.field;
            r[ColName] = DefinitionModel::ShownName(f.AlanAd);
            r[ColFirstRow] = TwoDigits(f.TmBas);
            r[ColLastRow] = TwoDigits(f.TmBit);
            r[ColFirstCol] = TwoDigits(f.Sutunbas);
            r[ColLastCol] = TwoDigits(f.SutunBit);
            r[ColArrangement] = f.YatDik;
            r[ColValues] = f.Deger;
            r[ColStart] = QString::number(starts.at(i));
            r[ColLength] = QString::number(f.Width());
        }
        rows << r;
    }
    return rows;
}

QStringList SideFileLines(const QString &formName, const GridRows &rows)
{
    QStringList lines{ formName };
    for (const GridRow &r : rows)
        lines << r[ColName] + u':' + r[ColStart] + u'-' + r[ColLength];
    return lines;
}

} // namespace DefinitionText
