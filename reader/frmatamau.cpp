/*
 * The field assignment dialog shows one definition-table record's order number and field name and
 * edits its constant, minimum reading and check. TSabitValidator limits the constant to the field
 * width, comparing each change against the text before it, which the textChanged connection keeps
 * in prev. RunFieldAssignment clamps the record index, builds the dialog, sets the width limit and
 * runs it modally. "Devam" checks a changed constant through DataFile::ConstantProblem and writes
 * all three values into the record the dialog was opened for; "Vazgeç" closes without writing.
 */
#include "frmatamau.h"
#include "datafile.h"
#include "dialogs.h"
#include "definitiontable.h"
#include "typedcombo.h"
#include "windowplace.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>
#include <climits>

// Refuses insertions that would make the text longer than the width; a text
// that is already longer (set by the program) stays as it is, and deleting
// from it is always allowed. Pasted text is cut to what fits, never inside a
// character written with two UTF-16 units.
class TSabitValidator : public QValidator {
public:
    explicit TSabitValidator(QObject *parent)
        : QValidator(parent) {}

    // Width limit in UTF-16 units, set through SetSabitMaxLength.
    int max = 32767;
    QString prev; // the edit's text before the change being validated

    // Finds what changed by stripping the longest common prefix and suffix of prev and input, then
    // keeps only as much of the inserted middle as fits. For example, with max 5, prev "abcd" and
    // "xyz" pasted at the end: p is 4, s is 0, inserted is 3, available is 1, cut is 5, so the
    // text becomes "abcdx" and the cursor goes to 5.
    State validate(QString &input, int &pos) const override
    {
        // An unchanged text passes even when it is longer than max, so a constant set by the
        // program is never cut.
        if (input == prev || input.size() <= max)
            return Acceptable;
        const qsizetype inLen = input.size();
        const qsizetype prevLen = prev.size();
        qsizetype p = 0;
        while (p < inLen && p < prevLen && input.at(p) == prev.at(p))
            ++p;
        qsizetype s = 0;
        // The suffix search stops at the prefix on both sides, so the prefix and suffix never
        // overlap.
        while (s < inLen - p && s < prevLen - p && input.at(inLen - 1 - s) == prev.at(prevLen - 1 - s))
            ++s;
        const qsizetype inserted = inLen - p - s;
        if (inserted <= 0)
            return Acceptable; // only deleted
        const qsizetype deleted = prevLen - p - s;
        // Room left after the deleted part is taken out of prev's length.
        const qsizetype available = qsizetype(max) - (prevLen - deleted);
        if (available <= 0)
            return Invalid;
        // A character of two UTF-16 units stays whole, so that its refusal can name it.
        qsizetype cut = p + available;
        // If the cut would fall between a high and a low surrogate, it moves one unit further, so
        // the text may end one unit past max.
        if (cut < inLen && input.at(cut - 1).isHighSurrogate() && input.at(cut).isLowSurrogate())
            ++cut;
        // Prefix and kept insertion, then the unchanged suffix; the rest of the insertion is
        // dropped.
        input = input.left(cut) + input.right(s);
        // The cursor lands right after the kept part of the insertion.
        pos = int(cut);
        return Acceptable;
    }
};

// The flags give a title bar without system buttons and a fixed size.
TFrmAtama::TFrmAtama(QWidget *parent, TDefinitionTable *table, int record)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
    , m_table(table)
    , m_record(record)
{
    setObjectName(QStringLiteral("FrmAtama"));
    setWindowTitle(QStringLiteral("FrmAtama"));
    CentreOnFirstShow(this);

    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xD7, 0xD7, 0xD7));
    setPalette(pal);
    setAutoFillBackground(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    outer->addWidget(Panel1);

    QPalette maroon = palette();
    maroon.setColor(QPalette::WindowText, QColor(0x80, 0x00, 0x00));

    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, Panel1);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    Label1 = label("Label1", QStringLiteral("Sıra:"));
    LbSira = label("LbSira", QString());
    LbSira->setPalette(maroon);
    Label2 = label("Label2", QStringLiteral("Alan Adı:"));
    LbAlanAd = label("LbAlanAd", QString());
    LbAlanAd->setPalette(maroon);
    // Plain text, so a field name containing markup characters is shown as it is.
    LbAlanAd->setTextFormat(Qt::PlainText);
    LbSira->setTextFormat(Qt::PlainText);

    Label9 = label("Label9", QStringLiteral("Sabit"));
    EdtSabit = new QLineEdit(Panel1);
    EdtSabit->setObjectName(QStringLiteral("EdtSabit"));
    m_sabitValidator = new TSabitValidator(EdtSabit);
    EdtSabit->setValidator(m_sabitValidator);
    // Runs after each accepted change, so the next validate compares against the text now in the
    // edit.
    connect(EdtSabit, &QLineEdit::textChanged, this, [this](const QString &t) { m_sabitValidator->prev = t; });
    Label9->setBuddy(EdtSabit);

    Label10 = label("Label10", QStringLiteral("Minimum Okuma:"));
    EdtMinOk = new QSpinBox(Panel1);
    EdtMinOk->setObjectName(QStringLiteral("EdtMinOk"));
    EdtMinOk->setRange(0, 100);
    EdtMinOk->setSingleStep(1); // the page keys step by ten
    // The value changes only by stepping: typed characters are refused.
    if (auto *edit = EdtMinOk->findChild<QLineEdit *>())
        edit->setReadOnly(true);
    Label10->setBuddy(EdtMinOk);

    Label11 = label("Label11", QStringLiteral("Kontrol:"));
    EdtKontrol = new QComboBox(Panel1);
    EdtKontrol->setObjectName(QStringLiteral("EdtKontrol"));
    // Typed text stays as typed: "s" is no "S" (and no check).
    MakeTypedCombo(EdtKontrol);
    // The empty first item lets the operator choose no check.
    EdtKontrol->addItems({ QString(), QStringLiteral("S"), QStringLiteral("*"), QStringLiteral("B") });
    Label11->setBuddy(EdtKontrol);

    BitBtn1 = new QPushButton(QStringLiteral("Devam"), Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // Enter presses "Devam", because the cancel button below is a tool button that never takes
    // focus.
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmAtama::SpeedButton1Click);

    SpeedButton2 = new QToolButton(Panel1);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("Vazgeç"));
    SpeedButton2->setFocusPolicy(Qt::NoFocus);
    SpeedButton2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(SpeedButton2, &QToolButton::clicked, this, &TFrmAtama::SpeedButton2Click);

    auto *g = new QGridLayout(Panel1);
    g->setContentsMargins(8, 8, 8, 8);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(6);
    g->addWidget(Label1, 0, 0);
    g->addWidget(LbSira, 0, 1);
    g->addWidget(Label2, 0, 2);
    g->addWidget(LbAlanAd, 0, 3);
    g->addWidget(Label9, 1, 0);
    g->addWidget(EdtSabit, 1, 1, 1, 3);
    g->addWidget(Label10, 2, 0);
    g->addWidget(EdtMinOk, 2, 1);
    g->addWidget(Label11, 2, 2);
    g->addWidget(EdtKontrol, 2, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(SpeedButton2);
    g->addLayout(buttons, 3, 0, 1, 4);
    g->setColumnStretch(3, 1);
    const int bh = BitBtn1->sizeHint().height();
    SpeedButton2->setMinimumSize(qMax(75, SpeedButton2->sizeHint().width()), bh);
    BitBtn1->setMinimumWidth(75);

    const QSize hint = sizeHint();
    // At least 338 by 149, larger if the layout needs it.
    setFixedSize(qMax(338, hint.width()), qMax(149, hint.height()));

    // Called last, because it writes into the controls created above.
    FormCreate();
}

void TFrmAtama::FormCreate()
{
    // An out-of-range record or a missing table leaves every control empty.
    if (!m_table || m_record < 0 || m_record >= m_table->RecordCount())
        return;
    const FmtRecord &r = m_table->Record(m_record);
    LbSira->setText(QString::number(r.Sira));
    LbAlanAd->setText(r.field.AlanAd);
    // Set as it stands, also when longer than the width.
    m_sabitValidator->prev = r.field.Sabit;
    // SpeedButton1Click checks the constant only when the edit differs from this.
    m_storedSabit = r.field.Sabit;
    EdtSabit->setText(r.field.Sabit);
    EdtMinOk->setValue(r.field.MinAlanOkuma);
    EdtKontrol->setEditText(r.field.Kontrol);
}

void TFrmAtama::SetSabitMaxLength(int width)
{
    // A negative width becomes 0.
    m_sabitMax = qMax(0, width);
    m_sabitValidator->max = m_sabitMax;
    // Refreshed so that the current text, even one longer than the new limit, counts as unchanged.
    m_sabitValidator->prev = EdtSabit->text();
}

void TFrmAtama::SpeedButton1Click()
{
    // A constant from the file goes back as it came; one entered here must
    // fit every data line.
    const QString sabit = EdtSabit->text();
    if (sabit != m_storedSabit) {
        // A non-empty result is the message to show; the dialog then stays open with the cursor in
        // the constant.
        const QString problem = DataFile::ConstantProblem(LbAlanAd->text(), sabit);
        if (!problem.isEmpty()) {
            Dlg::MessageBox(QStringLiteral("Uyarı!"), problem, Dlg::Icon::Warning, Dlg::Ok);
            EdtSabit->setFocus();
            return;
        }
    }
    // Always the record the dialog was opened for, wherever the grid stands now.
    if (m_table)
        m_table->Assign(m_record, sabit, EdtMinOk->value(), EdtKontrol->currentText());
    // Closes only after the record has been written.
    accept();
}

void TFrmAtama::SpeedButton2Click() { reject(); }

void TFrmAtama::keyPressEvent(QKeyEvent *event)
{
    // Only "Vazgeç" cancels; Esc does nothing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Accepting the event keeps QDialog from turning Esc into reject.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void RunFieldAssignment(QWidget *parent, TDefinitionTable *table, int record)
{
    if (!table || table->RecordCount() == 0) {
        Dlg::ShowMessage(QStringLiteral("Lütfen Bir Tanım Dosyası Açın"));
        return;
    }
    // Clamps the index into the table, e.g. -1 becomes 0 and 10 in a four-record table becomes 3.
    const int i = qBound(0, record, table->RecordCount() - 1);
    const FmtRecord &r = table->Record(i);
    const qint64 w = r.field.Width();
    TFrmAtama dlg(parent, table, i);
    // The width is capped at INT_MAX to fit the int parameter.
    dlg.SetSabitMaxLength(int(qMin<qint64>(w, INT_MAX)));
    dlg.EdtKontrol->setEditText(r.field.Kontrol);
    // Modal; the result is not needed, since only "Devam" writes into the table.
    dlg.exec();
}
