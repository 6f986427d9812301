#pragma once
// The loaded definition of the reader program: its header and one record per
// field line, in file order. The reading walks it for every sheet, the
// assignment dialog changes a record's constant, level and check, and the
// windows show it; each change is announced here.
#include "formdefinition.h"

#include <QList>
#include <QObject>

struct FmtRecord {
    int Sira = 0;
    // The header's values when the record was loaded; nothing reads them.
    int Tmsay = 0;
    int Sutunsay = 0;
    int MinOkuma = 0;
    QString TmYon;
    FieldDefinition field;
};

class TDefinitionTable : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The header values: taken from the file, and changed by the operator
    // afterwards (the reading uses the timing-mark count and the minimum
    // mark level as they stand).
    const FormHeader &Header() const { return m_header; }
    void SetHeader(const FormHeader &header);

    int RecordCount() const { return int(m_records.size()); }
    const FmtRecord &Record(int i) const { return m_records.at(i); }
    const QList<FmtRecord> &Records() const { return m_records; }
    QList<FieldDefinition> Fields() const;

    // No record any more: a definition that is being loaded replaces the one before.
    void Clear();
    // The header, then one record per field, numbered from 1, with the header's values.
    void Load(const FormHeader &header, const QList<FieldDefinition> &fields);
    // Writes the three assignable fields of record i, each cut to its width.
    void Assign(int i, const QString &sabit, int minAlanOkuma, const QString &kontrol);

signals:
    void HeaderChanged(const FormHeader &header);
    // The records are replaced (Clear, Load).
    void AboutToReset();
    void WasReset();
    void RecordChanged(int i);

private:
    FormHeader m_header;
    QList<FmtRecord> m_records;
};
