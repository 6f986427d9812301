/*
 * Presents the definition table's records as a flat, read-only table model. Each record is one
 * row, and each value of the Column enum picks either the record's Sira or one field of its
 * FieldDefinition. The constructor passes the table's reset signals on to the model's reset pair.
 * It also turns a record change into a dataChanged signal that spans every column of that row, so
 * attached views follow the table without polling.
 */
#include "memfmt.h"

#include <QColor>
#include <QFont>

TMemFmt::TMemFmt(TDefinitionTable *table, QObject *parent)
    : QAbstractTableModel(parent)
    , m_table(table)
{
    setObjectName(QStringLiteral("TMemFmt"));
    // AboutToReset must open the model reset before the table changes its records, and WasReset
    // closes it; between the two, views do not read rows.
    connect(m_table, &TDefinitionTable::AboutToReset, this, &TMemFmt::beginResetModel);
    connect(m_table, &TDefinitionTable::WasReset, this, &TMemFmt::endResetModel);
    connect(m_table, &TDefinitionTable::RecordChanged, this,
            [this](int i) { emit dataChanged(index(i, 0), index(i, ColumnCount - 1)); });
}

// A valid parent would mean a child of a cell. A flat table has none, so 0 is returned.
int TMemFmt::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_table->RecordCount(); }

int TMemFmt::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TMemFmt::data(const QModelIndex &index, int role) const
{
    // Only display text is served. The row check keeps a request for a row at or past the table's
    // current count from reaching Record().
    if (!index.isValid() || index.row() >= m_table->RecordCount() || role != Qt::DisplayRole)
        return QVariant();
    const FmtRecord &r = m_table->Record(index.row());
    const FieldDefinition &f = r.field;
    switch (index.column()) {
    case ColSira: return r.Sira;
    case ColAlanAd: return f.AlanAd;
    case ColTmBas: return f.TmBas;
    case ColTmBit: return f.TmBit;
    case ColSutunbas: return f.Sutunbas;
    case ColSutunBit: return f.SutunBit;
    case ColYatDik: return f.YatDik;
    case ColDeger: return f.Deger;
    case ColSabit: return f.Sabit;
    case ColMinAlanOkuma: return f.MinAlanOkuma;
    case ColKontrol: return f.Kontrol;
    default: break;
    }
    return QVariant();
}

QVariant TMemFmt::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal)
        return QAbstractTableModel::headerData(section, orientation, role);
    // titles is indexed by section, so its order must follow the Column enum. The two "BAŞ"/"BİT"
    // pairs head the Tm columns first and the Sutun columns second.
    static const char *const titles[] = { "Sıra", "Alan Adı", "BAŞ", "BİT", "BAŞ", "BİT", "Y/D", "Deger", "Sabit",
                                          "Min Okuma", "Kontrol" };
    // A section outside 0..ColumnCount-1 would read past the end of titles, so it gets an empty
    // value.
    if (section < 0 || section >= ColumnCount)
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: return QString::fromUtf8(titles[section]);
    case Qt::ForegroundRole: return QColor(Qt::white);
    case Qt::BackgroundRole: return QColor(Qt::red);
    case Qt::FontRole: {
        QFont f;
        f.setBold(true);
        return f;
    }
    default: break;
    }
    return QVariant();
}
