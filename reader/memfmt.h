#pragma once
// The loaded definition: one record per field line, in file order.
#include "formdefinition.h"

#include <QAbstractTableModel>
#include <QList>

struct FmtRecord {
    int Sira = 0;
    int Tmsay = 0;
    int Sutunsay = 0;
    int MinOkuma = 0;
    QString TmYon;
    FieldDefinition field;
};

class TMemFmt : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TMemFmt(QObject *parent = nullptr);

    // The grid's columns, in order.
    enum Column { ColSira, ColAlanAd, ColTmBas, ColTmBit, ColSutunbas, ColSutunBit, ColYatDik, ColDeger, ColSabit,
                  ColMinAlanOkuma, ColKontrol, ColumnCount };

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int RecordCount() const { return int(m_records.size()); }
    const FmtRecord &Record(int i) const { return m_records.at(i); }
    const QList<FmtRecord> &Records() const { return m_records; }

    void Clear();
    void Append(const FmtRecord &r);
    // Writes the three assignable fields of record i.
    void Assign(int i, const QString &sabit, int minAlanOkuma, const QString &kontrol);

private:
    QList<FmtRecord> m_records;
};
