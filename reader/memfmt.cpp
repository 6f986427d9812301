#include "memfmt.h"

#include <QColor>
#include <QFont>

TMemFmt::TMemFmt(QObject *parent)
    : QAbstractTableModel(parent)
{
    setObjectName(QStringLiteral("TMemFmt"));
}

int TMemFmt::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_records.size()); }

int TMemFmt::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TMemFmt::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_records.size() || role != Qt::DisplayRole)
        return QVariant();
    const FmtRecord &r = m_records.at(index.row());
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
    static const char *const titles[] = { "Sıra", "Alan Adı", "BAŞ", "BİT", "BAŞ", "BİT", "Y/D", "Deger", "Sabit",
                                          "Min Okuma", "Kontrol" };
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

void TMemFmt::Clear()
{
    beginResetModel();
    m_records.clear();
    endResetModel();
}

void TMemFmt::Append(const FmtRecord &r)
{
    const int n = int(m_records.size());
    beginInsertRows(QModelIndex(), n, n);
    m_records.append(r);
    endInsertRows();
}

void TMemFmt::Assign(int i, const QString &sabit, int minAlanOkuma, const QString &kontrol)
{
    if (i < 0 || i >= m_records.size())
        return;
    FieldDefinition &f = m_records[i].field;
    f.Sabit = sabit.left(FormDefinition::WidthSabit);
    f.MinAlanOkuma = minAlanOkuma;
    f.Kontrol = kontrol.left(FormDefinition::WidthKontrol);
    emit dataChanged(index(i, 0), index(i, ColumnCount - 1));
}
