// The port settings dialog: showing the component's settings, validating
// and writing them back, and leaving them alone on Cancel.
#include "recordedmessages.h"
#include "commportdriver.h"
#include "dialogs.h"
#include "settingsdlg.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>
#include <QtWidgets>

namespace {

// Snapshot of the nine driver fields the dialog edits. The defaulted == compares them member by
// member, so one QCOMPARE checks every field at once.
struct Settings {
    QString port;
    int baud, dataBits, parity, stopBits, hwFlow, swFlow;
    bool dtr, lineStatus;
    bool operator==(const Settings &) const = default;
};

// Copies the driver's current fields into a Settings, in the struct's order. Tests take this
// snapshot before the dialog opens, then compare it afterwards to show that nothing was written.
Settings of(const TCommPortDriver &d)
{
    return { d.PortName, d.BaudRateValue, d.DataBits, d.Parity, d.StopBits, d.HwFlow, d.SwFlow, d.EnableDTROnOpen,
             d.CheckLineStatus };
}

// QCOMPARE uses this overload to print a Settings when a comparison fails. QTest::toString returns
// a char array allocated with new[], and QTest deletes it after printing.
char *toString(const Settings &s)
{
    return QTest::toString(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                               .arg(s.port)
                               .arg(s.baud)
                               .arg(s.dataBits)
                               .arg(s.parity)
                               .arg(s.stopBits)
                               .arg(s.hwFlow)
                               .arg(s.swFlow)
                               .arg(s.dtr)
                               .arg(s.lineStatus));
}


// Known start values. Each one differs from what changeEverything selects, for example port
// \\.\COM1 against \\.\COM9 and baud 57600 against 4800, so an unwritten field shows up in a
// comparison.
void setStart(TCommPortDriver &d)
{
    d.PortName = QStringLiteral("\\\\.\\COM1");
    d.BaudRateValue = 57600;
    d.DataBits = TCommPortDriver::db8BITS;
    d.Parity = TCommPortDriver::ptNONE;
    d.StopBits = TCommPortDriver::sb1BITS;
    d.HwFlow = TCommPortDriver::hfNONERTSON;
    d.SwFlow = TCommPortDriver::sfNONE;
    d.EnableDTROnOpen = true;
    d.CheckLineStatus = false;
}

// Returns a combo's item texts in index order, so a whole list can be compared in one step.
QStringList items(const QComboBox *c)
{
    QStringList l;
    for (int i = 0; i < c->count(); ++i)
        l << c->itemText(i);
    return l;
}

// Changes every field of the dialog away from the start settings.
void changeEverything(TSettingsForm &f)
{
    // The indices follow the item orders checked in layout(): DataBits 0 is "5", Parity 4 "Space",
    // StopBits 1 "1.5", HwFlow 2 "RTS/CTS", SwFlow 1 "XON/XOFF", DTR 1 "Keep off" and DevCheck 0
    // "Yes". These match the expected values in okWritesEveryField.
    f.PortComboBox->setEditText(QStringLiteral("\\\\.\\COM9"));
    f.BaudRateComboBox->setEditText(QStringLiteral("4800"));
    f.DataBitsComboBox->setCurrentIndex(0);
    f.ParityComboBox->setCurrentIndex(4);
    f.StopBitsComboBox->setCurrentIndex(1);
    f.HwFlowComboBox->setCurrentIndex(2);
    f.SwFlowComboBox->setCurrentIndex(1);
    f.DTRControlComboBox->setCurrentIndex(1);
    f.DevCheckComboBox->setCurrentIndex(0);
}

} // namespace

// Each private slot runs as one test. A slot ending in _data supplies the rows for the slot with
// the same name without that suffix.
class TestSettingsDlg : public QObject {
    Q_OBJECT

private slots:
    void layout();
    void fillFromDriver();
    void okWritesEveryField();
    void portNameTrimmed_data();
    void portNameTrimmed();
    void blankPortRejected_data();
    void blankPortRejected();
    void baudRate_data();
    void baudRate();
    void cancelWritesNothing();
    void keysInModalDialog();
    void typedTextKept_data();
    void typedTextKept();
};

void TestSettingsDlg::layout()
{
    TCommPortDriver d;
    setStart(d);
    TSettingsForm f(nullptr, &d);
    QCOMPARE(f.windowTitle(), QStringLiteral("COM PORT AYARLARI"));
    QCOMPARE(f.objectName(), QStringLiteral("SettingsForm"));
    QVERIFY(f.width() >= 314 && f.height() >= 206);
    // Equal minimum and maximum sizes mean the dialog has a fixed size and cannot be resized.
    QCOMPARE(f.minimumSize(), f.maximumSize());

    QTabWidget *pages = f.findChild<QTabWidget *>(QStringLiteral("SettingsPageControl"));
    QVERIFY(pages);
    QCOMPARE(pages->count(), 3);
    QCOMPARE(pages->tabText(0), QStringLiteral("Temel Ayarlar"));
    QCOMPARE(pages->tabText(1), QStringLiteral("Akış Kontrolü"));
    QCOMPARE(pages->tabText(2), QStringLiteral("Aygıt Kontrolü"));
    QCOMPARE(pages->widget(0)->objectName(), QStringLiteral("BaseSettingsTabSheet"));
    QCOMPARE(pages->widget(1)->objectName(), QStringLiteral("FlowControlTabSheet"));
    QCOMPARE(pages->currentWidget(), f.BaseSettingsTabSheet);

    QCOMPARE(f.OkButton->text(), QStringLiteral("&Tamam"));
    QVERIFY(f.OkButton->isDefault());
    QCOMPARE(f.CancelButton->text(), QStringLiteral("İp&tal"));

    QStringList labels;
    for (const QLabel *l : f.findChildren<QLabel *>())
        labels << l->text();
    for (const char *t : { "Port Adı:", "Baud rate:", "Data bits:", "Parity:", "Stop bits:", "Donanım Akış:",
                           "Yazılım akış:", "DTR Kontrolü:", "Aygıt Kontrolü:" })
        QVERIFY2(labels.contains(QString::fromUtf8(t)), t);

    QStringList com;
    for (int i = 1; i <= 16; ++i)
        com << QStringLiteral("\\\\.\\COM%1").arg(i);
    // Only the first 16 entries are compared, so the list may hold further ports after \\.\COM16.
    QCOMPARE(items(f.PortComboBox).mid(0, 16), com);
    QVERIFY(f.PortComboBox->isEditable());
    QCOMPARE(items(f.BaudRateComboBox),
             QString("110 300 600 1200 2400 4800 9600 14400 19200 38400 56000 57600 115200 128000 230400 256000 460800 921600")
                 .split(u' '));
    QVERIFY(f.BaudRateComboBox->isEditable());
    QCOMPARE(items(f.DataBitsComboBox), QStringList({ "5", "6", "7", "8" }));
    QCOMPARE(items(f.ParityComboBox), QStringList({ "None", "Odd", "Even", "Mark", "Space" }));
    QCOMPARE(items(f.StopBitsComboBox), QStringList({ "1", "1.5", "2" }));
    QCOMPARE(items(f.HwFlowComboBox), QStringList({ "None", "None but RTS on", "RTS/CTS" }));
    QCOMPARE(items(f.SwFlowComboBox), QStringList({ "None", "XON/XOFF" }));
    QCOMPARE(items(f.DTRControlComboBox), QStringList({ "Standard", "Keep off" }));
    QCOMPARE(items(f.DevCheckComboBox), QStringList({ "Yes", "No" }));
    // Only the port and baud combos accept typed text. Every other field must be chosen from its
    // list.
    for (QComboBox *c : { f.DataBitsComboBox, f.ParityComboBox, f.StopBitsComboBox, f.HwFlowComboBox,
                          f.SwFlowComboBox, f.DTRControlComboBox, f.DevCheckComboBox })
        QVERIFY2(!c->isEditable(), qPrintable(c->objectName()));

    // The buttons lie inside the dialog and clear of the fields.
    f.show();
    // Geometry is checked only after the window is exposed, so the layout has been applied.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const QRect ok = f.OkButton->geometry();
    const QRect cancel = f.CancelButton->geometry();
    QVERIFY(f.rect().contains(ok) && f.rect().contains(cancel));
    for (QComboBox *c : f.BaseSettingsTabSheet->findChildren<QComboBox *>()) {
        // The combos sit inside the tab page, so each one's rectangle is mapped into the dialog's
        // coordinates before it is compared with the button rectangles.
        const QRect r(c->mapTo(&f, QPoint(0, 0)), c->size());
        QVERIFY2(!r.intersects(ok) && !r.intersects(cancel), qPrintable(c->objectName()));
    }
}

void TestSettingsDlg::fillFromDriver()
{
    TCommPortDriver d;
    d.PortName = QStringLiteral("/dev/ttyUSB0");
    // 12345 and /dev/ttyUSB0 are not in the lists, which shows that the editable combos display
    // the driver's raw value rather than the nearest item.
    d.BaudRateValue = 12345;
    d.DataBits = TCommPortDriver::db7BITS;
    d.Parity = TCommPortDriver::ptMARK;
    d.StopBits = TCommPortDriver::sb1HALFBITS;
    d.HwFlow = TCommPortDriver::hfRTSCTS;
    d.SwFlow = TCommPortDriver::sfXONXOFF;
    d.EnableDTROnOpen = false;
    d.CheckLineStatus = true;
    TSettingsForm f(nullptr, &d);
    // The form keeps the pointer it was given, which is how OK later writes into this same driver.
    QCOMPARE(f.FDriver, &d);
    QCOMPARE(f.PortComboBox->currentText(), QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(f.BaudRateComboBox->currentText(), QStringLiteral("12345"));
    QCOMPARE(f.DataBitsComboBox->currentText(), QStringLiteral("7"));
    QCOMPARE(f.ParityComboBox->currentText(), QStringLiteral("Mark"));
    QCOMPARE(f.StopBitsComboBox->currentText(), QStringLiteral("1.5"));
    QCOMPARE(f.HwFlowComboBox->currentText(), QStringLiteral("RTS/CTS"));
    QCOMPARE(f.SwFlowComboBox->currentText(), QStringLiteral("XON/XOFF"));
    QCOMPARE(f.DTRControlComboBox->currentText(), QStringLiteral("Keep off"));
    QCOMPARE(f.DevCheckComboBox->currentText(), QStringLiteral("Yes"));

    // The start settings: "None but RTS on", DTR "Standard", device check "No".
    setStart(d);
    // FillFromDriver re-reads the driver into a form that is already built. Every field must
    // switch back from the values above.
    f.FillFromDriver();
    QCOMPARE(f.PortComboBox->currentText(), QStringLiteral("\\\\.\\COM1"));
    QCOMPARE(f.BaudRateComboBox->currentText(), QStringLiteral("57600"));
    QCOMPARE(f.DataBitsComboBox->currentText(), QStringLiteral("8"));
    QCOMPARE(f.ParityComboBox->currentText(), QStringLiteral("None"));
    QCOMPARE(f.StopBitsComboBox->currentText(), QStringLiteral("1"));
    QCOMPARE(f.HwFlowComboBox->currentText(), QStringLiteral("None but RTS on"));
    QCOMPARE(f.SwFlowComboBox->currentText(), QStringLiteral("None"));
    QCOMPARE(f.DTRControlComboBox->currentText(), QStringLiteral("Standard"));
    QCOMPARE(f.DevCheckComboBox->currentText(), QStringLiteral("No"));
}

void TestSettingsDlg::okWritesEveryField()
{
    // m collects the message requests the dialog makes. An empty list means no error was reported.
    Messages m;
    TCommPortDriver d;
    setStart(d);
    TSettingsForm f(nullptr, &d);
    changeEverything(f);
    // An unlisted rate typed by hand is stored as the number 31250, not replaced by a list entry.
    f.BaudRateComboBox->setEditText(QStringLiteral("31250")); // not listed
    QTest::mouseClick(f.OkButton, Qt::LeftButton);
    QVERIFY(m.requests.isEmpty());
    QCOMPARE(f.result(), int(QDialog::Accepted));
    const Settings expected{ QStringLiteral("\\\\.\\COM9"), 31250, TCommPortDriver::db5BITS, TCommPortDriver::ptSPACE,
                             TCommPortDriver::sb1HALFBITS, TCommPortDriver::hfRTSCTS, TCommPortDriver::sfXONXOFF, false,
                             true };
    QCOMPARE(of(d), expected);

    // And back: a second opening shows what was written and writes it again.
    TSettingsForm g(nullptr, &d);
    // Round trip: a new form filled from the written driver, confirmed without edits, must write
    // back exactly the same values.
    g.OkButtonClick();
    QCOMPARE(of(d), expected);
}

void TestSettingsDlg::portNameTrimmed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    // The second row expects control characters, not only blanks, to be stripped from both ends.
    // The third expects inner blanks to stay.
    QTest::newRow("blanks around") << "  \\\\.\\COM2  " << "\\\\.\\COM2";
    QTest::newRow("tab and control characters") << "\t\x01/dev/ttyUSB0\x1f" << "/dev/ttyUSB0";
    QTest::newRow("inner blank kept") << " /dev/my port " << "/dev/my port";
    QTest::newRow("typed device path") << "/dev/pts/7" << "/dev/pts/7";
}

void TestSettingsDlg::portNameTrimmed()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    Messages m;
    TCommPortDriver d;
    setStart(d);
    TSettingsForm f(nullptr, &d);
    f.PortComboBox->setEditText(typed);
    f.OkButtonClick();
    QVERIFY(m.requests.isEmpty());
    QCOMPARE(d.PortName, stored);
}

void TestSettingsDlg::blankPortRejected_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("baud");
    QTest::newRow("empty") << "" << "9600";
    QTest::newRow("blanks only") << "    " << "9600";
    QTest::newRow("control characters only") << "\t\x01\x1f " << "9600";
    // The baud text "abc" is invalid too, yet the only message is the port one. The port is
    // therefore validated first, and validation stops at the first error.
    QTest::newRow("checked before the baud rate") << " " << "abc";
}

void TestSettingsDlg::blankPortRejected()
{
    QFETCH(QString, typed);
    QFETCH(QString, baud);
    Messages m;
    TCommPortDriver d;
    setStart(d);
    const Settings before = of(d);
    TSettingsForm f(nullptr, &d);
    changeEverything(f);
    f.PortComboBox->setEditText(typed);
    f.BaudRateComboBox->setEditText(baud);
    f.OkButtonClick();
    // Exactly one message box: a rejected port must not also produce a baud error.
    QCOMPARE(m.requests.size(), 1);
    QCOMPARE(m.requests[0].kind, Dlg::Kind::MessageBox);
    QCOMPARE(m.requests[0].caption, QStringLiteral("Error"));
    QCOMPARE(m.requests[0].text, QStringLiteral("Please, enter a valid port name."));
    QCOMPARE(m.requests[0].icon, Dlg::Icon::Error);
    QCOMPARE(m.requests[0].buttons, int(Dlg::Ok));
    // None of the changed fields may reach the driver when validation fails. Writing happens only
    // after every check passes.
    QCOMPARE(of(d), before);
    // QDialog::Rejected is 0, which is also QDialog's initial result, so this shows the dialog was
    // neither accepted nor closed.
    QCOMPARE(f.result(), int(QDialog::Rejected)); // still open: no result given
}

void TestSettingsDlg::baudRate_data()
{
    QTest::addColumn<QString>("typed");
    // Accepted values run from 110 to 921600 inclusive and may lie between list entries, as 250000
    // does. 109 and 921601 fall just outside. A negative value, zero, text, a fraction or a number
    // too large for int are all rejected.
    QTest::addColumn<int>("stored"); // -1: rejected
    QTest::newRow("110") << "110" << 110;
    QTest::newRow("921600") << "921600" << 921600;
    QTest::newRow("unlisted 250000") << "250000" << 250000;
    QTest::newRow("blanks around") << " 9600 " << 9600;
    QTest::newRow("109") << "109" << -1;
    QTest::newRow("921601") << "921601" << -1;
    QTest::newRow("-9600") << "-9600" << -1;
    QTest::newRow("0") << "0" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("letters") << "fast" << -1;
    QTest::newRow("digits and letters") << "96OO" << -1;
    QTest::newRow("fraction") << "9600.5" << -1;
    QTest::newRow("beyond int") << "99999999999" << -1;
}

void TestSettingsDlg::baudRate()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    Messages m;
    TCommPortDriver d;
    setStart(d);
    const Settings before = of(d);
    TSettingsForm f(nullptr, &d);
    // changeEverything sets the port to \\.\COM9, so the accepted rows can also confirm the port
    // was written alongside the rate.
    changeEverything(f);
    f.BaudRateComboBox->setEditText(typed);
    f.OkButtonClick();
    if (stored < 0) {
        QCOMPARE(m.requests.size(), 1);
        QCOMPARE(m.requests[0].caption, QStringLiteral("Error"));
        QCOMPARE(m.requests[0].text, QStringLiteral("Please, enter a valid baud rate."));
        QCOMPARE(m.requests[0].icon, Dlg::Icon::Error);
        QCOMPARE(m.requests[0].buttons, int(Dlg::Ok));
        QCOMPARE(of(d), before);
        QCOMPARE(f.result(), int(QDialog::Rejected));
    } else {
        QVERIFY(m.requests.isEmpty());
        QCOMPARE(d.BaudRateValue, stored);
        QCOMPARE(d.PortName, QStringLiteral("\\\\.\\COM9"));
        QCOMPARE(f.result(), int(QDialog::Accepted));
    }
}

void TestSettingsDlg::cancelWritesNothing()
{
    Messages m;
    TCommPortDriver d;
    setStart(d);
    const Settings before = of(d);
    TSettingsForm f(nullptr, &d);
    changeEverything(f);
    // Cancel closes the dialog without validating or writing, even though every field was changed.
    QTest::mouseClick(f.CancelButton, Qt::LeftButton);
    QCOMPARE(f.result(), int(QDialog::Rejected));
    QCOMPARE(of(d), before);
    QVERIFY(m.requests.isEmpty());
}

// Enter confirms through the default button, Esc cancels, in a real modal run.
void TestSettingsDlg::keysInModalDialog()
{
    Messages m;
    TCommPortDriver d;
    setStart(d);
    const Settings before = of(d);

    // Escape runs first on the shared driver and must leave it at the start values, so the Return
    // pass starts from the same settings.
    for (const Qt::Key key : { Qt::Key_Escape, Qt::Key_Return }) {
        TSettingsForm f(nullptr, &d);
        changeEverything(f);
        bool pressed = false;
        // A zero-delay timer fires once exec() has started its event loop and the dialog is the
        // active modal widget. If the key does not close the dialog, done(100) does, so exec()
        // returns 100 and the checks fail instead of blocking forever.
        QTimer::singleShot(0, &f, [&] {
            QWidget *w = QApplication::activeModalWidget();
            if (w == &f) {
                // The key goes to the focused child, as a real keypress would, and falls back to
                // the dialog itself when nothing has focus.
                QWidget *target = f.focusWidget() ? f.focusWidget() : static_cast<QWidget *>(&f);
                QTest::keyClick(target, key);
                pressed = true;
            }
            if (f.isVisible())
                f.done(100); // never hang
        });
        const int result = f.exec();
        QVERIFY(pressed);
        if (key == Qt::Key_Escape) {
            QCOMPARE(result, int(QDialog::Rejected));
            QCOMPARE(of(d), before);
        } else {
            QCOMPARE(result, int(QDialog::Accepted));
            QCOMPARE(d.PortName, QStringLiteral("\\\\.\\COM9"));
            // 4800 comes from changeEverything, which shows that Return validated and wrote the
            // edited fields.
            QCOMPARE(d.BaudRateValue, 4800);
        }
    }
    QVERIFY(m.requests.isEmpty());
}

void TestSettingsDlg::typedTextKept_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QString>("typed");
    // Each typed value is a proper prefix of a list entry: 5600 of 56000, 1152 of 115200, and
    // \\.\COM1 of \\.\COM10 to \\.\COM16. Any completion from the list on Return would therefore
    // change the stored value.
    QTest::newRow("rate 5600, not 56000") << "BaudRateComboBox" << "5600";
    QTest::newRow("rate 1152, not 115200") << "BaudRateComboBox" << "1152";
    QTest::newRow("port prefix of the list's names") << "PortComboBox" << "\\\\.\\COM";
    QTest::newRow("port 1 of the list's 1 and 10 to 16") << "PortComboBox" << "\\\\.\\COM1";
}

// What is typed into the editable combos and confirmed with Enter is
// written as typed: nothing of the lists completes it.
void TestSettingsDlg::typedTextKept()
{
    QFETCH(QString, combo);
    QFETCH(QString, typed);
    Messages m;
    TCommPortDriver d;
    setStart(d);
    TSettingsForm f(nullptr, &d);
    auto *c = f.findChild<QComboBox *>(combo);
    QTimer::singleShot(0, &f, [&] {
        if (QApplication::activeModalWidget() == &f) {
            c->setFocus();
            // Selecting all and pressing Delete clears the filled-in text first, so only the typed
            // characters remain.
            c->lineEdit()->selectAll();
            // Keys are sent to the window, which delivers them to the focused line edit the way
            // typing would, including any completion.
            QTest::keyClick(f.windowHandle(), Qt::Key_Delete);
            for (const QChar ch : typed)
                QTest::keyClick(f.windowHandle(), ch.toLatin1());
            QTest::keyClick(f.windowHandle(), Qt::Key_Return);
        }
        if (f.isVisible())
            f.done(100); // never hang
    });
    // Accepted means Return confirmed the dialog. The timer's done(100) fallback would give 100
    // and fail here.
    QCOMPARE(f.exec(), int(QDialog::Accepted));
    QVERIFY(m.requests.isEmpty());
    // The baud rate is stored as a number, so the typed text is compared after toInt. The port is
    // compared as the exact string.
    if (combo == u"BaudRateComboBox")
        QCOMPARE(d.BaudRateValue, typed.toInt());
    else
        QCOMPARE(d.PortName, typed);
}

QTEST_MAIN(TestSettingsDlg)
#include "tst_settingsdlg.moc"
