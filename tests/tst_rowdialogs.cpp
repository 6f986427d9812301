// The row dialog and the first-row dialog as an operator uses them: typing
// into the controls, the size test and its message, the row limits, the
// reading direction, "Devam" and "Vazgeç", Enter, Escape and the close box,
// and the start of a new form's design.
#include "definitiontext.h"
#include "designerfixture.h"
#include "designimages.h"
#include "formdefinition.h"
#include "frmdesignu.h"
#include "frmilksatiru.h"
#include "frmsatiru.h"

#include <QComboBox>
#include <algorithm>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace {

// Twenty-nine characters, each of them a single QChar, the Turkish letters included. That makes it
// a value list for rows 1 to 29 in sizeTest, and doubled plus "AB" it gives the 60 values for rows
// 1 to 60 in devamWritesRow.
const QString Alphabet = QStringLiteral("ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ");
const QString Dikey = QStringLiteral("DİKEY");
const QString Yatay = QStringLiteral("YATAY");
// Geometry of the selection rectangle before any edit. The row-limit tests expect its height
// either to stay 85 or to become (60 - first row + 1) * 17 once a limit is applied.
const QRect BevelBounds(34, 153, 51, 85);

// Lists the ten row fields in one fixed order, so a QCOMPARE failure shows which field differs.
// devamWritesRow builds its expected list in the same order: four numbers, HSabit, YatDik, values,
// XSabit, direction, name.
QStringList fields(const DefinitionRow &r)
{
    return { r.TmBas, r.TmBit, r.Sutunbas, r.SutunBit, r.HSabit, r.YatDik, r.Deger, r.XSabit, r.OkumaYon, r.AlanAd };
}

// A row as an earlier edit left it.
DefinitionRow filledRow(const QString &okumaYon)
{
    // Every field is non-empty and differs from anything the tests type, so a row that Devam left
    // untouched can be told apart from a row it wrote. Only the reading direction varies, so that
    // the directions test can start from a given value.
    DefinitionRow r;
    r.TmBas = "30";
    r.TmBit = "31";
    r.Sutunbas = "40";
    r.SutunBit = "41";
    r.HSabit = "H";
    r.YatDik = "Y";
    r.Deger = "EH";
    r.XSabit = "X";
    r.OkumaYon = okumaYon;
    r.AlanAd = "ESKİ";
    return r;
}

QString sizeMessage(int needed, int entered)
{
    // The parts are joined by "\r". For example, rows 5 to 9 with ten values give sizeMessage(5,
    // 10).
    return QStringLiteral("Hatalı Veri Seçimi Yaptınız\rGirilecek Veri Uzunluğu:%1\rGirilen Veri Uzunluğu:%2")
        .arg(needed)
        .arg(entered);
}

QString separatorMessage(const QString &what)
{
    // Names the four characters refused in the values, the field name and the form name, with the
    // control's caption before them.
    return what + QStringLiteral(" içinde \"=\", \"[\", \"]\" ve \"~\" karakterleri kullanılamaz.");
}

QString foreignMessage(const QString &what, const QString &character)
{
    // Used for a character that is outside the set the definition file can hold; the tests use Ω
    // and Ж.
    return what + QStringLiteral(" içinde \"") + character
        + QStringLiteral("\" karakteri kullanılamaz: FMT dosyası bu karakteri tutamaz.");
}

QString rangeMessage(const QString &what, int high)
{
    // Row limits use 60 (TmCount from init), column limits 50, and the first-row dialog's counts
    // 99; for example rangeMessage("Bitiş Sütunu", 50).
    return QStringLiteral("%1 1 ile %2 arasında bir tam sayı olmalıdır.").arg(what).arg(high);
}

// The control that has the keyboard focus, an editable combo box for its edit.
QWidget *focused()
{
    // An editable QComboBox takes the keyboard focus in its inner line edit, whose parent is the
    // combo. Mapping the edit to its parent lets tests compare the focus against names such as
    // "cmbveriler".
    QWidget *w = QApplication::focusWidget();
    if (w && qobject_cast<QComboBox *>(w->parentWidget()))
        return w->parentWidget();
    return w;
}

// Replaces the text of an edit or an editable combo box as an operator
// does: focus, select all, delete, type.
void typeInto(QWidget *control, const QString &text)
{
    // Focus comes first so that the key clicks sent to the window reach this control and no other.
    DesignerFixture::focus(control);
    QWindow *w = control->window()->windowHandle();
    // Ctrl+A and Delete empty the control, so an empty text leaves the control blank; nothing is
    // typed after that.
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Delete);
    // A line end or another control character comes with a paste.
    if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; }))
        PasteText(w, text);
    else
        TypeText(w, text);
}

// Chooses an item of a combo box that cannot be typed into, with the arrow keys.
void chooseWithKeys(QComboBox *combo, const QString &item)
{
    DesignerFixture::focus(combo);
    // QVERIFY returns from this void helper on failure, so a missing item stops the choice before
    // any key is pressed.
    const int target = combo->findText(item);
    QVERIFY(target >= 0);
    // The loop is bounded by the item count, so it ends even if a key does not move the index.
    // Each pass moves one item toward the target; from DİKEY at index 0 to YATAY takes one Down.
    for (int i = 0; i < combo->count() && combo->currentIndex() != target; ++i)
        QTest::keyClick(combo->window()->windowHandle(), combo->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
}

// The focus order from the focused control, with Tab.
QStringList tabWalk(QWidget *window, int steps)
{
    // Returns steps + 1 names, starting with the control focused now; an empty name stands for no
    // focus. tabWalk(d, 9) gives ten names, and a last name equal to the first shows that the
    // order wraps round.
    QStringList names{ focused() ? focused()->objectName() : QString() };
    for (int i = 0; i < steps; ++i) {
        QTest::keyClick(window->windowHandle(), Qt::Key_Tab);
        names << (focused() ? focused()->objectName() : QString());
    }
    return names;
}

// Every control lies inside the client area, overlaps no other, and shows
// its whole caption or items.
void verifyNothingCut(QWidget *dialog)
{
    // Only direct, visible, non-window children are checked; controls nested inside another widget
    // are not.
    QList<QWidget *> controls;
    for (QObject *o : dialog->children())
        if (auto *w = qobject_cast<QWidget *>(o); w && !w->isWindow() && w->isVisible())
            controls << w;
    // More than four controls are required, so an empty or mostly hidden dialog fails instead of
    // passing with nothing checked.
    QVERIFY(controls.size() > 4);
    for (int i = 0; i < controls.size(); ++i) {
        QWidget *w = controls.at(i);
        const QString name = w->objectName();
        // Child geometry is in the dialog's coordinates, so it must fit inside the dialog's own
        // rect.
        QVERIFY2(dialog->rect().contains(w->geometry()), qPrintable(name));
        // Starting j at i + 1 tests each pair of controls once.
        for (int j = i + 1; j < controls.size(); ++j)
            QVERIFY2(!w->geometry().intersects(controls.at(j)->geometry()),
                     qPrintable(name + " overlaps " + controls.at(j)->objectName()));
        if (auto *l = qobject_cast<QLabel *>(w)) {
            QVERIFY2(l->sizeHint().width() <= l->width() && l->sizeHint().height() <= l->height(), qPrintable(name));
        } else if (auto *b = qobject_cast<QPushButton *>(w)) {
            // A button needs room for its caption's width plus 12 pixels.
            QVERIFY2(b->fontMetrics().horizontalAdvance(b->text()) + 12 <= b->width(), qPrintable(name));
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            QVERIFY2(c->sizeHint().width() <= c->width(), qPrintable(name));
            // A combo's height may fall up to 2 pixels short of its size hint.
            QVERIFY2(c->sizeHint().height() <= c->height() + 2, qPrintable(name));
        }
    }
}

} // namespace

// Each test gets a fresh fixture, design state, selection rectangle and row dialog from init, and
// cleanup destroys them.
class TstRowDialogs : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void rowDialogWindow();
    void sizeTest_data();
    void sizeTest();
    void devamWritesRow_data();
    void devamWritesRow();
    void noArrangementDoesNothing();
    void rowLimits_data();
    void rowLimits();
    void rowLimitsWhileHidden();
    void directions_data();
    void directions();
    void vazgecSetsFlagsAndKeepsControls();
    void enterPressesDevam_data();
    void enterPressesDevam();
    void escapeAndCloseBoxDoNothing();
    void separatorsRefused_data();
    void separatorsRefused();
    void numbersRefused_data();
    void numbersRefused();
    void pastedControlCharactersRefused_data();
    void pastedControlCharactersRefused();

    void firstRowWindow();
    void firstRowDevam_data();
    void firstRowDevam();
    void firstRowRefuses_data();
    void firstRowRefuses();
    void firstRowLeftWithoutDesign_data();
    void firstRowLeftWithoutDesign();
    void firstRowKeysDoNothing();
    void newFormHeaderReadAgain();

private:
    TFrmSatir *openRow(int currentRow = 7, const QString &okumaYon = QString());
    void fillRow(const QString &arrangement, const QString &first, const QString &last, const QString &firstCol,
                 const QString &lastCol, const QString &values);
    void verifyRefused(Dlg::Kind kind, const QString &caption, Dlg::Icon icon, const QString &text);

    std::unique_ptr<DesignerFixture> fx;
    std::unique_ptr<TDesignState> state;
    std::unique_ptr<TSelectionRect> bevel;
    // Held here so that cleanup destroys the dialog before the state and the rectangle it was
    // given.
    std::unique_ptr<TFrmSatir> dlg;
};

void TstRowDialogs::init()
{
    fx = std::make_unique<DesignerFixture>();
    state = std::make_unique<TDesignState>();
    // Row 60 is the sheet's last row. The row limits hold typed rows to it, and the row range
    // messages use it.
    state->TmCount = 60;
    bevel = std::make_unique<TSelectionRect>();
    bevel->setGeometry(BevelBounds);
}

void TstRowDialogs::cleanup()
{
    // The dialog goes first because it refers to the state and the rectangle; the fixture goes
    // last.
    dlg.reset();
    bevel.reset();
    state.reset();
    fx.reset();
}

// Shows the row dialog of row currentRow, which an earlier edit filled.
TFrmSatir *TstRowDialogs::openRow(int currentRow, const QString &okumaYon)
{
    // Filling the row first lets the refusal checks prove that Devam left it as it was.
    state->Row(currentRow) = filledRow(okumaYon);
    state->CurrentRow = currentRow;
    dlg = std::make_unique<TFrmSatir>(*state, bevel.get(), nullptr);
    // show() with application modality, rather than exec(), returns at once, so the test itself
    // goes on to type and click.
    dlg->setWindowModality(Qt::ApplicationModal);
    dlg->show();
    // Key clicks go to the active window, so the test waits for activation. A timeout only warns,
    // and the test goes on.
    if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == dlg.get(); }))
        qWarning("the row dialog did not become active");
    return dlg.get();
}

void TstRowDialogs::fillRow(const QString &arrangement, const QString &first, const QString &last,
                            const QString &firstCol, const QString &lastCol, const QString &values)
{
    typeInto(dlg->edtbassat, first);
    typeInto(dlg->edtbitsat, last);
    typeInto(dlg->edtbassutun, firstCol);
    typeInto(dlg->edtbitsutun, lastCol);
    chooseWithKeys(dlg->cmbduzen, arrangement);
    // The value list is typed last, after the arrangement has been chosen with the keys.
    typeInto(dlg->cmbveriler, values);
}

// "Devam" showed one message and left the dialog open with row 7 as it was.
void TstRowDialogs::verifyRefused(Dlg::Kind kind, const QString &caption, Dlg::Icon icon, const QString &text)
{
    fx->verifyOnlyMessage(kind, caption, icon, text);
    // Stops at the first failure, so the state checks below add no noise of their own.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(dlg->isVisible());
    // Some tests set RowValid to true before clicking Devam, which proves here that the refusal
    // cleared it.
    QVERIFY(!state->RowValid);
    // Compares against filledRow(QString()), which matches only a row opened by openRow with its
    // default arguments at row 7.
    QCOMPARE(fields(state->Row(7)), fields(filledRow(QString())));
}

void TstRowDialogs::rowDialogWindow()
{
    TFrmSatir *d = openRow();
    QCOMPARE(d->objectName(), QStringLiteral("FrmSatir"));
    DesignerFixture::screenshot(d, "row-dialog");
    QCOMPARE(d->windowTitle(), QStringLiteral("FMT Satırı Düzenleme"));
    QCOMPARE(d->size(), QSize(387, 252));
    // A minimum size equal to the maximum makes the dialog's size fixed.
    QCOMPARE(d->minimumSize(), d->maximumSize());
    QCOMPARE(d->pos(), QPoint(313, 190));
    const Qt::WindowFlags flags = d->windowFlags();
    QVERIFY(flags & Qt::WindowTitleHint);
    // The title bar has no close, minimize, maximize or system menu button.
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint)));
    QCOMPARE(d->font(), WindowFont());

    QVERIFY(d->cmbveriler->isEditable());
    // With no completer, a prefix of a preset such as "ABC" stays as typed; enterPressesDevam
    // relies on this.
    QVERIFY(!d->cmbveriler->completer());
    QCOMPARE(d->cmbveriler->currentText(), QString());
    QCOMPARE(d->cmbveriler->width(), 380);
    QStringList presets;
    for (int i = 0; i < d->cmbveriler->count(); ++i)
        presets << d->cmbveriler->itemText(i);
    QCOMPARE(presets,
             (QStringList{ Alphabet, "ZYVÜUTŞSRPÖONMLKJİIHĞGFEDÇCBA", "0123456789", "9876543210", "ABCD", "ABCDE" }));
    QCOMPARE(presets.at(0).size(), 29);
    QVERIFY(!d->cmbduzen->isEditable());
    QCOMPARE(d->cmbduzen->count(), 2);
    QCOMPARE(d->cmbduzen->itemText(0), Dikey);
    QCOMPARE(d->cmbduzen->itemText(1), Yatay);
    QCOMPARE(d->cmbduzen->currentIndex(), 0);
    // The edits open empty even though row 7 holds filledRow's values, so the dialog does not load
    // the row into them.
    for (QLineEdit *e : { d->edtbassat, d->edtbitsat, d->edtbassutun, d->edtbitsutun, d->EdtAlanAd })
        QVERIFY2(e->text().isEmpty(), qPrintable(e->objectName()));
    QCOMPARE(d->EdtAlanAd->width(), 175);
    QCOMPARE(d->Devam->text(), QStringLiteral("Devam"));
    QCOMPARE(d->Button1->text(), QStringLiteral("Vazgeç"));
    QVERIFY(d->Devam->isDefault());
    for (QPushButton *b : { d->Devam, d->Button1 })
        QCOMPARE(b->size(), QSize(75, 25));
    for (QToolButton *b : { d->TopToBottom, d->BottomToTop, d->LeftToRight, d->RightToLeft }) {
        QCOMPARE(b->size(), QSize(48, 48));
        QCOMPARE(b->iconSize(), QSize(32, 32));
        QVERIFY(!b->icon().isNull());
        // NoFocus keeps the four direction buttons out of the tab walk below.
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    }
    QStringList labels;
    // findChildren searches all descendants. Sorting makes the comparison independent of layout
    // order, and "Okuma Yönü:" is expected twice.
    for (QLabel *l : d->findChildren<QLabel *>())
        labels << l->text();
    labels.sort();
    QCOMPARE(labels, (QStringList{ "Alan Adı:", "Başlangıç Satırı:", "Başlangıç Sütunu:", "Bitiş Satırı:", "Bitiş Sütunu:",
                                   "Okuma Yönü:", "Okuma Yönü:", "Okunacak Veri", "Veri Düzeni:" }));
    verifyNothingCut(d);

    // The focus starts in the value list and goes round in the tab order.
    QCOMPARE(tabWalk(d, 9), (QStringList{ "cmbveriler", "edtbassat", "edtbitsat", "edtbassutun", "edtbitsutun", "cmbduzen",
                                          "Devam", "Button1", "EdtAlanAd", "cmbveriler" }));
}

// A vertical row needs one value per row from first to last in either order, and a horizontal row
// needs one value per column. For example, 9 to 5 still needs 5 values, and "7" and "07" are the
// same row, so they need one value.
void TstRowDialogs::sizeTest_data()
{
    QTest::addColumn<QString>("arrangement");
    QTest::addColumn<QStringList>("numbers"); // first row, last row, first column, last column
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("message"); // none: the test passes

    const QStringList rows5to9{ "5", "9", "1", "1" };
    QTest::addRow("vertical 5 to 9, five values") << Dikey << rows5to9 << "ABCDE" << QString();
    QTest::addRow("vertical 5 to 9, ten values") << Dikey << rows5to9 << "0123456789" << sizeMessage(5, 10);
    QTest::addRow("vertical 9 to 5, five values") << Dikey << QStringList{ "9", "5", "1", "1" } << "ABCDE" << QString();
    QTest::addRow("vertical 9 to 5, four values") << Dikey << QStringList{ "9", "5", "1", "1" } << "ABCD" << sizeMessage(5, 4);
    QTest::addRow("vertical, no values") << Dikey << rows5to9 << QString() << sizeMessage(5, 0);
    QTest::addRow("vertical, Turkish letters count once") << Dikey << QStringList{ "1", "29", "3", "3" } << Alphabet << QString();
    // Columns 10 to 40 do not count for a vertical row, so four values for rows 1 to 4 pass.
    QTest::addRow("vertical, columns not tested") << Dikey << QStringList{ "1", "4", "10", "40" } << "ABCD" << QString();
    // For a horizontal row only the columns count: 12 to 15 needs four values, whatever the rows.
    QTest::addRow("horizontal 12 to 15, rows not tested") << Yatay << QStringList{ "1", "30", "12", "15" } << "ABCD" << QString();
    QTest::addRow("horizontal 12 to 15, five values") << Yatay << QStringList{ "1", "5", "12", "15" } << "ABCDE"
                                                      << sizeMessage(4, 5);
    QTest::addRow("one row") << Dikey << QStringList{ "60", "60", "1", "1" } << "Z" << QString();
    QTest::addRow("one row, two values") << Dikey << QStringList{ "7", "07", "1", "1" } << "ZZ" << sizeMessage(1, 2);
}

void TstRowDialogs::sizeTest()
{
    QFETCH(QString, arrangement);
    QFETCH(QStringList, numbers);
    QFETCH(QString, values);
    QFETCH(QString, message);

    TFrmSatir *d = openRow();
    fillRow(arrangement, numbers.at(0), numbers.at(1), numbers.at(2), numbers.at(3), values);
    fx->click(d->Devam);

    // An empty message means the row must pass: no dialog was requested, the row is valid, the
    // dialog is hidden and the values were written.
    if (message.isEmpty()) {
        QVERIFY(fx->requests.isEmpty());
        QVERIFY(state->RowValid);
        QVERIFY(!d->isVisible());
        QCOMPARE(state->Row(7).Deger, values);
        return;
    }
    // A size refusal comes as a plain message with no icon, unlike the warning boxes of the other
    // refusals.
    verifyRefused(Dlg::Kind::Message, QStringLiteral("Selvora FMT"), Dlg::Icon::None, message);
    // The controls as the operator left them.
    QCOMPARE(d->edtbassat->text(), numbers.at(0));
    QCOMPARE(d->edtbitsutun->text(), numbers.at(3));
    QCOMPARE(d->cmbveriler->currentText(), values);
}

void TstRowDialogs::devamWritesRow_data()
{
    QTest::addColumn<QString>("arrangement");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("values");
    QTest::addColumn<QStringList>("written");

    // A single digit is written with a leading 0, and the edit shows the padded text after Devam.
    QTest::addRow("one digit gets a 0") << Dikey << QStringList{ "7", "12", "5", "9" } << "ABCDEF"
                                        << QStringList{ "07", "12", "05", "09" };
    QTest::addRow("two digits stay as typed") << Yatay << QStringList{ "12", "05", "48", "50" } << "ABC"
                                              << QStringList{ "12", "05", "48", "50" };
    // The corner case is vertical rows 1 to 60, which need 29 + 29 + 2 = 60 values.
    QTest::addRow("the sheet's corners") << Dikey << QStringList{ "1", "60", "01", "50" } << Alphabet + Alphabet + "AB"
                                         << QStringList{ "01", "60", "01", "50" };
}

void TstRowDialogs::devamWritesRow()
{
    QFETCH(QString, arrangement);
    QFETCH(QStringList, typed);
    QFETCH(QString, values);
    QFETCH(QStringList, written);

    // A filled neighbour row lets the test show that writing row 7 touches no other row.
    state->Row(6) = filledRow("22");
    TFrmSatir *d = openRow(7);
    fillRow(arrangement, typed.at(0), typed.at(1), typed.at(2), typed.at(3), values);
    typeInto(d->EdtAlanAd, QStringLiteral("ÖĞRENCİ NO"));
    fx->click(d->Devam);

    QVERIFY(fx->requests.isEmpty());
    QVERIFY(!d->isVisible());
    QVERIFY(state->RowValid);
    const DefinitionRow &r = state->Row(7);
    const QString yatDik = arrangement == Dikey ? "D" : "Y";
    // H appears both here and in a fresh row (enterPressesDevam). XSabit keeps what the row held,
    // "X" here and empty there, and the default direction "11" comes from openRow's empty
    // OkumaYon.
    QCOMPARE(fields(r), (written + QStringList{ "H", yatDik, values, "X", "11", "ÖĞRENCİ NO" }));
    // The edits show what was written; other rows are untouched.
    const QStringList shown{ d->edtbassat->text(), d->edtbitsat->text(), d->edtbassutun->text(), d->edtbitsutun->text() };
    QCOMPARE(shown, written);
    QCOMPARE(fields(state->Row(6)), fields(filledRow("22")));
    // The table holds rows 0 through 7, so writing row 7 adds nothing past it.
    QCOMPARE(state->RowTableSize(), 8);
}

void TstRowDialogs::noArrangementDoesNothing()
{
    TFrmSatir *d = openRow();
    fillRow(Dikey, "5", "9", "1", "1", "ABCDE");
    // An index of -1 leaves no arrangement chosen.
    d->cmbduzen->setCurrentIndex(-1);
    // Set to true first, to prove that Devam clears it even when it shows no message.
    state->RowValid = true;
    fx->click(d->Devam);
    // With no arrangement, Devam shows nothing, stays open and writes nothing, and it also clears
    // RowValid.
    QVERIFY(fx->requests.isEmpty());
    QVERIFY(d->isVisible());
    QVERIFY(!state->RowValid);
    QCOMPARE(fields(state->Row(7)), fields(filledRow(QString())));
    QCOMPARE(d->edtbassat->text(), QStringLiteral("5"));
}

void TstRowDialogs::rowLimits_data()
{
    QTest::addColumn<QString>("first");     // typed first
    QTest::addColumn<QString>("last");      // typed then
    QTest::addColumn<QString>("firstShown");
    QTest::addColumn<QString>("lastShown");
    QTest::addColumn<int>("bevelHeight");

    const int untouched = BevelBounds.height();
    // A last row above TmCount is replaced by 60 while it is typed. When the first row lies on the
    // sheet, the rectangle then spans (60 - first + 1) rows of 17 pixels; first row 10 gives 51 *
    // 17 = 867.
    QTest::addRow("last row 75") << "10" << "75" << "10" << "60" << (60 - 10 + 1) * 17;
    // Exactly 60 needs no limit, and the rectangle keeps its height, so the rectangle moves only
    // when the limit is applied.
    QTest::addRow("last row 60") << "10" << "60" << "10" << "60" << untouched;
    // Typed one key at a time: "6" and "60" stand, and the third digit would give 600, so the text
    // is held at 60.
    QTest::addRow("last row 600, held at its second digit") << "10" << "600" << "10" << "60" << (60 - 10 + 1) * 17;
    // The rectangle follows a first row on the sheet only.
    QTest::addRow("last row 75 after a first row not a number") << "ab" << "75" << "ab" << "60" << untouched;
    QTest::addRow("last row 99 after an empty first row") << "" << "99" << "" << "60" << untouched;
    QTest::addRow("last row 75 after first row -999999") << "-999999" << "75" << "-999999" << "60" << untouched;
    QTest::addRow("last row 75 after first row 0") << "0" << "75" << "0" << "60" << untouched;
    QTest::addRow("int limits") << "-2147483648" << "2147483647" << "-2147483648" << "60" << untouched;
    // A first row above 60 is held at 60 too, but with the last row empty the rectangle does not
    // move.
    QTest::addRow("first row 75") << "75" << "" << "60" << "" << untouched;
    QTest::addRow("first row at the int limit") << "2147483647" << "" << "60" << "" << untouched;
    // The rectangle stands at row 10: it ends at the sheet's last row.
    QTest::addRow("first row above the rectangle") << "5" << "75" << "5" << "60" << (60 - 10 + 1) * 17;
    // Only an upper limit applies while typing; a negative row stays as typed until Devam checks
    // it.
    QTest::addRow("no lower limit while typed") << "-3" << "-5" << "-3" << "-5" << untouched;
}

void TstRowDialogs::rowLimits()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, firstShown);
    QFETCH(QString, lastShown);
    QFETCH(int, bevelHeight);

    TFrmSatir *d = openRow();
    // typeInto types key by key, so the limit applies at every change of the text.
    typeInto(d->edtbassat, first);
    typeInto(d->edtbitsat, last);
    QCOMPARE(d->edtbassat->text(), firstShown);
    QCOMPARE(d->edtbitsat->text(), lastShown);
    QCOMPARE(bevel->geometry(), QRect(BevelBounds.topLeft(), QSize(BevelBounds.width(), bevelHeight)));
    // The columns have no limit.
    typeInto(d->edtbitsutun, "75");
    QCOMPARE(d->edtbitsutun->text(), QStringLiteral("75"));
}

// The design load fills a dialog that it never shows.
void TstRowDialogs::rowLimitsWhileHidden()
{
    // Rows set with setText, not typed, are limited too, and this dialog is never shown.
    state->CurrentRow = 3;
    dlg = std::make_unique<TFrmSatir>(*state, bevel.get(), nullptr);
    dlg->edtbassat->setText("55");
    dlg->edtbitsat->setText("75");
    QCOMPARE(dlg->edtbitsat->text(), QStringLiteral("60"));
    // First row 55 and last row held at 60 give (60 - 55 + 1) * 17 = 102.
    QCOMPARE(bevel->geometry().height(), (60 - 55 + 1) * 17);
    dlg->edtbassat->setText("75");
    QCOMPARE(dlg->edtbassat->text(), QStringLiteral("60"));
    // Holding the first row at 60 leaves the rectangle at the height the last row gave it.
    QCOMPARE(bevel->geometry().height(), (60 - 55 + 1) * 17);

    // The name's change also holds the first row.
    dlg->edtbassat->setText("50");
    state->TmCount = 40;
    dlg->EdtAlanAd->setText("AD");
    // Lowering TmCount to 40 and then changing the name holds the first row, 50, at the new limit.
    QCOMPARE(dlg->edtbassat->text(), QStringLiteral("40"));
    QVERIFY(!dlg->isVisible());

    // Without a selection rectangle the limit only changes the text.
    TFrmSatir alone(*state, nullptr, nullptr);
    alone.edtbitsat->setText("41");
    QCOMPARE(alone.edtbitsat->text(), QStringLiteral("40"));
}

void TstRowDialogs::directions_data()
{
    QTest::addColumn<QString>("okumaYon");
    QTest::addColumn<QStringList>("down"); // at opening
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("written");

    // The first character of OkumaYon picks the row direction (1 top to bottom, 2 bottom to top)
    // and the second the column direction (1 left to right, 2 right to left). The new field's
    // empty value starts as "11".
    QTest::addRow("new field") << QString() << QStringList{ "TopToBottom", "LeftToRight" } << QStringList() << "11";
    QTest::addRow("21, then right to left") << "21" << QStringList{ "BottomToTop", "LeftToRight" } << QStringList{ "RightToLeft" }
                                            << "22";
    QTest::addRow("12, both turned") << "12" << QStringList{ "TopToBottom", "RightToLeft" }
                                     << QStringList{ "BottomToTop", "LeftToRight" } << "21";
    QTest::addRow("22, rows turned") << "22" << QStringList{ "BottomToTop", "RightToLeft" } << QStringList{ "TopToBottom" }
                                     << "12";
    // A missing second character shows LeftToRight. Pressing a button that is already down keeps
    // it down, which gives "21".
    QTest::addRow("one character, pressed again") << "2" << QStringList{ "BottomToTop", "LeftToRight" }
                                                  << QStringList{ "BottomToTop" } << "21";
    // Characters other than 1 and 2 show the defaults, and the row is written as "11".
    QTest::addRow("other characters") << "x9" << QStringList{ "TopToBottom", "LeftToRight" } << QStringList() << "11";
}

void TstRowDialogs::directions()
{
    QFETCH(QString, okumaYon);
    QFETCH(QStringList, down);
    QFETCH(QStringList, clicks);
    QFETCH(QString, written);

    TFrmSatir *d = openRow(7, okumaYon);
    // Lists the buttons that are down, in one fixed order, so that they compare against the
    // expected list.
    auto downButtons = [d] {
        QStringList out;
        for (QToolButton *b : { d->TopToBottom, d->BottomToTop, d->LeftToRight, d->RightToLeft })
            if (b->isChecked())
                out << b->objectName();
        return out;
    };
    QCOMPARE(downButtons(), down);
    for (const QString &name : clicks) {
        fx->click(d->findChild<QToolButton *>(name));
        const QStringList now = downButtons();
        // After each click exactly two buttons are down and the clicked one is among them, so one
        // button of each pair stays down.
        QCOMPARE(now.size(), 2);
        QVERIFY(now.contains(name));
    }
    // A row that passes every test, so that Devam closes the dialog and writes the direction.
    fillRow(Dikey, "1", "1", "1", "1", "A");
    fx->click(d->Devam);
    QVERIFY(!d->isVisible());
    QCOMPARE(state->Row(7).OkumaYon, written);
}

// The caller reads the controls after the dialog has closed.
void TstRowDialogs::vazgecSetsFlagsAndKeepsControls()
{
    state->Row(4) = filledRow("21");
    state->CurrentRow = 4;
    // RowValid is true before Vazgeç, and the test checks that it stays true afterwards.
    state->RowValid = true;
    dlg = std::make_unique<TFrmSatir>(*state, bevel.get(), nullptr);
    bool seen = false;
    // The callback runs while exec() below holds the dialog modal, so the clicks happen inside the
    // modal loop.
    WhenModal("FrmSatir", [&](QWidget *) {
        seen = true;
        // A value list that would not pass the size test.
        fillRow(Yatay, "5", "9", "12", "15", "AB");
        fx->click(dlg->Button1);
        if (dlg->isVisible())
            dlg->done(QDialog::Rejected); // ends the run of a failing test
    });
    dlg->exec();
    QVERIFY(seen);
    QVERIFY(!dlg->isVisible());
    // Vazgeç sets both flags, leaves RowValid and the row unchanged, and shows no message.
    QVERIFY(state->ExistingField);
    QVERIFY(state->RowCancelled);
    QVERIFY(state->RowValid);
    QCOMPARE(fields(state->Row(4)), fields(filledRow("21")));
    QVERIFY(fx->requests.isEmpty());
    // The controls keep what was typed after the dialog closes, so the caller can still read them.
    QCOMPARE(dlg->cmbduzen->currentIndex(), 1);
    QCOMPARE(dlg->edtbassutun->text(), QStringLiteral("12"));
    QCOMPARE(dlg->edtbitsutun->text(), QStringLiteral("15"));
    QCOMPARE(dlg->cmbveriler->currentText(), QStringLiteral("AB"));
    // Rows 5 to 9 need no limit, so the rectangle is where it started.
    QCOMPARE(bevel->geometry(), BevelBounds);
}

void TstRowDialogs::enterPressesDevam_data()
{
    QTest::addColumn<QString>("control");
    QTest::addRow("value list") << "cmbveriler";
    QTest::addRow("last column") << "edtbitsutun";
    QTest::addRow("arrangement") << "cmbduzen";
    QTest::addRow("name") << "EdtAlanAd";
}

void TstRowDialogs::enterPressesDevam()
{
    QFETCH(QString, control);

    // Row 2 was never filled, so its fields show what Devam writes into an empty row.
    state->CurrentRow = 2;
    dlg = std::make_unique<TFrmSatir>(*state, bevel.get(), nullptr);
    bool closedByEnter = false;
    WhenModal("FrmSatir", [&](QWidget *m) {
        typeInto(dlg->EdtAlanAd, "AD");
        // "ABC" begins two presets: Enter must take it as typed.
        fillRow(Dikey, "1", "3", "4", "4", "ABC");
        DesignerFixture::focus(dlg->findChild<QWidget *>(control));
        // Devam is the default button, so Enter in each of these controls, the combo boxes
        // included, presses it.
        QTest::keyClick(m->windowHandle(), Qt::Key_Return);
        closedByEnter = !m->isVisible();
        // If Enter did not close the dialog, Vazgeç ends the modal loop so that exec() returns and
        // the checks below can report the failure.
        if (!closedByEnter)
            dlg->Button1Click();
    });
    QCOMPARE(dlg->exec(), int(QDialog::Accepted));
    QVERIFY(closedByEnter);
    QVERIFY(fx->requests.isEmpty());
    // XSabit stays empty because the row held nothing, and the direction is the default "11".
    QCOMPARE(fields(state->Row(2)), (QStringList{ "01", "03", "04", "04", "H", "D", "ABC", "", "11", "AD" }));
}

void TstRowDialogs::escapeAndCloseBoxDoNothing()
{
    state->Row(5) = filledRow("11");
    state->CurrentRow = 5;
    dlg = std::make_unique<TFrmSatir>(*state, bevel.get(), nullptr);
    bool stayedAfterEscape = false;
    bool stayedAfterClose = false;
    QStringList rowBeforeVazgec;
    WhenModal("FrmSatir", [&](QWidget *m) {
        fillRow(Dikey, "5", "9", "1", "1", "ABCDE");
        QTest::keyClick(m->windowHandle(), Qt::Key_Escape);
        // Escape must leave the dialog both visible and still the active modal widget.
        stayedAfterEscape = m->isVisible() && QApplication::activeModalWidget() == m;
        // The window manager's close, as from the close box or Alt+F4.
        const bool closed = m->windowHandle()->close();
        QCoreApplication::processEvents();
        stayedAfterClose = !closed && m->isVisible() && QApplication::activeModalWidget() == m
            && !state->ExistingField && !state->RowCancelled;
        // The row is read before Vazgeç, to show that Escape and the close left it as it was.
        rowBeforeVazgec = fields(state->Row(5));
        fx->click(dlg->Button1);
        if (dlg->isVisible())
            dlg->done(QDialog::Rejected); // ends the run of a failing test
    });
    // Only Vazgeç ends this run, and it rejects the dialog.
    QCOMPARE(dlg->exec(), int(QDialog::Rejected));
    QVERIFY(stayedAfterEscape);
    QVERIFY(stayedAfterClose);
    QCOMPARE(rowBeforeVazgec, fields(filledRow("11")));
    QVERIFY(state->ExistingField && state->RowCancelled);
    // The typed first row is still in its edit after the dialog closed.
    QCOMPARE(dlg->edtbassat->text(), QStringLiteral("5"));
}

void TstRowDialogs::separatorsRefused_data()
{
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refused"); // the control whose text is refused

    QTest::addRow("= in values") << "AB=C" << "AD" << "cmbveriler";
    QTest::addRow("[ in values") << "[ABC" << "AD" << "cmbveriler";
    QTest::addRow("~ in values") << "AB~C" << "AD" << "cmbveriler";
    QTest::addRow("] in name") << "ABCD" << "AD]" << "EdtAlanAd";
    QTest::addRow("[ in name") << "ABCD" << "[AD" << "EdtAlanAd";
    QTest::addRow("= in name") << "ABCD" << "X=Y" << "EdtAlanAd";
    QTest::addRow("~ in name") << "ABCD" << "A~B" << "EdtAlanAd";
    QTest::addRow("Ω in values") << "AΩCD" << "AD" << "cmbveriler";
    QTest::addRow("Ж in name") << "ABCD" << "ADЖ" << "EdtAlanAd";
}

void TstRowDialogs::separatorsRefused()
{
    QFETCH(QString, values);
    QFETCH(QString, name);
    QFETCH(QString, refused);

    TFrmSatir *d = openRow();
    fillRow(Dikey, "1", "4", "2", "2", values);
    typeInto(d->EdtAlanAd, name);
    // Set to true first, to prove that the refusal clears it.
    state->RowValid = true;
    fx->click(d->Devam);

    const QString what = refused == "cmbveriler" ? "Okunacak Veri" : "Alan Adı";
    const QString text = refused == "cmbveriler" ? values : name;
    // Ω and Ж get the message for a character the file cannot hold; =, [, ] and ~ get the
    // separator message.
    const QString message = text.contains(u'Ω') ? foreignMessage(what, "Ω")
        : text.contains(u'Ж')                   ? foreignMessage(what, "Ж")
                                                : separatorMessage(what);
    verifyRefused(Dlg::Kind::MessageBox, QStringLiteral("Uyarı!"), Dlg::Icon::Warning, message);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(d->edtbassat->text(), QStringLiteral("1"));
    QCOMPARE(d->cmbveriler->currentText(), values);
    QCOMPARE(d->EdtAlanAd->text(), name);
    // The refusal moves the focus to the control whose text was refused.
    QCOMPARE(focused()->objectName(), refused);

    // Corrected, it passes.
    typeInto(d->findChild<QWidget *>(refused), refused == "cmbveriler" ? "ABCD" : "AD 1");
    fx->click(d->Devam);
    // The single request is the earlier refusal, so the corrected Devam added none.
    QCOMPARE(fx->requests.size(), 1);
    QVERIFY(!d->isVisible());
    QCOMPARE(state->Row(7).TmBas, QStringLiteral("01"));
}

void TstRowDialogs::numbersRefused_data()
{
    QTest::addColumn<QString>("arrangement");
    QTest::addColumn<QStringList>("numbers"); // first row, last row, first column, last column
    QTest::addColumn<QString>("refused");     // the edit at fault
    QTest::addColumn<QString>("message");

    // Rows must be whole numbers from 1 to 60 (TmCount) and columns from 1 to 50.
    const QString firstRow = rangeMessage("Başlangıç Satırı", 60);
    const QString lastRow = rangeMessage("Bitiş Satırı", 60);
    const QString firstCol = rangeMessage("Başlangıç Sütunu", 50);
    const QString lastCol = rangeMessage("Bitiş Sütunu", 50);
    QTest::addRow("first row empty") << Dikey << QStringList{ "", "9", "1", "1" } << "edtbassat" << firstRow;
    QTest::addRow("first row 0") << Dikey << QStringList{ "0", "9", "1", "1" } << "edtbassat" << firstRow;
    // "00" is refused as 0. "007" is refused though "07" passes elsewhere, and so are a trailing
    // blank and a leading sign.
    QTest::addRow("first row 00") << Dikey << QStringList{ "00", "9", "1", "1" } << "edtbassat" << firstRow;
    QTest::addRow("first row -999999") << Dikey << QStringList{ "-999999", "9", "1", "1" } << "edtbassat" << firstRow;
    QTest::addRow("first row int limit") << Yatay << QStringList{ "-2147483648", "9", "1", "1" } << "edtbassat" << firstRow;
    QTest::addRow("first row letters") << Dikey << QStringList{ "ab", "9", "1", "1" } << "edtbassat" << firstRow;
    QTest::addRow("first row 007") << Dikey << QStringList{ "007", "9", "1", "1" } << "edtbassat" << firstRow;
    QTest::addRow("first row with a blank") << Dikey << QStringList{ "5 ", "9", "1", "1" } << "edtbassat" << firstRow;
    QTest::addRow("last row empty") << Dikey << QStringList{ "5", "", "1", "1" } << "edtbitsat" << lastRow;
    QTest::addRow("last row -5") << Yatay << QStringList{ "5", "-5", "1", "1" } << "edtbitsat" << lastRow;
    QTest::addRow("last row +9") << Dikey << QStringList{ "5", "+9", "1", "1" } << "edtbitsat" << lastRow;
    QTest::addRow("first column 0") << Dikey << QStringList{ "5", "9", "0", "1" } << "edtbassutun" << firstCol;
    QTest::addRow("first column 51") << Yatay << QStringList{ "5", "9", "51", "1" } << "edtbassutun" << firstCol;
    QTest::addRow("first column empty") << Dikey << QStringList{ "5", "9", "", "1" } << "edtbassutun" << firstCol;
    QTest::addRow("last column 99") << Dikey << QStringList{ "5", "9", "1", "99" } << "edtbitsutun" << lastCol;
    QTest::addRow("last column int limit") << Yatay << QStringList{ "5", "9", "1", "2147483647" } << "edtbitsutun" << lastCol;
    // With two columns at fault, the first column is named and focused, so the edits are checked
    // in the order first row, last row, first column, last column.
    QTest::addRow("two at fault: the first named") << Dikey << QStringList{ "5", "9", "x", "y" } << "edtbassutun" << firstCol;
}

// "Devam" refuses a row or column that is no whole number on the sheet, before the size test.
void TstRowDialogs::numbersRefused()
{
    QFETCH(QString, arrangement);
    QFETCH(QStringList, numbers);
    QFETCH(QString, refused);
    QFETCH(QString, message);

    TFrmSatir *d = openRow();
    fillRow(arrangement, numbers.at(0), numbers.at(1), numbers.at(2), numbers.at(3), "ABCDE");
    // Set to true first, to prove that the refusal clears it.
    state->RowValid = true;
    fx->click(d->Devam);
    verifyRefused(Dlg::Kind::MessageBox, QStringLiteral("Uyarı!"), Dlg::Icon::Warning, message);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(focused()->objectName(), refused);
    const QStringList shown{ d->edtbassat->text(), d->edtbitsat->text(), d->edtbassutun->text(), d->edtbitsutun->text() };
    // Only the column edits are compared with what was typed.
    QCOMPARE(shown.at(2), numbers.at(2));
    QCOMPARE(shown.at(3), numbers.at(3));
    // A refused Devam leaves the rectangle where it started.
    QCOMPARE(bevel->geometry(), BevelBounds);

    // Corrected, it passes.
    fillRow(arrangement, "5", "9", "12", "16", "ABCDE");
    fx->click(d->Devam);
    QCOMPARE(fx->requests.size(), 1);
    QVERIFY(!d->isVisible());
    // The written numbers are padded to two digits.
    QCOMPARE(fields(state->Row(7)).mid(0, 4), (QStringList{ "05", "09", "12", "16" }));
}

void TstRowDialogs::pastedControlCharactersRefused_data()
{
    QTest::addColumn<QStringList>("numbers"); // first row, last row, first column, last column
    QTest::addColumn<QString>("values");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("refused"); // the control whose text is refused
    QTest::addColumn<QString>("corrected");

    const QStringList rows5to9{ "5", "9", "2", "2" };
    QTest::addRow("line break in the name") << rows5to9 << "ABCDE" << "N\r\nM" << "EdtAlanAd" << "NM";
    // One row needs one value, and "\n" has one character, so only its content can make it fail.
    QTest::addRow("LF alone as the value of one cell") << QStringList{ "5", "5", "2", "2" } << "\n" << "N"
                                                       << "cmbveriler" << "X";
    QTest::addRow("CR alone in the values") << rows5to9 << "AB\rDE" << "N" << "cmbveriler" << "ABCDE";
    // Refused for what it holds, before the size test would count the line end.
    QTest::addRow("values pasted with their line end") << QStringList{ "1", "10", "2", "2" } << "0123456789\r\n"
                                                       << "N" << "cmbveriler" << "0123456789";
    QTest::addRow("tab in the values") << rows5to9 << "AB\tDE" << "N" << "cmbveriler" << "ABCDE";
    QTest::addRow("01 in the name") << rows5to9 << "ABCDE" << "N\x01" << "EdtAlanAd" << "N";
}

// A pasted line end or another control character never reaches the row:
// "Devam" refuses it with a message naming the edit, as it refuses "=".
void TstRowDialogs::pastedControlCharactersRefused()
{
    QFETCH(QStringList, numbers);
    QFETCH(QString, values);
    QFETCH(QString, name);
    QFETCH(QString, refused);
    QFETCH(QString, corrected);

    TFrmSatir *d = openRow();
    fillRow(Dikey, numbers.at(0), numbers.at(1), numbers.at(2), numbers.at(3), values);
    typeInto(d->EdtAlanAd, name);
    // The paste kept the control characters in the controls, so the refusal is Devam's and not the
    // controls'.
    QCOMPARE(d->cmbveriler->currentText(), values);
    QCOMPARE(d->EdtAlanAd->text(), name);
    state->RowValid = true;
    fx->click(d->Devam);

    const QString what = refused == "cmbveriler" ? "Okunacak Veri" : "Alan Adı";
    verifyRefused(Dlg::Kind::MessageBox, QStringLiteral("Uyarı!"), Dlg::Icon::Warning,
                  what + QStringLiteral(" içinde satır sonu ve kontrol karakterleri kullanılamaz."));
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(focused()->objectName(), refused);

    // Corrected, it passes.
    typeInto(d->findChild<QWidget *>(refused), corrected);
    fx->click(d->Devam);
    QCOMPARE(fx->requests.size(), 1);
    QVERIFY(!d->isVisible());
    // Only the corrected control's text changes; the other keeps what was typed.
    QCOMPARE(state->Row(7).Deger, refused == "cmbveriler" ? corrected : values);
    QCOMPARE(state->Row(7).AlanAd, refused == "EdtAlanAd" ? corrected : name);
}

void TstRowDialogs::firstRowWindow()
{
    QVERIFY(fx->start());
    // The dialog works on the main form's Design state, with the form as its parent.
    TFrmilkSatir d(fx->form->Design, fx->form.get());
    d.setWindowModality(Qt::ApplicationModal);
    d.show();
    // QTRY_COMPARE waits until the dialog is active, so that later key clicks reach it.
    QTRY_COMPARE(QApplication::activeWindow(), &d);
    QCOMPARE(d.objectName(), QStringLiteral("FrmilkSatir"));
    DesignerFixture::screenshot(&d, "first-row-dialog");
    QCOMPARE(d.windowTitle(), QStringLiteral("FMT İlk Satır Ayarları"));
    QCOMPARE(d.size(), QSize(323, 83));
    QCOMPARE(d.minimumSize(), d.maximumSize());
    const QPoint screenCentre = d.screen()->availableGeometry().center();
    // Centred to within the frame, which the position is given for.
    QVERIFY((d.geometry().center() - screenCentre).manhattanLength() <= 6);
    const Qt::WindowFlags flags = d.windowFlags();
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(!(flags & (Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint | Qt::WindowSystemMenuHint)));
    QCOMPARE(d.font(), WindowFont());

    // The dialog opens with 60 rows, 48 columns, an empty name and SOLDA.
    QCOMPARE(d.edttmsay->text(), QStringLiteral("60"));
    QCOMPARE(d.edtsutunsay->text(), QStringLiteral("48"));
    QCOMPARE(d.EdtFormAd->text(), QString());
    QCOMPARE(d.edttmsay->width(), 33);
    QCOMPARE(d.edtsutunsay->width(), 33);
    QCOMPARE(d.EdtFormAd->width(), 171);
    QVERIFY(d.ComboBox1->isEditable());
    QVERIFY(!d.ComboBox1->completer());
    QCOMPARE(d.ComboBox1->count(), 2);
    QCOMPARE(d.ComboBox1->itemText(0), QStringLiteral("SAĞDA"));
    QCOMPARE(d.ComboBox1->itemText(1), QStringLiteral("SOLDA"));
    QCOMPARE(d.ComboBox1->currentIndex(), 1);
    QCOMPARE(d.ComboBox1->currentText(), QStringLiteral("SOLDA"));
    QCOMPARE(d.Button1->text(), QStringLiteral("Devam"));
    QCOMPARE(d.Button2->text(), QStringLiteral("Vazgeç"));
    for (QPushButton *b : { d.Button1, d.Button2 })
        QVERIFY(!b->isDefault() && !b->autoDefault());
    QStringList labels;
    for (QLabel *l : d.findChildren<QLabel *>())
        labels << l->text();
    labels.sort();
    QCOMPARE(labels, (QStringList{ "Form Adı:", "Satır Sayısı:", "Sütun Sayısı:", "TM Çizgileri:" }));
    // The name at the top, the counts under it, the buttons on the right.
    QVERIFY(d.EdtFormAd->y() < d.edttmsay->y() && d.edttmsay->y() < d.edtsutunsay->y());
    QVERIFY(d.Button1->x() > d.EdtFormAd->geometry().right() && d.Button1->y() < d.Button2->y());
    verifyNothingCut(&d);

    // The focus starts in the row count, and seven names show the tab order wrapping round.
    QCOMPARE(tabWalk(&d, 6),
             (QStringList{ "edttmsay", "edtsutunsay", "ComboBox1", "Button1", "Button2", "EdtFormAd", "edttmsay" }));
}

void TstRowDialogs::firstRowDevam_data()
{
    QTest::addColumn<QString>("name");
    // A null string leaves the control as it opened, while an empty string is typed as empty.
    QTest::addColumn<QString>("rows");    // null: the default
    QTest::addColumn<QString>("columns"); // null: the default
    QTest::addColumn<QString>("side");    // null: the default; "up": the item above; else typed
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("tmCount");
    QTest::addColumn<bool>("tmOnLeft");
    QTest::addColumn<bool>("readable"); // both programs read the header back

    // The header is rows=columns=3=side=name, with T for SOLDA and D otherwise.
    QTest::addRow("defaults") << "ÖRNEK ŞIK" << QString() << QString() << QString() << "60=48=3=T=ÖRNEK ŞIK" << 60 << true
                              << true;
    // No "=" after the side, which the reader would keep in it as "T=".
    QTest::addRow("empty name") << "" << QString() << QString() << QString() << "60=48=3=T" << 60 << true << true;
    // Up from SOLDA at index 1 chooses SAĞDA, which gives D and marks on the right.
    QTest::addRow("marks on the right") << "SAĞ" << "40" << "24" << "up" << "40=24=3=D=SAĞ" << 40 << false << true;
    // Only the exact text SOLDA gives T; a typed "SOL" gives D.
    QTest::addRow("typed side") << "A" << QString() << QString() << "SOL" << "60=48=3=D=A" << 60 << false << true;
    QTest::addRow("typed SOLDA") << "A" << QString() << QString() << "SOLDA" << "60=48=3=T=A" << 60 << true << true;
    // Counts are padded to two digits; "07" and "01" are kept as typed.
    QTest::addRow("one-digit counts") << "KISA" << "9" << "8" << QString() << "09=08=3=T=KISA" << 9 << true << true;
    QTest::addRow("largest counts") << "B" << "99" << "99" << QString() << "99=99=3=T=B" << 99 << true << true;
    QTest::addRow("counts with a leading 0") << "C" << "07" << "01" << QString() << "07=01=3=T=C" << 7 << true << true;
}

void TstRowDialogs::firstRowDevam()
{
    QFETCH(QString, name);
    QFETCH(QString, rows);
    QFETCH(QString, columns);
    QFETCH(QString, side);
    QFETCH(QString, header);
    QFETCH(int, tmCount);
    QFETCH(bool, tmOnLeft);
    QFETCH(bool, readable);

    QVERIFY(fx->start());
    TDesignState &design = fx->form->Design;
    // Run before the dialog is built, as every first-row test here does.
    design.StartRun();
    // TmOnLeft is set opposite to the expected value, so the result proves that Devam set it.
    design.TmOnLeft = !tmOnLeft;
    // An old name on the main form shows whether Devam replaced it.
    fx->form->EdtFormAd->setText("ESKİ");
    TFrmilkSatir d(design, fx->form.get());

    // Records what the design surface saw while it was open, because the surface is freed before
    // exec() returns.
    struct {
        bool shown = false;
        QString caption, header, mainName;
        int tmCount = -1;
        bool tmOnLeft = false;
        bool dialogOpen = false;
        bool pictures = false;
        int image1 = 0, image3 = 0, image5 = 0;
        // QPointer becomes null when the surface is deleted, which the check after exec() relies
        // on.
        QPointer<QWidget> surface;
    } seen;
    WhenModal("FrmilkSatir", [&](QWidget *) {
        typeInto(d.EdtFormAd, name);
        if (!rows.isNull())
            typeInto(d.edttmsay, rows);
        if (!columns.isNull())
            typeInto(d.edtsutunsay, columns);
        if (side == "up") {
            DesignerFixture::focus(d.ComboBox1);
            QTest::keyClick(d.windowHandle(), Qt::Key_Up);
        } else if (!side.isNull()) {
            typeInto(d.ComboBox1, side);
        }
        // Devam opens the design surface modally while the first-row dialog is still shown;
        // dialogOpen records that.
        WhenModal("FrmDesign", [&](QWidget *m) {
            auto *s = qobject_cast<TFrmDesign *>(m);
            seen.shown = true;
            seen.surface = s;
            seen.caption = s->windowTitle();
            // The header is already written into row 0 when the surface opens.
            seen.header = design.Row(0).TmBas;
            seen.tmCount = design.TmCount;
            seen.tmOnLeft = design.TmOnLeft;
            seen.mainName = fx->form->EdtFormAd->text();
            seen.dialogOpen = d.isVisible();
            seen.pictures = s->Image1 && s->Image3 && s->Image5;
            if (seen.pictures) {
                seen.image1 = s->Image1->height();
                seen.image3 = s->Image3->height();
                seen.image5 = s->Image5->height();
            }
            // Ends the design, after which the first-row dialog closes too.
            s->done(QDialog::Accepted);
        });
        fx->click(d.Button1);
        // If Devam did not close the dialog, Vazgeç ends the modal loop so that exec() returns.
        if (d.isVisible())
            d.Button2Click();
    });
    d.exec();

    QVERIFY(seen.shown);
    // The caption joins its prefix, with two blanks around the dash, to the typed name.
    QCOMPARE(seen.caption, QStringLiteral("SELVORA FORM TANIM  -  ") + name);
    QCOMPARE(seen.header, header);
    QCOMPARE(seen.tmCount, tmCount);
    QCOMPARE(seen.tmOnLeft, tmOnLeft);
    QCOMPARE(seen.mainName, name);
    QVERIFY(seen.dialogOpen);
    // The surface is freed and the dialog closed once the design has ended.
    QVERIFY(!seen.surface);
    QVERIFY(!d.isVisible());
    QCOMPARE(design.Row(0).TmBas, header);
    QVERIFY(fx->requests.isEmpty());
    QVERIFY(seen.pictures);
    // Image1 is four rows taller than Image3 and Image5, at 17 pixels a row; 60 rows give 1088,
    // 1020 and 1020.
    QCOMPARE(seen.image1, (tmCount + 4) * 17);
    QCOMPARE(seen.image3, tmCount * 17);
    QCOMPARE(seen.image5, tmCount * 17);
    if (readable) {
        // The header is read back with the form reader, to check that it keeps the count, the
        // fixed 3, the side and the name.
        const FormHeader read = FormDefinition::ParseHeader(FormDefinition::SplitFields(header));
        QCOMPARE(read.TmSay, tmCount);
        QCOMPARE(read.MinOkuma, 3);
        QCOMPARE(read.TmYon, QString(tmOnLeft ? "T" : "D"));
        QCOMPARE(read.Formad, name);
    }
}

void TstRowDialogs::firstRowRefuses_data()
{
    QTest::addColumn<QString>("refused"); // the edit at fault
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");

    // Counts must be whole numbers from 1 to 99, so 100, 0, negatives, letters, empty and blank
    // are refused.
    const QString rows = rangeMessage("Satır Sayısı", 99);
    const QString columns = rangeMessage("Sütun Sayısı", 99);
    QTest::addRow("rows 100") << "edttmsay" << "100" << rows;
    QTest::addRow("rows 99999999") << "edttmsay" << "99999999" << rows;
    QTest::addRow("rows int limit") << "edttmsay" << "2147483647" << rows;
    QTest::addRow("rows letters") << "edttmsay" << "abc" << rows;
    QTest::addRow("rows empty") << "edttmsay" << "" << rows;
    QTest::addRow("rows 0") << "edttmsay" << "0" << rows;
    QTest::addRow("rows -5") << "edttmsay" << "-5" << rows;
    QTest::addRow("columns 100") << "edtsutunsay" << "100" << columns;
    QTest::addRow("columns empty") << "edtsutunsay" << "" << columns;
    QTest::addRow("columns blank") << "edtsutunsay" << " " << columns;
    const QString separators = separatorMessage("Form Adı");
    QTest::addRow("name with =") << "EdtFormAd" << "YUZ=1" << separators;
    QTest::addRow("name with [") << "EdtFormAd" << "[AD" << separators;
    QTest::addRow("name with ]") << "EdtFormAd" << "AD]" << separators;
    QTest::addRow("name with ~") << "EdtFormAd" << "A~" << separators;
    QTest::addRow("name with Ω") << "EdtFormAd" << "DİRENÇ Ω" << foreignMessage("Form Adı", "Ω");
    const QString control = QStringLiteral("Form Adı içinde satır sonu ve kontrol karakterleri kullanılamaz.");
    QTest::addRow("name with a pasted line break") << "EdtFormAd" << "SINAV\r\n2024" << control;
    QTest::addRow("name with a pasted tab") << "EdtFormAd" << "SINAV\t2024" << control;
    // Names that could lead out of the folder or are not valid file names get this refusal.
    const QString path = FileNameRefusal(QStringLiteral("Form Adı"));
    QTest::addRow("name leading out of the folder") << "EdtFormAd" << "../DIŞ" << path;
    QTest::addRow("name with \\") << "EdtFormAd" << "SINAV\\2024" << path;
    QTest::addRow("name with a quote") << "EdtFormAd" << "SINAV\"ORNEK" << path;
    QTest::addRow("name of two dots") << "EdtFormAd" << ".." << path;
    QTest::addRow("device name") << "EdtFormAd" << "Aux" << path;
}

// The first-row dialog stays open, writes nothing and opens no surface while
// a count or the name cannot stand in the header.
void TstRowDialogs::firstRowRefuses()
{
    QFETCH(QString, refused);
    QFETCH(QString, typed);
    QFETCH(QString, message);

    QVERIFY(fx->start());
    TDesignState &design = fx->form->Design;
    design.StartRun();
    // A count of 33 that must survive the refusal.
    design.TmCount = 33;
    fx->form->EdtFormAd->setText("ESKİ");
    TFrmilkSatir d(design, fx->form.get());
    // Counts the design surfaces it closes; zero shows that none opened.
    ModalCloser surfaces(ModalCloser::Surface);
    struct {
        bool stayed = false;
        QString focus;
        QString header;
    } seen;
    WhenModal("FrmilkSatir", [&](QWidget *m) {
        typeInto(d.EdtFormAd, "AD");
        typeInto(d.findChild<QLineEdit *>(refused), typed);
        fx->click(d.Button1);
        seen.stayed = m->isVisible() && QApplication::activeModalWidget() == m;
        seen.focus = focused() ? focused()->objectName() : QString();
        // The header is read before Vazgeç, while the dialog is still open after the refusal.
        seen.header = design.Row(0).TmBas;
        d.Button2Click();
    });
    d.exec();
    QVERIFY(seen.stayed);
    QCOMPARE(surfaces.closed, 0);
    QCOMPARE(seen.focus, refused);
    QCOMPARE(seen.header, QString());
    QCOMPARE(design.TmCount, 33);
    // The refusal also leaves the main form's name unchanged.
    QCOMPARE(fx->form->EdtFormAd->text(), QStringLiteral("ESKİ"));
    fx->verifyOnlyRefusal(message);
}

void TstRowDialogs::firstRowLeftWithoutDesign_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::addRow("Vazgeç") << false;
    QTest::addRow("close box") << true;
}

void TstRowDialogs::firstRowLeftWithoutDesign()
{
    QFETCH(bool, closeBox);

    QVERIFY(fx->start());
    TDesignState &design = fx->form->Design;
    design.StartRun();
    design.TmCount = 33;
    design.TmOnLeft = false;
    fx->form->EdtFormAd->setText("ESKİ");
    TFrmilkSatir d(design, fx->form.get());
    bool seen = false; // closed by the way under test
    WhenModal("FrmilkSatir", [&](QWidget *m) {
        typeInto(d.EdtFormAd, "YENİ");
        typeInto(d.edttmsay, "20");
        // Unlike the row dialog, this dialog closes from the window close as well as from Vazgeç.
        if (closeBox)
            m->windowHandle()->close();
        else
            fx->click(d.Button2);
        seen = !m->isVisible();
        if (seen)
            return;
        // Reached only when the way under test left the dialog open; Vazgeç then ends the modal
        // loop.
        d.Button2Click();
    });
    d.exec();
    QVERIFY(seen);
    QVERIFY(!d.isVisible());
    // Leaving the dialog writes nothing: no header, the old count, side and name.
    QCOMPARE(design.Row(0).TmBas, QString());
    QCOMPARE(design.TmCount, 33);
    QVERIFY(!design.TmOnLeft);
    QCOMPARE(fx->form->EdtFormAd->text(), QStringLiteral("ESKİ"));
    QVERIFY(fx->requests.isEmpty());
}

void TstRowDialogs::firstRowKeysDoNothing()
{
    QVERIFY(fx->start());
    TDesignState &design = fx->form->Design;
    design.StartRun();
    TFrmilkSatir d(design, fx->form.get());

    // Ends every design surface that opens, noting what opened it.
    QString pressing;
    QStringList surfaceOpenedBy;
    bool closeRefused = false;
    // Polls every 20 ms for an active design surface and closes any one it finds, so that a key
    // that opened a surface is recorded and cannot block the test.
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&] {
        auto *s = qobject_cast<TFrmDesign *>(QApplication::activeModalWidget());
        if (!s || !s->isVisible())
            return;
        surfaceOpenedBy << pressing;
        // While the new form is designed the dialog cannot be closed under it.
        closeRefused = !d.windowHandle()->close() && d.isVisible();
        s->done(QDialog::Accepted);
    });
    closer.start(20);

    QStringList stayed;
    WhenModal("FrmilkSatir", [&](QWidget *m) {
        typeInto(d.EdtFormAd, "AD");
        for (QWidget *w : std::initializer_list<QWidget *>{ d.edttmsay, d.ComboBox1, d.EdtFormAd }) {
            DesignerFixture::focus(w);
            // The label is set before each key, so a surface opened by that key is recorded under
            // it.
            pressing = "Enter in " + w->objectName();
            QTest::keyClick(m->windowHandle(), Qt::Key_Return);
            pressing = "Escape in " + w->objectName();
            QTest::keyClick(m->windowHandle(), Qt::Key_Escape);
            // A control counts only if neither Enter nor Escape closed the dialog or wrote a
            // header.
            if (m->isVisible() && QApplication::activeModalWidget() == m && design.Row(0).TmBas.isEmpty())
                stayed << w->objectName();
        }
        pressing = "Devam";
        fx->click(d.Button1);
        if (d.isVisible())
            d.Button2Click();
    });
    d.exec();
    QCOMPARE(stayed, (QStringList{ "edttmsay", "ComboBox1", "EdtFormAd" }));
    // Only Devam opened a surface; no Enter or Escape did.
    QCOMPARE(surfaceOpenedBy, QStringList{ "Devam" });
    QVERIFY(closeRefused);
    // The default counts and side with the typed name.
    QCOMPARE(design.Row(0).TmBas, QStringLiteral("60=48=3=T=AD"));
}

// "Yeni Form" to the surface's close: the grid's header edits come from the
// header the dialog wrote.
void TstRowDialogs::newFormHeaderReadAgain()
{
    QVERIFY(fx->start());
    TMainFrm *w = fx->form.get();
    bool designed = false;
    WhenModal("FrmilkSatir", [&](QWidget *m) {
        auto *d = static_cast<TFrmilkSatir *>(m);
        typeInto(d->EdtFormAd, "YENİ FORM");
        typeInto(d->edttmsay, "9");
        typeInto(d->edtsutunsay, "5");
        WhenModal("FrmDesign", [&](QWidget *s) {
            designed = true;
            // Closing the window ends the design surface, unlike the row dialog, which refuses a
            // close.
            s->windowHandle()->close();
        });
        fx->click(d->Button1);
        if (d->isVisible())
            d->Button2Click();
    });
    // SpeedButton1 starts a new form by opening the first-row dialog, whose callback is set above.
    fx->click(w->SpeedButton1);
    QTRY_VERIFY(designed);
    // Waits until both modal windows have gone before reading the main form.
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // Memo2 holds the single header line, and the grid's edits below show its counts, side and
    // name.
    QCOMPARE(w->Memo2->Lines(), QStringList{ "09=05=3=T=YENİ FORM" });
    QCOMPARE(w->EdtTMSayi->text(), QStringLiteral("09"));
    QCOMPARE(w->EdtSutSayi->text(), QStringLiteral("05"));
    QCOMPARE(w->EdtTMYer->currentText(), QStringLiteral("SOLDA"));
    QCOMPARE(w->EdtFormAd->text(), QStringLiteral("YENİ FORM"));
    QVERIFY(fx->errorBoxes().isEmpty());
}

DESIGNER_TEST_MAIN(TstRowDialogs)
#include "tst_rowdialogs.moc"
