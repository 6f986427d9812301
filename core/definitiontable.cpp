/*
 * Holds the loaded header and field records and announces every change to them. Load sets the
 * header first, so HeaderChanged fires only when it differs. It then rebuilds the records between
 * AboutToReset and WasReset, which Clear also uses but skips when already empty. Assign edits one
 * record in place and emits RecordChanged for that index alone.
 */
#include "definitiontable.h"

void TDefinitionTable::SetHeader(const FormHeader &header)
{
    // Equal headers emit nothing, so a Load with an unchanged header sends no HeaderChanged.
    if (header == m_header)
        return;
    m_header = header;
    emit HeaderChanged(m_header);
}

QList<FieldDefinition> TDefinitionTable::Fields() const
{
    QList<FieldDefinition> fields;
    fields.reserve(m_records.size());
    for (const FmtRecord &r : m_records)
        fields << r.field;
    return fields;
}

void TDefinitionTable::Clear()
{
    if (m_records.isEmpty())
        return;
    emit AboutToReset();
    m_records.clear();
    emit WasReset();
}

void TDefinitionTable::Load(const FormHeader &header, const QList<FieldDefinition> &fields)
{
    SetHeader(header);
    emit AboutToReset();
    m_records.clear();
    m_records.reserve(fields.size());
    for (const FieldDefinition &f : fields) {
        FmtRecord r;
        // Numbered by position, so the first field gets Sira 1, the second 2.
        r.Sira = int(m_records.size() + 1);
        // Reads m_header after SetHeader above, so each record copies the new header's values.
        r.Tmsay = m_header.TmSay;
        r.Sutunsay = m_header.SutunSay;
        r.MinOkuma = m_header.MinOkuma;
        r.TmYon = m_header.TmYon.left(FormDefinition::WidthTmYon);
        r.field = f;
        m_records << r;
    }
    emit WasReset();
}

void TDefinitionTable::Assign(int i, const QString &sabit, int minAlanOkuma, const QString &kontrol)
{
    // An index outside the records changes nothing and emits no signal.
    if (i < 0 || i >= m_records.size())
        return;
    FieldDefinition &f = m_records[i].field;
    f.Sabit = sabit.left(FormDefinition::WidthSabit);
    f.MinAlanOkuma = minAlanOkuma;
    f.Kontrol = kontrol.left(FormDefinition::WidthKontrol);
    emit RecordChanged(i);
}
