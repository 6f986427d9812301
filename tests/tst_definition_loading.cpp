// Choosing and loading a form definition in the real main window, against the reader simulator.
#include "ansi.h"
#include "omrfixture.h"
#include "protocol.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

namespace {

// Tests that drive the real main window through an OmrFixture, checking how choosing an entry in
// ComboBox1 loads a form definition file. Each test writes definition files into the fixture's
// folder before start(), chooses an entry, and then checks four things: the window's header edits,
// the SG1 and DBGrid2 grids, the dialog requests recorded in fx.requests, and the bytes the reader
// simulator received. settle() and the QTRY_ macros pump events so that the reply traffic a
// loading starts can finish before the next check or before teardown. Each slot ending in _data
// supplies rows for the slot of the same name, which QTest runs once per row.
QString sg1(TOmrOkuFrm *w, int row, int column) { return w->SG1->item(row, column)->text(); }

// Reads through DBGrid2's model with the default display role, so the test compares what the view
// shows rather than a stored record field.
QString cell(TOmrOkuFrm *w, int row, int column)
{
    return w->DBGrid2->model()->index(row, column).data().toString();
}

// Opens the port and lets the connection check pass, so that the next
// command the simulator records is the loading's own.
void connectFirst(OmrFixture &fx)
{
    // A failing QVERIFY returns only from this helper, and the caller carries on to its own
    // checks.
    QVERIFY(fx.connectReader());
    // An empty receive buffer shows the connection check's reply was consumed, so no leftover
    // bytes mix into the reply to the loading's command.
    QVERIFY(fx.form->receiveBuffer().isEmpty());
}

// Two definitions a.fmt and b.fmt; a.fmt chosen and its echo in.
void chooseFirstOfTwo(OmrFixture &fx)
{
    fx.writeFile("Fmt/a.fmt", sampleDefinition());
    // b.fmt's header says 20, so after choosing it the simulator's row count of 20 tells it apart
    // from a.fmt's 10.
    fx.writeFile("Fmt/b.fmt", "20=20=3=D=B\r\n01=01=01=01=H=D=X=X=[B]\r\n");
    QVERIFY(fx.start());
    fx.choose("a.fmt");
    // The lamp turns green once the reader's echo of the timing-mark count has come back; settle()
    // then lets the remaining traffic end.
    QTRY_COMPARE(fx.lamp(), QColor(Qt::green));
    fx.settle();
}

// A definition whose field line n (from 1) is 01=01=n=n, named [Fn].
QByteArray fieldsDefinition(int count, const QByteArray &formName = "F")
{
    // Header with a count of 10 and the given form name; fields are appended one line each.
    QByteArray d = "10=20=3=D=" + formName + "\r\n";
    // The third and fourth items cycle through 1 to 48, so no field reaches columns 49 or 50 and
    // the loading raises no warning; for example, n = 49 gives 1 and n = 60 gives 12.
    for (int n = 1; n <= count; ++n)
        d += "01=02=" + QByteArray::number((n - 1) % 48 + 1) + '=' + QByteArray::number((n - 1) % 48 + 1)
            + "=H=D=AB=X=[F" + QByteArray::number(n) + "]\r\n";
    return d;
}

} // namespace

// Each private slot is a test that QTest runs in declaration order; an X_data slot feeds the rows
// that X is run with.
class TstDefinitionLoading : public QObject {
    Q_OBJECT
private slots:
    void tmCountSent_data();
    void tmCountSent();
    void tablesAndGrids();
    void minimumLevelAsTyped_data();
    void minimumLevelAsTyped();
    void headers_data();
    void headers();
    void folderEmptiedSinceStart_data();
    void folderEmptiedSinceStart();
    void sameEntryLoadsNothing();
    void conversionError_data();
    void conversionError();
    void headerOnly();
    void fewerFieldsKeepLowerRows();
    void moreThan54Fields();
    void longFieldName();
    void fileRemovedSinceStart();
    void portCannotBeOpened();
    void refusedWhileSheetOutstanding();
    void refusedWhileSheetDecoded();
    void placesNoReplyHolds_data();
    void placesNoReplyHolds();
};

void TstDefinitionLoading::tmCountSent_data()
{
    QTest::addColumn<int>("tmSay");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<bool>("lime");
    // lime says whether the lamp must end green (echo matched) rather than red.
    QTest::newRow("10") << 10 << Protocol::TellTmCount(10) << true;
    QTest::newRow("63") << 63 << Protocol::TellTmCount(63) << true;
    // Only the low 8 bits go out; the echo of 45 does not match 300.
    QTest::newRow("300") << 300 << Protocol::TellTmCount(0x2C) << false;
}

void TstDefinitionLoading::tmCountSent()
{
    QFETCH(int, tmSay);
    QFETCH(QByteArray, command);
    QFETCH(bool, lime);
    OmrFixture fx;
    fx.writeFile("Fmt/t.fmt", QByteArray::number(tmSay) + "=20=3=D=T\r\n01=01=01=01=H=D=X=X=[A]\r\n");
    QVERIFY(fx.start());
    connectFirst(fx);
    // Painting the lamp blue first lets the later wait see any recolouring, green or red, that
    // this loading causes.
    fx.form->Baglanled->setColor(Qt::blue);
    fx.choose("t.fmt");
    // The reply mode is already rmTmCount when choose() returns, before the simulator has
    // answered.
    QCOMPARE(fx.form->replyMode(), int(rmTmCount));
    QTRY_COMPARE(fx.sim.Received(), command);
    QTRY_VERIFY(fx.lamp() != QColor(Qt::blue));
    QCOMPARE(fx.lamp(), lime ? QColor(Qt::green) : QColor(Qt::red));
    QVERIFY(fx.form->receiveBuffer().isEmpty());
    // The simulator keeps only the byte it received: 300 & 0xFF = 44.
    QCOMPARE(fx.sim.RowCount(), tmSay & 0xFF);
    // The spin box keeps the full number from the file even when only its low byte went out.
    QCOMPARE(fx.form->TmSay->value(), tmSay);

    // A later change of the edit tells the reader nothing.
    fx.sim.ClearReceived();
    fx.form->TmSay->setValue(tmSay + 1);
    fx.settle(100);
    QVERIFY(fx.sim.Received().isEmpty());
    QVERIFY(fx.requests.isEmpty());
}

void TstDefinitionLoading::minimumLevelAsTyped_data()
{
    QTest::addColumn<int>("level");    // of the mark that reads 7
    QTest::addColumn<QString>("typed"); // into "Minimum Okuma:", or nothing
    QTest::addColumn<QString>("no");    // what the field reads
    // A field reads 7 only while the mark's level is at least the minimum in effect; with level 6,
    // a typed 9 leaves the field blank while a typed 5 does not.
    QTest::addRow("the file's level, 3") << 6 << "" << "7";
    QTest::addRow("typed below the mark") << 6 << "5" << "7";
    QTest::addRow("typed above the mark") << 6 << "9" << " ";
    QTest::addRow("typed down to the mark") << 2 << "1" << "7";
}

// The minimum mark level the operator types after the loading is the one the
// next sheet is read with.
void TstDefinitionLoading::minimumLevelAsTyped()
{
    QFETCH(int, level);
    QFETCH(QString, typed);
    QFETCH(QString, no);
    const QByteArray def = "10=20=3=D=ESIK\r\n01=10=01=01=H=D=0123456789=X=[NO]\r\n";
    OmrFixture fx;
    fx.writeFile("Fmt/e.fmt", def);
    QVERIFY(fx.start());
    TOmrOkuFrm *w = fx.form.get();
    fx.choose("e.fmt");
    QTRY_COMPARE(fx.lamp(), QColor(Qt::green));
    fx.settle(60);
    // The header's third number, 3, becomes the minimum before anything is typed.
    QCOMPARE(w->MinOkuma->value(), 3);
    // Key clicks only reach widgets of the active window, so the test waits for activation first.
    w->activateWindow();
    QTRY_VERIFY(w->isActiveWindow());
    if (!typed.isEmpty()) {
        w->MinOkuma->setFocus();
        QTRY_VERIFY(w->MinOkuma->hasFocus());
        // Ctrl+A selects the spin box text, so the typed digits replace the 3 instead of being
        // appended to it.
        QTest::keyClick(w->MinOkuma, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w->MinOkuma, typed);
        QCOMPARE(w->MinOkuma->value(), typed.toInt());
    }
    w->DosyaAd->setFocus();
    // A file name is needed before a sheet can be read; F2 is then pressed in this edit, as an
    // operator would.
    QTest::keyClicks(w->DosyaAd, "veri");
    // The sheet is built from the same parsed definition, with field 0 marked as 7 at the row's
    // level.
    fx.sim.QueueSheet(BuildSheet(FormDefinition::Parse(QString::fromLatin1(def)), { { 0, QStringLiteral("7") } }, level));
    QTest::keyClick(w->DosyaAd, Qt::Key_F2);
    // QTRY_COMPARE pumps events until the shown texts are exactly this one entry or the timeout
    // ends.
    QTRY_COMPARE(fx.texts(), QStringList{ QStringLiteral("Tepside Kağıt Yok") });
    // The session's lines and Memo3 both hold the single value read from the one sheet.
    QCOMPARE(w->session()->Lines(), QStringList{ no });
    QCOMPARE(w->Memo3->toPlainText(), no);
}

void TstDefinitionLoading::tablesAndGrids()
{
    OmrFixture fx;
    // Windows-1254 text; Sabit, MinAlanOkuma and Kontrol given on one line only.
    fx.writeFile("Fmt/t.fmt", Ansi::encode(QStringLiteral(
                                  "  \r\n12 = 20 =4 = S =SINAV Ğ \r\n"
                                  "01=10=01=03=H=D=0123456789=X=[ÖĞRENCİ NO]\r\n"
                                  "01=04=05=05= H = Y =ABCD=X=[CEVAP]=ŞÇ= 7 =B\r\n"
                                  "10=01=06=06=H=d=EK=X=[CINS]\r\n\r\n")));
    QVERIFY(fx.start());
    fx.choose("t.fmt");
    QCOMPARE(fx.form->FmtDosya->text(), QStringLiteral("t.fmt"));
    // The port was not connected yet, so the connection check goes out first, followed by the
    // count of 12.
    QTRY_COMPARE(fx.sim.Received(), Protocol::cmdConnectCheck + Protocol::TellTmCount(12));
    QTRY_COMPARE(fx.lamp(), QColor(Qt::green));
    QTRY_VERIFY(fx.form->receiveBuffer().isEmpty());
    QVERIFY(fx.requests.isEmpty());

    TOmrOkuFrm *w = fx.form.get();
    QCOMPARE(w->TmSay->value(), 12);
    QCOMPARE(w->SutunSay->value(), 20);
    QCOMPARE(w->MinOkuma->value(), 4);
    QCOMPARE(w->TmYon->text(), QStringLiteral("S"));
    // The trailing blank of "SINAV Ğ " is dropped.
    QCOMPARE(w->Formad->text(), QStringLiteral("SINAV Ğ"));

    QCOMPARE(sg1(w, 0, 0), QStringLiteral("Alan Adı"));
    QCOMPARE(sg1(w, 0, 1), QStringLiteral("Değer: SINAV Ğ"));
    QCOMPARE(sg1(w, 1, 0), QStringLiteral("[ÖĞRENCİ NO]"));
    QCOMPARE(sg1(w, 2, 0), QStringLiteral("[CEVAP]"));
    QCOMPARE(sg1(w, 3, 0), QStringLiteral("[CINS]"));
    // Only three fields exist, so SG1's row 4 stays empty.
    QCOMPARE(sg1(w, 4, 0), QString());

    // DBGrid2: titles, then one row per field.
    const QStringList titles = { "Sıra", "Alan Adı", "BAŞ", "BİT", "BAŞ", "BİT", "Y/D", "Deger", "Sabit", "Min Okuma", "Kontrol" };
    QAbstractItemModel *m = w->DBGrid2->model();
    // DBGrid2 shows the definition table itself, so cells and records are the same data.
    QCOMPARE(m, static_cast<QAbstractItemModel *>(w->definitionTable()));
    QCOMPARE(m->columnCount(), titles.size());
    for (int c = 0; c < titles.size(); ++c) {
        QCOMPARE(m->headerData(c, Qt::Horizontal).toString(), titles.at(c));
        QCOMPARE(m->headerData(c, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
        QCOMPARE(m->headerData(c, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    }
    // Items a line leaves out show as empty text and as 0 for Min Okuma, as in rows 1 and 3; lower
    // case "d" is kept as written.
    QCOMPARE(m->rowCount(), 3);
    const QList<QStringList> rows = {
        { "1", "[ÖĞRENCİ NO]", "1", "10", "1", "3", "D", "0123456789", "", "0", "" },
        { "2", "[CEVAP]", "1", "4", "5", "5", "Y", "ABCD", "ŞÇ", "7", "B" },
        { "3", "[CINS]", "10", "1", "6", "6", "d", "EK", "", "0", "" },
    };
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < titles.size(); ++c)
            QCOMPARE(cell(w, r, c), rows.at(r).at(c));
    // The first row is current after loading, and the grid cannot be edited.
    QCOMPARE(w->DBGrid2->currentIndex().row(), 0);
    QVERIFY(w->DBGrid2->editTriggers() == QAbstractItemView::NoEditTriggers);

    // The stored-only fields carry the header edits and the cut side letter.
    for (int i = 0; i < 3; ++i) {
        // Every record repeats the header's numbers and side letter, so each row carries the whole
        // header.
        const FmtRecord &rec = w->definitionTable()->Record(i);
        QCOMPARE(rec.Sira, i + 1);
        QCOMPARE(rec.Tmsay, 12);
        QCOMPARE(rec.Sutunsay, 20);
        QCOMPARE(rec.MinOkuma, 4);
        QCOMPARE(rec.TmYon, QStringLiteral("S"));
    }
    // The fifth and eighth items of a field line are stored trimmed, " H " becoming "H", though
    // the grid has no column for them.
    QCOMPARE(w->definitionTable()->Record(1).field.HSabit, QStringLiteral("H"));
    QCOMPARE(w->definitionTable()->Record(1).field.XSabit, QStringLiteral("X"));
    QCOMPARE(w->definitionTable()->Record(1).field.Sabit, QStringLiteral("ŞÇ"));
}

void TstDefinitionLoading::headers_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("tmYon");
    QTest::addColumn<QString>("formad");
    QTest::addColumn<QString>("sg1Header");
    QTest::newRow("named") << QByteArray("10=20=3=D=DENEME") << "D" << "DENEME" << QStringLiteral("Değer: DENEME");
    // With an empty name, the side edit shows "D=" and the name stays empty.
    QTest::newRow("empty name") << QByteArray("10=20=3=D=") << "D=" << "" << QStringLiteral("Değer: ");
    // A header with only four items leaves the name empty.
    QTest::newRow("no name field") << QByteArray("10=20=3=S") << "S" << "" << QStringLiteral("Değer: ");
    // The edit shows the whole side, while the record keeps "LEFTS".
    QTest::newRow("long side") << QByteArray("10=20=3=LEFTSIDE=A") << "LEFTSIDE" << "A" << QStringLiteral("Değer: A");
}

void TstDefinitionLoading::headers()
{
    QFETCH(QByteArray, header);
    QFETCH(QString, tmYon);
    QFETCH(QString, formad);
    QFETCH(QString, sg1Header);
    OmrFixture fx;
    fx.writeFile("Fmt/t.fmt", header + "\r\n01=01=01=01=H=D=X=X=[A]\r\n");
    QVERIFY(fx.start());
    fx.choose("t.fmt");
    QCOMPARE(fx.form->TmYon->text(), tmYon);
    QCOMPARE(fx.form->Formad->text(), formad);
    QCOMPARE(sg1(fx.form.get(), 0, 1), sg1Header);
    // The table keeps five characters of the side.
    QCOMPARE(fx.form->definitionTable()->Record(0).TmYon, tmYon.left(5));
    fx.settle();
}

void TstDefinitionLoading::folderEmptiedSinceStart_data()
{
    QTest::addColumn<QString>("folder");
    // Three letter cases of the folder; the message must show the folder's path in the case it has
    // on disk.
    QTest::newRow("Fmt") << "Fmt";
    QTest::newRow("fmt") << "fmt";
    QTest::newRow("FMT") << "FMT";
}

// The message names the folder read, in its letter case on disk.
void TstDefinitionLoading::folderEmptiedSinceStart()
{
    QFETCH(QString, folder);
    OmrFixture fx;
    fx.writeFile(folder + "/a.fmt", sampleDefinition());
    fx.writeFile(folder + "/b.fmt", sampleDefinition());
    QVERIFY(fx.start());
    // The files are removed after start, so the combo still lists them.
    QVERIFY(QFile::remove(fx.path(folder + "/a.fmt")));
    QVERIFY(QFile::remove(fx.path(folder + "/b.fmt")));
    // The folder listing is read again when a browse ends (here cancelled).
    fx.form->SpeedButton2Click();
    QCOMPARE(fx.form->ComboBox1->count(), 2); // the list stays as taken at start
    fx.requests.clear();
    fx.choose("a.fmt");
    // Exactly one Message request, with a single OK button.
    QCOMPARE(fx.requests.size(), 1);
    const Dlg::Request &r = fx.requests.at(0);
    QCOMPARE(r.kind, Dlg::Kind::Message);
    QCOMPARE(r.caption, QStringLiteral("Selvora OMR"));
    QCOMPARE(r.buttons, int(Dlg::Ok));
    // The lines of the message are joined by "\r", and the path uses native separators.
    QCOMPARE(r.text, QStringLiteral("FMT Klasöründe tanım dosyası yok\rLütfen FMT dosyalarınızı aşağıdaki klasöre taşıyın\r")
                         + QDir::toNativeSeparators(fx.path(folder)));
    // The chosen name is cleared and no records are loaded.
    QCOMPARE(fx.form->FmtDosya->text(), QString());
    QCOMPARE(fx.form->definitionTable()->RecordCount(), 0);
    fx.settle(100);
    QVERIFY(fx.sim.Received().isEmpty());

    // No entry selected: nothing at all.
    fx.requests.clear();
    // With no entry selected, closing the list starts nothing and asks nothing.
    fx.form->ComboBox1->setCurrentIndex(-1);
    fx.form->ComboBox1CloseUp();
    QVERIFY(fx.requests.isEmpty());
}

void TstDefinitionLoading::sameEntryLoadsNothing()
{
    OmrFixture fx;
    fx.writeFile("Fmt/a.fmt", sampleDefinition());
    fx.writeFile("Fmt/b.fmt", "20=20=3=D=B\r\n01=01=01=01=H=D=X=X=[B]\r\n");
    QVERIFY(fx.start());
    fx.choose("a.fmt");
    QTRY_COMPARE(fx.sim.RowCount(), 10);
    fx.settle();
    TMemFmt *t = fx.form->definitionTable();
    // Record 1's Sabit, MinAlanOkuma and Kontrol are changed in memory only, so a reload from file
    // would undo them.
    t->Table()->Assign(1, QStringLiteral("SB"), 5, QStringLiteral("B"));
    // MinOkuma is changed as well, to show that choosing the same entry again does not reset the
    // header.
    fx.form->MinOkuma->setValue(9);
    fx.sim.ClearReceived();

    // The entry already loaded is chosen again, so nothing is sent and nothing is reread.
    fx.choose("a.fmt");
    fx.settle(100);
    QVERIFY(fx.sim.Received().isEmpty());
    QCOMPARE(t->RecordCount(), 3);
    QCOMPARE(t->Record(1).field.Sabit, QStringLiteral("SB"));
    QCOMPARE(t->Record(1).field.MinAlanOkuma, 5);
    QCOMPARE(t->Record(1).field.Kontrol, QStringLiteral("B"));
    QCOMPARE(fx.form->MinOkuma->value(), 9);

    // Another one, then the first again: read from its file, the assignment gone.
    fx.choose("b.fmt");
    // A different entry empties the table and reloads it before choose() returns.
    QCOMPARE(t->RecordCount(), 1);
    QTRY_COMPARE(fx.sim.RowCount(), 20);
    fx.settle();
    fx.choose("a.fmt");
    QTRY_COMPARE(fx.sim.RowCount(), 10);
    QCOMPARE(t->RecordCount(), 3);
    QCOMPARE(t->Record(1).field.Sabit, QString());
    QCOMPARE(t->Record(1).field.MinAlanOkuma, 0);
    QCOMPARE(t->Record(1).field.Kontrol, QString());
    QCOMPARE(fx.form->MinOkuma->value(), 3);
    // Only the two counts are sent and no connection check, since the port stayed connected.
    QCOMPARE(fx.sim.Received(), Protocol::TellTmCount(20) + Protocol::TellTmCount(10));
    fx.settle();
}

void TstDefinitionLoading::conversionError_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("records");
    QTest::addColumn<QStringList>("header"); // TmSay, SutunSay, MinOkuma, TmYon, Formad after the failure
    QTest::addColumn<QStringList>("names");  // SG1 column 0, rows 1 to 6

    // A valid field line named [A], repeated to fill the rows before a failing one.
    const QByteArray good = "01=10=01=03=H=D=0123456789=X=[A]\r\n";
    // SG1 takes a field's name before its numbers fail, so [E] shows while the table keeps the
    // four lines before it; row 6 keeps a.fmt's [OLD6].
    QTest::newRow("line 5 of the fields")
        << QByteArray("30=40=5=S=YENI\r\n" + good + good + good + good + "01=x=01=03=H=D=0123456789=X=[E]\r\n" + good)
        << "'x' is not a valid integer value." << 4 << QStringList{ "30", "40", "5", "S", "YENI" }
        << QStringList{ "[A]", "[A]", "[A]", "[A]", "[E]", "[OLD6]" };
    // The message quotes the item with its blanks cut: " 7x " becomes '7x'.
    QTest::newRow("blanks cut in the message")
        << QByteArray("30=40=5=S=YENI\r\n" + good + "01=10= 7x =03=H=D=0123456789=X=[B]\r\n")
        << "'7x' is not a valid integer value." << 1 << QStringList{ "30", "40", "5", "S", "YENI" }
        << QStringList{ "[A]", "[B]", "[OLD3]", "[OLD4]", "[OLD5]", "[OLD6]" };
    QTest::newRow("empty field") << QByteArray("30=40=5=S=YENI\r\n01==01=03=H=D=0123456789=X=[A]\r\n")
                                 << "'' is not a valid integer value." << 0 << QStringList{ "30", "40", "5", "S", "YENI" }
                                 << QStringList{ "[A]", "[OLD2]", "[OLD3]", "[OLD4]", "[OLD5]", "[OLD6]" };
    // The failing item is the twelfth, after an empty Sabit.
    QTest::newRow("field minimum") << QByteArray("30=40=5=S=YENI\r\n" + good + "01=10=01=03=H=D=0123456789=X=[B]==abc\r\n")
                                   << "'abc' is not a valid integer value." << 1
                                   << QStringList{ "30", "40", "5", "S", "YENI" }
                                   << QStringList{ "[A]", "[B]", "[OLD3]", "[OLD4]", "[OLD5]", "[OLD6]" };
    // Header: the edits before the failing field take their values, the later ones keep theirs.
    QTest::newRow("header second field") << QByteArray("30=4O=5=S=YENI\r\n" + good)
                                         << "'4O' is not a valid integer value." << 0
                                         << QStringList{ "30", "20", "3", "D", "ESKI" }
                                         << QStringList{ "[OLD1]", "[OLD2]", "[OLD3]", "[OLD4]", "[OLD5]", "[OLD6]" };
}

void TstDefinitionLoading::conversionError()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    QFETCH(int, records);
    QFETCH(QStringList, header);
    QFETCH(QStringList, names);
    OmrFixture fx;
    // Six old names, so any SG1 row the failing load did not rewrite still shows [OLDn].
    QByteArray old = "10=20=3=D=ESKI\r\n";
    for (int n = 1; n <= 6; ++n)
        old += "01=02=01=01=H=D=AB=X=[OLD" + QByteArray::number(n) + "]\r\n";
    fx.writeFile("Fmt/a.fmt", old);
    fx.writeFile("Fmt/bad.fmt", file);
    QVERIFY(fx.start());
    fx.choose("a.fmt");
    QTRY_COMPARE(fx.sim.RowCount(), 10);
    fx.settle();
    fx.sim.ClearReceived();
    // The mode is saved to show that a failing load switches no reply mode.
    const int modeBefore = fx.form->replyMode();

    fx.choose("bad.fmt");
    // Only one error box may be requested; return on failure so that the checks below do not run
    // on a wrong state.
    VerifyOnlyMessage(fx.requests, Dlg::Kind::ErrorBox, QStringLiteral("Selvora OMR"), Dlg::Icon::Error, message);
    if (QTest::currentTestFailed())
        return;

    TOmrOkuFrm *w = fx.form.get();
    QCOMPARE(w->definitionTable()->RecordCount(), records);
    QCOMPARE(w->DBGrid2->model()->rowCount(), records);
    // The records kept are numbered from 1 with no gaps.
    for (int i = 0; i < records; ++i)
        QCOMPARE(w->definitionTable()->Record(i).Sira, i + 1);
    QCOMPARE(QString::number(w->TmSay->value()), header.at(0));
    QCOMPARE(QString::number(w->SutunSay->value()), header.at(1));
    QCOMPARE(QString::number(w->MinOkuma->value()), header.at(2));
    QCOMPARE(w->TmYon->text(), header.at(3));
    QCOMPARE(w->Formad->text(), header.at(4));
    // The header's name cell follows Formad: ESKI when the header failed, YENI otherwise.
    QCOMPARE(sg1(w, 0, 1), QStringLiteral("Değer: ") + (header.at(4) == u"ESKI" ? "ESKI" : "YENI"));
    for (int n = 1; n <= 6; ++n)
        QCOMPARE(sg1(w, n, 0), names.at(n - 1));

    // Nothing went to the reader; the mode stays.
    fx.settle(100);
    QVERIFY(fx.sim.Received().isEmpty());
    QCOMPARE(w->replyMode(), modeBefore);

    // Reading refuses the broken definition when nothing was kept.
    if (records == 0) {
        fx.requests.clear();
        w->DosyaAd->setText("veri");
        // The read is started directly, with a file name set, so the only refusal left is the
        // empty definition.
        w->ekBirFormOku1Click();
        QCOMPARE(fx.requests.size(), 1);
        QVERIFY(fx.requests.at(0).text.startsWith(QStringLiteral("Optik Form Tanım Dosyasını Seçmediniz.")));
    }
}

void TstDefinitionLoading::headerOnly()
{
    OmrFixture fx;
    // A definition with a header line and no fields.
    fx.writeFile("Fmt/h.fmt", "15=20=3=D=BOS\r\n");
    QVERIFY(fx.start());
    fx.choose("h.fmt");
    QCOMPARE(fx.form->definitionTable()->RecordCount(), 0);
    QCOMPARE(sg1(fx.form.get(), 0, 0), QStringLiteral("Alan Adı"));
    QCOMPARE(sg1(fx.form.get(), 0, 1), QStringLiteral("Değer: BOS"));
    // The count is still sent and echoed, and no message is shown for a definition without fields.
    QTRY_COMPARE(fx.sim.Received(), Protocol::cmdConnectCheck + Protocol::TellTmCount(15));
    QTRY_COMPARE(fx.lamp(), QColor(Qt::green));
    QCOMPARE(fx.sim.RowCount(), 15);
    QVERIFY(fx.requests.isEmpty());
}

void TstDefinitionLoading::fewerFieldsKeepLowerRows()
{
    OmrFixture fx;
    fx.writeFile("Fmt/a.fmt", fieldsDefinition(3, "UC"));
    fx.writeFile("Fmt/b.fmt", fieldsDefinition(1, "BIR"));
    QVERIFY(fx.start());
    fx.choose("a.fmt");
    fx.settle();
    TOmrOkuFrm *w = fx.form.get();
    for (int n = 1; n <= 3; ++n)
        w->SG1->item(n, 1)->setText(QStringLiteral("V%1").arg(n));
    // The one-field definition rewrites only the header and row 1's name; rows 2 and 3 keep
    // a.fmt's names, and every row keeps its value.
    fx.choose("b.fmt");
    QCOMPARE(sg1(w, 0, 1), QStringLiteral("Değer: BIR"));
    QCOMPARE(sg1(w, 1, 0), QStringLiteral("[F1]"));
    QCOMPARE(sg1(w, 1, 1), QStringLiteral("V1")); // the loading writes no value
    QCOMPARE(sg1(w, 2, 0), QStringLiteral("[F2]"));
    QCOMPARE(sg1(w, 2, 1), QStringLiteral("V2"));
    QCOMPARE(sg1(w, 3, 0), QStringLiteral("[F3]"));
    QCOMPARE(sg1(w, 3, 1), QStringLiteral("V3"));
    QCOMPARE(w->definitionTable()->RecordCount(), 1);
    fx.settle();
}

void TstDefinitionLoading::moreThan54Fields()
{
    OmrFixture fx;
    fx.writeFile("Fmt/m.fmt", fieldsDefinition(60));
    QVERIFY(fx.start());
    fx.choose("m.fmt");
    TOmrOkuFrm *w = fx.form.get();
    QCOMPARE(w->definitionTable()->RecordCount(), 60);
    QCOMPARE(w->DBGrid2->model()->rowCount(), 60);
    // DBGrid2 holds all 60 fields.
    QCOMPARE(cell(w, 59, TMemFmt::ColSira), QStringLiteral("60"));
    QCOMPARE(cell(w, 59, TMemFmt::ColAlanAd), QStringLiteral("[F60]"));
    // SG1 stops at 55 rows, one header row plus 54 fields, so [F55] to [F60] appear only in
    // DBGrid2.
    QCOMPARE(w->SG1->rowCount(), 55);
    QCOMPARE(sg1(w, 54, 0), QStringLiteral("[F54]"));
    QVERIFY(fx.requests.isEmpty());
    // The count comes from the header, 10, whatever the number of fields.
    QTRY_COMPARE(fx.sim.RowCount(), 10);
    fx.settle();
}

void TstDefinitionLoading::longFieldName()
{
    OmrFixture fx;
    const QString name = QStringLiteral("[ÖĞRENCİNİN ADI SOYADI VE SINIFI]"); // 34 characters
    fx.writeFile("Fmt/l.fmt", Ansi::encode(QStringLiteral("10=20=3=D=U\r\n01=02=01=01=H=D=AB=X=") + name
                                           + QStringLiteral("\r\n")));
    QVERIFY(fx.start());
    fx.choose("l.fmt");
    QCOMPARE(sg1(fx.form.get(), 1, 0), name);
    // The table keeps 30 of the 34 characters, which cuts off the closing bracket, while SG1 shows
    // the whole name.
    QCOMPARE(cell(fx.form.get(), 0, TMemFmt::ColAlanAd), name.left(30));
    QVERIFY(!name.left(30).endsWith(u']'));
    fx.settle();
}

void TstDefinitionLoading::fileRemovedSinceStart()
{
    OmrFixture fx;
    fx.writeFile("Fmt/a.fmt", sampleDefinition());
    fx.writeFile("Fmt/gone.fmt", sampleDefinition());
    QVERIFY(fx.start());
    fx.choose("a.fmt");
    QTRY_COMPARE(fx.sim.RowCount(), 10);
    fx.settle();
    fx.sim.ClearReceived();
    // The header cell as a.fmt left it, to show the failed open does not touch it.
    const QString headerBefore = sg1(fx.form.get(), 0, 1);
    QVERIFY(QFile::remove(fx.path("Fmt/gone.fmt")));

    fx.choose("gone.fmt");
    // A single error box, naming the file that could not be opened.
    QCOMPARE(fx.requests.size(), 1);
    const Dlg::Request &r = fx.requests.at(0);
    QCOMPARE(r.kind, Dlg::Kind::ErrorBox);
    QCOMPARE(r.caption, QStringLiteral("Selvora OMR"));
    QCOMPARE(r.icon, Dlg::Icon::Error);
    QVERIFY2(r.text.startsWith(QStringLiteral("Cannot open file \"")), qPrintable(r.text));
    QVERIFY2(r.text.contains(QStringLiteral("gone.fmt")), qPrintable(r.text));
    QVERIFY(r.text.endsWith(u'.'));
    // The table is already empty; nothing else changed, nothing was sent.
    QCOMPARE(fx.form->definitionTable()->RecordCount(), 0);
    QCOMPARE(fx.form->Formad->text(), QStringLiteral("DENEME"));
    QCOMPARE(sg1(fx.form.get(), 0, 1), headerBefore);
    // SG1 still shows the first field name of the earlier definition.
    QCOMPARE(sg1(fx.form.get(), 1, 0), QStringLiteral("[NO]"));
    fx.settle(100);
    QVERIFY(fx.sim.Received().isEmpty());
}

void TstDefinitionLoading::portCannotBeOpened()
{
    OmrFixture fx;
    // Port.txt names a port that cannot be opened.
    fx.writeFile("Port.txt", "abc\r\n");
    fx.writeFile("Fmt/a.fmt", sampleDefinition());
    QVERIFY(fx.start(false));
    // Blue first, so that a red lamp can only come from this loading.
    fx.form->Baglanled->setColor(Qt::blue);
    fx.choose("a.fmt");
    QCOMPARE(fx.requests.size(), 1);
    QCOMPARE(fx.requests.at(0).caption, QStringLiteral("Hata"));
    QCOMPARE(fx.requests.at(0).text,
             QStringLiteral("Seri Porta bağlatı kurulamıyor.\r\nLütfen, Ayarları kontrol edip tekrar deneyin."));
    QCOMPARE(fx.lamp(), QColor(Qt::red));
    // Without a port the window falls back to rmConsole, and the definition still loads.
    QCOMPARE(fx.form->replyMode(), int(rmConsole));
    // The definition stays loaded and usable.
    QCOMPARE(fx.form->definitionTable()->RecordCount(), 3);
    QCOMPARE(sg1(fx.form.get(), 0, 1), QStringLiteral("Değer: DENEME"));
}

// A batch sheet is awaited: another definition would take the sheet's reply
// as its timing-mark reply, so the choice is refused until the sheet is in.
void TstDefinitionLoading::refusedWhileSheetOutstanding()
{
    OmrFixture fx;
    chooseFirstOfTwo(fx);
    // Stop if the helper's own checks failed.
    if (QTest::currentTestFailed())
        return;
    const FormDefinition::Definition def = FormDefinition::Parse(Ansi::decode(sampleDefinition()));
    fx.form->DosyaAd->setText("veri");
    // A silent simulator records the sheet request but does not answer, so the sheet stays
    // outstanding.
    fx.sim.SetSilent(true);
    fx.form->OKUMAClick();
    QTRY_COMPARE(fx.sim.SheetRequests(), 1);
    QVERIFY(fx.form->sheetOutstanding());
    // The request's closing byte comes after the command the simulator counts.
    QTRY_VERIFY(fx.sim.Received().endsWith(Protocol::cmdReadSheet));
    fx.sim.ClearReceived();

    // The choice is refused with an information box, and the combo goes back to a.fmt.
    fx.choose("b.fmt");
    QCOMPARE(fx.requests.size(), 1);
    QCOMPARE(fx.requests.at(0).caption, QStringLiteral("Uyarı!"));
    QCOMPARE(fx.requests.at(0).icon, Dlg::Icon::Information);
    QCOMPARE(fx.requests.at(0).text,
             QStringLiteral("Okunmakta olan bir form var; tanım dosyası şimdi değiştirilemez.\r\n"
                            "Lütfen okumayı durdurup formun okunmasını bekleyin veya bağlantıyı kapatın."));
    QCOMPARE(fx.form->FmtDosya->text(), QStringLiteral("a.fmt"));
    QCOMPARE(fx.form->ComboBox1->currentText(), QStringLiteral("a.fmt"));
    QCOMPARE(fx.form->definitionTable()->RecordCount(), 3);
    QCOMPARE(fx.form->replyMode(), int(rmBatch));
    fx.settle(100);
    // On failure the message shows the received bytes in hex.
    QVERIFY2(fx.sim.Received().isEmpty(), fx.sim.Received().toHex(' ').constData());

    // Stopped, the sheet still comes in and is read; then the choice goes through.
    fx.form->OKUMAClick();
    QVERIFY(fx.form->sheetOutstanding());
    fx.choose("b.fmt");
    // Still outstanding, so the choice is refused a second time.
    QCOMPARE(fx.requests.size(), 2);
    fx.sim.SetSilent(false);
    // The reply arrives late; its field value shows in Memo3 as "123" followed by blanks.
    fx.sim.SendRaw(BuildSheet(def, { { 0, QStringLiteral("123") } }));
    QTRY_COMPARE(fx.form->Memo3->toPlainText(), QStringLiteral("123     "));
    QVERIFY(!fx.form->sheetOutstanding());
    // With no sheet awaited, the choice loads without a message, and the count 20 goes out.
    fx.choose("b.fmt");
    QCOMPARE(fx.requests.size(), 2);
    QCOMPARE(fx.form->definitionTable()->RecordCount(), 1);
    QTRY_COMPARE(fx.sim.RowCount(), 20);
    // Reading had stopped, so no second sheet was asked for.
    QCOMPARE(fx.sim.SheetRequests(), 1);
}

// The same while the sheet is being decoded: the batch lets window messages
// through between fields, and a choice made then is refused as well.
void TstDefinitionLoading::refusedWhileSheetDecoded()
{
    OmrFixture fx;
    chooseFirstOfTwo(fx);
    if (QTest::currentTestFailed())
        return;
    const FormDefinition::Definition def = FormDefinition::Parse(Ansi::decode(sampleDefinition()));
    // A sheet, then an error '0' for the next request, so that the batch ends after one sheet.
    fx.sim.QueueSheet(BuildSheet(def, { { 0, QStringLiteral("123") } }));
    fx.sim.QueueError('0');
    fx.form->DosyaAd->setText("veri");

    // A timer of its own fires during the pumps of the decoding: a sheet was
    // asked for, none is awaited any more and its line is not added yet.
    OnceWhen probe(
        [&] {
            return fx.sim.SheetRequests() == 1 && !fx.form->sheetOutstanding() && fx.form->Memo3->toPlainText().isEmpty()
                && fx.form->replyMode() == rmBatch;
        },
        [&] { fx.choose("b.fmt"); });
    fx.form->OKUMAClick();
    // The batch ends idle after the error reply.
    QTRY_COMPARE(fx.form->replyMode(), int(rmIdle));
    QVERIFY(probe.done());
    QTRY_COMPARE(fx.requests.size(), 2);
    QVERIFY(fx.requests.at(0).text.startsWith(QStringLiteral("Okunmakta olan bir form var")));
    // The refusal comes first, then the reader's error for the second request.
    QVERIFY(fx.requests.at(1).text.startsWith(QStringLiteral("Optik okuyucu bir hata bildirdi (cevap: \"H0\")")));
    QCOMPARE(fx.form->Memo3->toPlainText(), QStringLiteral("123     "));
    // The refused choice left a.fmt's three records in place.
    QCOMPARE(fx.form->definitionTable()->RecordCount(), 3);
    // Two sheet requests: the batch went on after the first sheet, and the second got the error.
    QCOMPARE(fx.sim.SheetRequests(), 2);
}

void TstDefinitionLoading::placesNoReplyHolds_data()
{
    QTest::addColumn<QByteArray>("fields");
    QTest::addColumn<QString>("message"); // empty: none
    const QString columns = QStringLiteral(": sütun 49-50 okuyucunun gönderdiği bilgide yoktur; bu alanlar hep boş okunur.");
    const QString rows = QStringLiteral(": 20. satırdan sonraki satırlar okuyucunun gönderdiği bilgide yoktur; bu alanlar hep boş "
                                        "okunur.");
    // Columns 47 to 48 lie within, so no message is shown.
    QTest::newRow("all within") << QByteArray("01=20=47=48=H=D=0123456789=X=[SON]\r\n") << QString();
    QTest::newRow("column 49") << QByteArray("01=10=47=49=H=D=0123456789=X=[NO]\r\n") << QStringLiteral("[NO]") + columns;
    // Names of offending fields are joined by ", " in file order; [B] stays within, and [C] starts
    // at column 50 and runs back to 45.
    QTest::newRow("two fields at column 50, one along the rows")
        << QByteArray("01=10=50=50=H=D=0123456789=X=[A]\r\n01=10=01=01=H=D=0123456789=X=[B]\r\n"
                      "05=05=50=45=H=Y=ABCDEF=X=[C]\r\n")
        << QStringLiteral("[A], [C]") + columns;
    // The header says 20 rows, so rows 15 to 21 pass it.
    QTest::newRow("past the last row") << QByteArray("15=21=01=03=H=D=0123456789=X=[NO]\r\n") << QStringLiteral("[NO]") + rows;
    // Both faults in one field give the column message, then "\r\n", then the row message, each
    // naming [X].
    QTest::newRow("both") << QByteArray("22=22=49=50=H=Y=AB=X=[X]\r\n")
                          << QStringLiteral("[X]") + columns + QStringLiteral("\r\n[X]") + rows;
}

// A field reading columns 49 and 50 or rows past the definition's row count,
// which no sheet reply holds, is named once when the definition is loaded;
// it loads as before.
void TstDefinitionLoading::placesNoReplyHolds()
{
    QFETCH(QByteArray, fields);
    QFETCH(QString, message);
    OmrFixture fx;
    // Header: 20 rows, 50 columns.
    fx.writeFile("Fmt/d.fmt", "20=50=3=D=KENAR\r\n" + fields);
    QVERIFY(fx.start());
    fx.choose("d.fmt");
    // Every field line loads despite the warning: one record per "\r\n".
    QCOMPARE(fx.form->definitionTable()->RecordCount(), fields.count("\r\n"));
    QTRY_COMPARE(fx.sim.RowCount(), 20);
    if (message.isEmpty()) {
        QVERIFY(fx.requests.isEmpty());
        return;
    }
    // One information box only, whatever the number of fields named.
    VerifyOnlyMessage(fx.requests, Dlg::Kind::MessageBox, QStringLiteral("Uyarı!"), Dlg::Icon::Information, message);
    // Chosen again: loaded already, nothing said.
    fx.choose("d.fmt");
    // Choosing the loaded entry again adds no request.
    QCOMPARE(fx.requests.size(), 1);
}

// QTEST_MAIN creates the application and runs the slots; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstDefinitionLoading)
#include "tst_definition_loading.moc"
