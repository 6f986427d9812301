/*
 * A read-only table over rows of strings that the operator can only reorder. A left press on the
 * handle column starts a drag, moves track the drop row and repaint a marker line, and the release
 * moves the row in the model and emits rowMoved. setRows replaces every row at once and keeps the
 * current row where it can.
 */
#include "stringgrid.h"
#include "designercontrols.h"

#include <QBrush>
#include <QFont>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

using namespace DefinitionText;

static const QColor GridBackground(176, 206, 208);
static const QColor FixedBackground(212, 208, 200);

TStringGridModel::TStringGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int TStringGridModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int TStringGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : ColumnCount; }

QVariant TStringGridModel::data(const QModelIndex &index, int role) const
{
    // An index past the rows gives nothing instead of reading outside the list.
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
        // Only the shown text is cut to ShownCharacters; the stored string stays whole.
        return m_rows.at(index.row())[index.column()].left(ShownCharacters);
    case Qt::BackgroundRole:
        if (index.column() == ColHandle)
            return QBrush(FixedBackground);
        break;
    default:
        break;
    }
    return QVariant();
}

QVariant TStringGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return m_titles.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TStringGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // No ItemIsEditable, so no cell can be edited.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void TStringGridModel::setRows(const GridRows &rows)
{
    // A reset, because the whole list is replaced. It clears the view's current index, which
    // TRzStringGrid::setRows restores.
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void TStringGridModel::setTitles(const QStringList &titles)
{
    m_titles = titles;
    emit headerDataChanged(Qt::Horizontal, 0, ColumnCount - 1);
}

void TStringGridModel::moveFieldRow(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= m_rows.size() || to >= m_rows.size())
        return;
    // QAbstractItemModel counts the destination before the move.
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    m_rows.move(from, to);
    endMoveRows();
}

TRzStringGrid::TRzStringGrid(QWidget *parent)
    : QTableView(parent), m_model(new TStringGridModel(this))
{
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setShowGrid(true);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setMinimumSectionSize(4);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    QPalette pal = palette();
    pal.setColor(QPalette::Base, GridBackground);
    pal.setColor(QPalette::Text, QColor(0, 0, 128));
    setPalette(pal);
    QFont f = font();
    f.setBold(true);
    setFont(f);
    QFont titles = horizontalHeader()->font();
    titles.setBold(false);
    horizontalHeader()->setFont(titles);
}

void TRzStringGrid::setRows(const GridRows &rows)
{
    // The current row is read before the reset clears it, then clamped into the new rows. Row 7
    // with 5 new rows gives row 4; no current row (-1) gives row 0.
    const int current = currentIndex().row();
    m_model->setRows(rows);
    if (m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(qBound(0, current, m_model->rowCount() - 1), ColName));
}

int TRzStringGrid::Row() const
{
    const QModelIndex i = currentIndex();
    // One-based: index row 2 gives 3, and no current row gives 0.
    return i.isValid() ? i.row() + 1 : 0;
}

void TRzStringGrid::setColWidths(const QList<int> &widths)
{
    for (int c = 0; c < widths.size(); ++c)
        setColumnWidth(c, widths.at(c));
}

int TRzStringGrid::dropRowAt(int y) const
{
    const int n = m_model->rowCount();
    if (n == 0)
        return -1;
    const int r = rowAt(y);
    if (r >= 0)
        return r;
    // Above the rows gives the first row and below them the last (with 5 rows, 4); -1 comes only
    // from an empty grid.
    return y < 0 ? 0 : n - 1;
}

void TRzStringGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex i = indexAt(event->position().toPoint());
    // Only a left press on the handle column starts a drag; any other press selects as usual.
    if (event->button() == Qt::LeftButton && i.isValid() && i.column() == ColHandle) {
        m_dragFrom = i.row();
        m_dropRow = i.row();
        setCurrentIndex(i);
        selectRow(i.row());
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void TRzStringGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragFrom >= 0) {
        // While dragging, the view's own move handling is skipped, and the viewport repaints only
        // when the drop row changes.
        const int r = dropRowAt(event->position().toPoint().y());
        if (r != m_dropRow) {
            m_dropRow = r;
            viewport()->update();
        }
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void TRzStringGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragFrom >= 0) {
        const int from = m_dragFrom;
        const int to = dropRowAt(event->position().toPoint().y());
        // The drag state is cleared before the move, so the next paint draws no marker line.
        m_dragFrom = -1;
        m_dropRow = -1;
        viewport()->update();
        event->accept();
        // Dropping a row on itself changes nothing and emits nothing.
        if (to >= 0 && to != from) {
            m_model->moveFieldRow(from, to);
            setCurrentIndex(m_model->index(to, ColName));
            selectRow(to);
            // One-based like Row(): a drag from index 0 to 2 emits 1 and 3.
            emit rowMoved(from + 1, to + 1);
        }
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

void TRzStringGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    if (m_dragFrom < 0 || m_dropRow < 0 || m_dropRow == m_dragFrom)
        return;
    // Where the dragged row will stand.
    QPainter p(viewport());
    p.setPen(QPen(Qt::black, 2));
    // Below the dragged row, the line goes at the target's bottom edge, since the dragged row will
    // follow it; above, it goes at the target's top edge. With 20-pixel rows and no scroll,
    // dragging index 1 to 3 draws at 60 + 20 - 1 = 79.
    const int y = m_dropRow > m_dragFrom ? rowViewportPosition(m_dropRow) + rowHeight(m_dropRow) - 1
                                          : rowViewportPosition(m_dropRow);
    p.drawLine(0, y, viewport()->width(), y);
}
