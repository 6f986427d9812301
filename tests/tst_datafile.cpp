// The data file of the real main window: save, append, browse, clear, the
// exit questions and the shortcuts.
#include "ansi.h"
#include "resourcelimit.h"
#include "omrfixture.h"

#include <optional>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

namespace {

// Exact text of the question asked before a data file's lines are taken into the list. It is
// compared character for character, so its CR LF and spacing must match what the form shows.
const QString kAppend = QStringLiteral("Dosya Zaten Mevcut.\r\nÜzerine Eklensinmi.");
// Unlike the texts around it, this one breaks its lines with a bare CR; the comparisons take each
// text as it stands.
const QString kClear = QStringLiteral("Okunan veriler ekrandan silinecek\rSilmek İstediğinizden Emin misiniz?");
// The trailing space is part of the compared text.
const QString kExit = QStringLiteral("Programdan Çıkmak İstiyor musunuz? ");
const QString kUnsaved = QStringLiteral("Dosya Kaydedilmemiş .\r\nKayıt Etmek İstermisiniz.?");
const QString kNoFileName = QStringLiteral("Bilgilerin Yazılacagı Dosya Adı Girilmemiş.\r\nLütfen Dosya Adını Girip Tekrar Deneyiniz.");

// Builds the replace question for a given data file name: the name comes first, then fixed text
// broken by bare CRs. For "veri" it starts "veri İsimli".
QString replaceText(const QString &name)
{
    return name + QStringLiteral(" İsimli dosya Mevcut\rMevcut Dosya İçerisindeki Bilgiler,\rAşağıdaki Bilgilerle Değiştirilsin mi?");
}

// Splits the memo on LF so lists can be compared. An empty memo gives an empty list rather than
// one empty string, so a cleared memo equals QStringList(). For example, "a\nb" gives {"a","b"}
// and "a\n" gives {"a",""}.
QStringList lines(const TOmrOkuFrm *w)
{
    const QString t = w->Memo3->toPlainText();
    return t.isEmpty() ? QStringList() : t.split(u'\n');
}

// Twelve data lines, one with Turkish letters, each ended by CR LF.
QByteArray twelveLines()
{
    QByteArray b;
    for (int i = 1; i <= 12; ++i)
        b += (i == 7 ? Ansi::encode(QStringLiteral("ŞİŞLİ ığüÇ")) : "SATIR" + QByteArray::number(i)) + "\r\n";
    return b;
}

QStringList twelveLinesText()
{
    QStringList l;
    for (int i = 1; i <= 12; ++i)
        l << (i == 7 ? QStringLiteral("ŞİŞLİ ığüÇ") : QStringLiteral("SATIR%1").arg(i));
    return l;
}

// Answer for the open-file dialog. An empty path gives Cancel with no text, and any other path
// gives Ok with the path as the chosen file.
Dlg::Answer openAnswer(const QString &path)
{
    Dlg::Answer a;
    a.button = path.isEmpty() ? Dlg::Cancel : Dlg::Ok;
    a.text = path;
    return a;
}

void activate(TOmrOkuFrm *w)
{
    // Later steps send keys and clicks through the window handle and wait for focus, so the test
    // waits here until the window is really active.
    w->activateWindow();
    QTRY_VERIFY(w->isActiveWindow());
}

// Absolute path of the process's current folder. Several tests move it to the temp folder first,
// to see whether an action sets it back to the definition folder.
QString current() { return QDir::current().absolutePath(); }

// A click through the window on a control of it.
void clickInWindow(QWidget *window, QWidget *control)
{
    // The control's centre is mapped into window coordinates and the click goes to the window
    // handle. The widget under that point gets it, as with a real mouse.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      control->mapTo(window, control->rect().center()));
}

// The ellipsis button of the name field.
QWidget *ellipsisButton(TOmrOkuFrm *w)
{
    // The button is found among the field's QToolButton children by its default action. Without
    // one the result is nullptr, which appendSameFileOnce checks before clicking.
    for (QToolButton *b : w->DosyaAd->findChildren<QToolButton *>())
        if (b->defaultAction() == w->DosyaAdButton)
            return b;
    return nullptr;
}

QString alreadyInList(const QString &name)
{
    // Message shown instead of the append question when the named file's lines are already in the
    // list. It has only an Ok button, as appendSameFileOnce checks.
    return name + QStringLiteral(" İsimli dosyanın bilgileri zaten listede; ikinci kez eklenmedi.\r\n"
                                 "Kaydettiğinizde dosya, listedeki bütün bilgilerle değiştirilir.");
}

} // namespace

// Each private slot is one test. A slot ending in _data supplies the rows for the slot of the same
// name, which reads them with QFETCH.
class TstDataFile : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void saveReadSheets();
    void replaceQuestion_data();
    void replaceQuestion();
    void emptyListNeverReplaces();
    void saveNames_data();
    void saveNames();
    void failedWrite_data();
    void failedWrite();
    void notARegularFile_data();
    void notARegularFile();
    void appendQuestion_data();
    void appendQuestion();
    void appendLineCounts_data();
    void appendLineCounts();
    void appendNothingToAsk();
    void appendSameFileOnce_data();
    void appendSameFileOnce();
    void loadAndSaveAgain();
    void everyHighByteKept();
    void browse_data();
    void browse();
    void browseCancelled();
    void extensionInOtherCase_data();
    void extensionInOtherCase();
    void clear_data();
    void clear();
    void exitQuestions_data();
    void exitQuestions();
    void whileSheetDecoded_data();
    void whileSheetDecoded();
    void shortcutsFromAnyControl();
    void dataFolderInOtherCase();
};

// Tests close the form through its exit path. Without this, the application would quit on the
// first closed window, before the remaining tests run.
void TstDataFile::initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

// Sheets read with a constant of Turkish letters: the file holds the memo's
// lines in Windows-1254, CR LF after every line.
void TstDataFile::saveReadSheets()
{
    OmrFixture fx;
    // The last field carries a constant of Turkish letters. Each read line is the NO digits
    // followed by that constant, so the value "123" becomes "123ĞÜŞİÖÇı".
    const QByteArray def = Ansi::encode(QStringLiteral("10=20=3=D=VERI\r\n"
                                                       "01=10=01=03=H=D=0123456789=X=[NO]\r\n"
                                                       "01=02=04=10=H=D=EK=X=[OKUL]=ĞÜŞİÖÇı\r\n"));
    fx.writeFile("Fmt/v.fmt", def);
    // Unlike the start(false) calls elsewhere, this start brings up sheet reading. The waits below
    // then need a green lamp and two simulator commands before any sheet is queued.
    QVERIFY(fx.start());
    TOmrOkuFrm *w = fx.form.get();
    fx.choose("v.fmt");
    QTRY_COMPARE(fx.lamp(), QColor(Qt::green));
    QTRY_COMPARE(fx.sim.Commands().size(), 2);
    fx.settle(60);
    const FormDefinition::Definition d = FormDefinition::Parse(Ansi::decode(def));
    // Field 0 of each built sheet gets the digits given; the two sheets should become the two memo
    // lines in queue order.
    fx.sim.QueueSheet(BuildSheet(d, { { 0, QStringLiteral("123") } }));
    fx.sim.QueueSheet(BuildSheet(d, { { 0, QStringLiteral("405") } }));
    w->DosyaAd->setText("sinif");
    w->OKUMAClick();
    QTRY_COMPARE(w->replyMode(), int(rmIdle));
    QCOMPARE(lines(w), (QStringList{ "123ĞÜŞİÖÇı", "405ĞÜŞİÖÇı" }));
    QCOMPARE(w->Sayac->value(), 2);

    // Written after start. The folder listing read anew after the save shows it, but the
    // definition combo filled at start does not.
    fx.writeFile("Fmt/later.fmt", sampleDefinition());
    // The current folder is moved away on purpose, so the check below proves the save itself
    // returns to the definition folder.
    QDir::setCurrent(QDir::tempPath());
    activate(w);
    w->Memo3->setFocus();
    // Earlier requests are dropped, so the empty check covers only the save. Data/sinif.txt does
    // not exist yet, so no replace question is due.
    fx.requests.clear();
    w->SpeedButton12->click();
    QVERIFY(fx.requests.isEmpty());
    // Compared as raw bytes, so a wrong code page or line end fails here even where a decoded
    // comparison would pass.
    QCOMPARE(fx.readFile("Data/sinif.txt"), QByteArray::fromHex("313233D0DCDEDDD6C7FD0D0A343035D0DCDEDDD6C7FD0D0A"));
    QCOMPARE(w->DosyaAd->text(), QString());
    QVERIFY(w->Memo3->toPlainText().isEmpty());
    QCOMPARE(w->Sayac->value(), 0);
    // The focus move is checked with QTRY_VERIFY because it is not in place right after the click
    // returns.
    QTRY_VERIFY(w->DosyaAd->hasFocus());
    // The definition folder is current again and its listing read anew;
    // the list of definitions stays as taken at start.
    QCOMPARE(current(), QDir(fx.path("Fmt")).absolutePath());
    QCOMPARE(w->FileListBox1->count(), 2);
    QCOMPARE(w->ComboBox1->count(), 1);
}

void TstDataFile::replaceQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(Dlg::Yes);
    QTest::newRow("no") << int(Dlg::No);
}

void TstDataFile::replaceQuestion()
{
    QFETCH(int, answer);
    OmrFixture fx;
    fx.writeFile("Data/veri.txt", "ESKI\r\n");
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    w->Memo3->setPlainText("a\nb");
    // Seven differs from the two memo lines. Yes must reset it to 0 and No must keep 7, so a
    // recount would be caught either way.
    w->Sayac->setValue(7);
    w->DosyaAd->setText("veri");
    QDir::setCurrent(QDir::tempPath());
    activate(w);
    w->Memo3->setFocus();
    fx.answer(answer);
    // The file already exists and the memo is not empty, so the only request expected is the
    // replace question. The single queued answer decides it.
    w->SpeedButton1Click();

    QCOMPARE(fx.requests.size(), 1);
    const Dlg::Request &r = fx.requests.at(0);
    QCOMPARE(r.kind, Dlg::Kind::WarningDialog);
    QCOMPARE(r.caption, QStringLiteral("Warning"));
    QCOMPARE(r.icon, Dlg::Icon::Warning);
    QCOMPARE(r.buttons, int(Dlg::Yes | Dlg::No));
    QCOMPARE(r.text, replaceText("veri"));
    if (answer == Dlg::Yes) {
        // On Yes the memo's LF-separated lines are written with CR LF after each one, replacing
        // the old content entirely.
        QCOMPARE(fx.readFile("Data/veri.txt"), QByteArray("a\r\nb\r\n"));
        QCOMPARE(w->DosyaAd->text(), QString());
        QVERIFY(w->Memo3->toPlainText().isEmpty());
        QCOMPARE(w->Sayac->value(), 0);
    } else {
        QCOMPARE(fx.readFile("Data/veri.txt"), QByteArray("ESKI\r\n"));
        QCOMPARE(w->DosyaAd->text(), QStringLiteral("veri"));
        QCOMPARE(w->Memo3->toPlainText(), QStringLiteral("a\nb"));
        QCOMPARE(w->Sayac->value(), 7);
    }
    // Either way the focus goes to the name and the definition folder is current.
    QTRY_VERIFY(w->DosyaAd->hasFocus());
    QCOMPARE(current(), QDir(fx.path("Fmt")).absolutePath());
}

// Ctrl+S with nothing read over a file of the same name: nothing to save,
// and the file keeps its lines; no replace question is asked.
void TstDataFile::emptyListNeverReplaces()
{
    OmrFixture fx;
    fx.writeFile("Data/veri.txt", "ESKI\r\n");
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    // Four does not match the empty memo, so keeping it shows the save did nothing, not even a
    // recount.
    w->Sayac->setValue(4);
    w->DosyaAd->setText("veri");
    activate(w);
    w->Memo3->setFocus();
    QTRY_VERIFY(w->Memo3->hasFocus());
    fx.answer(Dlg::Yes); // would replace, were it asked
    // Ctrl+S is sent through the window while the memo has focus, the way an operator would press
    // it.
    QTest::keyClick(w->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(fx.requests.size(), 1);
    QCOMPARE(fx.requests.at(0).kind, Dlg::Kind::MessageBox);
    QCOMPARE(fx.requests.at(0).caption, QStringLiteral("Uyarı!"));
    QCOMPARE(fx.requests.at(0).text, QStringLiteral("Kaydedilecek okunmuş bilgi yok.\r\nveri İsimli dosya olduğu gibi bırakıldı."));
    QCOMPARE(fx.readFile("Data/veri.txt"), QByteArray("ESKI\r\n"));
    QCOMPARE(w->DosyaAd->text(), QStringLiteral("veri"));
    QCOMPARE(w->Sayac->value(), 4);
    QTRY_VERIFY(w->DosyaAd->hasFocus());

    // Leaving the program asks nothing about an empty list either.
    fx.requests.clear();
    fx.answer(Dlg::Yes);
    // With an empty list only the exit question comes. The Yes queued for it lets close() return
    // true.
    QVERIFY(w->close());
    QCOMPARE(fx.texts(), QStringList{ kExit });
    QCOMPARE(fx.readFile("Data/veri.txt"), QByteArray("ESKI\r\n"));
}

void TstDataFile::saveNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("memo");
    // Each row sets the memo and the typed name, and expects exactly one file with the given
    // bytes, or no file at all when the file column is empty.
    QTest::addColumn<QString>("file"); // below AppDir; empty: nothing written
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty name does nothing") << "" << "a" << "" << QByteArray();
    // ".txt" is always added, even when the operator typed it, so "veri.txt" becomes
    // Data/veri.txt.txt.
    QTest::newRow(".txt typed") << "veri.txt" << "a" << "Data/veri.txt.txt" << QByteArray("a\r\n");
    // An empty memo still creates the file, with zero bytes.
    QTest::newRow("empty memo: zero bytes") << "bos" << "" << "Data/bos.txt" << QByteArray();
    QTest::newRow("name not trimmed") << " x " << "a" << "Data/ x .txt" << QByteArray("a\r\n");
    QTest::newRow("Turkish name") << "sınıf Ğ" << "ş" << "Data/sınıf Ğ.txt" << QByteArray("\xFE\r\n");
    // Splitting "a\n\nb\n" on LF gives four parts: a, an empty one, b, and a trailing empty one.
    // Each part gets CR LF, giving a\r\n\r\nb\r\n\r\n.
    QTest::newRow("memo edited by hand") << "elle" << "a\n\nb\n" << "Data/elle.txt" << QByteArray("a\r\n\r\nb\r\n\r\n");
}

void TstDataFile::saveNames()
{
    QFETCH(QString, name);
    QFETCH(QString, memo);
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    OmrFixture fx;
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    w->Memo3->setPlainText(memo);
    w->Sayac->setValue(3);
    w->DosyaAd->setText(name);
    QDir::setCurrent(QDir::tempPath());
    w->SpeedButton1Click();
    // The Data folder starts empty, so no row meets a replace question, and none of them may raise
    // any other message.
    QVERIFY(fx.requests.isEmpty());
    const QStringList written = QDir(fx.path("Data")).entryList(QDir::Files);
    // An empty name must leave everything as it was, the current folder included. That is why it
    // was set to the temp folder just before.
    if (file.isEmpty()) {
        QVERIFY(written.isEmpty());
        QCOMPARE(w->Memo3->toPlainText(), memo);
        QCOMPARE(w->Sayac->value(), 3);
        QCOMPARE(current(), QDir::tempPath()); // not even the folder is touched
        return;
    }
    QCOMPARE(written.size(), 1);
    // On failure the message lists what was actually written, which shows how the name was turned
    // into a file name.
    QVERIFY2(QFile::exists(fx.path(file)), qPrintable(written.join(u',')));
    QCOMPARE(fx.readFile(file), bytes);
    QCOMPARE(w->DosyaAd->text(), QString());
    QVERIFY(w->Memo3->toPlainText().isEmpty());
    QCOMPARE(w->Sayac->value(), 0);
    QCOMPARE(current(), QDir(fx.path("Fmt")).absolutePath());
}

void TstDataFile::failedWrite_data()
{
    // how picks the setup: remove, file, folder, full, or empty for none. The rows with empty how
    // fail only through the separator or NUL in the name.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("name");
    QTest::newRow("Data folder removed") << "remove" << "veri";
    QTest::newRow("Data is a file") << "file" << "veri";
    QTest::newRow("slash in the name") << "" << "../kacak";
    QTest::newRow("backslash in the name") << "" << "..\\kacak";
    QTest::newRow("NUL in the name") << "" << QStringLiteral("ve") + QChar(0) + QStringLiteral("ri");
    QTest::newRow("the file is a folder") << "folder" << "veri";
    QTest::newRow("disk full over an old file") << "full" << "veri";
}

// The write fails: the error box, and nothing else of the save happens.
void TstDataFile::failedWrite()
{
    QFETCH(QString, how);
    QFETCH(QString, name);
    OmrFixture fx;
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    // Four hundred lines of 19 characters each, with the last LF chopped. In a one-byte code page
    // each line is 19 bytes plus CR LF, 8400 bytes in all, well past the 1024 limit of the full
    // row.
    const QString memo = QString(QStringLiteral("SATIR ŞĞ 0123456789\n")).repeated(400).chopped(1);
    if (how == u"remove") {
        QVERIFY(QDir(fx.path("Data")).removeRecursively());
    } else if (how == u"file") {
        QVERIFY(QDir(fx.path("Data")).removeRecursively());
        fx.writeFile("Data", "x");
    } else if (how == u"folder") {
        // In the folder and full rows an entry already stands under the target name. The replace
        // question comes first and gets this Yes, which is why two requests are expected below.
        QVERIFY(QDir().mkpath(fx.path("Data/veri.txt")));
        fx.answer(Dlg::Yes);
    } else if (how == u"full") {
        fx.writeFile("Data/veri.txt", "ESKI\r\n");
        fx.answer(Dlg::Yes);
    }
    w->Memo3->setPlainText(memo);
    w->Sayac->setValue(400);
    w->DosyaAd->setText(name);
    activate(w);
    w->Memo3->setFocus();
    QTRY_VERIFY(w->Memo3->hasFocus());
    QDir::setCurrent(QDir::tempPath());

    {
        // The size limit exists only inside this block, around the save alone; the fixture's reads
        // and checks after it run outside that scope.
        std::optional<FileSizeLimit> full;
        if (how == u"full") {
            full.emplace(1024);
            QVERIFY(full->ok());
        }
        w->SpeedButton1Click();
    }

    QVERIFY2(!fx.requests.isEmpty(), "no message");
    const Dlg::Request &r = fx.requests.constLast();
    QCOMPARE(fx.requests.size(), how == u"folder" || how == u"full" ? 2 : 1);
    QCOMPARE(r.kind, Dlg::Kind::ErrorBox);
    QCOMPARE(r.caption, QStringLiteral("Selvora OMR"));
    QCOMPARE(r.icon, Dlg::Icon::Error);
    // The expected path is the typed name placed under Data with ".txt" added, in native
    // separators. For "../kacak" it keeps the "../" as typed.
    const QString path = QDir::toNativeSeparators(fx.path(QStringLiteral("Data/") + name + QStringLiteral(".txt")));
    QVERIFY2(r.text.startsWith(QStringLiteral("Cannot create file \"") + path + QStringLiteral("\". ")), qPrintable(r.text));
    QVERIFY(r.text.endsWith(u'.'));
    // The text must be longer than the fixed parts plus the path, so a reason has to follow the
    // quoted path.
    QVERIFY(r.text.size() > QStringLiteral("Cannot create file \"\". .").size() + path.size()); // a reason is given
    // Everything is kept, the focus and the current folder too.
    QCOMPARE(w->Memo3->toPlainText(), memo);
    QCOMPARE(w->DosyaAd->text(), name);
    QCOMPARE(w->Sayac->value(), 400);
    QVERIFY(w->Memo3->hasFocus());
    QCOMPARE(current(), QDir::tempPath());
    // Nothing was written anywhere.
    QVERIFY(!QFile::exists(fx.path("kacak.txt")));
    QVERIFY(!QFile::exists(fx.path("..\\kacak.txt")));
    if (how == u"folder")
        QVERIFY(QFileInfo(fx.path("Data/veri.txt")).isDir());
    if (how == u"full")
        QCOMPARE(fx.readFile("Data/veri.txt"), QByteArray("ESKI\r\n"));
    if (QFileInfo(fx.path("Data")).isDir())
        QCOMPARE(QDir(fx.path("Data")).entryList(QDir::Files | QDir::Hidden).size(), how == u"full" ? 1 : 0);
}

void TstDataFile::notARegularFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a pipe") << "fifo";
    QTest::newRow("a link to a device") << "device";
    QTest::newRow("a link to a pipe") << "link to fifo";
}

// A data file name that stands for a pipe or a device: appending and saving
// get the error box of a file that cannot be read or written, nothing blocks
// or runs without end, the list stays and the entry is left as it was.
void TstDataFile::notARegularFile()
{
    QFETCH(QString, kind);
    OmrFixture fx;
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    const QString path = fx.path("Data/veri.txt");
    // The fixture puts a pipe, or a link to a device or pipe, under the data file's name before
    // anything is typed.
    QVERIFY(fx.makeNotAFile("Data/veri.txt", kind));
    const QString memo = QStringLiteral("SATIR1\nSATIR2");
    w->Memo3->setPlainText(memo);
    w->Sayac->setValue(2);
    activate(w);
    w->DosyaAd->setFocus();
    QTRY_VERIFY(w->DosyaAd->hasFocus());
    // The name is typed key by key, not set, so the field is in the state an operator would leave
    // it.
    QTest::keyClicks(w->DosyaAd, QStringLiteral("veri"));

    // Appending: asked, then refused.
    fx.answer(Dlg::Yes);
    clickInWindow(w, ellipsisButton(w));
    // The entry exists, so the append question comes first. After Yes, opening it fails with an
    // error box naming the native path.
    QCOMPARE(fx.requests.size(), 2);
    QCOMPARE(fx.requests.at(0).text, kAppend);
    QCOMPARE(fx.requests.at(1).kind, Dlg::Kind::ErrorBox);
    const QString native = QDir::toNativeSeparators(path);
    QVERIFY2(fx.requests.at(1).text.startsWith(QStringLiteral("Cannot open file \"") + native + QStringLiteral("\". ")),
             qPrintable(fx.requests.at(1).text));
    QCOMPARE(w->Memo3->toPlainText(), memo);
    QCOMPARE(w->Sayac->value(), 2);

    // Saving: asked whether to replace, then refused.
    fx.requests.clear();
    fx.answer(Dlg::Yes);
    // The save click also goes through the window. The existing entry brings the replace question
    // first, then the create error.
    clickInWindow(w, w->SpeedButton12);
    QCOMPARE(fx.requests.size(), 2);
    QCOMPARE(fx.requests.at(0).kind, Dlg::Kind::WarningDialog);
    QCOMPARE(fx.requests.at(1).kind, Dlg::Kind::ErrorBox);
    QVERIFY2(fx.requests.at(1).text.startsWith(QStringLiteral("Cannot create file \"") + native + QStringLiteral("\". ")),
             qPrintable(fx.requests.at(1).text));
    QCOMPARE(w->Memo3->toPlainText(), memo);
    QCOMPARE(w->DosyaAd->text(), QStringLiteral("veri"));
    QCOMPARE(w->Sayac->value(), 2);
    // The pipe or the link is still what stands there.
    QVERIFY(QFileInfo::exists(path) || QFileInfo(path).isSymLink());
    QVERIFY(!QFileInfo(path).isFile());
    QCOMPARE(QFileInfo(path).isSymLink(), kind != u"fifo");
}

void TstDataFile::appendQuestion_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("after");
    // Yes must leave the counter at the new line count, 12 for the file alone or 12 + 2 = 14 with
    // the memo. No keeps the 5.
    QTest::addColumn<int>("sayac"); // Sayac starts at 5
    QTest::newRow("yes, empty memo") << "" << int(Dlg::Yes) << twelveLinesText() << 12;
    QTest::newRow("yes, lines in the memo") << "YENI1\nYENI2" << int(Dlg::Yes)
                                            << (twelveLinesText() << "YENI1" << "YENI2") << 14;
    QTest::newRow("no, lines in the memo") << "YENI1\nYENI2" << int(Dlg::No) << QStringList{ "YENI1", "YENI2" } << 5;
    QTest::newRow("no, empty memo") << "" << int(Dlg::No) << QStringList() << 5;
}

void TstDataFile::appendQuestion()
{
    QFETCH(QString, memo);
    QFETCH(int, answer);
    QFETCH(QStringList, after);
    QFETCH(int, sayac);
    OmrFixture fx;
    fx.writeFile("Data/veri.txt", twelveLines());
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    w->Memo3->setPlainText(memo);
    w->Sayac->setValue(5);
    w->DosyaAd->setText("veri");
    fx.answer(answer);
    // The action is triggered directly, without a click on its button.
    w->DosyaAdButton->trigger();
    QCOMPARE(fx.requests.size(), 1);
    const Dlg::Request &r = fx.requests.at(0);
    QCOMPARE(r.kind, Dlg::Kind::MessageBox);
    QCOMPARE(r.caption, QStringLiteral("Uyarı!"));
    QCOMPARE(r.text, kAppend);
    QCOMPARE(r.icon, Dlg::Icon::Information);
    QCOMPARE(r.buttons, int(Dlg::Yes | Dlg::No));
    QCOMPARE(lines(w), after);
    QCOMPARE(w->Sayac->value(), sayac);
    QCOMPARE(w->DosyaAd->text(), QStringLiteral("veri"));
    QCOMPARE(fx.readFile("Data/veri.txt"), twelveLines()); // the file is only read
}

void TstDataFile::appendLineCounts_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("memo");
    // A last line without a line end still counts as a line.
    QTest::newRow("no line end at the end") << QByteArray("a\r\nb") << QStringList{ "a", "b" };
    QTest::newRow("LF line ends") << QByteArray("a\nb\n") << QStringList{ "a", "b" };
    QTest::newRow("an empty line inside") << QByteArray("a\r\n\r\nb\r\n") << QStringList{ "a", "", "b" };
    // One CR LF is one empty line. The memo text is "" as for an empty file, but the counter must
    // be 1 rather than 0.
    QTest::newRow("one empty line") << QByteArray("\r\n") << QStringList{ "" };
    QTest::newRow("empty file") << QByteArray() << QStringList();
}

void TstDataFile::appendLineCounts()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, memo);
    OmrFixture fx;
    fx.writeFile("Data/veri.txt", file);
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    // Nine matches none of the rows, so each expected count must come from the lines read.
    w->Sayac->setValue(9);
    w->DosyaAd->setText("veri");
    fx.answer(Dlg::Yes);
    w->DosyaAdButtonClick();
    QCOMPARE(fx.requests.size(), 1);
    QCOMPARE(w->Memo3->toPlainText(), memo.join(u'\n'));
    // The counter must equal the number of lines taken from the file, since the memo started
    // empty.
    QCOMPARE(w->Sayac->value(), int(memo.size()));
}

void TstDataFile::appendNothingToAsk()
{
    OmrFixture fx;
    fx.writeFile("Data/veri.txt", twelveLines());
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    w->Memo3->setPlainText("x");
    w->Sayac->setValue(4);
    // None of these names may bring a question. An empty name, "yok" (no such file), and
    // "veri.txt" (becomes veri.txt.txt) do not exist. "../Data/veri" would reach the existing file
    // through the parent folder, yet nothing may be asked for it either.
    for (const QString &name : { QString(), QStringLiteral("yok"), QStringLiteral("veri.txt"), QStringLiteral("../Data/veri") }) {
        w->DosyaAd->setText(name);
        w->DosyaAdButtonClick();
        QVERIFY2(fx.requests.isEmpty(), qPrintable(name));
        QCOMPARE(w->Memo3->toPlainText(), QStringLiteral("x"));
        QCOMPARE(w->Sayac->value(), 4);
    }
}

void TstDataFile::appendSameFileOnce_data()
{
    QTest::addColumn<QString>("first");   // how the file is offered: "ellipsis" or "Gözat"
    QTest::addColumn<QString>("between"); // what the operator does before offering it again
    QTest::addColumn<QString>("second");
    // true: the already-in-list message and nothing appended. false: the append question again,
    // answered Yes.
    QTest::addColumn<bool>("refused");    // said so and appended nothing, or asked and appended
    QTest::addColumn<QStringList>("after");
    const QStringList old{ "OLD1", "OLD2" };
    QTest::addRow("ellipsis twice, a sheet read between") << "ellipsis" << "sheet" << "ellipsis" << true
                                                          << QStringList{ "OLD1", "OLD2", "123" };
    QTest::addRow("Gözat the second time") << "ellipsis" << "" << "Gözat" << true << old;
    QTest::addRow("Gözat both times") << "Gözat" << "" << "Gözat" << true << old;
    // Another file appended between does not lift the refusal. Its line is placed before the
    // list's lines, giving D1, OLD1, OLD2.
    QTest::addRow("another file appended between") << "ellipsis" << "other file" << "ellipsis" << true
                                                   << QStringList{ "D1", "OLD1", "OLD2" };
    // Clearing, emptying the memo by hand, or saving ends the claim that the list holds the file,
    // so it may be appended again.
    QTest::addRow("after clearing") << "ellipsis" << "cleared" << "ellipsis" << false << old;
    QTest::addRow("after emptying the list by hand") << "Gözat" << "emptied by hand" << "ellipsis" << false << old;
    QTest::addRow("after saving") << "ellipsis" << "saved" << "Gözat" << false << old;
}

// The file whose lines the list holds already (appended, not cleared since)
// is not appended again: its records would be written twice.
void TstDataFile::appendSameFileOnce()
{
    QFETCH(QString, first);
    QFETCH(QString, between);
    QFETCH(QString, second);
    QFETCH(bool, refused);
    QFETCH(QStringList, after);
    OmrFixture fx;
    fx.writeFile("Data/SONUC.txt", "OLD1\r\nOLD2\r\n");
    fx.writeFile("Data/DIGER.txt", "D1\r\n");
    const QByteArray def = "10=20=3=D=VERI\r\n01=10=01=03=H=D=0123456789=X=[NO]\r\n";
    fx.writeFile("Fmt/v.fmt", def);
    const bool sheet = between == u"sheet";
    // Sheet reading is started only for the row that reads a sheet between the two offers.
    QVERIFY(fx.start(sheet));
    TOmrOkuFrm *w = fx.form.get();
    if (sheet) {
        fx.choose("v.fmt");
        QTRY_COMPARE(fx.lamp(), QColor(Qt::green));
        QTRY_COMPARE(fx.sim.Commands().size(), 2);
        fx.settle(60);
        fx.sim.QueueSheet(BuildSheet(FormDefinition::Parse(Ansi::decode(def)), { { 0, QStringLiteral("123") } }));
    }
    activate(w);
    QWidget *ellipsis = ellipsisButton(w);
    QVERIFY(ellipsis);
    const auto typeName = [&](const QString &name) {
        w->DosyaAd->setFocus();
        QTRY_VERIFY(w->DosyaAd->hasFocus());
        // Ctrl+A selects what the field holds, so the typed name replaces it instead of being
        // added to it.
        QTest::keyClick(w->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(w->DosyaAd, name);
    };
    const auto offer = [&](const QString &how, const QString &name) {
        fx.requests.clear();
        // Yes is queued for the append question. For Gözat the open-file answer is put in front of
        // it, because the open dialog comes first.
        fx.answer(Dlg::Yes);
        if (how == u"Gözat") {
            fx.answers.push_front(openAnswer(fx.path("Data/" + name + ".txt")));
            clickInWindow(w, w->SpeedButton2);
        } else {
            typeName(name);
            clickInWindow(w, ellipsis);
        }
        // Unused answers are dropped, so a Yes left over from a refused offer cannot answer a
        // later question.
        fx.answers.clear();
    };

    offer(first, "SONUC");
    QCOMPARE(fx.texts().constLast(), kAppend);
    QCOMPARE(lines(w), (QStringList{ "OLD1", "OLD2" }));

    if (sheet) {
        w->ekBirFormOku1->trigger();
        QTRY_COMPARE(lines(w).size(), 3);
    } else if (between == u"other file") {
        offer("ellipsis", "DIGER");
        QCOMPARE(fx.texts(), QStringList{ kAppend });
    } else if (between == u"cleared") {
        fx.answer(Dlg::Yes);
        // Ctrl+T brings the clear question, and the queued Yes empties the list.
        QTest::keyClick(w->windowHandle(), Qt::Key_T, Qt::ControlModifier);
    } else if (between == u"emptied by hand") {
        w->Memo3->setFocus();
        QTRY_VERIFY(w->Memo3->hasFocus());
        QTest::keyClick(w->windowHandle(), Qt::Key_A, Qt::ControlModifier);
        // The memo's whole text is selected and deleted by key, not through the clear question.
        QTest::keyClick(w->windowHandle(), Qt::Key_Delete);
    } else if (between == u"saved") {
        fx.answer(Dlg::Yes);
        QTest::keyClick(w->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        // The replace question is answered Yes. The memo held exactly the file's two lines, so the
        // content written is the same.
        QCOMPARE(fx.readFile("Data/SONUC.txt"), QByteArray("OLD1\r\nOLD2\r\n"));
    }
    // The three rows that empty the list in some way must leave it empty before the second offer.
    if (between != u"" && between != u"sheet" && between != u"other file")
        QVERIFY(lines(w).isEmpty());

    offer(second, "SONUC");
    const Dlg::Request &r = fx.requests.constLast();
    if (refused) {
        QCOMPARE(r.text, alreadyInList("SONUC"));
        QCOMPARE(r.kind, Dlg::Kind::MessageBox);
        QCOMPARE(r.caption, QStringLiteral("Uyarı!"));
        QCOMPARE(r.icon, Dlg::Icon::Information);
        QCOMPARE(r.buttons, int(Dlg::Ok));
    } else {
        QCOMPARE(r.text, kAppend);
    }
    // After Gözat too, the name field shows the file name without folder or extension.
    QCOMPARE(w->DosyaAd->text(), QStringLiteral("SONUC"));
    QCOMPARE(lines(w), after);
    QCOMPARE(w->Sayac->value(), int(after.size()));

    // Saved over the file, each record is there once.
    fx.requests.clear();
    fx.answer(Dlg::Yes);
    QTest::keyClick(w->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(fx.texts(), QStringList{ replaceText("SONUC") });
    // The file must hold each listed line once, each followed by CR LF. toLatin1 is enough here
    // because every expected line is ASCII.
    QCOMPARE(fx.readFile("Data/SONUC.txt"), (after.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
}

// A file taken up and saved again under its name comes out as it was.
void TstDataFile::loadAndSaveAgain()
{
    OmrFixture fx;
    fx.writeFile("Data/veri.txt", twelveLines());
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    w->DosyaAd->setText("veri");
    fx.answer(Dlg::Yes);
    w->DosyaAdButtonClick();
    QCOMPARE(w->Sayac->value(), 12);
    fx.answer(Dlg::Yes);
    w->SpeedButton1Click();
    QCOMPARE(fx.texts(), (QStringList{ kAppend, replaceText("veri") }));
    QCOMPARE(fx.readFile("Data/veri.txt"), twelveLines());
    // The counter is 0 after the save, not 12, since the save empties the list.
    QCOMPARE(w->Sayac->value(), 0);
}

// Every byte 80 to FF of the code page comes back as it was, through
// appending, a line edited by hand and saving: a no-break space (A0) stays A0.
void TstDataFile::everyHighByteKept()
{
    OmrFixture fx;
    QByteArray file;
    // Eight rows of sixteen bytes each cover 0x80 to 0xFF once: row 0 holds 0x80 to 0x8F and row 7
    // holds 0xF0 to 0xFF. Each row ends with CR LF.
    for (int row = 0; row < 8; ++row) {
        for (int b = 0x80 + 16 * row; b < 0x90 + 16 * row; ++b)
            file += char(b);
        file += "\r\n";
    }
    fx.writeFile("Data/veri.txt", file);
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    activate(w);
    w->DosyaAd->setText("veri");
    fx.answer(Dlg::Yes);
    w->DosyaAdButtonClick();
    QCOMPARE(w->Sayac->value(), 8);

    // The operator adds a letter at the end of the last line.
    w->Memo3->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->Memo3));
    w->Memo3->moveCursor(QTextCursor::End);
    // The key goes to whatever widget has focus, which was just checked to be the memo, with the
    // cursor at the end of the text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);

    fx.answer(Dlg::Yes);
    w->SpeedButton1Click();
    QCOMPARE(fx.texts(), (QStringList{ kAppend, replaceText("veri") }));
    QByteArray expected = file;
    // The file is 8 × 18 = 144 bytes. The letter belongs before the last CR LF, at index 142, for
    // 145 bytes in all.
    expected.insert(expected.size() - 2, 'x');
    const QByteArray saved = fx.readFile("Data/veri.txt");
    QCOMPARE(saved.size(), expected.size());
    // Compared byte by byte, so a failure names the index and the saved byte in hex, not just a
    // mismatch.
    for (qsizetype i = 0; i < saved.size(); ++i)
        QVERIFY2(saved.at(i) == expected.at(i), qPrintable(QStringLiteral("byte %1: %2").arg(i).arg(quint8(saved.at(i)), 2, 16)));
}

void TstDataFile::browse_data()
{
    // The rows fit a name taken as the chosen file name without its last four characters.
    // "veri.dat" gives "veri", "x.txt" gives "x", and "abcd" or "a.t" gives "".
    QTest::addColumn<QString>("chosen"); // below a folder outside AppDir
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("asked");
    QTest::newRow("data file of that name") << "veri.txt" << "veri" << true;
    QTest::newRow("no data file of that name") << "baska.txt" << "baska" << false;
    // The extension does not matter. "veri" is derived and Data/veri.txt exists, so the append
    // question comes.
    QTest::newRow("other extension") << "veri.dat" << "veri" << true;
    QTest::newRow("four characters") << "abcd" << "" << false;
    QTest::newRow("three characters") << "a.t" << "" << false;
    QTest::newRow("five characters") << "x.txt" << "x" << false;
}

void TstDataFile::browse()
{
    QFETCH(QString, chosen);
    QFETCH(QString, name);
    QFETCH(bool, asked);
    OmrFixture fx;
    fx.writeFile("Data/veri.txt", "A\r\nB\r\n");
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    QTemporaryDir elsewhere;
    const QString path = elsewhere.path() + u'/' + chosen;
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The chosen file's content never reaches the list. Only its name is used.
        f.write("ignored\r\n");
    }
    w->DosyaAd->setText("onceki");
    w->Memo3->setPlainText("M");
    w->Sayac->setValue(1);
    fx.answers.push_back(openAnswer(path));
    // The open answer is queued before Yes, because the open dialog comes before the append
    // question.
    fx.answer(Dlg::Yes);
    QDir::setCurrent(elsewhere.path());
    w->SpeedButton2->click();

    QVERIFY(!fx.requests.isEmpty());
    QCOMPARE(fx.requests.at(0).kind, Dlg::Kind::OpenFile);
    // The open dialog starts in the application's Data folder, whatever the current folder was.
    QCOMPARE(fx.requests.at(0).startFolder, AppDirs::AppDir() + QStringLiteral("Data"));
    QCOMPARE(w->DosyaAd->text(), name);
    if (asked) {
        QCOMPARE(fx.requests.size(), 2);
        QCOMPARE(fx.requests.at(1).text, kAppend);
        // The file of the name in the data folder, not the one chosen.
        QCOMPARE(lines(w), (QStringList{ "A", "B", "M" }));
        QCOMPARE(w->Sayac->value(), 3);
    } else {
        QCOMPARE(fx.requests.size(), 1);
        QCOMPARE(w->Memo3->toPlainText(), QStringLiteral("M"));
        QCOMPARE(w->Sayac->value(), 1);
    }
    QCOMPARE(current(), QDir(fx.path("Fmt")).absolutePath());
}

void TstDataFile::browseCancelled()
{
    OmrFixture fx;
    fx.writeFile("Data/veri.txt", "A\r\n");
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    fx.answers.push_back(openAnswer(fx.path("Data/veri.txt")));
    // The first browse sets the name to "veri". No to the append question leaves the list
    // untouched.
    fx.answer(Dlg::No);
    w->SpeedButton2Click();
    QCOMPARE(w->DosyaAd->text(), QStringLiteral("veri"));
    w->Memo3->setPlainText("M");
    w->Sayac->setValue(6);
    fx.requests.clear();

    // Cancelling the open dialog must change nothing: the name from before, the memo and the
    // counter all stay.
    fx.answers.push_back(openAnswer(QString()));
    QDir::setCurrent(QDir::tempPath());
    w->SpeedButton2Click();
    // Only the open dialog is asked; a cancel brings no append question.
    QCOMPARE(fx.requests.size(), 1);
    QCOMPARE(w->DosyaAd->text(), QStringLiteral("veri"));
    QCOMPARE(w->Memo3->toPlainText(), QStringLiteral("M"));
    QCOMPARE(w->Sayac->value(), 6);
    // Even a cancelled browse returns the current folder to the definition folder.
    QCOMPARE(current(), QDir(fx.path("Fmt")).absolutePath());
}

void TstDataFile::extensionInOtherCase_data()
{
    QTest::addColumn<QStringList>("files");  // in the data folder, each holding its own name as its line
    // A row with an empty chosen value types "SONUC" instead of choosing a file. meant is the file
    // whose line must be read and later overwritten.
    QTest::addColumn<QString>("chosen");     // with "Gözat"; empty: "SONUC" typed
    QTest::addColumn<QString>("meant");
    QTest::newRow("SONUC.TXT chosen") << QStringList{ "SONUC.TXT" } << "SONUC.TXT" << "SONUC.TXT";
    QTest::newRow("SONUC.Txt chosen") << QStringList{ "SONUC.Txt" } << "SONUC.Txt" << "SONUC.Txt";
    QTest::newRow("SONUC.TXT chosen beside SONUC.txt") << QStringList{ "SONUC.txt", "SONUC.TXT" } << "SONUC.TXT" << "SONUC.TXT";
    QTest::newRow("SONUC.txt chosen beside SONUC.TXT") << QStringList{ "SONUC.txt", "SONUC.TXT" } << "SONUC.txt" << "SONUC.txt";
    QTest::newRow("SONUC typed, SONUC.TXT there") << QStringList{ "SONUC.TXT" } << "" << "SONUC.TXT";
    // With only the name typed and both files present, the lower-case ".txt" file is the one
    // meant.
    QTest::newRow("SONUC typed, both there") << QStringList{ "SONUC.TXT", "SONUC.txt" } << "" << "SONUC.txt";
}

// As on Windows, where the letter case of ".txt" makes no other file: the
// file chosen (or named) is the file appended and then saved, and no second
// file appears beside it.
void TstDataFile::extensionInOtherCase()
{
    QFETCH(QStringList, files);
    QFETCH(QString, chosen);
    QFETCH(QString, meant);
    OmrFixture fx;
    for (const QString &f : files)
        fx.writeFile("Data/" + f, f.toLatin1() + "\r\n");
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    w->Memo3->setPlainText("YENI");
    w->Sayac->setValue(1);
    fx.answer(Dlg::Yes);
    if (chosen.isEmpty()) {
        w->DosyaAd->setText("SONUC");
        w->DosyaAdButtonClick();
    } else {
        fx.answers.push_front(openAnswer(fx.path("Data/" + chosen)));
        w->SpeedButton2Click();
    }
    QCOMPARE(w->DosyaAd->text(), QStringLiteral("SONUC"));
    QCOMPARE(fx.texts().constLast(), kAppend);
    QCOMPARE(lines(w), (QStringList{ meant, "YENI" }));
    QCOMPARE(w->Sayac->value(), 2);

    fx.requests.clear();
    fx.answer(Dlg::Yes);
    w->SpeedButton1Click();
    QCOMPARE(fx.texts(), QStringList{ replaceText("SONUC") });
    // The file meant now holds its old line and the memo's line, each ended by CR LF.
    QCOMPARE(fx.readFile("Data/" + meant), meant.toLatin1() + "\r\nYENI\r\n");
    QStringList expected = files;
    expected.sort();
    // The folder must hold exactly the files from the start, so the save created no second file in
    // another case.
    QStringList present = QDir(fx.path("Data")).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    present.sort();
    QCOMPARE(present, expected);
    for (const QString &f : files)
        if (f != meant)
            QCOMPARE(fx.readFile("Data/" + f), f.toLatin1() + "\r\n");
}

void TstDataFile::clear_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("yes") << int(Dlg::Yes);
    QTest::newRow("no") << int(Dlg::No);
}

void TstDataFile::clear()
{
    QFETCH(int, answer);
    OmrFixture fx;
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    w->Memo3->setPlainText("a\nb\nc");
    w->Sayac->setValue(3);
    w->DosyaAd->setText("veri");
    fx.answer(answer);
    // The clear question comes even with a name typed. Only Yes empties the memo.
    w->SBTemizle->click();
    QCOMPARE(fx.requests.size(), 1);
    const Dlg::Request &r = fx.requests.at(0);
    QCOMPARE(r.kind, Dlg::Kind::MessageBox);
    QCOMPARE(r.caption, QStringLiteral("Lütfen Dikkat"));
    QCOMPARE(r.text, kClear);
    QCOMPARE(r.icon, Dlg::Icon::Information);
    QCOMPARE(r.buttons, int(Dlg::Yes | Dlg::No));
    QCOMPARE(w->Memo3->toPlainText(), answer == Dlg::Yes ? QString() : QStringLiteral("a\nb\nc"));
    // The name stays; the counter counts the lines left.
    QCOMPARE(w->Sayac->value(), answer == Dlg::Yes ? 0 : 3);
    QCOMPARE(w->DosyaAd->text(), QStringLiteral("veri"));
    // Clearing writes nothing to the Data folder.
    QVERIFY(QDir(fx.path("Data")).entryList(QDir::Files).isEmpty());
}

void TstDataFile::exitQuestions_data()
{
    QTest::addColumn<QString>("memo");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("prepare"); // "old": Data/veri.txt exists; "gone": no Data folder
    // Answers for the questions in the order they come.
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QStringList>("asked");
    // Rows where nothing is written expect an empty result.
    QTest::addColumn<QByteArray>("file"); // Data/veri.txt afterwards

    // The answer values are taken as ints, so the rows can list them as QList<int>.
    const int Y = Dlg::Yes, N = Dlg::No;
    QTest::newRow("no") << "a" << "veri" << "" << QList<int>{ N } << false << QStringList{ kExit } << QByteArray();
    QTest::newRow("yes, empty memo") << "" << "veri" << "" << QList<int>{ Y } << true << QStringList{ kExit } << QByteArray();
    QTest::newRow("yes, not saving") << "a" << "veri" << "" << QList<int>{ Y, N } << true << QStringList{ kExit, kUnsaved }
                                     << QByteArray();
    QTest::newRow("yes, saving") << "a\nb" << "veri" << "" << QList<int>{ Y, Y } << true
                                 << QStringList{ kExit, kUnsaved } << QByteArray("a\r\nb\r\n");
    QTest::newRow("yes, replacing") << "a" << "veri" << "old" << QList<int>{ Y, Y, Y } << true
                                    << QStringList{ kExit, kUnsaved, replaceText("veri") } << QByteArray("a\r\n");
    // Data that could not be written keeps the program open.
    QTest::newRow("yes, saving without a name") << "a" << "" << "" << QList<int>{ Y, Y } << false
                                                << QStringList{ kExit, kUnsaved, kNoFileName } << QByteArray();
    QTest::newRow("yes, not replacing") << "a" << "veri" << "old" << QList<int>{ Y, Y, N } << false
                                        << QStringList{ kExit, kUnsaved, replaceText("veri") } << QByteArray("ESKI\r\n");
    // The Data folder is removed after start, so the save after Yes fails. An empty entry in the
    // asked column marks that error box, whose text is checked only by its start.
    QTest::newRow("yes, the write fails") << "a" << "veri" << "gone" << QList<int>{ Y, Y } << false
                                          << QStringList{ kExit, kUnsaved, QString() } << QByteArray();
}

void TstDataFile::exitQuestions()
{
    QFETCH(QString, memo);
    QFETCH(QString, name);
    QFETCH(QString, prepare);
    QFETCH(QList<int>, answers);
    QFETCH(bool, closed);
    QFETCH(QStringList, asked);
    QFETCH(QByteArray, file);
    OmrFixture fx;
    if (prepare == u"old")
        fx.writeFile("Data/veri.txt", "ESKI\r\n");
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    if (prepare == u"gone")
        QVERIFY(QDir(fx.path("Data")).removeRecursively());
    w->Memo3->setPlainText(memo);
    w->DosyaAd->setText(name);
    for (int a : answers)
        fx.answer(a);

    // "ÇIKIŞ" closes the window as the close box does.
    w->SpeedButton3->click();
    // The window stays visible only when a No or a failed save keeps the program open.
    QCOMPARE(w->isVisible(), !closed);
    QCOMPARE(fx.requests.size(), asked.size());
    for (int i = 0; i < asked.size(); ++i) {
        if (asked.at(i).isEmpty()) {
            QCOMPARE(fx.requests.at(i).kind, Dlg::Kind::ErrorBox);
            QVERIFY(fx.requests.at(i).text.startsWith(QStringLiteral("Cannot create file")));
            continue;
        }
        QCOMPARE(fx.requests.at(i).text, asked.at(i));
        // Only the exit and unsaved questions are checked for caption, icon and buttons. The
        // replace question and the no-name message are checked by text alone.
        if (asked.at(i) == kExit || asked.at(i) == kUnsaved) {
            QCOMPARE(fx.requests.at(i).caption, QStringLiteral("Uyarı!"));
            QCOMPARE(fx.requests.at(i).icon, Dlg::Icon::Information);
            QCOMPARE(fx.requests.at(i).buttons, int(Dlg::Yes | Dlg::No));
        }
    }
    QCOMPARE(fx.readFile("Data/veri.txt"), file);
    if (!closed) {
        QCOMPARE(w->Memo3->toPlainText(), memo);
        if (name.isEmpty())
            QTRY_VERIFY(w->DosyaAd->hasFocus()); // where the name is to be typed
        // Asked again, the window may close.
        fx.requests.clear();
        // The second close answers Yes to leaving and No to saving, so the data left in the memo
        // must not block it.
        fx.answer(Dlg::Yes);
        fx.answer(Dlg::No);
        QVERIFY(w->close());
        QVERIFY(!w->isVisible());
    }
}

void TstDataFile::whileSheetDecoded_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("leaving, with the save") << "exit";
    QTest::newRow("Ctrl+S") << "save";
}

// Leaving or saving while a batch sheet is decoded (its decoding lets window
// messages through) waits for that sheet's line: the file holds every line
// read, none is added after it was written.
void TstDataFile::whileSheetDecoded()
{
    QFETCH(QString, action);
    // 54 fields: one a column over rows 1 to 10, and six along rows 11 to 16.
    QByteArray def = "16=48=3=D=ELLIDORT\r\n";
    for (int c = 1; c <= 48; ++c)
        def += "01=10=" + QByteArray::number(c).rightJustified(2, '0') + '=' + QByteArray::number(c).rightJustified(2, '0')
            + "=H=D=0123456789=X=[S" + QByteArray::number(c) + "]\r\n";
    for (int r = 11; r <= 16; ++r)
        def += QByteArray::number(r) + '=' + QByteArray::number(r) + "=01=04=H=Y=ABCD=X=[Y" + QByteArray::number(r) + "]\r\n";
    OmrFixture fx;
    fx.writeFile("Fmt/e.fmt", def);
    QVERIFY(fx.start());
    TOmrOkuFrm *w = fx.form.get();
    fx.choose("e.fmt");
    QTRY_COMPARE(fx.lamp(), QColor(Qt::green));
    QCOMPARE(w->definitionTable()->RecordCount(), 54);
    fx.settle(60);
    const FormDefinition::Definition d = FormDefinition::Parse(Ansi::decode(def));
    for (int i = 1; i <= 4; ++i)
        fx.sim.QueueSheet(BuildSheet(d, { { 0, QString::number(i) } }));
    w->DosyaAd->setText("yarim");
    activate(w);
    w->Memo3->setFocus();
    // Yes to leaving and to saving; the file is new.
    fx.answers = { Dlg::Answer { Dlg::Yes }, Dlg::Answer { Dlg::Yes } };
    // The condition holds while a sheet is being decoded and the session already holds exactly one
    // line, that is, during the second sheet. The close or Ctrl+S is fired from inside that
    // decoding.
    OnceWhen midSheet([&] { return w->session()->DecodingSheet() && w->session()->Lines().size() == 1; },
                      [&] {
                          if (action == u"exit")
                              w->close();
                          else
                              QTest::keyClick(w->windowHandle(), Qt::Key_S, Qt::ControlModifier);
                      });
    QStringList read;
    // Every line the session reports is collected, so the exit case can compare the saved file
    // with all lines read.
    QObject::connect(w->session(), &TReadingSession::LineRead, w, [&](const QString &l) { read << l; });
    w->OKUMAClick();
    QTRY_VERIFY(midSheet.done());
    QTRY_VERIFY(QFile::exists(fx.path("Data/yarim.txt")));
    // Reading continues for a while, so any line added after the file was written would show up in
    // the checks below.
    fx.settle(300);
    // Splitting on CR LF leaves an empty piece after the final line end, and SkipEmptyParts drops
    // it.
    const QStringList saved = Ansi::decode(fx.readFile("Data/yarim.txt")).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QVERIFY2(saved.size() >= 2, qPrintable(saved.join(u'|')));
    for (qsizetype i = 0; i < saved.size(); ++i)
        QVERIFY(saved.at(i).startsWith(QString::number(i + 1)));
    if (action == u"exit") {
        QVERIFY(!w->isVisible());
        QCOMPARE(saved, read);
    } else {
        // Saved with both lines; a sheet read afterwards starts the list anew.
        QCOMPARE(saved.size(), 2);
        // The second line was saved and the list then emptied, so the session's later lines must
        // not contain it again.
        QVERIFY(!w->session()->Lines().contains(saved.at(1)));
    }
}

void TstDataFile::shortcutsFromAnyControl()
{
    OmrFixture fx;
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    activate(w);
    // Eight controls of different kinds. Each must pass Ctrl+S and Ctrl+T on to the window while
    // it holds the focus.
    const QList<QWidget *> targets = { w->DosyaAd, w->Memo3, w->SG1, w->Sayac, w->DBGrid2, w->ComboBox1, w->TmSay, w->Formad };
    int n = 0;
    for (QWidget *target : targets) {
        // A new name each round, k1 to k8, means each save creates a new file and no replace
        // question is asked.
        const QString name = QStringLiteral("k%1").arg(++n);
        w->Memo3->setPlainText(name);
        w->DosyaAd->setText(name);
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key_S, Qt::ControlModifier);
        // The memo holds the name, so the file must be that name followed by CR LF.
        QCOMPARE(fx.readFile("Data/" + name + ".txt"), name.toLatin1() + "\r\n");
        QVERIFY2(w->Memo3->toPlainText().isEmpty(), qPrintable(target->objectName()));

        fx.requests.clear();
        w->Memo3->setPlainText("x");
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);
        fx.answer(Dlg::Yes);
        QTest::keyClick(target, Qt::Key_T, Qt::ControlModifier);
        // Only the clear question is asked, and the queued Yes empties the memo.
        QCOMPARE(fx.texts(), QStringList{ kClear });
        QVERIFY2(w->Memo3->toPlainText().isEmpty(), qPrintable(target->objectName()));
    }
}

// A data folder copied from Windows as "data": start-up takes it as it is,
// and the data files are read and written there.
void TstDataFile::dataFolderInOtherCase()
{
    OmrFixture fx;
    fx.writeFile("data/veri.txt", "A\r\n");
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    // No "Data" folder may be made beside the existing "data", neither at start nor later.
    QVERIFY(!QFileInfo(fx.path("Data")).exists());
    w->DosyaAd->setText("veri");
    w->Memo3->setPlainText("M");
    fx.answer(Dlg::Yes);
    w->DosyaAdButtonClick();
    // The file's line comes before the memo's line, read from the lower-case folder.
    QCOMPARE(lines(w), (QStringList{ "A", "M" }));
    w->DosyaAd->setText("yeni");
    // "yeni.txt" does not exist, so the save asks nothing and writes into "data".
    w->SpeedButton1Click();
    QCOMPARE(fx.readFile("data/yeni.txt"), QByteArray("A\r\nM\r\n"));
    fx.answers.push_back(openAnswer(QString()));
    w->SpeedButton2Click();
    // The open dialog also starts in the folder spelled as it is on disk.
    QCOMPARE(fx.requests.constLast().startFolder, AppDirs::AppDir() + QStringLiteral("data"));
    QVERIFY(!QFileInfo(fx.path("Data")).exists());
}

// Creates the widget application and runs every private slot of TstDataFile, each once per data
// row.
QTEST_MAIN(TstDataFile)
#include "tst_datafile.moc"
