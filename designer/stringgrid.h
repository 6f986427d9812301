#pragma once
// The definition grid: a fixed title row, a fixed first column by which a
// row is dragged to another place, whole-row selection, cells not edited in place.
#include "definitiontext.h"

#include <QAbstractTableModel>
#include <QTableView>

class TStringGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TStringGridModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    const DefinitionText::GridRows &rows() const { return m_rows; }
    void setRows(const DefinitionText::GridRows &rows);
    void setTitles(const QStringList &titles);
    // Moves field row from (0-based) so that it ends up at to.
    void moveFieldRow(int from, int to);

private:
    DefinitionText::GridRows m_rows;
    QStringList m_titles;
};

class TRzStringGrid : public QTableView {
    Q_OBJECT
public:
    explicit TRzStringGrid(QWidget *parent = nullptr);

    TStringGridModel *gridModel() const { return m_model; }
    const DefinitionText::GridRows &rows() const { return m_model->rows(); }
    void setRows(const DefinitionText::GridRows &rows);
    // Rows as the grid counts them: the title row and the field rows.
    int RowCount() const { return m_model->rowCount() + 1; }
    // The current row as the grid counts it (1 for the first field row); 0 when none.
    int Row() const;
    void setColWidths(const QList<int> &widths);

signals:
    // A field row was dragged by its first cell; grid row numbers (from 1).
    void rowMoved(int fromIndex, int toIndex);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int dropRowAt(int y) const;

    TStringGridModel *m_model;
    int m_dragFrom = -1;
    int m_dropRow = -1;
};
