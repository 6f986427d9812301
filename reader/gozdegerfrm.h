#pragma once
// The eye-values window: the reader's sensor values from the console as a
// table, every value above the threshold on the highlight colour.
#include "eyevalues.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QDialog>
#include <functional>

class QFrame;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QToolButton;

// The table behind the grid: FieldCount number fields, "tm" and "1" to "48".
class TEyeData : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TEyeData(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Replaces every row.
    void SetRows(const QList<QList<std::optional<double>>> &rows);
    const QList<QList<std::optional<double>>> &Rows() const { return m_rows; }
    std::optional<double> Value(int row, int field) const;

    // Background of one cell, asked with the cell's own row and field.
    std::function<QVariant(int row, int field)> CellBackground;

private:
    QList<QList<std::optional<double>>> m_rows;
};

class TGozdeger : public QDialog {
    Q_OBJECT
public:
    // console: the main window's console, read at each load.
    TGozdeger(QWidget *parent, QPlainTextEdit *console);

    // Highlight colour of the values above the threshold (Min's background).
    QColor HighlightColor() const { return m_color; }
    void SetHighlightColor(const QColor &color);

    // Background of the cell of row and field: the highlight colour when
    // the value is greater than Min's value; empty values never.
    QVariant GRDDrawColumnCell(int row, int field) const;

    // Wait before the console is read, in milliseconds.
    int LoadWaitMs = 1000;

    QFrame *Panel1 = nullptr;
    QPushButton *Button10 = nullptr;
    QSpinBox *Min = nullptr;
    QToolButton *Renk = nullptr;
    QTableView *GRD = nullptr;
    TEyeData *memdata = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QFrame *Panel2 = nullptr;

public slots:
    // Fills the table from the console.
    void Button10Click();
    // Chooses the highlight colour; Cancel keeps the colour.
    void RenkClick();

private:
    QPlainTextEdit *m_console = nullptr;
    QColor m_color;
};
