// Field assignment and port settings through the real main window: the
// assignment dialog opened from the definition grid and its effect on the
// sheets read afterwards; the port settings dialog and the line the port
// then opens with, as the reader's side of the pseudo-terminal sees it.
#include "ansi.h"
#include "commportdriver.h"
#include "formdefinition.h"
#include "frmatamau.h"
#include "memfmt.h"
#include "omrfixture.h"
#include "protocol.h"
#include "settingsdlg.h"
#include "strutils.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace {

// A text column's value for "left alone".
const QString kKeep = QStringLiteral("(keep)");

// Ten rows: a vertical number of three columns, a horizontal answer of four
// rows over four columns and a vertical one-column class.
const QByteArray kFmt("10=20=3=D=DENEME\r\n"
                      "01=10=01=03=H=D=0123456789=X=[NO]\r\n"
                      "01=04=05=08=H=Y=ABCD=X=[CEVAP]\r\n"
                      "01=02=09=09=H=D=EK=X=[CINS]\r\n");

// Parses the definition text and builds a sheet that carries `values[i]` in the definition's field
// i, counting from 0 in file order. For kFmt the values { "123", "ABCD", "E" } fill [NO], [CEVAP]
// and [CINS]. `level` is the mark level that a field's MinAlanOkuma is measured against. With
// level 8, a minimum of 8 still reads the marks, while a minimum of 9 reads them as blanks.
QByteArray sheetFor(const QByteArray &fmt, const QStringList &values, int level = 15)
{
    const FormDefinition::Definition def = FormDefinition::Parse(Ansi::decode(fmt));
    QMap<int, QString> m;
    for (int i = 0; i < values.size(); ++i)
        m.insert(i, values.at(i));
    return BuildSheet(def, m, level);
}

// One click event per character, with an unknown key code and the character as the event's text.
// The widget sees each character as if it were typed, so its own input rules apply. This differs
// from setText, which would bypass them.
void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::KeyAction::Click, w, Qt::Key_unknown, c, Qt::NoModifier);
}

// Loads the definition and waits for the reader's timing-mark answer.
bool loadDefinition(OmrFixture &fx, const QByteArray &fmt = kFmt)
{
    // The definition must be in Fmt before start(): the window builds its list of definitions when
    // it is created, and choose() looks the name up in that list.
    fx.writeFile(QStringLiteral("Fmt/t.fmt"), fmt);
    if (!fx.start())
        return false;
    fx.choose(QStringLiteral("t.fmt"));
    // The timing-mark count's answer is in before anything else is asked.
    if (!QTest::qWaitFor([&] { return fx.sim.Commands().size() == 2; }, 3000))
        return false;
    // Extra time for any late reply; the next line then requires that every received byte has been
    // consumed.
    fx.settle();
    // A green lamp with an empty receive buffer means the connection check passed and no partial
    // reply is waiting to be mixed into the next sheet.
    if (fx.lamp() != QColor(Qt::green) || !fx.form->receiveBuffer().isEmpty())
        return false;
    fx.form->DosyaAd->setText(QStringLiteral("veri"));
    // False when the definition produced no records, so a broken definition fails here rather than
    // in the test that uses it.
    return fx.form->definitionTable()->RecordCount() > 0;
}

QStringList dataLines(const OmrFixture &fx)
{
    // QString::split on an empty text would give one empty line; mapping that case to an empty
    // list lets the tests compare "no data line" as an empty list.
    const QString t = fx.form->Memo3->toPlainText();
    return t.isEmpty() ? QStringList() : t.split(u'\n');
}

// Reads one sheet as "Tek Bir Form Oku" does; true when it was handled.
bool readSheet(OmrFixture &fx, const QByteArray &sheet)
{
    // The sheet counts as handled when either the counter moves (a data line was kept) or a new
    // message is recorded (a check refused it). A refused sheet leaves Sayac unchanged, so the
    // message count is needed to notice it.
    const int count = fx.form->Sayac->value();
    const qsizetype messages = fx.requests.size();
    // The sheet is queued before the click, so the simulator has it ready when the read command
    // arrives.
    fx.sim.QueueSheet(sheet);
    fx.form->ekBirFormOku1Click();
    return QTest::qWaitFor([&] { return fx.form->Sayac->value() != count || fx.requests.size() != messages; }, 3000);
}

// The row's field-name cell, as placed on screen; double clicks aim at its centre.
QRect cellRect(const OmrFixture &fx, int row)
{
    return fx.form->DBGrid2->visualRect(fx.form->definitionTable()->index(row, TMemFmt::ColAlanAd));
}

// A double click as the system delivers it: press, release, double click, release.
void doubleClick(QWidget *w, QPoint pos)
{
    // QTest::mouseDClick alone does not reproduce the sequence the system delivers. The click
    // before it and the release after it give the grid the full press and release pairs.
    QTest::mouseClick(w, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(w, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(w, Qt::LeftButton, {}, pos);
}

// Opens the assignment dialog for `row` the way `how` says.
void openAssignment(OmrFixture &fx, const QString &how, int row)
{
    // A double click picks its row by position, so it needs no current index. Every other way acts
    // on the grid's current row.
    QTableView *grid = fx.form->DBGrid2;
    if (how == QLatin1String("double-click")) {
        doubleClick(grid->viewport(), cellRect(fx, row).center());
        return;
    }
    // The row is made current only when it exists. On an empty table nothing is selected, and the
    // key or menu action meets the grid as it stands, which is what emptyTable needs.
    if (fx.form->definitionTable()->RecordCount() > row)
        grid->setCurrentIndex(fx.form->definitionTable()->index(row, 0));
    if (how == QLatin1String("Tanım Detay")) {
        fx.form->anmDetay1->trigger();
        return;
    }
    // Qt::Key_Enter is the keypad key and Qt::Key_Return the main one; any `how` other than "F1"
    // or "Enter" falls through to Return.
    const Qt::Key key = how == QLatin1String("F1") ? Qt::Key_F1
        : how == QLatin1String("Enter")            ? Qt::Key_Enter
                                                   : Qt::Key_Return;
    QTest::keyClick(grid, key);
}

bool focusGrid(OmrFixture &fx)
{
    // Window activation and focus arrive through the event loop, so the function polls for up to 2
    // s rather than trusting setFocus at once.
    fx.form->activateWindow();
    fx.form->DBGrid2->setFocus();
    return QTest::qWaitFor([&] { return QApplication::focusWidget() == fx.form->DBGrid2; }, 2000);
}

// The three values the assignment dialog can change on a field. The defaulted == lets QCOMPARE
// compare whole records, and on a mismatch the test prints toString below.
struct Assigned {
    QString sabit;
    int minOk;
    QString kontrol;
    bool operator==(const Assigned &) const = default;
};

Assigned assigned(const OmrFixture &fx, int row)
{
    const FieldDefinition &f = fx.form->definitionTable()->Record(row).field;
    return { f.Sabit, f.MinAlanOkuma, f.Kontrol };
}

// QTest finds this overload by argument type and prints it for a failing QCOMPARE; the returned
// string is allocated by QTest::toString and freed by QTest.
char *toString(const Assigned &a)
{
    return QTest::toString(QStringLiteral("Sabit '%1', MinAlanOkuma %2, Kontrol '%3'").arg(a.sabit).arg(a.minOk).arg(a.kontrol));
}

// The port settings as the program holds them.
struct Port {
    // Every port setting the dialog edits, with the choice fields held as the driver's integers.
    // In these tests they equal the dialog's combo indexes, which settingsReachTheLine compares
    // directly.
    QString name;
    int baud, dataBits, parity, stopBits, hwFlow, swFlow;
    bool dtr, lineStatus;
    bool operator==(const Port &) const = default;
};

Port portOf(const OmrFixture &fx)
{
    const TCommPortDriver *d = fx.form->driver();
    return { d->PortName, d->BaudRateValue, d->DataBits, d->Parity, d->StopBits, d->HwFlow, d->SwFlow,
             d->EnableDTROnOpen, d->CheckLineStatus };
}

char *toString(const Port &p)
{
    return QTest::toString(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                               .arg(p.name)
                               .arg(p.baud)
                               .arg(p.dataBits)
                               .arg(p.parity)
                               .arg(p.stopBits)
                               .arg(p.hwFlow)
                               .arg(p.swFlow)
                               .arg(p.dtr)
                               .arg(p.lineStatus));
}

// Triggers "Bağlantı Ayarları" and returns whether the settings dialog came up. Any other modal
// window met on the way, such as a message box not intercepted, is closed by RunWithModal.
bool openSettings(OmrFixture &fx, const std::function<void(TSettingsForm *)> &act)
{
    return RunWithModal<TSettingsForm>([&] { fx.form->BalantAyarlar1->trigger(); }, act);
}


} // namespace

// The assignment tests run the window with a loaded definition; the port tests mostly without one.
// Each test builds its own fixture, so no state carries from one test to the next.
class TstAssignmentPorts : public QObject {
    Q_OBJECT
private slots:
    // Field assignment.
    void opensForCurrentRow_data();
    void opensForCurrentRow();
    void emptyTable_data();
    void emptyTable();
    void assignmentChangesNextSheet_data();
    void assignmentChangesNextSheet();
    void assignmentDuringBatchLandsOnItsField();

    // Port settings.
    void askBeforeClosing_data();
    void askBeforeClosing();
    void settingsReachTheLine_data();
    void settingsReachTheLine();
    void cancelKeepsSettings_data();
    void cancelKeepsSettings();
    void validation_data();
    void validation();
    void reopenShowsLastWritten();
    void typedDevicePath_data();
    void typedDevicePath();
};

void TstAssignmentPorts::opensForCurrentRow_data()
{
    QTest::addColumn<QString>("how");
    // The five ways an operator can open the assignment dialog for the current grid row.
    for (const char *how : { "double-click", "F1", "Enter", "Return", "Tanım Detay" })
        QTest::newRow(how) << QString::fromUtf8(how);
}

void TstAssignmentPorts::opensForCurrentRow()
{
    QFETCH(QString, how);
    // Row 1 is [CEVAP]: its grid row, its one-based number 2 and its width are checked against
    // what the dialog shows.
    OmrFixture fx;
    QVERIFY(loadDefinition(fx));
    QVERIFY(focusGrid(fx));

    // The grid's menu: "Tanım Detay", a line, "Vazgeç" (which only closes the menu).
    const QList<QAction *> items = fx.form->Popupata->actions();
    QCOMPARE(items.size(), 3);
    QCOMPARE(items.at(0), fx.form->anmDetay1);
    QCOMPARE(items.at(0)->text(), QStringLiteral("Tanım Detay"));
    QVERIFY(items.at(1)->isSeparator());
    QCOMPARE(items.at(2)->text(), QStringLiteral("Vazgeç"));

    QString sira, alanAd, kontrol;
    int width = -1, record = -1;
    // The dialog is read and then closed with SpeedButton2, the button that
    // assignmentChangesNextSheet uses for Vazgeç, so nothing is assigned.
    const bool shown = RunWithModal<TFrmAtama>([&] { openAssignment(fx, how, 1); }, [&](TFrmAtama *d) {
        sira = d->LbSira->text();
        alanAd = d->LbAlanAd->text();
        width = d->SabitMaxLength();
        kontrol = d->EdtKontrol->currentText();
        record = d->RecordIndex();
        QTest::mouseClick(d->SpeedButton2, Qt::LeftButton);
    });
    QVERIFY(shown);
    // The dialog works on record 1 while it shows the number 2: the shown number counts from 1.
    QCOMPARE(record, 1);
    QCOMPARE(sira, QStringLiteral("2"));
    QCOMPARE(alanAd, QStringLiteral("[CEVAP]"));
    // [CEVAP] spans columns 05 to 08 in kFmt, so its constant may hold 8 - 5 + 1 = 4 characters.
    QCOMPARE(width, 4);
    QVERIFY(kontrol.isEmpty());
    // Opening the dialog shows no message; the only dialog was the assignment dialog itself.
    QVERIFY(fx.requests.isEmpty());
    // The key opened the dialog and did nothing else in the grid.
    QCOMPARE(fx.form->DBGrid2->currentIndex().row(), 1);

    // "Vazgeç" of the menu has nothing behind it.
    QVERIFY(!RunWithModal<TFrmAtama>([&] { fx.form->Vazge1->trigger(); }));
    // The menu's other item opened no dialog and raised no message.
    QVERIFY(fx.requests.isEmpty());
}

void TstAssignmentPorts::emptyTable_data()
{
    QTest::addColumn<QString>("how");
    for (const char *how : { "double-click", "F1", "Enter", "Tanım Detay" })
        QTest::newRow(how) << QString::fromUtf8(how);
}

void TstAssignmentPorts::emptyTable()
{
    QFETCH(QString, how);
    OmrFixture fx;
    // No definition is chosen, so the grid has no records.
    QVERIFY(fx.start());
    QVERIFY(focusGrid(fx));
    const bool shown = RunWithModal<TFrmAtama>([&] {
        // With no cells there is no cell rectangle to aim at, so the double click goes to a fixed
        // point near the viewport's top-left corner.
        if (how == QLatin1String("double-click"))
            doubleClick(fx.form->DBGrid2->viewport(), QPoint(20, 10));
        else
            openAssignment(fx, how, 0);
    });
    // Every way is refused with the same single message and no dialog.
    QVERIFY(!shown);
    QCOMPARE(fx.requests.size(), 1);
    QCOMPARE(fx.requests.at(0).kind, Dlg::Kind::Message);
    QCOMPARE(fx.requests.at(0).caption, QStringLiteral("Selvora OMR"));
    QCOMPARE(fx.requests.at(0).text, QStringLiteral("Lütfen Bir Tanım Dosyası Açın"));
}

void TstAssignmentPorts::assignmentChangesNextSheet_data()
{
    QTest::addColumn<QByteArray>("fmt");
    QTest::addColumn<int>("row");
    // kKeep leaves the constant untouched. Any other text, including "", clears the field first
    // and then types.
    QTest::addColumn<QString>("sabit");   // typed after clearing
    QTest::addColumn<int>("minOk");       // -1: left alone
    QTest::addColumn<QString>("kontrol"); // the check's text
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QStringList>("values"); // what the sheet carries, per field
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("line");    // the data line; empty: none
    QTest::addColumn<QString>("message"); // the check's message

    // The sheet's plain contents; with no assignment the data line is the three values joined,
    // "123ABCDE".
    const QStringList plain{ "123", "ABCD", "E" };
    const QString none = kKeep;
    QTest::newRow("as decoded") << kFmt << 0 << none << -1 << none << false << plain << 15 << "123ABCDE" << "";
    // Constant "7" on the 3-wide [NO] replaces the decoded "123" and is padded with blanks to the
    // width, giving "7  ABCDE".
    QTest::newRow("constant") << kFmt << 0 << "7" << -1 << none << false << plain << 15 << "7  ABCDE" << "";
    // "98765" is cut to the field's 3 characters, giving "987ABCDE".
    QTest::newRow("constant typed past the width") << kFmt << 0 << "98765" << -1 << none << false << plain << 15
                                                   << "987ABCDE" << "";
    // A constant of blanks alone reads as no constant, so the decoded "123" stays.
    QTest::newRow("constant of blanks counts as none") << kFmt << 0 << "  " << -1 << none << false << plain << 15
                                                       << "123ABCDE" << "";
    // The appended "=Z" gives [CINS] a constant in the file. Clearing it in the dialog lets the
    // sheet's "E" through.
    QTest::newRow("constant of the file removed")
        << QByteArray(kFmt).replace("[CINS]", "[CINS]=Z") << 2 << "" << -1 << none << false << plain << 15
        << "123ABCDE" << "";
    // Marks at level 8 against a minimum of 9 read as blank, so all 4 columns of [CEVAP] become
    // spaces: "123    E".
    QTest::newRow("higher minimum: marks count as blank") << kFmt << 1 << none << 9 << none << false << plain << 8
                                                          << "123    E" << "";
    QTest::newRow("minimum equal to the mark") << kFmt << 1 << none << 8 << none << false << plain << 8 << "123ABCDE"
                                               << "";
    // S refuses the letters of [CEVAP] and passes the digits of [NO]. B refuses "1 3" for its
    // inner blank, and * refuses a "*" mark. A refused sheet yields its message and no line.
    QTest::newRow("check S fails") << kFmt << 1 << none << -1 << "S" << false << plain << 15 << ""
                                   << "Sayısal Veri Kontrolü";
    QTest::newRow("check S passes") << kFmt << 0 << none << -1 << "S" << false << plain << 15 << "123ABCDE" << "";
    QTest::newRow("check B fails") << kFmt << 0 << none << -1 << "B" << false << QStringList{ "1 3", "ABCD", "E" }
                                   << 15 << "" << "Boşluk Kontrolü";
    QTest::newRow("check * fails") << kFmt << 2 << none << -1 << "*" << false << QStringList{ "123", "ABCD", "*" }
                                   << 15 << "" << "Yıldız Kontolü";
    // A check text that is none of S, B or * is stored but changes nothing in the read.
    QTest::newRow("typed check without effect") << kFmt << 1 << none << -1 << "XYZ" << false << plain << 15
                                                << "123ABCDE" << "";
    // Vazgeç after changing all three values leaves the record as it was, and the sheet reads as
    // decoded.
    QTest::newRow("Vazgeç") << kFmt << 1 << "WXYZ" << 16 << "S" << true << plain << 15 << "123ABCDE" << "";
}

void TstAssignmentPorts::assignmentChangesNextSheet()
{
    QFETCH(QByteArray, fmt);
    QFETCH(int, row);
    QFETCH(QString, sabit);
    QFETCH(int, minOk);
    QFETCH(QString, kontrol);
    QFETCH(bool, cancel);
    QFETCH(QStringList, values);
    QFETCH(int, level);
    QFETCH(QString, line);
    QFETCH(QString, message);

    OmrFixture fx;
    QVERIFY(loadDefinition(fx, fmt));
    // Every record's assignment is captured beforehand, so that a change to any record other than
    // `row` is caught.
    const int records = fx.form->definitionTable()->RecordCount();
    QList<Assigned> before;
    for (int i = 0; i < records; ++i)
        before << assigned(fx, i);

    QVERIFY(RunWithModal<TFrmAtama>([&] { openAssignment(fx, QStringLiteral("double-click"), row); },
                                    [&](TFrmAtama *d) {
                                        // Skipping untouched fields lets each row change one value
                                        // and shows that the others are left as they were.
                                        if (sabit != kKeep) {
                                            d->EdtSabit->clear();
                                            typeText(d->EdtSabit, sabit);
                                        }
                                        if (minOk >= 0)
                                            d->EdtMinOk->setValue(minOk);
                                        if (kontrol != kKeep)
                                            d->EdtKontrol->setEditText(kontrol);
                                        // The cancelling and accepting buttons are different
                                        // widget types, so both are cast to QWidget to share one
                                        // mouseClick call.
                                        QTest::mouseClick(cancel ? static_cast<QWidget *>(d->SpeedButton2)
                                                                 : static_cast<QWidget *>(d->BitBtn1),
                                                          Qt::LeftButton);
                                    }));

    // Only the record the dialog was opened for changed, and the grid shows it.
    for (int i = 0; i < records; ++i) {
        // The expected constant is the typed text cut to the field's width, e.g. "98765" becomes
        // "987" for a width of 3. The other values are taken over as typed.
        Assigned expected = before.at(i);
        if (i == row && !cancel) {
            if (sabit != kKeep)
                expected.sabit = sabit.left(fx.form->definitionTable()->Record(i).field.Width());
            if (minOk >= 0)
                expected.minOk = minOk;
            if (kontrol != kKeep)
                expected.kontrol = kontrol;
        }
        QCOMPARE(assigned(fx, i), expected);
    }
    // The grid reads the same table, so its constant column must show the stored value without a
    // refresh.
    const QModelIndex shown = fx.form->definitionTable()->index(row, TMemFmt::ColSabit);
    QCOMPARE(fx.form->DBGrid2->model()->data(shown).toString(), assigned(fx, row).sabit);

    QVERIFY(readSheet(fx, sheetFor(fmt, values, level)));
    // An empty expected line means the check refused the sheet: exactly one message, naming the
    // check, with no data line and the counter still at 0.
    if (line.isEmpty()) {
        QCOMPARE(fx.requests.size(), 1);
        QCOMPARE(fx.requests.at(0).text, message);
        QVERIFY(dataLines(fx).isEmpty());
        QCOMPARE(fx.form->Sayac->value(), 0);
    } else {
        QVERIFY(fx.requests.isEmpty());
        QCOMPARE(dataLines(fx), QStringList{ line });
    }
}

// A batch goes on while the dialog is open; a sheet decoded meanwhile moves
// the grid to the last record, and the assignment still lands on the field
// the dialog was opened for.
void TstAssignmentPorts::assignmentDuringBatchLandsOnItsField()
{
    OmrFixture fx;
    QVERIFY(loadDefinition(fx));
    const QByteArray sheet = sheetFor(kFmt, { "123", "ABCD", "E" });
    // With the simulator silent, each sheet reaches the window only when the test sends it with
    // SendRaw. This lets a sheet arrive while the dialog is open.
    fx.sim.SetSilent(true);
    // The batch asks for its first sheet; at that point the grid is still on row 0, where the
    // dialog will be opened.
    fx.form->BtnFormlarOku2Click();
    QTRY_COMPARE(fx.sim.SheetRequests(), 1);
    QCOMPARE(fx.form->DBGrid2->currentIndex().row(), 0);

    QVERIFY(focusGrid(fx));
    bool movedMeanwhile = false;
    // Inside the dialog the sheet is sent and decoded, which moves the grid to row 2, the last of
    // 3 records. The assignment typed afterwards must still go to record 0, the record the dialog
    // was opened for.
    QVERIFY(RunWithModal<TFrmAtama>([&] { openAssignment(fx, QStringLiteral("F1"), 0); }, [&](TFrmAtama *d) {
        fx.sim.SendRaw(sheet);
        movedMeanwhile = QTest::qWaitFor(
            [&] { return fx.form->Sayac->value() == 1 && fx.form->DBGrid2->currentIndex().row() == 2; }, 3000);
        // Record 0's constant is empty, so typing "9" without clearing leaves exactly "9".
        typeText(d->EdtSabit, QStringLiteral("9"));
        d->EdtMinOk->setValue(5);
        QTest::mouseClick(d->BitBtn1, Qt::LeftButton);
    }));
    QVERIFY(movedMeanwhile);
    // Only record 0 took the constant "9" and the minimum 5; row 2, where the grid stood when OK
    // was clicked, is unchanged.
    QCOMPARE(assigned(fx, 0), (Assigned{ "9", 5, "" }));
    QCOMPARE(assigned(fx, 1), (Assigned{ "", 0, "" }));
    QCOMPARE(assigned(fx, 2), (Assigned{ "", 0, "" }));

    // The batch asked for the next sheet meanwhile; it carries the constant.
    QTRY_COMPARE(fx.sim.SheetRequests(), 2);
    fx.sim.SendRaw(sheet);
    // The first sheet was decoded before the assignment and the second after, so only the second
    // shows "9" padded to the 3-wide field.
    QTRY_COMPARE(dataLines(fx), (QStringList{ "123ABCDE", "9  ABCDE" }));
    fx.form->OKUMAClick();
    // No message came at any point of the batch, including on OKUMAClick.
    QVERIFY(fx.requests.isEmpty());
}

void TstAssignmentPorts::askBeforeClosing_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("Cancel") << int(Dlg::Cancel);
    QTest::newRow("OK") << int(Dlg::Ok);
}

void TstAssignmentPorts::askBeforeClosing()
{
    QFETCH(int, answer);
    OmrFixture fx;
    QVERIFY(fx.start());
    // The question is asked only while the port is connected, so the test connects first.
    QVERIFY(fx.connectReader());
    QVERIFY(fx.form->PopupMenu1->actions().contains(fx.form->BalantAyarlar1));
    QCOMPARE(fx.form->BalantAyarlar1->text(), QStringLiteral("Bağlantı Ayarları"));

    // The scripted answer goes to the question that the connected port brings up before the
    // dialog.
    fx.answer(answer);
    bool closedWhileShown = false;
    // Recorded inside the dialog: the port must already be closed while the dialog is shown, not
    // just after it closes.
    const bool shown = openSettings(fx, [&](TSettingsForm *d) {
        closedWhileShown = !fx.form->driver()->Connected();
        QTest::mouseClick(d->CancelButton, Qt::LeftButton);
    });
    QCOMPARE(fx.requests.size(), 1);
    const Dlg::Request &q = fx.requests.at(0);
    QCOMPARE(q.kind, Dlg::Kind::MessageBox);
    QCOMPARE(q.caption, QStringLiteral("Onay Gerekli !"));
    QCOMPARE(q.icon, Dlg::Icon::Question);
    QCOMPARE(q.buttons, int(Dlg::Ok | Dlg::Cancel));
    QCOMPARE(q.text, QStringLiteral("Bağlantı varken ayarlara müdahale edilemez.\r\n"
                                    "Bağlantıyı kesip devam etmek istermisiniz ?"));
    // OK closes the port and then shows the dialog. A second opening with the port closed asks
    // nothing, so the recorded count stays at 1.
    if (answer == Dlg::Ok) {
        QVERIFY(shown);
        QVERIFY(closedWhileShown);
        QVERIFY(!fx.form->driver()->Connected());
        QCOMPARE(fx.lamp(), QColor(Qt::red));
        // With the port closed the dialog comes without the question.
        QVERIFY(openSettings(fx, {}));
        QCOMPARE(fx.requests.size(), 1);
        QVERIFY(!fx.form->driver()->Connected());
    } else {
        // Cancel shows no dialog and keeps the connection, so a further command still reaches the
        // reader.
        QVERIFY(!shown);
        QVERIFY(fx.form->driver()->Connected());
        QCOMPARE(fx.lamp(), QColor(Qt::green));
        // Still talking to the reader.
        fx.sim.ClearReceived();
        fx.form->SpeedButton5Click();
        QTRY_COMPARE(fx.sim.Received(), Protocol::cmdMotorTest);
    }
}

void TstAssignmentPorts::settingsReachTheLine_data()
{
    QTest::addColumn<QString>("baud");
    QTest::addColumn<QList<int>>("indexes"); // data bits, parity, stop bits, hardware flow, software flow
    QTest::addColumn<int>("lineBaud");
    QTest::addColumn<int>("lineStop");
    QTest::addColumn<bool>("rtscts");
    QTest::addColumn<bool>("xonxoff");

    // Indexes as the row names read them. Data bits: 0→5, 1→6, 2→7, 3→8. Parity: 0 none, 1 odd, 2
    // even, 3 mark, 4 space. Stop bits: 0→1, 1→1.5, 2→2. Hardware flow: 0 none, 1 RTS held on, 2
    // RTS/CTS. Software flow: 0 none, 1 XON/XOFF.
    QTest::newRow("9600 7E2 XON/XOFF") << "9600" << QList<int>{ 2, 2, 2, 0, 1 } << 9600 << 2 << false << true;
    QTest::newRow("19200 8O1 RTS/CTS") << "19200" << QList<int>{ 3, 1, 0, 2, 0 } << 19200 << 1 << true << false;
    QTest::newRow("110 5N1") << "110" << QList<int>{ 0, 0, 0, 0, 0 } << 110 << 1 << false << false;
    QTest::newRow("921600 6M1, RTS held on") << "921600" << QList<int>{ 1, 3, 0, 1, 0 } << 921600 << 1 << false
                                             << false;
    // Blanks around the rate are accepted, and " 4800 " opens the line at 4800.
    QTest::newRow("4800 with blanks, space parity") << " 4800 " << QList<int>{ 3, 4, 0, 0, 0 } << 4800 << 1 << false
                                                    << false;
    QTest::newRow("unlisted rate 250000") << "250000" << QList<int>{ 3, 0, 0, 0, 0 } << 250000 << 1 << false << false;
    // Not on this platform: 1.5 stop bits become 2, both flow controls at once become RTS/CTS.
    QTest::newRow("1.5 stop bits") << "57600" << QList<int>{ 3, 0, 1, 0, 0 } << 57600 << 2 << false << false;
    QTest::newRow("both flow controls") << "57600" << QList<int>{ 3, 0, 0, 2, 1 } << 57600 << 1 << true << false;
}

void TstAssignmentPorts::settingsReachTheLine()
{
    QFETCH(QString, baud);
    QFETCH(QList<int>, indexes);
    QFETCH(int, lineBaud);
    QFETCH(int, lineStop);
    QFETCH(bool, rtscts);
    QFETCH(bool, xonxoff);

    OmrFixture fx;
    QVERIFY(fx.start());
    QVERIFY(openSettings(fx, [&](TSettingsForm *d) {
        d->BaudRateComboBox->setEditText(baud);
        d->DataBitsComboBox->setCurrentIndex(indexes[0]);
        d->ParityComboBox->setCurrentIndex(indexes[1]);
        d->StopBitsComboBox->setCurrentIndex(indexes[2]);
        d->HwFlowComboBox->setCurrentIndex(indexes[3]);
        d->SwFlowComboBox->setCurrentIndex(indexes[4]);
        QTest::mouseClick(d->OkButton, Qt::LeftButton);
    }));
    QVERIFY(fx.requests.isEmpty());
    const Port p = portOf(fx);
    // The stored rate is the typed text as StrToInt reads it, so " 4800 " must give 4800.
    QCOMPARE(p.baud, StrUtils::StrToInt(baud));
    // A pseudo-terminal always carries 8 bits without parity, so data bits and
    // parity are seen here only; the rest is checked on the reader's side.
    QCOMPARE((QList<int>{ p.dataBits, p.parity, p.stopBits, p.hwFlow, p.swFlow }), indexes);
    // Accepting the dialog changes the settings but does not open the port.
    QVERIFY(!fx.form->driver()->Connected());

    // The next command opens the port with them, as the reader's side sees the line.
    fx.sim.ClearReceived();
    fx.form->OptikOkuyucuyaBaglan1Click();
    QTRY_COMPARE(fx.lamp(), QColor(Qt::green));
    // The line is opened with the new settings by the connect command itself, and the reader side
    // must receive exactly the connect check.
    QCOMPARE(fx.sim.Received(), Protocol::cmdConnectCheck);
    const ReaderSimulator::LineSettings s = fx.sim.CurrentLineSettings();
    QCOMPARE(s.baud, lineBaud);
    QCOMPARE(s.stopBits, lineStop);
    QCOMPARE(s.rtscts, rtscts);
    QCOMPARE(s.xonxoff, xonxoff);
    // raw: the pseudo-terminal carries bytes without line editing or translation on the reader's
    // side.
    QVERIFY(s.raw);
}

void TstAssignmentPorts::cancelKeepsSettings_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("İptal") << "button";
    QTest::newRow("Esc") << "Esc";
    // An OK refused by validation (rate 5) followed by İptal must still keep the old settings.
    QTest::newRow("after a refused OK") << "refused";
}

void TstAssignmentPorts::cancelKeepsSettings()
{
    QFETCH(QString, how);
    OmrFixture fx;
    QVERIFY(fx.start());
    const Port before = portOf(fx);
    QVERIFY(openSettings(fx, [&](TSettingsForm *d) {
        // Every field is changed, so that any one of them leaking past the cancel would show in
        // portOf.
        d->PortComboBox->setEditText(QStringLiteral("\\\\.\\COM3"));
        d->BaudRateComboBox->setEditText(how == QLatin1String("refused") ? QStringLiteral("5") : QStringLiteral("9600"));
        d->DataBitsComboBox->setCurrentIndex(0);
        d->ParityComboBox->setCurrentIndex(2);
        d->StopBitsComboBox->setCurrentIndex(2);
        d->HwFlowComboBox->setCurrentIndex(2);
        d->SwFlowComboBox->setCurrentIndex(1);
        d->DTRControlComboBox->setCurrentIndex(1);
        d->DevCheckComboBox->setCurrentIndex(0);
        if (how == QLatin1String("Esc")) {
            QTest::keyClick(d, Qt::Key_Escape);
        } else {
            if (how == QLatin1String("refused"))
                QTest::mouseClick(d->OkButton, Qt::LeftButton);
            QTest::mouseClick(d->CancelButton, Qt::LeftButton);
        }
        // Each way of leaving closes the dialog inside act; otherwise RunWithModal would have to
        // reject it.
        QVERIFY(!d->isVisible());
    }));
    QCOMPARE(portOf(fx), before);
    // Only the refused OK raised a message, the invalid-rate error.
    QCOMPARE(fx.requests.size(), how == QLatin1String("refused") ? 1 : 0);

    QVERIFY(fx.connectReader());
    const ReaderSimulator::LineSettings s = fx.sim.CurrentLineSettings();
    // The line opens with the window's starting settings, 57600 baud 8N1 without flow control, so
    // nothing from the cancelled dialog reached it.
    QCOMPARE(s.baud, 57600);
    QCOMPARE(s.dataBits, 8);
    QCOMPARE(s.parity, 'N');
    QCOMPARE(s.stopBits, 1);
    QVERIFY(!s.rtscts);
    QVERIFY(!s.xonxoff);
}

void TstAssignmentPorts::validation_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("baud");
    QTest::addColumn<QString>("message");
    const QString badPort = QStringLiteral("Please, enter a valid port name.");
    const QString badBaud = QStringLiteral("Please, enter a valid baud rate.");
    QTest::newRow("empty port") << "" << "9600" << badPort;
    QTest::newRow("blank port") << "  \t " << "9600" << badPort;
    // With both port and rate invalid, only the port's message comes.
    QTest::newRow("port checked first") << "" << "1" << badPort;
    // Rates are accepted from 110 to 921600, as settingsReachTheLine shows. One below (109) and
    // one above (921601) are refused, as are negative, empty, non-numeric and fractional text.
    QTest::newRow("109") << "\\\\.\\COM2" << "109" << badBaud;
    QTest::newRow("921601") << "\\\\.\\COM2" << "921601" << badBaud;
    QTest::newRow("-9600") << "\\\\.\\COM2" << "-9600" << badBaud;
    QTest::newRow("empty baud") << "\\\\.\\COM2" << "" << badBaud;
    QTest::newRow("letters") << "\\\\.\\COM2" << "fast" << badBaud;
    QTest::newRow("fraction") << "\\\\.\\COM2" << "9600.5" << badBaud;
}

void TstAssignmentPorts::validation()
{
    QFETCH(QString, port);
    QFETCH(QString, baud);
    QFETCH(QString, message);

    OmrFixture fx;
    QVERIFY(fx.start());
    const Port before = portOf(fx);
    bool stayedOpen = false;
    QVERIFY(openSettings(fx, [&](TSettingsForm *d) {
        d->PortComboBox->setEditText(port);
        d->BaudRateComboBox->setEditText(baud);
        d->ParityComboBox->setCurrentIndex(1);
        QTest::mouseClick(d->OkButton, Qt::LeftButton);
        // A refused OK leaves the dialog open and still the active modal window; Cancel then
        // closes it.
        stayedOpen = d->isVisible() && QApplication::activeModalWidget() == d;
        QTest::mouseClick(d->CancelButton, Qt::LeftButton);
    }));
    QVERIFY(stayedOpen);
    QCOMPARE(fx.requests.size(), 1);
    QCOMPARE(fx.requests.at(0).kind, Dlg::Kind::MessageBox);
    QCOMPARE(fx.requests.at(0).caption, QStringLiteral("Error"));
    QCOMPARE(fx.requests.at(0).icon, Dlg::Icon::Error);
    QCOMPARE(fx.requests.at(0).buttons, int(Dlg::Ok));
    QCOMPARE(fx.requests.at(0).text, message);
    // The refused values did not reach the driver.
    QCOMPARE(portOf(fx), before);
}

void TstAssignmentPorts::reopenShowsLastWritten()
{
    OmrFixture fx;
    QVERIFY(fx.start());
    // Port.txt holds the device path, which is the port's name as it stands.
    const QString fromFile = fx.sim.SlavePath();

    struct Shown {
        QString port, baud;
        int bits = -1, parity = -1, stop = -1, hw = -1, sw = -1, dtr = -1, check = -1;
        QWidget *tab = nullptr;
    };
    auto read = [](TSettingsForm *d) {
        Shown s;
        s.port = d->PortComboBox->currentText();
        s.baud = d->BaudRateComboBox->currentText();
        s.bits = d->DataBitsComboBox->currentIndex();
        s.parity = d->ParityComboBox->currentIndex();
        s.stop = d->StopBitsComboBox->currentIndex();
        s.hw = d->HwFlowComboBox->currentIndex();
        s.sw = d->SwFlowComboBox->currentIndex();
        s.dtr = d->DTRControlComboBox->currentIndex();
        s.check = d->DevCheckComboBox->currentIndex();
        s.tab = d->SettingsPageControl->currentWidget();
        return s;
    };

    Shown first;
    QVERIFY(openSettings(fx, [&](TSettingsForm *d) {
        first = read(d);
        QCOMPARE(first.tab, d->BaseSettingsTabSheet);
        // The path is typed with blanks around it; the reopened dialog shows it without them.
        d->PortComboBox->setEditText(QStringLiteral("  ") + fx.sim.SlavePath() + QStringLiteral(" "));
        d->BaudRateComboBox->setEditText(QStringLiteral("38400"));
        d->DataBitsComboBox->setCurrentIndex(2);
        d->ParityComboBox->setCurrentIndex(1);
        d->StopBitsComboBox->setCurrentIndex(2);
        d->HwFlowComboBox->setCurrentIndex(0);
        d->SwFlowComboBox->setCurrentIndex(1);
        d->DTRControlComboBox->setCurrentIndex(1);
        d->DevCheckComboBox->setCurrentIndex(1);
        // The tab is changed before OK; the reopened dialog still starts on the base tab.
        d->SettingsPageControl->setCurrentWidget(d->FlowControlTabSheet);
        QTest::mouseClick(d->OkButton, Qt::LeftButton);
    }));
    // Port.txt's port and the window's own values.
    QCOMPARE(first.port, fromFile);
    // Starting values: 57600, data bits index 3 (8), no parity, 1 stop bit, hardware index 1, no
    // software flow, DTR index 0, line check index 1.
    QCOMPARE(first.baud, QStringLiteral("57600"));
    QCOMPARE(first.bits, 3);
    QCOMPARE(first.parity, 0);
    QCOMPARE(first.stop, 0);
    QCOMPARE(first.hw, 1);
    QCOMPARE(first.sw, 0);
    QCOMPARE(first.dtr, 0);
    QCOMPARE(first.check, 1);

    Shown again;
    bool onFirstTab = false;
    QVERIFY(openSettings(fx, [&](TSettingsForm *d) {
        again = read(d);
        onFirstTab = again.tab == d->BaseSettingsTabSheet;
        QTest::mouseClick(d->CancelButton, Qt::LeftButton);
    }));
    QVERIFY(onFirstTab);
    QCOMPARE(again.port, fx.sim.SlavePath());
    QCOMPARE(again.baud, QStringLiteral("38400"));
    QCOMPARE(again.bits, 2);
    QCOMPARE(again.parity, 1);
    QCOMPARE(again.stop, 2);
    QCOMPARE(again.hw, 0);
    QCOMPARE(again.sw, 1);
    QCOMPARE(again.dtr, 1);
    QCOMPARE(again.check, 1);

    // Nothing is stored: a restart shows the file's port and 57600 again.
    fx.form.reset();
    fx.form = std::make_unique<TOmrOkuFrm>();
    fx.form->show();
    QVERIFY(openSettings(fx, [&](TSettingsForm *d) { again = read(d); }));
    QCOMPARE(again.port, fromFile);
    QCOMPARE(again.baud, QStringLiteral("57600"));
    QCOMPARE(again.bits, 3);
    QCOMPARE(again.sw, 0);
}

void TstAssignmentPorts::typedDevicePath_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("device path") << "" << "";
    // A "\\.\COM" prefix stays in the stored port name, and the connection still reaches the
    // simulator.
    QTest::newRow("COM prefix and device path") << "\\\\.\\COM" << "";
    QTest::newRow("blanks around") << "  " << "  ";
}

// The port of Port.txt reaches no reader; the device path typed in the dialog does.
void TstAssignmentPorts::typedDevicePath()
{
    QFETCH(QString, prefix);
    QFETCH(QString, suffix);
    OmrFixture fx;
    QVERIFY(fx.sim.Start());
    // Port.txt names a port that does not exist, so the first connect fails with one "Hata"
    // message, which is then cleared.
    fx.writeFile(QStringLiteral("Port.txt"), "x\r\n");
    QVERIFY(fx.start(false));
    fx.form->OptikOkuyucuyaBaglan1Click();
    QCOMPARE(fx.requests.size(), 1);
    QCOMPARE(fx.requests.at(0).caption, QStringLiteral("Hata"));
    fx.requests.clear();

    const QString typed = prefix + fx.sim.SlavePath() + suffix;
    QVERIFY(openSettings(fx, [&](TSettingsForm *d) {
        QLineEdit *e = d->PortComboBox->lineEdit();
        // Select and Delete empty the line edit before typing, so the name comes only from the
        // typed text.
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, typed);
        // Return presses the dialog's default button, OK; the dialog closes once the name has been
        // accepted.
        QTest::keyClick(e, Qt::Key_Return); // the default button
        QVERIFY(QTest::qWaitFor([&] { return !d->isVisible(); }, 2000));
    }));
    QVERIFY(fx.requests.isEmpty());
    // Blanks at either end are trimmed; a prefix is kept. For example, "  /dev/pts/N  " is stored
    // as "/dev/pts/N".
    QCOMPARE(fx.form->driver()->PortName, (prefix + fx.sim.SlavePath()).trimmed());

    fx.sim.ClearReceived();
    fx.form->OptikOkuyucuyaBaglan1Click();
    QTRY_COMPARE(fx.lamp(), QColor(Qt::green));
    QCOMPARE(fx.sim.Received(), Protocol::cmdConnectCheck);
    QVERIFY(fx.requests.isEmpty());
}

// QTEST_MAIN creates the QApplication that the widgets need and runs every private slot, each data
// row in turn.
QTEST_MAIN(TstAssignmentPorts)
#include "tst_assignment_ports.moc"
