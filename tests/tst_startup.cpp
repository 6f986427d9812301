// Start-up of the reader program: folders, files, port name, the window map.
#include "frmatamau.h"
#include "imagelist.h"
#include "resourcelimit.h"
#include "gozdegerfrm.h"
#include "omrfixture.h"
#include "replylink.h"
#include "settingsdlg.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QTabBar>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QMenu>
#include <QScreen>
#include <QToolButton>

class TstStartup : public QObject {
    Q_OBJECT
private slots:
    void emptyFolder();
    void portName_data();
    void portName();
    void definitionList();
    void existingLowerCaseFolder();
    void windowMap();
    void textsFitTheirControls();
    void ruler();
    void functionKeysFromAnyControl();
    void refusedKeyShowsItsMessageOnce_data();
    void refusedKeyShowsItsMessageOnce();
    void realProgramStartsInItsFolder();
    void portFileNotAFile_data();
    void portFileNotAFile();
    void portFileUnwritable();
    void centredOnScreen_data();
    void centredOnScreen();
    void picturesFromOneImageList();
};

// Starting in an empty program folder creates the "Fmt" and "Data" folders and a default
// "Port.txt", and leaves the reader idle: no definitions, console reply mode, not connected, red
// lamp, counter at zero, empty data memo.
void TstStartup::emptyFolder()
{
    OmrFixture fx;
    QVERIFY(fx.start(false));
    QVERIFY(QFileInfo(fx.path("Fmt")).isDir());
    QVERIFY(QFileInfo(fx.path("Data")).isDir());
    // The default file holds the single line "1", and that line is put after the "\\.\COM" prefix,
    // which gives the port name compared next.
    QCOMPARE(fx.readFile("Port.txt"), QByteArray("1\r\n"));
    QCOMPARE(fx.form->driver()->PortName, QStringLiteral("\\\\.\\COM1"));
    QCOMPARE(fx.form->ComboBox1->count(), 0);
    QCOMPARE(fx.form->replyMode(), int(rmConsole));
    QVERIFY(!fx.form->driver()->Connected());
    QCOMPARE(fx.lamp(), QColor(Qt::red));
    QCOMPARE(fx.form->Sayac->value(), 0);
    QVERIFY(fx.form->Memo3->toPlainText().isEmpty());
    // Start-up also makes the definition folder the current directory, so later relative paths
    // resolve inside "Fmt".
    QCOMPARE(QDir::current().absolutePath(), QDir(fx.path("Fmt")).absolutePath());
    // Closing the empty list shows nothing.
    fx.form->ComboBox1CloseUp();
    QVERIFY(fx.requests.isEmpty());
}

// The first line of "Port.txt" is taken verbatim, a trailing blank included, and every later line
// is ignored. An empty file leaves the bare prefix "\\.\COM". Off Windows a device path such as
// "/dev/ttyUSB0" is used whole; on Windows it still gets the prefix.
void TstStartup::portName_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    QTest::newRow("three") << QByteArray("3\r\n") << QStringLiteral("\\\\.\\COM3");
    QTest::newRow("trailing blank") << QByteArray("3 \r\n") << QStringLiteral("\\\\.\\COM3 ");
    QTest::newRow("empty file") << QByteArray() << QStringLiteral("\\\\.\\COM");
    QTest::newRow("only first line") << QByteArray("7\r\n9\r\n") << QStringLiteral("\\\\.\\COM7");
#ifdef Q_OS_WIN
    QTest::newRow("device path") << QByteArray("/dev/ttyUSB0\r\n") << QStringLiteral("\\\\.\\COM/dev/ttyUSB0");
#else
    QTest::newRow("device path") << QByteArray("/dev/ttyUSB0\r\n") << QStringLiteral("/dev/ttyUSB0");
    QTest::newRow("device path, blank kept") << QByteArray("/dev/ttyS1 \r\n") << QStringLiteral("/dev/ttyS1 ");
#endif
}

void TstStartup::portName()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    OmrFixture fx;
    fx.writeFile("Port.txt", file);
    QVERIFY(fx.start(false));
    QCOMPARE(fx.form->driver()->PortName, name);
    QCOMPARE(fx.readFile("Port.txt"), file); // never rewritten
}

// Every regular file of "Fmt" is offered, whatever its extension, while the subfolder is not.
void TstStartup::definitionList()
{
    OmrFixture fx;
    fx.writeFile("Fmt/b.fmt", sampleDefinition());
    fx.writeFile("Fmt/a.txt", "x");
    fx.writeFile("Fmt/C_sbl", "x");
    QDir().mkpath(fx.path("Fmt/sub"));
    QVERIFY(fx.start(false));
    QStringList items;
    for (int i = 0; i < fx.form->ComboBox1->count(); ++i)
        items << fx.form->ComboBox1->itemText(i);
    // The order is case-insensitive: "C_sbl" follows "b.fmt" although 'C' sorts before 'a' by code
    // value.
    QCOMPARE(items, (QStringList{ "a.txt", "b.fmt", "C_sbl" }));
    // Nothing is chosen at start, so the box shows only its placeholder until the operator picks
    // an entry.
    QCOMPARE(fx.form->ComboBox1->currentText(), QString());
    QCOMPARE(fx.form->ComboBox1->placeholderText(), QStringLiteral("Form Tanım Dosyası"));
    // A file added later is not offered until the next start.
    fx.writeFile("Fmt/d.fmt", sampleDefinition());
    QCOMPARE(fx.form->ComboBox1->count(), 3);
}

// A lower-case "fmt" folder that already exists serves as the definition folder. No second "Fmt"
// is made beside it, and its one file is listed.
void TstStartup::existingLowerCaseFolder()
{
    OmrFixture fx;
    fx.writeFile("fmt/x.fmt", sampleDefinition());
    QVERIFY(fx.start(false));
    QVERIFY(!QFileInfo(fx.path("Fmt")).exists());
    QCOMPARE(fx.form->ComboBox1->count(), 1);
}

// Checks the window's map by object name: the caption of every button and menu action, the
// presence of each named control whatever its type, the tab names, and the values the controls
// hold before any definition is chosen.
void TstStartup::windowMap()
{
    OmrFixture fx;
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    QCOMPARE(w->windowTitle(), QStringLiteral("Selvora Optik Okuma  Programı V:2.1.0"));
    // Pairs an object name, looked up as Latin-1, with its expected caption, which is UTF-8
    // because the captions hold Turkish letters.
    struct Caption { const char *name; const char *text; };
    const Caption buttons[] = {
        { "JvArrowButton2", "Bağlantı" }, { "OKUMA", "Form Oku" }, { "SpeedButton8", "Sayacı Sıfırla" },
        { "SpeedButton3", "ÇIKIŞ" }, { "SpeedButton2", "Gözat" }, { "SpeedButton12", "Kaydet (Ctrl+S)" },
        { "SBTemizle", "Temizle (Ctrl+T)" }, { "SpeedButton4", "Selenoid Kontrol" }, { "SpeedButton5", "Motor Kontrol" },
        { "SpeedButton6", "Sensör Değerleri" }, { "SpeedButton7", "Gözleri Aç " }, { "SpeedButton9", "GÖZ DEGERLERİ" },
        { "SpeedButton10", "Kagıt Oku" }, { "SpeedButton11", "Çift Kağıt  Kontrol" }, { "Button3", "TEPSİ AYAR" },
        { "Button1", "ÇİFT KAGIT VARYOK AYAR" }, { "Button2", "ÇIKIŞ AYAR" }, { "Button5", "Çift Kagıt Fark Değeri" },
        { "Button25", "Çift Kağıt Bekleme Zamanı" }, { "Button17", "TM DEĞERİNİ SET ET" },
    };
    for (const Caption &c : buttons) {
        auto *b = w->findChild<QAbstractButton *>(QString::fromLatin1(c.name));
        QVERIFY2(b, c.name);
        QCOMPARE(b->text(), QString::fromUtf8(c.text));
    }
    const Caption actions[] = {
        { "OptikOkuyucuyaBaglan1", "Optik Okuyucuya Baglan" }, { "BaglantyKapat1", "Baglantıyı Kapat" },
        { "BalantAyarlar1", "Bağlantı Ayarları" }, { "ekBirFormOku1", "Tek Bir Form Oku" },
        { "BtnFormlarOku2", "Bütün Formları Oku    (F2)" }, { "KagtYoluTemizleme1", "Kagıt Yolu Temizleme    (F3)" },
        { "iftKagtKalibrasyonunuYap1", "Çift Kagıt Kalibrasyonu Yap" }, { "anmDetay1", "Tanım Detay" },
        { "Vazge1", "Vazgeç" }, { "Kaydet1", "Kaydet" }, { "emizle1", "Temizle" },
    };
    for (const Caption &c : actions) {
        auto *a = w->findChild<QAction *>(QString::fromLatin1(c.name));
        QVERIFY2(a, c.name);
        QCOMPARE(a->text(), QString::fromUtf8(c.text));
    }
    QCOMPARE(w->Kaydet1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(w->emizle1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
    // Only existence is checked here, so a control may change its widget type without failing this
    // list.
    for (const char *name : { "Baglanled", "Sayac", "SG1", "PageControl1", "ComboBox1", "Label8", "FmtDosya", "Formad",
                              "TmSay", "SutunSay", "MinOkuma", "TmYon", "Ciftdeger", "DBGrid2", "Image1", "Memo1", "Memo2",
                              "FileListBox1", "Memo4", "DosyaAd", "Image2", "Label9", "Memo3", "TmSet", "Tepsi", "Cikis",
                              "Cift", "CiftFark", "CiftBek", "TabSheet1", "TabSheet2" })
        QVERIFY2(w->findChild<QWidget *>(QString::fromLatin1(name)), name);
    QCOMPARE(w->PageControl1->tabText(0), QStringLiteral("OPTİK FORM"));
    QCOMPARE(w->PageControl1->tabText(1), QStringLiteral("Optik Okuyucu Ayarları"));
    QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet1);
    QCOMPARE(w->Label8->text(), QStringLiteral("Lütfen FMT Dosyasını Seçiniz"));
    // The field grid starts with 55 rows of two columns, one row per field plus the title row.
    QCOMPARE(w->SG1->rowCount(), 55);
    QCOMPARE(w->SG1->columnCount(), 2);
    QCOMPARE(w->Ciftdeger->value(), 3.0);
    // The definition-file field is kept hidden, though the test does not assert that it is empty.
    QVERIFY(!w->FmtDosya->isVisible());
    QCOMPARE(w->TmSet->text(), QStringLiteral("63"));
    QCOMPARE(w->CiftBek->text(), QStringLiteral("12"));
}

namespace {

// The texts of a window's captions, tab names and grid titles that do not
// fit in their controls, as "control: text".
QStringList cutTexts(QWidget *window)
{
    QStringList cut;
    const auto note = [&cut](const QWidget *w, const QString &text) { cut << w->objectName() + QStringLiteral(": ") + text; };
    // isVisibleTo skips every control the window would not show, such as those on a tab page that
    // is not current. A page is therefore measured only while it is the current one.
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window))
            continue;
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            // A button counts as cut when it is narrower than its size hint; its height is not
            // checked.
            if (!b->text().isEmpty() && b->width() < b->sizeHint().width())
                note(b, b->text());
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            // A label counts as cut only when it falls below its minimum size hint in either
            // direction.
            if (!l->text().isEmpty() && (l->width() < l->minimumSizeHint().width() || l->height() < l->minimumSizeHint().height()))
                note(l, l->text());
        } else if (auto *bar = qobject_cast<QTabBar *>(w)) {
            // This is the style's horizontal padding inside a tab. A tab needs its text advance,
            // plus its icon, plus this padding.
            const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
            for (int i = 0; i < bar->count(); ++i) {
                // An icon adds its width and a 4 px gap. For example, text of 100 px with a 24 px
                // icon and a padding of 12 needs 100 + 28 + 12 = 140 px.
                const int icon = bar->tabIcon(i).isNull() ? 0 : bar->iconSize().width() + 4;
                if (bar->tabRect(i).width() < bar->fontMetrics().horizontalAdvance(bar->tabText(i)) + icon + space)
                    note(bar, bar->tabText(i));
            }
        } else if (auto *h = qobject_cast<QHeaderView *>(w); h && h->orientation() == Qt::Horizontal) {
            // Titles are measured in the bold variant of the header font, so a title that fits
            // only in the plain weight still counts as cut.
            QFont bold = h->font();
            bold.setBold(true);
            const QFontMetrics fm(bold);
            const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
            for (int i = 0; i < h->count(); ++i) {
                const QString title = h->model()->headerData(i, Qt::Horizontal).toString();
                // For example, a title of 80 px with a margin of 3 needs 86 px, so an 85 px
                // section is reported. Hidden sections are never reported.
                if (!h->isSectionHidden(i) && fm.horizontalAdvance(title) + 2 * margin > h->sectionSize(i))
                    note(h, title);
            }
            // Every column in view at the window's size.
            if (auto *view = qobject_cast<QAbstractItemView *>(h->parentWidget()); view && h->length() > view->viewport()->width())
                note(h, QStringLiteral("columns %1 px in %2 px").arg(h->length()).arg(view->viewport()->width()));
        }
    }
    // An empty list means every visible text of the window fits.
    return cut;
}

} // namespace

// In the program's font every caption, tab name and grid title of every
// window is shown whole.
void TstStartup::textsFitTheirControls()
{
    // A definition is chosen so that the form tab is measured filled with its field names and
    // values, not empty.
    OmrFixture fx;
    fx.writeFile("Fmt/a.fmt", sampleDefinition());
    fx.writeFile("Port.txt", "x\r\n");
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    fx.choose("a.fmt");
    // Requests from the choice are dropped, so the final check sees only what the dialogs and tab
    // changes produced.
    fx.requests.clear();
    QTest::qWait(50);
    // The window's size is fixed at 961 x 613, so the fit is judged at that size only.
    QCOMPARE(w->size(), QSize(961, 613));
    QCOMPARE(cutTexts(w), QStringList());
    // The service tab is measured on its own, because cutTexts ignores the controls of a page that
    // is not current.
    fx.showServiceTab();
    QTest::qWait(50);
    QCOMPARE(cutTexts(w), QStringList());
    // Going back to the form tab with signals blocked keeps the tab-change handler from running.
    w->PageControl1->blockSignals(true);
    w->PageControl1->setCurrentWidget(w->TabSheet1);
    w->PageControl1->blockSignals(false);

    QStringList assignment, eyes, settings;
    // Each dialog is measured while it is open. The first lambda opens it; the second gets the
    // open dialog. The dialogs are F1 on Memo4, the field detail action and the port settings
    // action.
    QVERIFY(RunWithModal<TFrmAtama>([&] { w->anmDetay1->trigger(); }, [&](TFrmAtama *d) { assignment = cutTexts(d); }));
    QVERIFY(RunWithModal<TGozdeger>([&] { w->Memo4KeyDown(Qt::Key_F1); }, [&](TGozdeger *d) { eyes = cutTexts(d); }));
    QVERIFY(RunWithModal<TSettingsForm>([&] { w->BalantAyarlar1->trigger(); }, [&](TSettingsForm *d) {
        // Every settings page is made current in turn so that its controls become visible to
        // cutTexts.
        for (int i = 0; i < d->SettingsPageControl->count(); ++i) {
            d->SettingsPageControl->setCurrentIndex(i);
            settings += cutTexts(d);
        }
    }));
    QCOMPARE(assignment, QStringList());
    QCOMPARE(eyes, QStringList());
    QCOMPARE(settings, QStringList());
    QVERIFY(fx.requests.isEmpty());
}

void TstStartup::ruler()
{
    // The ruler is two lines of 200 characters. The first has the tens number right-aligned on
    // every tenth column, so column 10 shows "1" and columns 199–200 show "20". The second repeats
    // the digits 1 to 9 and then 0.
    const QStringList lines = ColumnRuler().split(u'\n');
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).size(), 200);
    QCOMPARE(lines.at(1).size(), 200);
    QCOMPARE(lines.at(0).left(20), QStringLiteral("         1         2"));
    QCOMPARE(lines.at(0).mid(190), QStringLiteral("        20"));
    QCOMPARE(lines.at(1).left(12), QStringLiteral("123456789012"));
}

void TstStartup::functionKeysFromAnyControl()
{
    OmrFixture fx;
    fx.writeFile("Port.txt", "x\r\n");
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    // The window must be active for setFocus to move the keyboard focus, which the QTRY_COMPARE
    // below waits for.
    w->activateWindow();
    // F2 with no file name: the batch start's first check answers, once per key.
    for (QWidget *target : { static_cast<QWidget *>(w->Memo3), static_cast<QWidget *>(w->DosyaAd),
                             static_cast<QWidget *>(w->DBGrid2), static_cast<QWidget *>(w->SG1) }) {
        fx.requests.clear();
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);
        // F2 is sent with Control held, and still starts the batch, so the modifier does not
        // change the key's meaning.
        QTest::keyClick(target, Qt::Key_F2, Qt::ControlModifier);
        // Exactly one message per key press, from each of the four controls. A count of two would
        // mean both the control and the window handled it.
        QVERIFY2(fx.requests.size() == 1, target->objectName().toLatin1());
        QVERIFY(fx.requests.at(0).text.startsWith(QStringLiteral("Bilgilerin Yazılacagı Dosya Adı Girilmemiş.")));
    }
    // F2 does not start editing in the grids.
    QVERIFY(!w->SG1->findChild<QLineEdit *>());
    // F3 is paper-path cleaning: with no port to open, the connect error.
    fx.requests.clear();
    w->Memo3->setFocus();
    // F3 with Shift likewise still runs paper-path cleaning.
    QTest::keyClick(w->Memo3, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(fx.requests.size(), 1);
    QCOMPARE(fx.requests.at(0).caption, QStringLiteral("Hata"));
    // The key reaches the control too: Enter adds no line to the data memo, text does.
    QTest::keyClicks(w->Memo3, "ab");
    QTest::keyClick(w->Memo3, Qt::Key_Return);
    // Return reaches the data memo without adding a line break, while typed letters are kept.
    QCOMPARE(w->Memo3->toPlainText(), QStringLiteral("ab"));
}

void TstStartup::refusedKeyShowsItsMessageOnce_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("withName");
    QTest::addColumn<QString>("message");
    const QString noName = QStringLiteral("Bilgilerin Yazılacagı Dosya Adı Girilmemiş.\r\nLütfen Dosya Adını Girip Tekrar Deneyiniz.");
    const QString noDefinition = QStringLiteral("Optik Form Tanım Dosyasını Seçmediniz.\r\n"
                                                "Lütfen Optik Form Tanım Dosyasını Kontrol Edip Tekrar Deneyiniz.");
    // Each control is tried twice. Without a file name the file-name message comes; with a name
    // but no definition chosen the definition message comes, so the name is checked before the
    // definition.
    for (const char *control : { "DosyaAd", "Memo3", "Formad", "DBGrid2" }) {
        QTest::addRow("%s, no file name", control) << control << false << noName;
        QTest::addRow("%s, no definition", control) << control << true << noDefinition;
    }
}

// F2 in a control that has no use for it, refused: the real message box
// comes once, also after it closed and the key went on to the control.
void TstStartup::refusedKeyShowsItsMessageOnce()
{
    QFETCH(QString, control);
    QFETCH(bool, withName);
    QFETCH(QString, message);
    OmrFixture fx;
    fx.writeFile("Port.txt", "x\r\n");
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    if (withName)
        w->DosyaAd->setText(QStringLiteral("veri"));
    w->activateWindow();
    QTRY_VERIFY(w->isActiveWindow());
    auto *target = w->findChild<QWidget *>(control);
    target->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), target);
    // From here on the message boxes are real, and their texts are collected in boxes.texts.
    RealMessageBoxes boxes(fx);
    // The key is sent to the window's handle, so it travels through the application's normal key
    // delivery to the focused control.
    QTest::keyClick(w->windowHandle(), Qt::Key_F2);
    QTRY_VERIFY(!boxes.texts.isEmpty());
    // The wait leaves time for a second box to appear before the count is taken.
    QTest::qWait(300);
    QCOMPARE(boxes.texts, QStringList{ message });
}

void TstStartup::realProgramStartsInItsFolder()
{
    // The executable's own folder is AppDir.
    const QString omr = QCoreApplication::applicationDirPath() + QStringLiteral("/../reader/OMR");
    // The executable is looked for beside the test's own folder, in "../reader/OMR".
    if (!QFile::exists(omr))
        QSKIP("OMR executable not built");
    QTemporaryDir dir;
    // A copy in a fresh temporary folder means every file it creates can only have come from this
    // start.
    QVERIFY(QFile::copy(omr, dir.path() + QStringLiteral("/OMR")));
    QProcess p;
    p.setProgram(dir.path() + QStringLiteral("/OMR"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program open its window without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    // The working directory is set elsewhere, so finding "Port.txt", "Data" and "Fmt" in the
    // copy's folder shows the program works from its executable's folder.
    p.setWorkingDirectory(QDir::tempPath());
    p.start();
    QVERIFY(p.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(dir.path() + QStringLiteral("/Port.txt")), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(dir.path() + QStringLiteral("/Data")).isDir(), 20000);
    QVERIFY(QFileInfo(dir.path() + QStringLiteral("/Fmt")).isDir());
    // The program is killed, since the test cannot close its window; up to five seconds are then
    // allowed for it to end.
    p.kill();
    p.waitForFinished(5000);
}

void TstStartup::portFileNotAFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a pipe") << "fifo";
    QTest::newRow("a link to a device") << "device";
    QTest::newRow("a folder") << "folder";
}

// A "Port.txt" that is no regular file is neither read (a pipe would keep
// the window from ever showing, a device would fill the memory) nor written
// over: the port is unnamed, as with an unreadable file, and the window opens.
void TstStartup::portFileNotAFile()
{
    QFETCH(QString, kind);
    OmrFixture fx;
    const QString path = fx.path("Port.txt");
    // The fixture puts a pipe, a link to a device or a folder at "Port.txt", as chosen by kind.
    QVERIFY(fx.makeNotAFile("Port.txt", kind));
    QVERIFY(fx.start(false));
    QVERIFY(QTest::qWaitForWindowExposed(fx.form.get()));
    // The port is left unnamed, which is the bare prefix with nothing after it.
    QCOMPARE(fx.form->driver()->PortName, QStringLiteral("\\\\.\\COM"));
    // The object is not replaced by a regular file, and for the device row the link itself must
    // survive.
    QVERIFY(!QFileInfo(path).isFile());
    QCOMPARE(QFileInfo(path).isSymLink(), kind == u"device");
}

// Where "Port.txt" cannot be written at start (here a file size limit, its
// signal at the default disposition as for the program) no empty file is
// left behind to unname the port at every later start.
void TstStartup::portFileUnwritable()
{
    OmrFixture fx;
    {
        // The size limit lives only inside this block, so it applies to the first start alone.
        FileSizeLimit none(0);
        QVERIFY(none.ok());
        QVERIFY(fx.start(false));
    }
    // The default name is still used in memory although nothing could be written.
    QCOMPARE(fx.form->driver()->PortName, QStringLiteral("\\\\.\\COM1"));
    QVERIFY(!QFileInfo::exists(fx.path("Port.txt")));
    // The window is destroyed and the program started again without the limit; this time the
    // default file is written normally.
    fx.form.reset();
    QVERIFY(fx.start(false));
    QCOMPARE(fx.readFile("Port.txt"), QByteArray("1\r\n"));
}

void TstStartup::centredOnScreen_data()
{
    QTest::addColumn<QString>("window");
    QTest::newRow("main window") << "TOmrOkuFrm";
    QTest::newRow("field assignment") << "FrmAtama";
    QTest::newRow("port settings") << "SettingsForm";
}

// Each window opens in the middle of the screen (a screen larger than the
// main window, as the operators' are).
void TstStartup::centredOnScreen()
{
    QFETCH(QString, window);
    OmrFixture fx;
    fx.writeFile("Fmt/a.fmt", sampleDefinition());
    fx.writeFile("Port.txt", "x\r\n");
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const QRect screen = w->screen()->availableGeometry();
    // Centring can only be judged when the screen's available area is larger than the 961 x 613
    // main window.
    QVERIFY2(screen.width() > 961 && screen.height() > 613, "the screen is smaller than the main window");
    QRect shown;
    if (window == u"TOmrOkuFrm") {
        shown = w->frameGeometry();
    } else if (window == u"FrmAtama") {
        fx.choose("a.fmt");
        QVERIFY(RunWithModal<TFrmAtama>([&] { w->anmDetay1->trigger(); }, [&](TFrmAtama *d) { shown = d->frameGeometry(); }));
    } else {
        QVERIFY(RunWithModal<TSettingsForm>([&] { w->BalantAyarlar1->trigger(); }, [&](TSettingsForm *d) { shown = d->frameGeometry(); }));
    }
    QVERIFY(shown.isValid());
    // A tolerance of 2 px in Manhattan length allows for halving odd sizes: a 961 px wide frame
    // cannot sit exactly on a centre with an even offset.
    QVERIFY2((shown.center() - screen.center()).manhattanLength() <= 2,
             qPrintable(QStringLiteral("%1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
    // Only the first showing places the window: where the operator moved it, it stays.
    if (window == u"TOmrOkuFrm") {
        // The window is hidden, moved and shown again, and it must keep the moved position rather
        // than be centred anew.
        w->hide();
        w->move(10, 20);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(w->frameGeometry().topLeft(), QPoint(10, 20));
    }
}

// The toolbar buttons, the menu entries and the tabs show 24 x 24 pictures of
// the one image list, each its own.
void TstStartup::picturesFromOneImageList()
{
    using ImageList::Picture;
    OmrFixture fx;
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    struct Shown {
        QString control;
        QIcon icon;
        Picture picture;
    };
    QList<Shown> shown;
    // Records a toolbar button's icon with its expected picture, after checking that the button
    // exists and draws its icon at 24 x 24.
    const auto tool = [&](const char *name, Picture p) {
        auto *b = w->findChild<QToolButton *>(QString::fromLatin1(name));
        QVERIFY2(b, name);
        QVERIFY2(b->iconSize() == QSize(24, 24), name);
        shown.push_back({ QString::fromLatin1(name), b->icon(), p });
    };
    tool("JvArrowButton2", Picture::Connection);
    tool("OKUMA", Picture::ReadForms);
    tool("SpeedButton8", Picture::ResetCounter);
    tool("SpeedButton3", Picture::Exit);
    // The pictures are listed in the menu's entry order, so the i-th non-separator action must
    // show the i-th picture.
    const struct { QMenu *menu; QList<Picture> pictures; } menus[] = {
        { w->PopupMenu1, { Picture::Connect, Picture::Disconnect, Picture::PortSettings } },
        { w->PopupMenu2, { Picture::ReadOne, Picture::ReadAll, Picture::PathCleaning, Picture::Calibration } },
        { w->PopupMenu3, { Picture::Save, Picture::Clear } },
        { w->Popupata, { Picture::FieldDetail, Picture::Cancel } },
    };
    for (const auto &m : menus) {
        QList<QAction *> entries;
        for (QAction *a : m.menu->actions())
            if (!a->isSeparator())
                entries << a;
        // The entry count must match exactly, so an added or removed menu entry fails here.
        QCOMPARE(entries.size(), m.pictures.size());
        for (int i = 0; i < entries.size(); ++i)
            shown.push_back({ entries.at(i)->objectName(), entries.at(i)->icon(), m.pictures.at(i) });
    }
    QCOMPARE(w->PageControl1->iconSize(), QSize(24, 24));
    shown.push_back({ QStringLiteral("TabSheet1"), w->PageControl1->tabIcon(0), Picture::FormTab });
    shown.push_back({ QStringLiteral("TabSheet2"), w->PageControl1->tabIcon(1), Picture::ServiceTab });

    QList<QImage> seen;
    for (const Shown &s : shown) {
        // Rendering at 24 x 24 in one pixel format makes the image comparison below a
        // pixel-by-pixel one.
        const QImage image = s.icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!image.isNull() && image.size() == QSize(24, 24), qPrintable(s.control));
        // The picture must be exactly the image list's picture for that entry, not merely one of a
        // similar look.
        QCOMPARE(image, ImageList::Icon(s.picture).pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32));
        // Not blank, and told apart from every other entry.
        bool drawn = false;
        // The scan stops at the first pixel that is not fully transparent; an image with no such
        // pixel counts as blank.
        for (int y = 0; y < 24 && !drawn; ++y)
            for (int x = 0; x < 24 && !drawn; ++x)
                drawn = qAlpha(image.pixel(x, y)) != 0;
        QVERIFY2(drawn, qPrintable(s.control));
        // Each image is compared with all earlier ones, so two entries that show the same picture
        // fail.
        QVERIFY2(!seen.contains(image), qPrintable(s.control));
        seen << image;
    }
}

// Creates the application and runs every private slot as a test case; each "_data" slot supplies
// the rows of the slot of the same name.
QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
