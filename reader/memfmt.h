#pragma once
// The definition grid's model: shows the loaded definition, one row per
// field record, and follows each change its owner announces.
#include "definitiontable.h"

#include <QAbstractTableModel>

class TMemFmt : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TMemFmt(TDefinitionTable *table, QObject *parent = nullptr);

    // The grid's columns, in order.
    enum Column { ColSira, ColAlanAd, ColTmBas, ColTmBit, ColSutunbas, ColSutunBit, ColYatDik, ColDeger, ColSabit,
                  ColMinAlanOkuma, ColKontrol, ColumnCount };

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    TDefinitionTable *Table() const { return m_table; }
    int RecordCount() const { return m_table->RecordCount(); }
    const FmtRecord &Record(int i) const { return m_table->Record(i); }

private:
    TDefinitionTable *m_table;
};
