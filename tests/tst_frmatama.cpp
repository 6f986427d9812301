// The field assignment dialog: its width rule, what it shows, what "Devam"
// writes and to which record, and the edits' input limits.
#include "recordedmessages.h"
#include "dialogs.h"
#include "frmatamau.h"
#include "definitiontable.h"
#include "memfmt.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <QtTest>
#include <QtWidgets>

namespace {

// Builds one definition record around a field. The form-wide values (60, 48, 3, "T") and the H, X
// and digit values are the same every time. The caller picks only the position, the arrangement,
// the constant, the minimum reading and the check. By default the constant is empty, the minimum
// is 0 and there is no check.
FmtRecord record(int sira, const QString &alanAd, int tmBas, int tmBit, int sutunBas, int sutunBit,
                 const QString &yatDik, const QString &sabit = QString(), int minOk = 0,
                 const QString &kontrol = QString())
{
    FmtRecord r;
    r.Sira = sira;
    r.Tmsay = 60;
    r.Sutunsay = 48;
    r.MinOkuma = 3;
    r.TmYon = QStringLiteral("T");
    r.field.TmBas = tmBas;
    r.field.TmBit = tmBit;
    r.field.Sutunbas = sutunBas;
    r.field.SutunBit = sutunBit;
    r.field.HSabit = QStringLiteral("H");
    r.field.YatDik = yatDik;
    r.field.Deger = QStringLiteral("0123456789");
    r.field.XSabit = QStringLiteral("X");
    r.field.AlanAd = alanAd;
    r.field.Sabit = sabit;
    r.field.MinAlanOkuma = minOk;
    r.field.Kontrol = kontrol;
    return r;
}

// Three fields: a number, a name and a class, then any more given.
void fill(TDefinitionTable &t, const QList<FmtRecord> &more = {})
{
    // Rows 0 to 2 always hold [NO], [AD] and [SINIF], so any extra record from `more` lands at row
    // 3. [NO] is vertical over columns 1 to 6 with check "S". [AD] is horizontal with constant
    // "ALİ" and minimum 7. [SINIF] is vertical over columns 8 to 9, which gives a width of 2.
    QList<FmtRecord> records{ record(1, QStringLiteral("[NO]"), 5, 14, 1, 6, QStringLiteral("D"), QString(), 0, QStringLiteral("S")),
                              record(2, QStringLiteral("[AD]"), 20, 29, 1, 26, QStringLiteral("Y"), QStringLiteral("ALİ"), 7),
                              record(3, QStringLiteral("[SINIF]"), 30, 39, 8, 9, QStringLiteral("D")) };
    records += more;
    // Only the field part of each record is loaded. The form-wide values reach the table through
    // the header built below, which repeats what record() sets.
    QList<FieldDefinition> fields;
    for (const FmtRecord &r : records)
        fields << r.field;
    FormHeader h;
    h.TmSay = 60;
    h.SutunSay = 48;
    h.MinOkuma = 3;
    h.TmYon = QStringLiteral("T");
    t.Load(h, fields);
}


// Runs RunFieldAssignment and hands the open dialog to `act`, which closes it.
// A dialog still open afterwards is closed so that the test never hangs.
bool runOpened(QWidget *parent, TDefinitionTable *table, int row, const std::function<void(TFrmAtama *)> &act)
{
    // Tells the caller whether a TFrmAtama ever became the active modal widget; emptyTableMessage
    // expects it to stay false.
    bool seen = false;
    // A zero timer fires on the first pass of an event loop. Here that is the dialog's modal loop,
    // started by RunFieldAssignment below. So the lambda finds the dialog already open and fully
    // set up.
    QTimer::singleShot(0, [&] {
        // If no modal widget is active, or the active one is not a TFrmAtama, the cast gives null.
        // In that case `act` is never called and `seen` stays false.
        auto *dlg = qobject_cast<TFrmAtama *>(QApplication::activeModalWidget());
        if (dlg) {
            seen = true;
            act(dlg);
            // Result code 100 is neither Accepted nor Rejected, so a dialog closed here can't be
            // mistaken for one that `act` confirmed or cancelled.
            if (dlg->isVisible())
                dlg->done(100);
        }
    });
    RunFieldAssignment(parent, table, row);
    return seen;
}

// Sends each QChar as the event text with Qt::Key_unknown. Characters that have no key code, such
// as Ğ, still reach the widget unchanged.
void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, w, Qt::Key_unknown, c, Qt::NoModifier);
}

// The refusals of a constant in field [AD].
const QString kControlInConstant = QStringLiteral("[AD] alanı için girilen Sabit içinde satır sonu, sekme gibi kontrol "
                                                  "karakterleri kullanılamaz: veri dosyasında her form tek bir satırdır.");
// Builds the expected refusal for a character the data file can't hold. `named` is either the
// character in quotes or its U+ code, as the rows of constantRefused_data pass it.
QString foreignInConstant(const QString &named)
{
    return QStringLiteral("[AD] alanı için girilen Sabit içinde ") + named
        + QStringLiteral(" karakteri kullanılamaz: veri dosyası bu karakteri tutamaz.");
}

} // namespace

// Each private slot is one test. A slot ending in _data supplies the rows for the slot of the same
// name without that suffix.
class TestFrmAtama : public QObject {
    Q_OBJECT

private slots:
    void layout();
    void fillsFromRecord();
    void widthRule_data();
    void widthRule();
    void devamWritesItsOwnRecord();
    void enterConfirms_data();
    void enterConfirms();
    void cancelWritesNothing_data();
    void cancelWritesNothing();
    void emptyConstantAndTypedCheck();
    void checkStoredAsTyped_data();
    void checkStoredAsTyped();
    void typingStopsAtWidth();
    void longerStoredConstantKept();
    void constantRefused_data();
    void constantRefused();
    void spinRefusesTyping();
    void emptyTableMessage();
};

void TestFrmAtama::layout()
{
    TDefinitionTable t;
    fill(t);
    TFrmAtama f(nullptr, &t, 0);
    QCOMPARE(f.windowTitle(), QStringLiteral("FrmAtama"));
    QCOMPARE(f.objectName(), QStringLiteral("FrmAtama"));
    // Equal minimum and maximum sizes fix the dialog's size, so the operator can't resize it.
    QVERIFY(f.width() >= 338 && f.height() >= 149);
    QCOMPARE(f.minimumSize(), f.maximumSize());
    QVERIFY(f.windowFlags() & Qt::CustomizeWindowHint);
    // With no close button and no system menu, the buttons are the only way out;
    // cancelWritesNothing relies on Esc doing nothing either.
    QVERIFY(!(f.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(f.windowFlags() & Qt::WindowSystemMenuHint));
    QCOMPARE(f.palette().color(QPalette::Window), QColor(0xD7, 0xD7, 0xD7));

    QCOMPARE(f.Label1->text(), QStringLiteral("Sıra:"));
    QCOMPARE(f.Label2->text(), QStringLiteral("Alan Adı:"));
    QCOMPARE(f.Label9->text(), QStringLiteral("Sabit"));
    QCOMPARE(f.Label10->text(), QStringLiteral("Minimum Okuma:"));
    QCOMPARE(f.Label11->text(), QStringLiteral("Kontrol:"));
    QCOMPARE(f.LbSira->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
    QCOMPARE(f.LbAlanAd->palette().color(QPalette::WindowText), QColor(0x80, 0, 0));
    QCOMPARE(f.BitBtn1->text(), QStringLiteral("Devam"));
    QVERIFY(f.BitBtn1->isDefault());
    QCOMPARE(f.SpeedButton2->text(), QStringLiteral("Vazgeç"));

    QCOMPARE(f.EdtMinOk->minimum(), 0);
    QCOMPARE(f.EdtMinOk->maximum(), 100);
    QVERIFY(f.EdtKontrol->isEditable());
    QStringList items;
    for (int i = 0; i < f.EdtKontrol->count(); ++i)
        items << f.EdtKontrol->itemText(i);
    // The first item is empty, so choosing "no check" is one of the items. A stored empty check
    // therefore shows as an empty current text.
    QCOMPARE(items, QStringList({ "", "S", "*", "B" }));

    // These object names are the ones enterConfirms and cancelWritesNothing look up with
    // findChild. Renaming a widget breaks those tests too.
    for (const char *name : { "Label1", "LbSira", "Label2", "LbAlanAd", "Label9", "EdtSabit", "Label10", "EdtMinOk",
                              "Label11", "EdtKontrol", "BitBtn1", "SpeedButton2" })
        QVERIFY2(f.findChild<QWidget *>(QLatin1String(name)), name);
}

void TestFrmAtama::fillsFromRecord()
{
    TDefinitionTable t;
    fill(t);
    // Row 1 is [AD]: Sira 2, constant "ALİ", minimum 7 and no check, so the combo's current text
    // is empty.
    TFrmAtama f(nullptr, &t, 1);
    QCOMPARE(f.LbSira->text(), QStringLiteral("2"));
    QCOMPARE(f.LbAlanAd->text(), QStringLiteral("[AD]"));
    QCOMPARE(f.EdtSabit->text(), QStringLiteral("ALİ"));
    QCOMPARE(f.EdtMinOk->value(), 7);
    QCOMPARE(f.EdtKontrol->currentText(), QString());
}

// Only an upper-case "Y" measures rows. For example, rows 1 to 20 and rows 20 to 1 both give 20,
// as the row count plus one. Any other value measures columns: 12 back to 3 gives 10, and 3 to 7
// gives 5, even when the value is "y" or empty.
void TestFrmAtama::widthRule_data()
{
    QTest::addColumn<int>("tmBas");
    QTest::addColumn<int>("tmBit");
    QTest::addColumn<int>("sutunBas");
    QTest::addColumn<int>("sutunBit");
    QTest::addColumn<QString>("yatDik");
    QTest::addColumn<int>("width");
    QTest::newRow("vertical, one column over ten rows") << 1 << 10 << 5 << 5 << "D" << 1;
    QTest::newRow("horizontal, rows 1 to 20") << 1 << 20 << 3 << 12 << "Y" << 20;
    QTest::newRow("horizontal, rows upwards") << 20 << 1 << 3 << 12 << "Y" << 20;
    QTest::newRow("vertical, columns backwards") << 1 << 10 << 12 << 3 << "D" << 10;
    QTest::newRow("lower-case y counts as vertical") << 1 << 20 << 3 << 7 << "y" << 5;
    QTest::newRow("empty arrangement counts as vertical") << 1 << 20 << 3 << 7 << "" << 5;
    QTest::newRow("other letter counts as vertical") << 1 << 20 << 9 << 9 << "X" << 1;
}

void TestFrmAtama::widthRule()
{
    QFETCH(int, tmBas);
    QFETCH(int, tmBit);
    QFETCH(int, sutunBas);
    QFETCH(int, sutunBit);
    QFETCH(QString, yatDik);
    QFETCH(int, width);
    Messages m;
    TDefinitionTable t;
    // The record under test is added at row 3 with check "B", so the dialog must show a check that
    // is not the first item.
    fill(t, { record(4, QStringLiteral("[X]"), tmBas, tmBit, sutunBas, sutunBit, yatDik, QString(), 0, QStringLiteral("B")) });
    int seenWidth = -1;
    QString seenKontrol;
    QString afterTyping;
    QVERIFY(runOpened(nullptr, &t, 3, [&](TFrmAtama *d) {
        seenWidth = d->SabitMaxLength();
        seenKontrol = d->EdtKontrol->currentText();
        d->EdtSabit->setFocus();
        // Thirty characters is more than any width in the rows, so the edit must stop at exactly
        // `width` characters.
        QTest::keyClicks(d->EdtSabit, QString(30, u'7'));
        afterTyping = d->EdtSabit->text();
        // SpeedButton1Click is called directly rather than through a click. The record afterwards
        // holds the typed constant, so this call writes the values.
        d->SpeedButton1Click();
    }));
    QCOMPARE(seenWidth, width);
    QCOMPARE(seenKontrol, QStringLiteral("B"));
    QCOMPARE(afterTyping, QString(width, u'7'));
    QCOMPARE(t.Record(3).field.Sabit, QString(width, u'7'));
    // A constant that fits and holds no refused character raises no message.
    QVERIFY(m.requests.isEmpty());
}

// The dialog writes the record it was opened for, even when the grid's
// current row has moved meanwhile (a sheet decoded while it is open).
void TestFrmAtama::devamWritesItsOwnRecord()
{
    TDefinitionTable t;
    fill(t);
    TMemFmt shown(&t);
    QTableView grid;
    grid.setModel(&shown);
    // The dialog is opened for row 1, taken from the grid's current row at that moment.
    grid.setCurrentIndex(shown.index(1, 0));
    // Copies of rows 0 and 2 are taken before the dialog opens, to show later that neither was
    // touched.
    const FmtRecord r0 = t.Record(0);
    const FmtRecord r2 = t.Record(2);

    QVERIFY(runOpened(&grid, &t, grid.currentIndex().row(), [&](TFrmAtama *d) {
        // Moving the grid to row 2 while the dialog is open must not change which record "Devam"
        // writes.
        grid.setCurrentIndex(shown.index(2, 0));
        d->EdtSabit->setText(QStringLiteral("VELİ"));
        d->EdtMinOk->setValue(9);
        d->EdtKontrol->setEditText(QStringLiteral("*"));
        // A real mouse click on BitBtn1 ("Devam") must both close the dialog and accept it.
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Accepted));
    }));
    QCOMPARE(t.Record(1).field.Sabit, QStringLiteral("VELİ"));
    QCOMPARE(t.Record(1).field.MinAlanOkuma, 9);
    QCOMPARE(t.Record(1).field.Kontrol, QStringLiteral("*"));
    QCOMPARE(t.Record(1).Sira, 2);
    QCOMPARE(t.Record(1).field.AlanAd, QStringLiteral("[AD]"));
    for (int i : { 0, 2 }) {
        const FmtRecord &was = i == 0 ? r0 : r2;
        QCOMPARE(t.Record(i).field.Sabit, was.field.Sabit);
        QCOMPARE(t.Record(i).field.MinAlanOkuma, was.field.MinAlanOkuma);
        QCOMPARE(t.Record(i).field.Kontrol, was.field.Kontrol);
    }
    // The grid shows the new values at once.
    QCOMPARE(shown.data(shown.index(1, TMemFmt::ColSabit)).toString(), QStringLiteral("VELİ"));
}

// BitBtn1 is the default button, so Return must confirm from each of these controls.
void TestFrmAtama::enterConfirms_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("in the constant") << "EdtSabit";
    QTest::newRow("in the spin edit") << "EdtMinOk";
    QTest::newRow("in the check combo") << "EdtKontrol";
}

void TestFrmAtama::enterConfirms()
{
    QFETCH(QString, focus);
    TDefinitionTable t;
    fill(t);
    int result = -1;
    QVERIFY(runOpened(nullptr, &t, 2, [&](TFrmAtama *d) {
        // Row 2 is [SINIF] with width 2, so the one-letter constant "Z" fits.
        d->EdtSabit->setText(QStringLiteral("Z"));
        d->EdtKontrol->setEditText(QStringLiteral("S"));
        auto *w = d->findChild<QWidget *>(focus);
        w->setFocus();
        // For an editable combo, focus can rest on its inner line edit rather than on `w`. So the
        // key goes to whatever has focus, and to `w` only when nothing does.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Return);
        result = d->result();
    }));
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(t.Record(2).field.Sabit, QStringLiteral("Z"));
    QCOMPARE(t.Record(2).field.Kontrol, QStringLiteral("S"));
}

void TestFrmAtama::cancelWritesNothing_data()
{
    // Each row names the control that has focus when Esc is pressed; an empty name skips the Esc
    // step.
    QTest::addColumn<QString>("escapeIn"); // the control that has the focus when Esc is pressed first; empty: none
    QTest::newRow("Vazgeç") << "";
    QTest::newRow("Esc in the constant, then Vazgeç") << "EdtSabit";
    QTest::newRow("Esc in the check, then Vazgeç") << "EdtKontrol";
    QTest::newRow("Esc in the minimum, then Vazgeç") << "EdtMinOk";
}

// Only "Vazgeç" cancels: Esc does nothing.
void TestFrmAtama::cancelWritesNothing()
{
    QFETCH(QString, escapeIn);
    TDefinitionTable t;
    fill(t);
    QVERIFY(runOpened(nullptr, &t, 0, [&](TFrmAtama *d) {
        d->EdtSabit->setText(QStringLiteral("1"));
        d->EdtMinOk->setValue(50);
        d->EdtKontrol->setEditText(QStringLiteral("B"));
        if (!escapeIn.isEmpty()) {
            auto *w = d->findChild<QWidget *>(escapeIn);
            w->setFocus();
            // The key is sent to the window, so it reaches whichever control has focus, as a real
            // key press would.
            QTest::keyClick(d->windowHandle(), Qt::Key_Escape);
            QVERIFY(d->isVisible());
            QCOMPARE(d->EdtSabit->text(), QStringLiteral("1"));
            QCOMPARE(d->EdtKontrol->currentText(), QStringLiteral("B"));
        }
        QTest::mouseClick(d->SpeedButton2, Qt::LeftButton);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->result(), int(QDialog::Rejected));
    }));
    // These are row 0's values from fill(): no constant, minimum 0 and check "S". Any change here
    // means the cancel wrote something.
    QCOMPARE(t.Record(0).field.Sabit, QString());
    QCOMPARE(t.Record(0).field.MinAlanOkuma, 0);
    QCOMPARE(t.Record(0).field.Kontrol, QStringLiteral("S"));
}

void TestFrmAtama::emptyConstantAndTypedCheck()
{
    TDefinitionTable t;
    fill(t);
    TFrmAtama f(nullptr, &t, 1);
    // Built directly, the dialog gets its width by hand from the field's Width(); widthRule shows
    // that RunFieldAssignment already sets it.
    f.SetSabitMaxLength(int(t.Record(1).field.Width()));
    f.EdtSabit->clear();
    f.EdtKontrol->setFocus();
    f.EdtKontrol->lineEdit()->selectAll();
    // Thirty-five characters are typed over the whole check text, but only 30 are stored, so the
    // check's edit takes at most 30 characters.
    QTest::keyClicks(f.EdtKontrol->lineEdit(), QString(35, u'k'));
    f.SpeedButton1Click();
    QCOMPARE(t.Record(1).field.Sabit, QString()); // decoded again
    QCOMPARE(t.Record(1).field.Kontrol, QString(30, u'k'));
    QCOMPARE(f.EdtKontrol->count(), 4); // typing adds no item
}

void TestFrmAtama::checkStoredAsTyped_data()
{
    // Lower-case "s" and "b" must not turn into the items "S" or "B". The trailing blank in "s "
    // must be kept, and "ş" tests a letter with no key code.
    QTest::addColumn<QString>("typed");
    QTest::newRow("s") << "s";
    QTest::newRow("b") << "b";
    QTest::newRow("S") << "S";
    QTest::newRow("s and a blank") << "s ";
    QTest::newRow("star") << "*";
    QTest::newRow("ş") << "ş";
}

// A check typed into the combo and confirmed with Enter is stored as typed:
// no item is completed or chosen for it.
void TestFrmAtama::checkStoredAsTyped()
{
    QFETCH(QString, typed);
    TDefinitionTable t;
    fill(t);
    QVERIFY(runOpened(nullptr, &t, 2, [&](TFrmAtama *d) {
        // Keys are sent to the window handle, which passes them to the focus widget only once the
        // window is active and focus has really moved.
        d->activateWindow();
        d->EdtKontrol->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d->EdtKontrol));
        for (const QChar c : typed)
            QTest::sendKeyEvent(QTest::KeyAction::Click, d->windowHandle(), Qt::Key_unknown, c, Qt::NoModifier);
        QTest::keyClick(d->windowHandle(), Qt::Key_Return);
        QVERIFY(!d->isVisible());
    }));
    QCOMPARE(t.Record(2).field.Kontrol, typed);
}

void TestFrmAtama::typingStopsAtWidth()
{
    TDefinitionTable t;
    fill(t);
    // Row 0 is [NO], which has a width of 6 (see the comment below).
    TFrmAtama f(nullptr, &t, 0); // vertical over columns 1 to 6: width 6
    f.SetSabitMaxLength(int(t.Record(0).field.Width()));
    QCOMPARE(f.SabitMaxLength(), 6);
    f.EdtSabit->setFocus();
    QTest::keyClicks(f.EdtSabit, QStringLiteral("12345"));
    // After "12345" only one place is left, so of "ĞÜŞ" only "Ğ" gets in, giving six characters.
    typeText(f.EdtSabit, QStringLiteral("ĞÜŞ"));
    QCOMPARE(f.EdtSabit->text(), QStringLiteral("12345Ğ"));

    // Replacing a selection within the width is fine; an insertion is cut to what fits.
    f.EdtSabit->setSelection(0, 2);
    // The first typed "a" replaces the selected "12", leaving five characters. Then "b" fills the
    // sixth place, so the length never goes over 6.
    typeText(f.EdtSabit, QStringLiteral("ab"));
    QCOMPARE(f.EdtSabit->text(), QStringLiteral("ab345Ğ"));
    // Backspace at position 2 removes "b", leaving "a345Ğ" with the cursor at 1. Inserting "xyz"
    // then has room for one character, so only "x" is kept, giving "ax345Ğ".
    f.EdtSabit->setCursorPosition(2);
    QTest::keyClick(f.EdtSabit, Qt::Key_Backspace);
    f.EdtSabit->insert(QStringLiteral("xyz"));
    QCOMPARE(f.EdtSabit->text(), QStringLiteral("ax345Ğ"));
}

// A constant from the file longer than the field is shown and written whole;
// the operator may shorten it but not lengthen it.
void TestFrmAtama::longerStoredConstantKept()
{
    TDefinitionTable t;
    // The field is vertical over columns 4 to 6, so its width is 3. Its stored constant,
    // "ABCDEFG", is 7 characters long.
    fill(t, { record(4, QStringLiteral("[K]"), 1, 10, 4, 6, QStringLiteral("D"), QStringLiteral("ABCDEFG")) });
    QString shown, afterTyping, afterBackspace, afterMoreTyping;
    QVERIFY(runOpened(nullptr, &t, 3, [&](TFrmAtama *d) {
        shown = d->EdtSabit->text();
        d->EdtSabit->setFocus();
        d->EdtSabit->end(false);
        // Typing at the end would make a 7-character text longer, so the "x" is dropped.
        QTest::keyClicks(d->EdtSabit, QStringLiteral("x"));
        afterTyping = d->EdtSabit->text();
        d->SpeedButton1Click();
    }));
    QCOMPARE(shown, QStringLiteral("ABCDEFG"));
    QCOMPARE(afterTyping, QStringLiteral("ABCDEFG"));
    QCOMPARE(t.Record(3).field.Sabit, QStringLiteral("ABCDEFG"));

    QVERIFY(runOpened(nullptr, &t, 3, [&](TFrmAtama *d) {
        d->EdtSabit->setFocus();
        d->EdtSabit->end(false);
        // Backspace shortens the text to 6 characters, which is accepted even though 6 is still
        // over the width of 3. A change may make the text shorter but never longer.
        QTest::keyClick(d->EdtSabit, Qt::Key_Backspace);
        afterBackspace = d->EdtSabit->text();
        d->EdtSabit->setSelection(0, 1);
        QTest::keyClicks(d->EdtSabit, QStringLiteral("z")); // same length, still beyond the width
        afterMoreTyping = d->EdtSabit->text();
        d->SpeedButton1Click();
    }));
    QCOMPARE(afterBackspace, QStringLiteral("ABCDEF"));
    QCOMPARE(afterMoreTyping, QStringLiteral("ABCDEF"));
    QCOMPARE(t.Record(3).field.Sabit, QStringLiteral("ABCDEF"));
}

void TestFrmAtama::constantRefused_data()
{
    // Each row gives the stored constant, the field width, how the entry reaches the edit, the
    // edit's expected text and the expected refusal.
    QTest::addColumn<QString>("stored"); // the record's constant
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("how");    // "paste" or "type" over the whole edit; "keep" leaves it
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("shown");  // the edit's text afterwards
    QTest::addColumn<QString>("refusal"); // empty: "Devam" takes it
    // The emoji is one character made of two UTF-16 units. The one-character field checks that
    // cutting to width never splits it.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    QTest::addRow("spreadsheet cell with CR LF") << "" << 6 << "paste" << "AB\r\n" << "AB\r\n" << kControlInConstant;
    QTest::addRow("lone CR inside") << "" << 6 << "paste" << "A\rB" << "A\rB" << kControlInConstant;
    QTest::addRow("LF inside") << "" << 6 << "paste" << "A\nB" << "A\nB" << kControlInConstant;
    QTest::addRow("tab between cells") << "" << 6 << "paste" << "A\tB" << "A\tB" << kControlInConstant;
    QTest::addRow("control character 1F") << "X" << 6 << "paste" << "A\x1F" << "A\x1F" << kControlInConstant;
    // The message names only the first refused character, "Ж". The next row shows that "ä" is
    // accepted and that "日" is named on its own.
    QTest::addRow("Cyrillic, umlaut and CJK") << "" << 6 << "paste" << "Жä日" << "Жä日" << foreignInConstant("\"Ж\"");
    QTest::addRow("umlaut kept, CJK typed") << "" << 6 << "type" << "ä日" << "ä日" << foreignInConstant("\"日\"");
    // The emoji is one character: never cut to half of its two UTF-16 units.
    QTest::addRow("emoji in a one-character field") << "" << 1 << "paste" << emoji << emoji
                                                    << foreignInConstant(u'"' + emoji + u'"');
    QTest::addRow("emoji after a letter") << "" << 2 << "paste" << u'A' + emoji << u'A' + emoji
                                          << foreignInConstant(u'"' + emoji + u'"');
    // A character that can't be seen is named by its U+ code rather than shown in quotes.
    QTest::addRow("invisible zero-width space named by its code") << "" << 6 << "paste" << "A\u200BB" << "A\u200BB"
                                                                  << foreignInConstant("U+200B");
    // Width 16 holds all 14 characters, so Turkish letters, "€" and "=" must be accepted whole.
    QTest::addRow("Turkish letters and signs") << "" << 16 << "type" << "ĞÜŞİÖÇığüşöç€=" << "ĞÜŞİÖÇığüşöç€=" << "";
    QTest::addRow("pasted blanks and letters") << "" << 6 << "paste" << " A B " << " A B " << "";
    // A control character that is already in the file's constant passes while the text stays
    // unchanged. The next row shows that adding even one letter brings the check back.
    QTest::addRow("constant of the file kept as it is") << "A\tB" << 6 << "keep" << "" << "A\tB" << "";
    QTest::addRow("constant of the file changed") << "A\tB" << 6 << "type" << "A\tBC" << "A\tBC" << kControlInConstant;
}

// A constant goes into every data line: a line break would split each record
// and a character the code page cannot hold would be written as "?". "Devam"
// refuses both, names the field and the character, and keeps the dialog open.
void TestFrmAtama::constantRefused()
{
    QFETCH(QString, stored);
    QFETCH(int, width);
    QFETCH(QString, how);
    QFETCH(QString, entry);
    QFETCH(QString, shown);
    QFETCH(QString, refusal);
    Messages m;
    TDefinitionTable t;
    // The extra record is named [AD], the name the expected messages use. Its columns run from 11
    // to 10 + width, so for width 6 they are 11 to 16, which is 6 columns.
    fill(t, { record(4, QStringLiteral("[AD]"), 1, 10, 11, 10 + width, QStringLiteral("D"), stored) });
    bool stayedOpen = false;
    bool focusBack = false;
    QString inEdit;
    QVERIFY(runOpened(nullptr, &t, 3, [&](TFrmAtama *d) {
        d->activateWindow();
        d->EdtSabit->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(d->EdtSabit));
        QWindow *win = d->windowHandle();
        if (how == u"paste") {
            // Ctrl+A followed by Ctrl+V replaces the whole edit with the clipboard text, control
            // characters included.
            QGuiApplication::clipboard()->setText(entry);
            QTest::keyClick(win, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(win, Qt::Key_V, Qt::ControlModifier);
        } else if (how == u"type") {
            // The part that the record holds already stays; the rest is typed.
            d->EdtSabit->end(false);
            // For example, with stored "A\tB" and entry "A\tBC", only "C" is typed after the end.
            // An entry that doesn't begin with the stored text is typed over a full selection
            // instead.
            const QString typed = entry.startsWith(stored) ? entry.mid(stored.size()) : entry;
            if (!entry.startsWith(stored))
                QTest::keyClick(win, Qt::Key_A, Qt::ControlModifier);
            for (const QChar c : typed)
                QTest::sendKeyEvent(QTest::KeyAction::Click, win, Qt::Key_unknown, c, Qt::NoModifier);
        }
        inEdit = d->EdtSabit->text();
        // Return goes through the default button, so this is "Devam" as the operator would press
        // it.
        QTest::keyClick(win, Qt::Key_Return);
        stayedOpen = d->isVisible();
        if (!stayedOpen)
            return;
        // After a refusal the focus must be back on the constant edit, so the operator can correct
        // it straight away.
        focusBack = QApplication::focusWidget() == d->EdtSabit;
        // Put right, the constant is taken.
        QTest::keyClick(win, Qt::Key_A, Qt::ControlModifier);
        QTest::sendKeyEvent(QTest::KeyAction::Click, win, Qt::Key_unknown, u'Z', Qt::NoModifier);
        QTest::keyClick(win, Qt::Key_Return);
        QVERIFY(!d->isVisible());
    }));
    QCOMPARE(inEdit, shown);
    QCOMPARE(stayedOpen, !refusal.isEmpty());
    if (refusal.isEmpty()) {
        QVERIFY(m.requests.isEmpty());
        QCOMPARE(t.Record(3).field.Sabit, shown);
        return;
    }
    QVERIFY(focusBack);
    VerifyOnlyMessage(m.requests, Dlg::Kind::MessageBox, QStringLiteral("Uyarı!"), Dlg::Icon::Warning, refusal);
    // If the message check failed, the test stops here instead of also reporting the stored value.
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(t.Record(3).field.Sabit, QStringLiteral("Z"));
}

void TestFrmAtama::spinRefusesTyping()
{
    TDefinitionTable t;
    fill(t);
    TFrmAtama f(nullptr, &t, 1); // MinAlanOkuma 7
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.EdtMinOk->setFocus();
    // None of these keys may change the value. Letters, the minus sign, Backspace and Delete all
    // leave 7 and its text as they were.
    QTest::keyClicks(f.EdtMinOk, QStringLiteral("5a-"));
    QTest::keyClick(f.EdtMinOk, Qt::Key_Backspace);
    QTest::keyClick(f.EdtMinOk, Qt::Key_Delete);
    QCOMPARE(f.EdtMinOk->value(), 7);
    QCOMPARE(f.EdtMinOk->text(), QStringLiteral("7"));

    // The arrow keys step by 1 and the page keys by 10. So 7 goes up to 8, then PageUp gives 18,
    // and PageDown then Down bring it back to 7.
    QTest::keyClick(f.EdtMinOk, Qt::Key_Up);
    QCOMPARE(f.EdtMinOk->value(), 8);
    QTest::keyClick(f.EdtMinOk, Qt::Key_PageUp);
    QCOMPARE(f.EdtMinOk->value(), 18);
    QTest::keyClick(f.EdtMinOk, Qt::Key_PageDown);
    QTest::keyClick(f.EdtMinOk, Qt::Key_Down);
    QCOMPARE(f.EdtMinOk->value(), 7);

    const QPoint c = f.EdtMinOk->rect().center();
    // One notch of 120 units moves the value up by a single step, from 7 to 8.
    QWheelEvent wheel(c, f.EdtMinOk->mapToGlobal(c), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(f.EdtMinOk, &wheel);
    QCOMPARE(f.EdtMinOk->value(), 8);

    // Bounded at 0 and 100.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(f.EdtMinOk, Qt::Key_PageDown);
    QCOMPARE(f.EdtMinOk->value(), 0);
    for (int i = 0; i < 12; ++i)
        QTest::keyClick(f.EdtMinOk, Qt::Key_PageUp);
    QCOMPARE(f.EdtMinOk->value(), 100);
    f.SpeedButton1Click();
    QCOMPARE(t.Record(1).field.MinAlanOkuma, 100);
}

void TestFrmAtama::emptyTableMessage()
{
    Messages m;
    TDefinitionTable t;
    // With an empty table no dialog opens. RunFieldAssignment shows a single message with an Ok
    // button instead.
    const bool opened = runOpened(nullptr, &t, 0, [](TFrmAtama *) {});
    QVERIFY(!opened);
    QCOMPARE(m.requests.size(), 1);
    QCOMPARE(m.requests[0].kind, Dlg::Kind::Message);
    QCOMPARE(m.requests[0].text, QStringLiteral("Lütfen Bir Tanım Dosyası Açın"));
    QCOMPARE(m.requests[0].buttons, int(Dlg::Ok));

    m.requests.clear();
    // A null table with row −1 gives the same message rather than opening the dialog.
    RunFieldAssignment(nullptr, nullptr, -1);
    QCOMPARE(m.requests.size(), 1);
    QCOMPARE(m.requests[0].text, QStringLiteral("Lütfen Bir Tanım Dosyası Açın"));
}

QTEST_MAIN(TestFrmAtama)
#include "tst_frmatama.moc"
