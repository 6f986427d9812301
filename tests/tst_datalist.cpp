// The data list of the real main window, driven as the operator does it with
// keys to the focused list while the reader simulator feeds sheets: an undo
// takes back the operator's own edits and never a line the program added, a
// character the data file cannot hold is refused where it is typed, and a save
// asked for during a batch holds every sheet read.
#include "ansi.h"
#include "omrfixture.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSpinBox>
#include <QTextBlock>
#include <QToolButton>

namespace {

// NO: vertical, 3 columns of digits; SABIT: a constant; CEVAP: horizontal, 4 rows of ABCD.
const QByteArray kDefinition = Ansi::encode(QStringLiteral("10=20=3=D=LISTE\r\n"
                                                           "01=10=01=03=H=D=0123456789=X=[NO]\r\n"
                                                           "01=02=04=05=H=D=EK=X=[SABIT]=Ş\r\n"
                                                           "01=04=06=09=H=Y=ABCD=X=[CEVAP]\r\n"));

QByteArray sheet(const QString &no)
{
    return BuildSheet(FormDefinition::Parse(Ansi::decode(kDefinition)), { { 0, no }, { 2, QStringLiteral("ABCD") } });
}

QString line(const QString &no) { return no + QStringLiteral("Ş ABCD"); }

// Every character of the memo's lines (its plain text would turn a no-break space into a blank).
QStringList memoLines(const TOmrOkuFrm *w)
{
    QStringList lines;
    const QTextDocument *doc = w->Memo3->document();
    if (!doc->isEmpty())
        for (QTextBlock b = doc->firstBlock(); b.isValid(); b = b.next())
            lines << b.text();
    return lines;
}

// The lines the session holds, as the memo shows them (one empty line is an empty memo).
QStringList heldLines(const TOmrOkuFrm *w)
{
    return w->session()->HasText() ? w->session()->Lines() : QStringList();
}

QByteArray fileOf(const QStringList &lines)
{
    QByteArray b;
    for (const QString &l : lines)
        b += Ansi::encode(l) + "\r\n";
    return b;
}

void activate(TOmrOkuFrm *w)
{
    w->activateWindow();
    QTRY_VERIFY(w->isActiveWindow());
}

// A click through the window into the data memo, then the caret to where
// the keys say, as the operator puts it.
void clickIntoMemo(TOmrOkuFrm *w)
{
    activate(w);
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      w->Memo3->viewport()->mapTo(w, w->Memo3->viewport()->rect().center()));
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->Memo3));
}

// Keys go to whatever control has the focus, through the window's own handling.
void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, k, m);
}

// A character typed, also one QTest::keyClicks cannot send.
void typeChar(const QString &c)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::sendKeyEvent(QTest::Press, focus, Qt::Key_unknown, c, Qt::NoModifier);
    QTest::sendKeyEvent(QTest::Release, focus, Qt::Key_unknown, c, Qt::NoModifier);
}

void typeText(const QString &text)
{
    for (const QChar c : text)
        typeChar(QString(c));
}

// The window against the simulator with the definition chosen and a data file named.
void prepare(OmrFixture &fx)
{
    fx.writeFile("Fmt/l.fmt", kDefinition);
    QVERIFY(fx.start());
    fx.choose("l.fmt");
    QTRY_COMPARE(fx.lamp(), QColor(Qt::green));
    QTRY_COMPARE(fx.sim.Commands().size(), 2);
    fx.settle(60);
    fx.form->DosyaAd->setFocus();
    QTest::keyClicks(fx.form->DosyaAd, "liste");
    fx.sim.ClearReceived();
}

// F2 with the reader keeping its sheets back: each comes when the test hands it over.
void startHeldBack(OmrFixture &fx)
{
    fx.sim.SetSilent(true);
    activate(fx.form.get());
    key(Qt::Key_F2);
    QTRY_COMPARE(fx.sim.SheetRequests(), 1);
}

// The sheet asked for last comes; its line is in, and the next one is asked for.
void feed(OmrFixture &fx, const QString &no, int linesThen)
{
    const int asked = fx.sim.SheetRequests();
    fx.sim.SendRaw(sheet(no));
    QTRY_COMPARE(fx.form->session()->Lines().size(), linesThen);
    QTRY_COMPARE(fx.sim.SheetRequests(), asked + 1);
}

// A batch started, its first sheet (NO 111) in and the next one asked for.
void firstSheetIn(OmrFixture &fx)
{
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    startHeldBack(fx);
    if (QTest::currentTestFailed())
        return;
    feed(fx, "111", 1);
}

// The held-back batch ends with the empty tray.
void endBatch(OmrFixture &fx)
{
    fx.sim.SendRaw("H1\r");
    QTRY_COMPARE(fx.form->OKUMA->text(), QStringLiteral("Form Oku"));
    QTRY_COMPARE(fx.texts(), QStringList{ QStringLiteral("Tepside Kağıt Yok") });
    fx.requests.clear();
}

// The list shows and holds the three lines read, the counter counts them,
// and Ctrl+S in the list writes them, with nothing to say.
void saveHolds(OmrFixture &fx, const QStringList &read)
{
    const TOmrOkuFrm *w = fx.form.get();
    QCOMPARE(memoLines(w), read);
    QCOMPARE(heldLines(w), read);
    QCOMPARE(w->Sayac->value(), 3);
    key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(fx.readFile("Data/liste.txt"), fileOf(read));
    QVERIFY(fx.texts().isEmpty());
}

} // namespace

class TstDataList : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void undoKeepsReadLines();
    void undoTakesBackOwnEdit_data();
    void undoTakesBackOwnEdit();
    void foreignCharacterRefused_data();
    void foreignCharacterRefused();
    void saveDuringBatch_data();
    void saveDuringBatch();
    void editsAndSheetsStayInStep_data();
    void editsAndSheetsStayInStep();
};

void TstDataList::initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

// Three sheets read, Ctrl+Z three times in the list, Ctrl+S: the file holds
// the three lines; nothing the reader gave was taken back.
void TstDataList::undoKeepsReadLines()
{
    OmrFixture fx;
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    for (const char *no : { "111", "222", "333" })
        fx.sim.QueueSheet(sheet(QString::fromLatin1(no)));
    activate(w);
    key(Qt::Key_F2);
    QTRY_COMPARE(fx.texts(), QStringList{ QStringLiteral("Tepside Kağıt Yok") });
    fx.requests.clear();
    const QStringList read{ line("111"), line("222"), line("333") };
    QCOMPARE(memoLines(w), read);
    QCOMPARE(w->Sayac->value(), 3);

    clickIntoMemo(w);
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Y, Qt::ControlModifier);
    saveHolds(fx, read);
}

void TstDataList::undoTakesBackOwnEdit_data()
{
    QTest::addColumn<QString>("typed");     // typed at the end of line 1
    QTest::addColumn<int>("backspaces");    // then as many characters taken out
    QTest::addColumn<QString>("firstLine"); // line 1 after the edit
    QTest::addRow("a typo") << "x" << 0 << line("111") + u'x';
    QTest::addRow("a word, Turkish letters") << "şİğ" << 0 << line("111") + QStringLiteral("şİğ");
    QTest::addRow("characters taken out") << "" << 2 << line("111").chopped(2);
}

// After sheet 1 the operator edits line 1; sheets 2 and 3 come; Ctrl+Z takes
// back the edit alone, Ctrl+Y does it again and Ctrl+Z once more takes it
// back: the file holds line 1 as read, and lines 2 and 3.
void TstDataList::undoTakesBackOwnEdit()
{
    QFETCH(QString, typed);
    QFETCH(int, backspaces);
    QFETCH(QString, firstLine);
    OmrFixture fx;
    firstSheetIn(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();

    clickIntoMemo(w);
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_End);
    typeText(typed);
    for (int i = 0; i < backspaces; ++i)
        key(Qt::Key_Backspace);
    QCOMPARE(heldLines(w), QStringList{ firstLine });

    feed(fx, "222", 2);
    feed(fx, "333", 3);
    endBatch(fx);
    const QStringList edited{ firstLine, line("222"), line("333") };
    QCOMPARE(memoLines(w), edited);
    QCOMPARE(heldLines(w), edited);

    const QStringList read{ line("111"), line("222"), line("333") };
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->Memo3));
    key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(memoLines(w), read);
    key(Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(memoLines(w), edited);
    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    saveHolds(fx, read);
}

void TstDataList::foreignCharacterRefused_data()
{
    QTest::addColumn<QString>("foreign");
    QTest::addColumn<bool>("pasted");
    QTest::addColumn<QString>("named");
    QTest::addRow("Cyrillic typed") << "Ж" << false << "\"Ж\"";
    QTest::addRow("Greek typed") << "Ω" << false << "\"Ω\"";
    QTest::addRow("pasted inside a text") << "ab\u0416cd" << true << "\"Ж\"";
    QTest::addRow("pasted over two lines") << "a\n\u20AC\u2603" << true << "\"☃\"";
    QTest::addRow("a no-break space of another kind") << "\u2007" << false << "U+2007";
}

// A character the data file cannot hold is refused where it is typed or
// pasted, with a message naming it; the list stays as it was and a letter
// of the code page typed next is taken. The file then holds what the list shows.
void TstDataList::foreignCharacterRefused()
{
    QFETCH(QString, foreign);
    QFETCH(bool, pasted);
    QFETCH(QString, named);
    OmrFixture fx;
    fx.writeFile("Data/veri.txt", "SATIR1\r\nSATIR2\r\n");
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    activate(w);
    w->DosyaAd->setFocus();
    QTest::keyClicks(w->DosyaAd, "veri");
    fx.answer(Dlg::Yes);
    w->DosyaAdButtonClick();
    QCOMPARE(memoLines(w), (QStringList{ "SATIR1", "SATIR2" }));
    fx.requests.clear();

    clickIntoMemo(w);
    key(Qt::Key_Home, Qt::ControlModifier);
    key(Qt::Key_End);
    if (pasted) {
        QApplication::clipboard()->setText(foreign);
        key(Qt::Key_V, Qt::ControlModifier);
    } else {
        typeText(foreign);
    }
    QTRY_COMPARE(fx.texts().size(), 1);
    QVERIFY2(fx.texts().constFirst().contains(named), qPrintable(fx.texts().constFirst()));
    QCOMPARE(memoLines(w), (QStringList{ "SATIR1", "SATIR2" }));
    QCOMPARE(heldLines(w), (QStringList{ "SATIR1", "SATIR2" }));

    // The caret stays where the operator typed.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->Memo3));
    typeChar(QStringLiteral("ğ"));
    QCOMPARE(memoLines(w), (QStringList{ "SATIR1ğ", "SATIR2" }));
    fx.requests.clear();
    fx.answer(Dlg::Yes);
    key(Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(fx.readFile("Data/veri.txt"), QByteArray("SATIR1\xF0\r\nSATIR2\r\n"));
}

void TstDataList::saveDuringBatch_data()
{
    QTest::addColumn<QString>("how");
    QTest::addRow("Ctrl+S") << "keys";
    QTest::addRow("Kaydet button") << "button";
}

// Ctrl+S while the batch's next sheet is under way: the batch stops at once
// (the button offers a new start), the sheet under way still comes into the
// list, and then the file is written with every sheet read; no further sheet
// is asked for and no name is missed.
void TstDataList::saveDuringBatch()
{
    QFETCH(QString, how);
    OmrFixture fx;
    firstSheetIn(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    QCOMPARE(w->OKUMA->text(), QStringLiteral("DURDUR"));

    activate(w);
    if (how == u"keys")
        key(Qt::Key_S, Qt::ControlModifier);
    else
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          w->SpeedButton12->mapTo(w, w->SpeedButton12->rect().center()));
    QCOMPARE(w->OKUMA->text(), QStringLiteral("Form Oku"));
    QVERIFY(!QFile::exists(fx.path("Data/liste.txt")));
    QCOMPARE(w->DosyaAd->text(), QStringLiteral("liste"));

    fx.sim.SendRaw(sheet("222"));
    QTRY_VERIFY(QFile::exists(fx.path("Data/liste.txt")));
    QCOMPARE(fx.readFile("Data/liste.txt"), fileOf({ line("111"), line("222") }));
    QVERIFY(memoLines(w).isEmpty());
    QCOMPARE(w->DosyaAd->text(), QString());
    QCOMPARE(w->Sayac->value(), 0);
    fx.settle(200);
    QCOMPARE(fx.sim.SheetRequests(), 2);
    QVERIFY2(fx.texts().isEmpty(), qPrintable(fx.texts().join(u'|')));
    QCOMPARE(w->OKUMA->text(), QStringLiteral("Form Oku"));

    // The next batch goes under a new name.
    w->DosyaAd->setFocus();
    QTest::keyClicks(w->DosyaAd, "ikinci");
    key(Qt::Key_F2);
    QCOMPARE(w->OKUMA->text(), QStringLiteral("DURDUR"));
    QTRY_COMPARE(fx.sim.SheetRequests(), 3);
}

void TstDataList::editsAndSheetsStayInStep_data()
{
    QTest::addColumn<quint32>("seed");
    for (quint32 seed : { 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u })
        QTest::addRow("seed %u", seed) << seed;
}

// Random keys of an operator into the focused list (letters, Turkish ones,
// characters the code page lacks, line ends pasted, deletions, caret moves,
// undo and redo) between lines the program adds: after every step the list
// shows what the session holds, and once every edit is taken back the
// session holds exactly the lines the program added, in order.
void TstDataList::editsAndSheetsStayInStep()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    OmrFixture fx;
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    TDataLines *data = w->session()->Data();
    clickIntoMemo(w);
    QStringList added;
    const QStringList typed{ "a", "Z", "ş", "İ", "ı", " ", "0", "Ж", "€", "\u00A0" };
    const QStringList pastes{ "p\nq", "\n", "r\u0416", "uzun satır" };
    const Qt::Key moves[] = { Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End };
    for (int step = 0; step < 250; ++step) {
        const int op = random.bounded(100);
        QString what;
        if (op < 12) {
            const QString l = QStringLiteral("S%1").arg(step);
            added << l;
            data->Append(l);
            what = "line " + l;
        } else if (op < 45) {
            what = typed.at(random.bounded(typed.size()));
            typeChar(what);
        } else if (op < 55) {
            key(Qt::Key_Backspace);
            what = "Backspace";
        } else if (op < 62) {
            key(Qt::Key_Delete);
            what = "Delete";
        } else if (op < 77) {
            const Qt::Key k = moves[random.bounded(int(std::size(moves)))];
            key(k, random.bounded(4) == 0 ? Qt::ControlModifier : Qt::NoModifier);
            what = "move";
        } else if (op < 87) {
            key(Qt::Key_Z, Qt::ControlModifier);
            what = "Ctrl+Z";
        } else if (op < 92) {
            const bool shiftZ = random.bounded(2) == 0;
            key(shiftZ ? Qt::Key_Z : Qt::Key_Y, shiftZ ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
            what = shiftZ ? "Ctrl+Shift+Z" : "Ctrl+Y";
        } else if (op < 96) {
            what = pastes.at(random.bounded(pastes.size()));
            QApplication::clipboard()->setText(what);
            key(Qt::Key_V, Qt::ControlModifier);
        } else {
            key(Qt::Key_Left, Qt::ShiftModifier);
            key(Qt::Key_Up, Qt::ShiftModifier);
            key(Qt::Key_Delete);
            what = "selection deleted";
        }
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->Memo3));
        QVERIFY2(memoLines(w) == heldLines(w),
                 qPrintable(QStringLiteral("step %1 (%2): shown %3, held %4")
                                .arg(step)
                                .arg(what, memoLines(w).join(u'|'), heldLines(w).join(u'|'))));
    }
    for (int i = 0; i < 260; ++i)
        key(Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(heldLines(w), added);
    QCOMPARE(memoLines(w), added);
}

QTEST_MAIN(TstDataList)
#include "tst_datalist.moc"
