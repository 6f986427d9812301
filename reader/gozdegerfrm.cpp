/*
 * Shows the console's eye values as a grid and colours the values above a threshold. TEyeData
 * holds the parsed rows as optional numbers and serves them to the QTableView, asking the
 * CellBackground callback for each cell's colour. TGozdeger wires that callback to
 * GRDDrawColumnCell, which compares a value with Min's value. Button10Click copies the console
 * text into the hidden Memo1, parses it with ParseEyeValues and hands the rows to SetRows.
 * Changing Min or the colour repaints the grid, so the backgrounds are worked out again without
 * reloading.
 */
#include "gozdegerfrm.h"

#include "dialogs.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QThread>
#include <QToolButton>
#include <QVBoxLayout>
#include <climits>

// TEyeData

TEyeData::TEyeData(QObject *parent)
    : QAbstractTableModel(parent)
{
    setObjectName(QStringLiteral("memdata"));
}

// A flat table: any valid parent has no children.
int TEyeData::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int TEyeData::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : EyeValues::FieldCount; }

std::optional<double> TEyeData::Value(int row, int field) const
{
    // A field past a short row's end counts as empty, like a missing value.
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= m_rows.at(row).size())
        return std::nullopt;
    return m_rows.at(row).at(field);
}

QVariant TEyeData::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole: {
        const std::optional<double> v = Value(index.row(), index.column());
        // Up to 15 significant digits, e.g. 2.5 shows as "2.5" and 1e20 as "1e+20"; an empty value
        // shows nothing.
        return v ? QVariant(QString::number(*v, 'g', 15)) : QVariant();
    }
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // Without a callback the view uses its default background.
        return CellBackground ? CellBackground(index.row(), index.column()) : QVariant();
    default:
        break;
    }
    return QVariant();
}

QVariant TEyeData::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return QString(); // the row indicator carries no text
    // Built once, on the first header request.
    static const QStringList names = EyeValues::FieldNames();
    return section >= 0 && section < names.size() ? QVariant(names.at(section)) : QVariant();
}

Qt::ItemFlags TEyeData::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Selectable but not editable.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

void TEyeData::SetRows(const QList<QList<std::optional<double>>> &rows)
{
    // The reset makes attached views read every row and cell again.
    beginResetModel();
    m_rows = rows;
    for (auto &r : m_rows)
        r.resize(EyeValues::FieldCount);
    endResetModel();
}

// TGozdeger

TGozdeger::TGozdeger(QWidget *parent, QPlainTextEdit *console)
    : QDialog(parent)
    , m_console(console)
    , m_color(0xFF, 0x80, 0x80)
{
    setObjectName(QStringLiteral("Gozdeger"));
    setWindowTitle(QString());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setFixedHeight(49);
    auto *top = new QHBoxLayout(Panel1);
    top->setContentsMargins(8, 4, 8, 4);
    top->setSpacing(6);

    Button10 = new QPushButton(QStringLiteral("GÖZ DEĞERLERİ"), Panel1);
    Button10->setObjectName(QStringLiteral("Button10"));
    Button10->setAutoDefault(false);
    connect(Button10, &QPushButton::clicked, this, &TGozdeger::Button10Click);

    // Declared for 0 to 255 but not held to it: any whole number can be typed.
    Min = new QSpinBox(Panel1);
    Min->setObjectName(QStringLiteral("Min"));
    Min->setRange(-INT_MAX, INT_MAX);
    Min->setValue(64);
    Min->setButtonSymbols(QAbstractSpinBox::NoButtons);
    Min->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = Min->font();
    bold.setBold(true);
    Min->setFont(bold);
    Min->setFixedWidth(56);
    // Backgrounds depend on Min, so any change repaints the cells at once.
    connect(Min, &QSpinBox::valueChanged, this, [this] { GRD->viewport()->update(); });

    Renk = new QToolButton(Panel1);
    Renk->setObjectName(QStringLiteral("Renk"));
    Renk->setFixedSize(23, 22);
    Renk->setFocusPolicy(Qt::NoFocus);
    connect(Renk, &QToolButton::clicked, this, &TGozdeger::RenkClick);

    top->addWidget(Button10);
    top->addWidget(Min);
    top->addWidget(Renk);
    top->addStretch(1);
    layout->addWidget(Panel1);

    memdata = new TEyeData(this);
    memdata->CellBackground = [this](int row, int field) { return GRDDrawColumnCell(row, field); };

    GRD = new QTableView(this);
    GRD->setObjectName(QStringLiteral("GRD"));
    GRD->setModel(memdata);
    GRD->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GRD->setSelectionMode(QAbstractItemView::SingleSelection);
    GRD->setShowGrid(true);
    GRD->setWordWrap(false);
    GRD->setTextElideMode(Qt::ElideNone); // narrow cells clip, as the values are short
    QFont cellFont = GRD->font();
    // A 7-pixel font, so values fit the 19-by-12 cells.
    cellFont.setPixelSize(7);
    GRD->setFont(cellFont);
    QHeaderView *h = GRD->horizontalHeader();
    QFont titleFont = h->font();
    titleFont.setPixelSize(11);
    h->setFont(titleFont);
    h->setMinimumSectionSize(1);
    h->setDefaultSectionSize(19);
    h->setSectionResizeMode(QHeaderView::Interactive);
    // Columns can be dragged; the model still receives each cell's logical column.
    h->setSectionsMovable(true);
    h->setHighlightSections(false);
    QHeaderView *v = GRD->verticalHeader();
    v->setMinimumSectionSize(1);
    v->setDefaultSectionSize(12);
    v->setSectionResizeMode(QHeaderView::Fixed);
    v->setFixedWidth(11);
    layout->addWidget(GRD, 1);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::Panel);
    Panel2->setFrameShadow(QFrame::Raised);
    Panel2->setFixedHeight(50);
    layout->addWidget(Panel2);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Hidden copy of the console text that the parser reads.
    Memo1->setVisible(false);

    // Paints the starting colour into Min's background.
    SetHighlightColor(m_color);
    // Vertical header 11 plus 49 columns of 19 plus 40: 11 + 931 + 40 = 982 pixels wide.
    resize(11 + EyeValues::FieldCount * 19 + 40, 560);
}

void TGozdeger::SetHighlightColor(const QColor &color)
{
    m_color = color;
    QPalette pal = Min->palette();
    // Both roles are set so that the spin box's edit area and its frame take the colour.
    pal.setColor(QPalette::Base, color);
    pal.setColor(QPalette::Window, color);
    Min->setPalette(pal);
    Min->setAutoFillBackground(true);
    GRD->viewport()->update();
}

QVariant TGozdeger::GRDDrawColumnCell(int row, int field) const
{
    // The cell's own field, wherever the operator has moved its column.
    const std::optional<double> v = memdata->Value(row, field);
    // Strictly greater: with Min at 64, 64 stays plain and 64.5 is coloured.
    if (v && *v > double(Min->value()))
        return m_color;
    return QVariant();
}

void TGozdeger::Button10Click()
{
    // The reader finishes its reply meanwhile; nothing is handled.
    if (LoadWaitMs > 0)
        QThread::msleep(static_cast<unsigned long>(LoadWaitMs));
    // Without a console the text is empty, which gives an empty table.
    Memo1->setPlainText(m_console ? m_console->toPlainText() : QString());
    const EyeTable table = ParseEyeValues(Memo1->toPlainText());
    // Rows read before a stop are shown first, then the reason.
    memdata->SetRows(table.rows);
    if (!table.error.isEmpty())
        Dlg::ErrorBox(table.error);
}

void TGozdeger::RenkClick()
{
    const QColor c = Dlg::ChooseColor(m_color);
    // An invalid colour leaves the current one in place.
    if (c.isValid())
        SetHighlightColor(c);
}
