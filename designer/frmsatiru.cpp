/*
 * Edits one definition row: its first and last row and column, field name, value characters,
 * arrangement and the reading direction of rows and columns. FormCreate checks the direction
 * buttons from the current row's backward flags. "Devam" checks every entry against the sheet's
 * TmCount and 50 columns, then writes the row into the shared state and accepts; RowValid records
 * whether it got that far. "Vazgeç" sets RowCancelled and ExistingField for the caller to act on.
 * Escape and the window's close are ignored, so only these two buttons end the dialog.
 */
#include "frmsatiru.h"
#include "inputchecks.h"
#include "designercontrols.h"
#include "formdefinition.h"
#include "designgeometry.h"
#include "designimages.h"
#include "dialogs.h"
#include "strutils.h"
#include "typedcombo.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>

namespace {

// The fixed client size passed to setFixedSize; controls are placed at absolute positions inside
// it.
constexpr int ClientWidth = 387;
constexpr int ClientHeight = 252;
constexpr int EditHeight = 21;

// Offered value lists. The count of characters is what DevamClick checks, so "ABCD" fits a field
// spanning four rows (vertical) or four columns (horizontal).
const QStringList ValuePresets{
    QStringLiteral("ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ"),
    QStringLiteral("ZYVÜUTŞSRPÖONMLKJİIHĞGFEDÇCBA"),
    QStringLiteral("0123456789"),
    QStringLiteral("9876543210"),
    QStringLiteral("ABCD"),
    QStringLiteral("ABCDE"),
};

// A flat edit: a single dark line instead of the sunken frame.
const QString FlatEdit = QStringLiteral("QLineEdit { border: 1px solid palette(dark); background: palette(base); }");

// A blue arrow on a 32 x 32 picture, pointing down turned by angle degrees clockwise.
QPixmap arrowPicture(int angle)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Rotating about the centre (16, 16): at 0 the arrow points down, 180 up, 90 left and 270
    // right, as the four direction buttons use.
    p.translate(16, 16);
    p.rotate(angle);
    p.translate(-16, -16);
    const QPolygonF arrow{ { 12, 2 }, { 20, 2 }, { 20, 16 }, { 28, 16 }, { 16, 30 }, { 4, 16 }, { 12, 16 } };
    p.setPen(QPen(QColor(0, 0, 128), 1));
    p.setBrush(QColor(0, 0, 255));
    p.drawPolygon(arrow);
    return pm;
}

// The number of characters, one per letter whatever its encoding takes.
int characterCount(const QString &text) { return int(text.toUcs4().size()); }

} // namespace

TFrmSatir::TFrmSatir(TDesignState &state, TSelectionRect *bevel1, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_state(state)
    , m_bevel1(bevel1)
{
    setObjectName(QStringLiteral("FrmSatir"));
    setWindowTitle(QStringLiteral("FMT Satırı Düzenleme"));
    setFixedSize(ClientWidth, ClientHeight);
    move(313, 190);
    buildWindow();
    // Runs after buildWindow because it checks buttons made there.
    FormCreate();
}

QLineEdit *TFrmSatir::numberEdit(const char *name, int x, int y)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(QString::fromLatin1(name));
    e->setStyleSheet(FlatEdit);
    e->setGeometry(x, y, 57, EditHeight);
    return e;
}

QToolButton *TFrmSatir::directionButton(const char *name, int angle, int x, int y)
{
    auto *b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(name));
    b->setCheckable(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setIcon(QIcon(arrowPicture(angle)));
    b->setIconSize(QSize(32, 32));
    b->setGeometry(x, y, 48, 48);
    return b;
}

// Controls are made in tab order; the direction buttons take no focus.
void TFrmSatir::buildWindow()
{
    cmbveriler = new QComboBox(this);
    cmbveriler->setObjectName(QStringLiteral("cmbveriler"));
    MakeTypedCombo(cmbveriler);
    cmbveriler->addItems(ValuePresets);
    // No preset is chosen and the edit is empty; the caller sets the row's own text after
    // construction.
    cmbveriler->setCurrentIndex(-1);
    cmbveriler->setEditText(QString());
    cmbveriler->setGeometry(3, 165, 380, EditHeight);

    Label1 = PlacedLabel(this, "Label1", QStringLiteral("Başlangıç Satırı:"), 8, 12);
    edtbassat = numberEdit("edtbassat", 94, 8);
    Label2 = PlacedLabel(this, "Label2", QStringLiteral("Bitiş Satırı:"), 8, 39);
    edtbitsat = numberEdit("edtbitsat", 94, 35);
    Label3 = PlacedLabel(this, "Label3", QStringLiteral("Başlangıç Sütunu:"), 196, 12);
    edtbassutun = numberEdit("edtbassutun", 292, 8);
    Label4 = PlacedLabel(this, "Label4", QStringLiteral("Bitiş Sütunu:"), 196, 39);
    edtbitsutun = numberEdit("edtbitsutun", 292, 35);

    Label8 = PlacedLabel(this, "Label8", QStringLiteral("Veri Düzeni:"), 242, 125);
    cmbduzen = new QComboBox(this);
    cmbduzen->setObjectName(QStringLiteral("cmbduzen"));
    cmbduzen->addItems({ QStringLiteral("DİKEY"), QStringLiteral("YATAY") });
    cmbduzen->setCurrentIndex(0);
    cmbduzen->setGeometry(306, 121, 77, EditHeight);

    Devam = new QPushButton(QStringLiteral("Devam"), this);
    Devam->setObjectName(QStringLiteral("Devam"));
    // Enter presses "Devam".
    Devam->setDefault(true);
    Devam->setGeometry(226, 214, 75, 25);
    Button1 = new QPushButton(QStringLiteral("Vazgeç"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(308, 214, 75, 25);

    Label7 = PlacedLabel(this, "Label7", QStringLiteral("Alan Adı:"), 8, 125);
    EdtAlanAd = new QLineEdit(this);
    EdtAlanAd->setObjectName(QStringLiteral("EdtAlanAd"));
    EdtAlanAd->setStyleSheet(FlatEdit);
    EdtAlanAd->setGeometry(56, 121, 175, EditHeight);

    Label9 = PlacedLabel(this, "Label9", QStringLiteral("Okunacak Veri"), 4, 150);

    Label5 = PlacedLabel(this, "Label5", QStringLiteral("Okuma Yönü:"), 8, 80);
    TopToBottom = directionButton("TopToBottom", 0, 79, 63);
    BottomToTop = directionButton("BottomToTop", 180, 129, 63);
    Label6 = PlacedLabel(this, "Label6", QStringLiteral("Okuma Yönü:"), 196, 80);
    LeftToRight = directionButton("LeftToRight", 270, 267, 63);
    RightToLeft = directionButton("RightToLeft", 90, 317, 63);
    // A QButtonGroup is exclusive by default, so exactly one of each pair stays checked once
    // FormCreate has checked one.
    m_rowDirection = new QButtonGroup(this);
    m_rowDirection->addButton(TopToBottom);
    m_rowDirection->addButton(BottomToTop);
    m_columnDirection = new QButtonGroup(this);
    m_columnDirection->addButton(LeftToRight);
    m_columnDirection->addButton(RightToLeft);

    // Direction buttons are left out: they take no focus.
    QWidget *order[] = { cmbveriler, edtbassat, edtbitsat, edtbassutun, edtbitsutun, cmbduzen, Devam, Button1, EdtAlanAd };
    for (size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(Devam, &QPushButton::clicked, this, &TFrmSatir::DevamClick);
    connect(Button1, &QPushButton::clicked, this, &TFrmSatir::Button1Click);
    // Typing a row past TmCount is pulled back to TmCount as it is typed.
    connect(edtbassat, &QLineEdit::textChanged, this, &TFrmSatir::edtbassatChange);
    connect(EdtAlanAd, &QLineEdit::textChanged, this, &TFrmSatir::edtbassatChange);
    connect(edtbitsat, &QLineEdit::textChanged, this, &TFrmSatir::edtbitsatChange);
}

void TFrmSatir::FormCreate()
{
    // A row not yet present reads as forward in both directions.
    const DefinitionRow *row = m_state.RowIfAny(m_state.CurrentRow);
    const bool rowsBackward = row && row->RowsBackward();
    const bool columnsBackward = row && row->ColumnsBackward();
    (rowsBackward ? BottomToTop : TopToBottom)->setChecked(true);
    (columnsBackward ? RightToLeft : LeftToRight)->setChecked(true);
}

int TFrmSatir::rowNumber(const QLineEdit *edit) const { return StrUtils::StrToIntDef(edit->text(), 0); }

void TFrmSatir::DevamClick()
{
    // Cleared first, so every early return leaves the row marked invalid.
    m_state.RowValid = false;
    const QLineEdit *first = nullptr;
    const QLineEdit *last = nullptr;
    // Vertical (index 0) spans rows, horizontal (1) spans columns; the span picked here is what
    // the value count must match.
    switch (cmbduzen->currentIndex()) {
    case 0: first = edtbassat; last = edtbitsat; break;
    case 1: first = edtbassutun; last = edtbitsutun; break;
    default: return; // no arrangement chosen
    }
    // Rows of the sheet and its 50 columns, so that every number the field
    // gets is one the line holds and the picture stays on the sheet.
    using InputChecks::NumberProblem;
    // The upper bound for each number: the sheet's row count for rows, DesignGeometry::Columns for
    // columns, with 1 as the lower bound.
    const struct {
        QLineEdit *edit;
        const char *what;
        int high;
    } numbers[] = { { edtbassat, "Başlangıç Satırı", m_state.TmCount },
                    { edtbitsat, "Bitiş Satırı", m_state.TmCount },
                    { edtbassutun, "Başlangıç Sütunu", DesignGeometry::Columns },
                    { edtbitsutun, "Bitiş Sütunu", DesignGeometry::Columns } };
    for (const auto &n : numbers)
        if (RefuseInput(n.edit, NumberProblem(QString::fromUtf8(n.what), n.edit->text(), 1, n.high)))
            return;
    // Before the size test, which would count a pasted line end as a value character.
    using InputChecks::TextProblem;
    if (RefuseInput(cmbveriler, TextProblem(QStringLiteral("Okunacak Veri"), cmbveriler->currentText()))
        || RefuseInput(EdtAlanAd, TextProblem(QStringLiteral("Alan Adı"), EdtAlanAd->text())))
        return;
    // The span counts both ends and ignores order: rows 05 to 14 or 14 to 05 both give 10, so
    // "0123456789" fits.
    const int needed = qAbs(rowNumber(first) - rowNumber(last)) + 1;
    // Counts code points, so a character outside the basic plane counts once, not twice.
    const int entered = characterCount(cmbveriler->currentText());
    if (needed != entered) {
        // "\r" breaks the message into three lines: the wrong choice, the needed length and the
        // entered length.
        Dlg::ShowMessage(QStringLiteral("Hatalı Veri Seçimi Yaptınız\rGirilecek Veri Uzunluğu:%1\r"
                                        "Girilen Veri Uzunluğu:%2")
                             .arg(needed)
                             .arg(entered));
        return;
    }
    m_state.RowValid = true;

    // One digit gets its "0"; setting the texts runs the row limits again.
    for (QLineEdit *e : { edtbassat, edtbitsat, edtbassutun, edtbitsutun })
        if (const QString padded = FormDefinition::PadTwoDigits(e->text()); padded != e->text())
            e->setText(padded);

    DefinitionRow &row = m_state.Row(m_state.CurrentRow);
    row.TmBas = edtbassat->text();
    row.TmBit = edtbitsat->text();
    row.Sutunbas = edtbassutun->text();
    row.SutunBit = edtbitsutun->text();
    // Every row written here gets "H" in HSabit.
    row.HSabit = QStringLiteral("H");
    // An arrangement left as it was shown keeps its letter as the file has it.
    const bool horizontal = cmbduzen->currentIndex() == 1;
    // A loaded "D" or "Y"-type letter survives when the combo still means the same arrangement;
    // only an empty or changed one is rewritten to "Y" or "D".
    if (row.YatDik.isEmpty() || FormDefinition::IsHorizontal(row.YatDik) != horizontal)
        row.YatDik = horizontal ? QStringLiteral("Y") : QStringLiteral("D");
    row.Deger = cmbveriler->currentText();
    // Two characters: rows 1 top-to-bottom or 2 bottom-to-top, then columns 1 left-to-right or 2
    // right-to-left; bottom-to-top with left-to-right gives "21".
    row.OkumaYon = QString(QChar(TopToBottom->isChecked() ? u'1' : u'2')) + QChar(LeftToRight->isChecked() ? u'1' : u'2');
    row.AlanAd = EdtAlanAd->text();
    QDialog::done(QDialog::Accepted);
}

void TFrmSatir::Button1Click()
{
    // Nothing is written to the row. For a paste the caller clears it; otherwise the caller still
    // redraws the picture from the dialog's values.
    m_state.ExistingField = true;
    m_state.RowCancelled = true;
    QDialog::done(QDialog::Rejected);
}

void TFrmSatir::edtbassatChange()
{
    // With TmCount 60, typing "75" becomes "60".
    if (rowNumber(edtbassat) > m_state.TmCount)
        edtbassat->setText(QString::number(m_state.TmCount));
}

void TFrmSatir::edtbitsatChange()
{
    if (rowNumber(edtbitsat) > m_state.TmCount) {
        edtbitsat->setText(QString::number(m_state.TmCount));
        // The rectangle follows a first row on the sheet only.
        const int firstRow = rowNumber(edtbassat);
        // The height is recomputed from the rectangle's current top only when the first row is a
        // row on the sheet.
        if (m_bevel1 && firstRow >= 1 && firstRow <= m_state.TmCount)
            m_bevel1->resize(m_bevel1->width(),
                             DesignGeometry::HeldSelectionHeight(firstRow, m_state.TmCount, m_bevel1->y()));
    }
}

// Escape does nothing.
void TFrmSatir::reject() {}

// The window manager's close is refused.
void TFrmSatir::closeEvent(QCloseEvent *event) { event->ignore(); }
