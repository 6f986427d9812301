// The service tab through the real main window and the reader simulator:
// the access lock and its setting, the parameter read-out, the test and
// parameter buttons, and the maintenance commands.
#include "ansi.h"
#include "omrfixture.h"
#include "protocol.h"
#include "servicecode.h"

#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QToolButton>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

const QString kCode = QStringLiteral("7391");

QString consoleText(const OmrFixture &fx) { return fx.form->Memo4->toPlainText(); }



// Chooses the service tab the way the operator does, answering the code question.
void chooseServiceTab(OmrFixture &fx, const QString &typed, int button = Dlg::Ok)
{
    fx.answer(button, typed);
    fx.form->PageControl1->setCurrentWidget(fx.form->TabSheet2);
}

QStringList edits(const OmrFixture &fx)
{
    return { fx.form->TmSet->text(), fx.form->Cift->text(), fx.form->Tepsi->text(), fx.form->Cikis->text(),
             fx.form->CiftBek->text() };
}

void setEdits(OmrFixture &fx, const QStringList &v)
{
    fx.form->TmSet->setText(v.value(0));
    fx.form->Cift->setText(v.value(1));
    fx.form->Tepsi->setText(v.value(2));
    fx.form->Cikis->setText(v.value(3));
    fx.form->CiftBek->setText(v.value(4));
}

int inputQueries(const OmrFixture &fx)
{
    int n = 0;
    for (const Dlg::Request &r : fx.requests)
        n += r.kind == Dlg::Kind::InputQuery;
    return n;
}

QByteArray settingLine(const OmrFixture &fx) { return fx.readFile(ServiceCode::FileName()); }

const QRegularExpression kSettingLine(QStringLiteral("\\Asha256:[0-9a-f]{32}:[0-9a-f]{64}\r\n\\z"));

} // namespace

class TstService : public QObject {
    Q_OBJECT
private slots:
    void unlockReadsParameters_data();
    void unlockReadsParameters();
    void refusedCodes_data();
    void refusedCodes();
    void askedEachTime();
    void codeSetting();
    void unusableSetting_data();
    void unusableSetting();
    void missingSetting_data();
    void missingSetting();
    void setServiceCodeFromCommandLine();
    void setServiceCodeFailures_data();
    void setServiceCodeFailures();
    void buttons_data();
    void buttons();
    void parameterNotANumber_data();
    void parameterNotANumber();
    void buttonOpensPort_data();
    void buttonOpensPort();
    void doubleSheetCheckWithPortClosed();
    void maintenance_data();
    void maintenance();
    void lateCheckBeforeReadOut_data();
    void lateCheckBeforeReadOut();
    void sheetAfterServiceCommand_data();
    void sheetAfterServiceCommand();
};

void TstService::unlockReadsParameters_data()
{
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("portOk");
    QTest::addColumn<QStringList>("expected"); // TmSet, Cift, Tepsi, Cikis, CiftBek
    QTest::addColumn<QList<QByteArray>>("commands");
    const QByteArray check = Protocol::cmdConnectCheck;
    const QByteArray sensors = Protocol::cmdReadSensorValues;
    QTest::newRow("port open") << true << false << true << QStringList{ "60", "99", "7", "250", "12" }
                               << QList<QByteArray>{ sensors };
    // The connection check's reply is taken as the check; the console gets only the sensor reply.
    QTest::newRow("port closed first") << false << false << true << QStringList{ "60", "99", "7", "250", "12" }
                                       << QList<QByteArray>{ check, sensors };
    QTest::newRow("no reply empties the four") << true << true << true << QStringList{ "", "", "", "", "12" }
                                               << QList<QByteArray>{ sensors };
    // The connect error; the edits stay as they were.
    QTest::newRow("port cannot be opened") << false << false << false << QStringList{ "a", "b", "c", "d", "77" }
                                           << QList<QByteArray>{};
}

void TstService::unlockReadsParameters()
{
    QFETCH(bool, portOpen);
    QFETCH(bool, silent);
    QFETCH(bool, portOk);
    QFETCH(QStringList, expected);
    QFETCH(QList<QByteArray>, commands);

    OmrFixture fx;
    QVERIFY(fx.start());
    if (portOpen)
        QVERIFY(fx.connectReader());
    if (!portOk)
        fx.form->driver()->PortName = QStringLiteral("\\\\.\\COMx");
    fx.sim.SetSensorValues(60, 7, 250, 99);
    fx.sim.SetSilent(silent);
    setEdits(fx, { "a", "b", "c", "d", "77" });
    fx.form->Memo4->setPlainText(QStringLiteral("old text"));

    chooseServiceTab(fx, kCode);
    QCOMPARE(fx.requests.size(), portOk ? 1 : 2);
    const Dlg::Request &q = fx.requests.at(0);
    QCOMPARE(q.kind, Dlg::Kind::InputQuery);
    QCOMPARE(q.caption, QStringLiteral("Şifre"));
    QCOMPARE(q.text, QStringLiteral("Lütfen Şifrenizi Giriniz."));
    QVERIFY(q.masked);
    QCOMPARE(q.buttons, int(Dlg::Ok | Dlg::Cancel));

    if (!portOk)
        QCOMPARE(fx.requests.at(1).caption, QStringLiteral("Hata"));

    QCOMPARE(fx.form->PageControl1->currentWidget(), fx.form->TabSheet2);
    // A port opened by the unlock: the read-out follows the check's reply.
    QTRY_COMPARE(edits(fx), expected);
    QVERIFY(consoleText(fx).isEmpty());
    QCOMPARE(fx.form->replyMode(), int(rmConsole));
    QCOMPARE(fx.sim.Commands(), commands);
    QCOMPARE(fx.form->driver()->Connected(), portOk);
}

void TstService::refusedCodes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("button");
    QTest::newRow("wrong") << "7390" << int(Dlg::Ok);
    QTest::newRow("leading blank") << " 7391" << int(Dlg::Ok);
    QTest::newRow("trailing blank") << "7391 " << int(Dlg::Ok);
    QTest::newRow("trailing tab") << "7391\t" << int(Dlg::Ok);
    QTest::newRow("longer") << "73911" << int(Dlg::Ok);
    QTest::newRow("shorter") << "739" << int(Dlg::Ok);
    QTest::newRow("empty") << "" << int(Dlg::Ok);
    QTest::newRow("cancel with the right code typed") << "7391" << int(Dlg::Cancel);
}

void TstService::refusedCodes()
{
    QFETCH(QString, typed);
    QFETCH(int, button);

    OmrFixture fx;
    QVERIFY(fx.start());
    fx.form->TmSet->setText(QStringLiteral("41"));
    chooseServiceTab(fx, typed, button);

    // Back on the first tab without a message, nothing sent, nothing read.
    QCOMPARE(fx.form->PageControl1->currentWidget(), fx.form->TabSheet1);
    QCOMPARE(fx.requests.size(), 1);
    QCOMPARE(fx.requests.at(0).kind, Dlg::Kind::InputQuery);
    fx.settle(50);
    QVERIFY(fx.sim.Received().isEmpty());
    QVERIFY(!fx.form->driver()->Connected());
    QCOMPARE(fx.form->TmSet->text(), QStringLiteral("41"));
    // Showing the tab put the console mode in force all the same.
    QCOMPARE(fx.form->replyMode(), int(rmConsole));
}

void TstService::askedEachTime()
{
    OmrFixture fx;
    QVERIFY(fx.start());
    QVERIFY(fx.connectReader());

    chooseServiceTab(fx, kCode);
    QCOMPARE(fx.form->PageControl1->currentWidget(), fx.form->TabSheet2);
    QCOMPARE(fx.form->CiftBek->text(), QStringLiteral("12"));

    // Leaving the tab asks nothing.
    fx.form->PageControl1->setCurrentWidget(fx.form->TabSheet1);
    QCOMPARE(inputQueries(fx), 1);

    // An earlier right answer is not remembered.
    chooseServiceTab(fx, QStringLiteral("1234"));
    QCOMPARE(inputQueries(fx), 2);
    QCOMPARE(fx.form->PageControl1->currentWidget(), fx.form->TabSheet1);

    fx.form->CiftBek->setText(QStringLiteral("30"));
    fx.form->TmSet->setText(QStringLiteral("1"));
    fx.sim.SetSensorValues(48, 1, 2, 3);
    chooseServiceTab(fx, kCode);
    QCOMPARE(inputQueries(fx), 3);
    QCOMPARE(fx.form->PageControl1->currentWidget(), fx.form->TabSheet2);
    QCOMPARE(edits(fx), (QStringList{ "48", "3", "1", "2", "12" }));
    QCOMPARE(fx.requests.size(), 3);
}

void TstService::codeSetting()
{
    OmrFixture fx;
    fx.writeFile("Port.txt", "x\r\n"); // no reader: a read-out stops at the connect error
    QVERIFY(fx.start(false));

    // Created at start with the default code, as salt and hash only.
    const QByteArray first = settingLine(fx);
    QVERIFY2(kSettingLine.match(QString::fromLatin1(first)).hasMatch(), first.constData());
    QVERIFY(ServiceCode::Matches(kCode));

    // The same code stored again gets a new salt.
    QVERIFY(ServiceCode::Set(kCode));
    const QByteArray again = settingLine(fx);
    QVERIFY(kSettingLine.match(QString::fromLatin1(again)).hasMatch());
    QVERIFY(again.left(39) != first.left(39));
    QVERIFY(ServiceCode::Matches(kCode));

    // Only four decimal digits are taken; a refused code leaves the setting as it was.
    for (const QString &bad : { QStringLiteral("123"), QStringLiteral("12345"), QStringLiteral("12a4"),
                                QStringLiteral(" 1234"), QStringLiteral("1234 "), QStringLiteral("1234\n"),
                                QStringLiteral("١٢٣٤"), QString() }) {
        QVERIFY2(!ServiceCode::Set(bad), qPrintable(bad));
        QCOMPARE(settingLine(fx), again);
    }

    QVERIFY(ServiceCode::Set(QStringLiteral("0042")));
    const QByteArray changed = settingLine(fx);
    QVERIFY(kSettingLine.match(QString::fromLatin1(changed)).hasMatch());

    // The tab takes the new code only.
    chooseServiceTab(fx, kCode);
    QCOMPARE(fx.form->PageControl1->currentWidget(), fx.form->TabSheet1);
    chooseServiceTab(fx, QStringLiteral("0042"));
    QCOMPARE(fx.form->PageControl1->currentWidget(), fx.form->TabSheet2);

    // A restart keeps the changed setting.
    fx.form.reset();
    QVERIFY(fx.start(false));
    QCOMPARE(settingLine(fx), changed);
    QVERIFY(ServiceCode::Matches(QStringLiteral("0042")));
    QVERIFY(!ServiceCode::Matches(kCode));
}

void TstService::unusableSetting_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("kind"); // what stands in the file's place
    QTest::newRow("empty file") << QByteArray() << "file";
    QTest::newRow("one empty line") << QByteArray("\r\n") << "file";
    QTest::newRow("the code in clear") << QByteArray("7391\r\n") << "file";
    QTest::newRow("not hex") << QByteArray("sha256:zz:zz\r\n") << "file";
    QTest::newRow("a letter that is no hex digit inside")
        << QByteArray("sha256:00112233445566778899aabbccddeexx:00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff\r\n")
        << "file";
    QTest::newRow("unknown scheme")
        << QByteArray("md5:00112233445566778899aabbccddeeff:00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff\r\n")
        << "file";
    QTest::newRow("short hash") << QByteArray("sha256:00112233445566778899aabbccddeeff:0011\r\n") << "file";
    QTest::newRow("no salt") << QByteArray("sha256::00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff\r\n")
                             << "file";
    QTest::newRow("binary") << QByteArray("\xff\xfe\x00sha256\x00:::", 13) << "file";
    QTest::newRow("one long line") << QByteArray(1 << 20, 'a') << "file";
    QTest::newRow("a folder in its place") << QByteArray() << "folder";
    QTest::newRow("a pipe in its place") << QByteArray() << "fifo";
    QTest::newRow("a link to a device") << QByteArray() << "device";
}

// There but unusable: no code opens the tab, the delivered one neither, and
// the operator is told that the file is damaged and how the delivered code
// comes back; a pipe or a device is never read (the window would hang).
void TstService::unusableSetting()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, kind);

    OmrFixture fx;
    QVERIFY(fx.start());
    const QString file = fx.path(ServiceCode::FileName());
    QVERIFY(QFile::remove(file));
    if (kind == u"file")
        fx.writeFile(ServiceCode::FileName(), content);
    else
        QVERIFY(fx.makeNotAFile(ServiceCode::FileName(), kind));

    for (const QString &typed : { kCode, QString(), QStringLiteral("0000") }) {
        fx.requests.clear();
        chooseServiceTab(fx, typed);
        QCOMPARE(fx.form->PageControl1->currentWidget(), fx.form->TabSheet1);
        QCOMPARE(fx.requests.size(), 2);
        const Dlg::Request &r = fx.requests.at(1);
        QCOMPARE(r.kind, Dlg::Kind::MessageBox);
        QCOMPARE(r.caption, QStringLiteral("Hata"));
        QCOMPARE(r.icon, Dlg::Icon::Error);
        QVERIFY2(r.text.contains(QStringLiteral("bozuk")) && r.text.contains(QDir::toNativeSeparators(file))
                     && r.text.contains(QStringLiteral("dosyayı silin")) && r.text.contains(QStringLiteral("--set-service-code")),
                 qPrintable(r.text));
    }
    QVERIFY(fx.sim.Received().isEmpty());
    // The damaged file is left for the operator to see; nothing was written over it.
    if (kind == u"file")
        QCOMPARE(fx.readFile(ServiceCode::FileName()), content);
    else
        QVERIFY(!QFileInfo(file).isFile());

    // Deleting it brings the delivered code back.
    if (kind == u"folder")
        QVERIFY(QDir(file).removeRecursively());
    else
        QVERIFY(QFile::remove(file));
    fx.requests.clear();
    chooseServiceTab(fx, kCode);
    QCOMPARE(fx.form->PageControl1->currentWidget(), fx.form->TabSheet2);
}

void TstService::missingSetting_data()
{
    QTest::addColumn<bool>("writable");
    QTest::newRow("removed after start") << true;
    QTest::newRow("program folder not writable") << false;
}

// No setting file: the delivered code unlocks, as with a fresh setting,
// and the file is written again where the folder lets it.
void TstService::missingSetting()
{
    QFETCH(bool, writable);
    OmrFixture fx;
    if (!writable) {
        // A program folder in which nothing can be created, whoever runs the test.
        fx.writeFile("plik", "x");
        AppDirs::SetAppDirForTesting(fx.path("plik"));
    }
    QVERIFY(fx.start(false));
    if (writable)
        QVERIFY(QFile::remove(fx.path(ServiceCode::FileName())));
    QVERIFY(!QFileInfo::exists(AppDirs::AppDir() + ServiceCode::FileName()));

    for (const QString &typed : { QStringLiteral("0000"), QString(), QStringLiteral("7391 ") }) {
        chooseServiceTab(fx, typed);
        QCOMPARE(fx.form->PageControl1->currentWidget(), fx.form->TabSheet1);
    }
    chooseServiceTab(fx, kCode);
    QCOMPARE(fx.form->PageControl1->currentWidget(), fx.form->TabSheet2);
    QCOMPARE(QFileInfo::exists(AppDirs::AppDir() + ServiceCode::FileName()), writable);
    if (writable)
        QVERIFY(kSettingLine.match(QString::fromLatin1(settingLine(fx))).hasMatch());
}

// The program's own option changes the code from standard input, without a
// display; the salt takes part in the hash.
void TstService::setServiceCodeFromCommandLine()
{
    QTemporaryDir dir;
    QVERIFY(QFile::copy(QStringLiteral(OMR_EXE), dir.path() + QStringLiteral("/OMR")));
    auto run = [&](const QByteArray &input) {
        QProcess p;
        // No display: a platform that does not exist stops any window program at once.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        p.setProcessEnvironment(env);
        p.start(dir.path() + QStringLiteral("/OMR"), { QStringLiteral("--set-service-code") });
        if (!p.waitForStarted(10000))
            return -2;
        p.write(input);
        p.closeWriteChannel();
        if (!p.waitForFinished(20000)) {
            p.kill();
            p.waitForFinished(2000);
            return -3;
        }
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    const QString file = dir.path() + u'/' + ServiceCode::FileName();
    auto content = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };

    QCOMPARE(run("2468\n"), 0);
    const QByteArray stored = content();
    QVERIFY2(kSettingLine.match(QString::fromLatin1(stored)).hasMatch(), stored.constData());
    AppDirs::SetAppDirForTesting(dir.path());
    QVERIFY(ServiceCode::Matches(QStringLiteral("2468")));
    QVERIFY(!ServiceCode::Matches(kCode));

    // Refused: the setting stays.
    QCOMPARE(run("24\n"), 1);
    QCOMPARE(run(""), 1);
    QCOMPARE(content(), stored);

    // Another salt with the same hash does not match.
    QByteArray altered = stored;
    altered[7] = altered[7] == '0' ? '1' : '0';
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(altered);
    }
    QVERIFY(!ServiceCode::Matches(QStringLiteral("2468")));
    AppDirs::SetAppDirForTesting(QString());
}

struct CommandLineRun {
    int exitCode = -1; // -1: ended by a signal, -2: did not start, -3: did not end
    QString errorText;
};

// The real program with --set-service-code in dir, standard input from
// input or, when inputFile is given, from that file; a file size limit of
// fileLimit bytes where not negative, its signal at the default disposition
// whatever the test process does with it.
CommandLineRun runSetServiceCode(const QString &dir, const QByteArray &input, const QString &inputFile, long fileLimit)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    p.setProcessEnvironment(env);
    if (!inputFile.isEmpty())
        p.setStandardInputFile(inputFile);
    p.setChildProcessModifier([fileLimit] {
        std::signal(SIGXFSZ, SIG_DFL);
        if (fileLimit >= 0) {
            struct rlimit l { rlim_t(fileLimit), rlim_t(fileLimit) };
            setrlimit(RLIMIT_FSIZE, &l);
        }
#ifndef __SANITIZE_ADDRESS__
        // Input read without end fails in a while, not once the machine is out of memory.
        struct rlimit as { rlim_t(2) << 30, rlim_t(2) << 30 };
        setrlimit(RLIMIT_AS, &as);
#endif
    });
    p.start(dir + QStringLiteral("/OMR"), { QStringLiteral("--set-service-code") });
    CommandLineRun run;
    if (!p.waitForStarted(10000)) {
        run.exitCode = -2;
        return run;
    }
    if (inputFile.isEmpty()) {
        p.write(input);
        p.closeWriteChannel();
    }
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished(2000);
        run.exitCode = -3;
    } else if (p.exitStatus() == QProcess::NormalExit) {
        run.exitCode = p.exitCode();
    }
    run.errorText = QString::fromLocal8Bit(p.readAllStandardError());
    return run;
}

void TstService::setServiceCodeFailures_data()
{
    QTest::addColumn<QString>("place");   // what stands where the setting goes
    QTest::addColumn<QString>("input");   // "endless": standard input that never ends
    QTest::addColumn<int>("fileLimit");   // -1: none
    QTest::addColumn<QString>("said");    // in the error text
    QTest::newRow("a folder in its place") << "folder" << "2468\n" << -1 << "Cannot create file";
    QTest::newRow("a pipe in its place") << "fifo" << "2468\n" << -1 << "Cannot create file";
    QTest::newRow("file size limit") << "" << "2468\n" << 0 << "File too large";
    QTest::newRow("endless input") << "" << "endless" << -1 << "four digits";
}

// A code that cannot be stored says what failed, the old setting (or what
// stands in its place) kept; the program neither dies of the file size
// limit's signal nor reads past one line.
void TstService::setServiceCodeFailures()
{
    QFETCH(QString, place);
    QFETCH(QString, input);
    QFETCH(int, fileLimit);
    QFETCH(QString, said);
    QTemporaryDir dir;
    QVERIFY(QFile::copy(QStringLiteral(OMR_EXE), dir.path() + QStringLiteral("/OMR")));
    const QString file = dir.path() + u'/' + ServiceCode::FileName();
    QByteArray before;
    if (place == u"folder") {
        QVERIFY(QDir().mkpath(file));
    } else if (place == u"fifo") {
        QCOMPARE(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    } else {
        QCOMPARE(runSetServiceCode(dir.path(), "1357\n", QString(), -1).exitCode, 0);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        before = f.readAll();
    }

    const CommandLineRun run = input == u"endless" ? runSetServiceCode(dir.path(), {}, QStringLiteral("/dev/zero"), fileLimit)
                                                   : runSetServiceCode(dir.path(), input.toLatin1(), QString(), fileLimit);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.errorText.contains(said), qPrintable(run.errorText));
    if (!place.isEmpty()) {
        QVERIFY2(run.errorText.contains(QDir::toNativeSeparators(file)), qPrintable(run.errorText));
        QVERIFY2(!run.errorText.contains(QStringLiteral("four digits")), qPrintable(run.errorText));
    }
    if (place == u"folder")
        QVERIFY(QFileInfo(file).isDir());
    else if (place == u"fifo")
        QVERIFY(!QFileInfo(file).isFile());
    else {
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }
}

void TstService::buttons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("edit");  // parameter edit, empty for none
    QTest::addColumn<QString>("value"); // its text
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("console"); // what the console shows afterwards
    QTest::addColumn<int>("mode");

    const QString old = QStringLiteral("ESKI\n");
    using namespace Protocol;
    QTest::newRow("Selenoid Kontrol") << "SpeedButton4" << "" << "" << cmdSolenoidTest << "SELENOID OK\n" << int(rmConsole);
    QTest::newRow("Motor Kontrol") << "SpeedButton5" << "" << "" << cmdMotorTest << "MOTOR OK\n" << int(rmConsole);
    QTest::newRow("Sensör Değerleri") << "SpeedButton6" << "" << "" << cmdReadSensorValues << "SENSOR DEGERLERI\n"
                                      << int(rmConsole);
    QTest::newRow("Gözleri Aç") << "SpeedButton7" << "" << "" << cmdOpenEyes << "GOZLER ACIK\n" << int(rmConsole);
    QTest::newRow("GÖZ DEGERLERİ") << "SpeedButton9" << "" << "" << cmdReadEyeValues << "1,2,3,\n4,5,6,\n"
                                   << int(rmConsole);
    // Without the 00 of the sheet requests; the console keeps its text.
    QTest::newRow("Kagıt Oku") << "SpeedButton10" << "" << "" << cmdReadSheetConsole << old + "KAGIT\n" << int(rmConsole);
    // The calibration bytes, but the mode stays: the reply is console text, not the calibration message.
    QTest::newRow("Çift Kağıt Kontrol") << "SpeedButton11" << "" << "" << cmdDoubleSheetCalibration << old + "B1\n"
                                        << int(rmConsole);
    QTest::newRow("TEPSİ AYAR 300") << "Button3" << "Tepsi" << "300" << SetParameter(prmTray, 0x2C) << "TEPSI=44\n" << int(rmConsole);
    QTest::newRow("ÇİFT KAGIT VARYOK AYAR -1") << "Button1" << "Cift" << "-1" << SetParameter(prmDoubleSheet, 0xFF) << "CIFT=255\n"
                                               << int(rmConsole);
    QTest::newRow("ÇIKIŞ AYAR") << "Button2" << "Cikis" << "128" << SetParameter(prmExit, 0x80) << "CIKIS=128\n" << int(rmConsole);
    QTest::newRow("Çift Kagıt Fark Değeri") << "Button5" << "CiftFark" << " 39 " << SetParameter(prmDoubleSheetDiff, 0x27) << "CIFTFARK=39\n"
                                            << int(rmConsole);
    QTest::newRow("Çift Kağıt Bekleme Zamanı") << "Button25" << "CiftBek" << "12" << SetParameter(prmDoubleSheetWait, 0x0C) << "" << int(rmWaitTime);
    QTest::newRow("TM DEĞERİNİ SET ET 256") << "Button17" << "TmSet" << "256" << SetParameter(prmTmCount, 0x00) << " 1\n"
                                            << int(rmConsole);
    QTest::newRow("TM DEĞERİNİ SET ET 63") << "Button17" << "TmSet" << "63" << SetParameter(prmTmCount, 0x3F) << " 64\n"
                                           << int(rmConsole);
}

void TstService::buttons()
{
    QFETCH(QString, button);
    QFETCH(QString, edit);
    QFETCH(QString, value);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, console);
    QFETCH(int, mode);

    OmrFixture fx;
    QVERIFY(fx.start());
    QVERIFY(fx.connectReader());
    fx.showServiceTab();
    fx.sim.SetSensorValues(60, 7, 250, 99);
    fx.sim.SetEyeValues({ { 1, 2, 3 }, { 4, 5, 6 } });
    fx.sim.QueueRaw("KAGIT\r");
    if (!edit.isEmpty())
        fx.form->findChild<QLineEdit *>(edit)->setText(value);
    const QStringList before = edits(fx);

    // Something in the console from before.
    fx.sim.SendRaw("ESKI\r");
    QTRY_COMPARE(consoleText(fx), QStringLiteral("ESKI\n"));
    fx.sim.ClearReceived();

    auto *b = fx.form->TabSheet2->findChild<QPushButton *>(button);
    QVERIFY(b);
    QVERIFY(b->isVisible());
    QTest::mouseClick(b, Qt::LeftButton);
    QTRY_COMPARE(fx.sim.Received(), bytes);
    QCOMPARE(fx.form->replyMode(), mode);
    if (console.startsWith(QStringLiteral("SENSOR"))) {
        QTRY_COMPARE(consoleText(fx).split(u'\n').size(), 12);
        QVERIFY(consoleText(fx).startsWith(console));
        QCOMPARE(consoleText(fx).split(u'\n').at(4).mid(12, 10).trimmed(), QStringLiteral("60"));
    } else {
        QTRY_COMPARE(consoleText(fx), console);
    }
    if (mode == rmWaitTime) {
        QTRY_COMPARE(fx.requests.size(), 1);
        QCOMPARE(fx.requests.at(0).kind, Dlg::Kind::Message);
        QCOMPARE(fx.requests.at(0).text, QStringLiteral("B1\r\r İşlem Tamamladı."));
    }
    fx.settle();
    // Nothing more was sent, the edits keep their text and the reply mode is as it was left.
    QCOMPARE(fx.sim.Received(), bytes);
    QCOMPARE(edits(fx), before);
    QCOMPARE(fx.form->replyMode(), mode);
    QCOMPARE(fx.requests.size(), mode == rmWaitTime ? 1 : 0);
}

void TstService::parameterNotANumber_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("typed"); // typed by key, letters upper-cased by most edits
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<QString>("message");
    QTest::newRow("TmSet keeps lower case") << "Button17" << "TmSet" << "abc" << true
                                            << "'abc' is not a valid integer value.";
    QTest::newRow("Tepsi upper case") << "Button3" << "Tepsi" << "abc" << true << "'ABC' is not a valid integer value.";
    QTest::newRow("Cift fraction") << "Button1" << "Cift" << "12.5" << true << "'12.5' is not a valid integer value.";
    QTest::newRow("Cikis too big") << "Button2" << "Cikis" << "99999999999" << true
                                   << "'99999999999' is not a valid integer value.";
    QTest::newRow("CiftFark empty") << "Button5" << "CiftFark" << "" << true << "'' is not a valid integer value.";
    QTest::newRow("CiftBek hex") << "Button25" << "CiftBek" << "0x0c" << true << "'0X0C' is not a valid integer value.";
    // The port is not even opened.
    QTest::newRow("port closed") << "Button3" << "Tepsi" << "1a" << false << "'1A' is not a valid integer value.";
}

void TstService::parameterNotANumber()
{
    QFETCH(QString, button);
    QFETCH(QString, edit);
    QFETCH(QString, typed);
    QFETCH(bool, portOpen);
    QFETCH(QString, message);

    OmrFixture fx;
    QVERIFY(fx.start());
    if (portOpen)
        QVERIFY(fx.connectReader());
    fx.showServiceTab();
    auto *e = fx.form->findChild<QLineEdit *>(edit);
    e->clear();
    QTest::keyClicks(e, typed);
    if (portOpen) {
        fx.sim.SendRaw("ESKI\r");
        QTRY_COMPARE(consoleText(fx), QStringLiteral("ESKI\n"));
    }

    QTest::mouseClick(fx.form->TabSheet2->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(fx.requests.size(), 1);
    QCOMPARE(fx.requests.at(0).kind, Dlg::Kind::ErrorBox);
    QCOMPARE(fx.requests.at(0).caption, QStringLiteral("Selvora OMR"));
    QCOMPARE(fx.requests.at(0).icon, Dlg::Icon::Error);
    QCOMPARE(fx.requests.at(0).text, message);
    fx.settle();
    // No byte went out: the reader never gets half a command.
    QVERIFY(fx.sim.Received().isEmpty());
    QCOMPARE(fx.form->driver()->Connected(), portOpen);
    QCOMPARE(fx.form->replyMode(), int(rmConsole));

    // Corrected, the same button sends the whole command.
    e->setText(QStringLiteral("5"));
    QTest::mouseClick(fx.form->TabSheet2->findChild<QPushButton *>(button), Qt::LeftButton);
    QTRY_COMPARE(fx.sim.Commands().size(), portOpen ? 1 : 2);
    QCOMPARE(fx.sim.Commands().constLast().at(3), char(5));
}

void TstService::buttonOpensPort_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("console");
    QTest::newRow("Selenoid Kontrol") << "SpeedButton4" << Protocol::cmdSolenoidTest << "SELENOID OK\n";
    QTest::newRow("Kagıt Oku") << "SpeedButton10" << Protocol::cmdReadSheetConsole << "H1\n";
    QTest::newRow("TEPSİ AYAR") << "Button3" << Protocol::SetParameter(Protocol::prmTray, 0x80) << "TEPSI=128\n";
    QTest::newRow("TM DEĞERİNİ SET ET") << "Button17" << Protocol::SetParameter(Protocol::prmTmCount, 0x3F) << " 64\n";
}

// A button that has to open the port: the check's reply is taken as the
// check, the button's reply and the next ones reach the console.
void TstService::buttonOpensPort()
{
    QFETCH(QString, button);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, console);

    OmrFixture fx;
    QVERIFY(fx.start());
    fx.showServiceTab();
    QVERIFY(!fx.form->driver()->Connected());
    QTest::mouseClick(fx.form->TabSheet2->findChild<QPushButton *>(button), Qt::LeftButton);
    QVERIFY(fx.form->driver()->Connected());
    QTRY_COMPARE(fx.sim.Received(), Protocol::cmdConnectCheck + bytes);
    QTRY_COMPARE(consoleText(fx), console);
    QCOMPARE(fx.form->replyMode(), int(rmConsole));
    QCOMPARE(fx.lamp(), QColor(Qt::green));

    QTest::mouseClick(fx.form->TabSheet2->findChild<QPushButton *>(QStringLiteral("SpeedButton5")), Qt::LeftButton);
    QTRY_COMPARE(consoleText(fx), QStringLiteral("MOTOR OK\n"));
    QVERIFY(fx.requests.isEmpty());
}

// "Çift Kağıt  Kontrol" does not open the port: each of its bytes fails with the warning.
void TstService::doubleSheetCheckWithPortClosed()
{
    OmrFixture fx;
    QVERIFY(fx.start());
    fx.showServiceTab();
    QTest::mouseClick(fx.form->TabSheet2->findChild<QPushButton *>(QStringLiteral("SpeedButton11")), Qt::LeftButton);
    QCOMPARE(fx.requests.size(), 4);
    for (const Dlg::Request &r : fx.requests) {
        QCOMPARE(r.caption, QStringLiteral("Uyarı!"));
        QVERIFY(r.text.startsWith(QStringLiteral("Data gönderilemiyor.")));
    }
    fx.settle(50);
    QVERIFY(fx.sim.Received().isEmpty());
    QVERIFY(!fx.form->driver()->Connected());
    QCOMPARE(fx.form->replyMode(), int(rmConsole));
}

void TstService::maintenance_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("portOpen");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("text");

    const QString calibrated = QStringLiteral("Optik Okuyucu Çift Kagıt Kalibrasyonunu Tamamladı.\r\n"
                                              "Optik Formun Kalınlıgı Hafızaya Kaydetti Okumaya Başlayabilirsiniz.");
    const QString done = QStringLiteral("İşlem Tamamladı.");
    for (bool open : { true, false }) {
        const char *port = open ? "port open" : "port closed";
        QTest::addRow("calibration menu, %s", port)
            << "iftKagtKalibrasyonunuYap1" << open << Protocol::cmdDoubleSheetCalibration << int(rmCalibration)
            << int(Dlg::Kind::MessageBox) << "Bilgi" << calibrated;
        QTest::addRow("cleaning menu, %s", port) << "KagtYoluTemizleme1" << open << Protocol::cmdPaperPathCleaning
                                                 << int(rmPathCleaning) << int(Dlg::Kind::Message) << "Selvora OMR"
                                                 << done;
        QTest::addRow("F3 in the console, %s", port) << "F3" << open << Protocol::cmdPaperPathCleaning
                                                     << int(rmPathCleaning) << int(Dlg::Kind::Message)
                                                     << "Selvora OMR" << done;
        QTest::addRow("wait time, %s", port) << "Button25" << open << Protocol::SetParameter(Protocol::prmDoubleSheetWait, 0x0C) << int(rmWaitTime)
                                             << int(Dlg::Kind::Message) << "Selvora OMR"
                                             << "B1\r\r İşlem Tamamladı.";
    }
}

void TstService::maintenance()
{
    QFETCH(QString, how);
    QFETCH(bool, portOpen);
    QFETCH(QByteArray, bytes);
    QFETCH(int, mode);
    QFETCH(int, kind);
    QFETCH(QString, caption);
    QFETCH(QString, text);

    OmrFixture fx;
    QVERIFY(fx.start());
    if (portOpen)
        QVERIFY(fx.connectReader());
    fx.showServiceTab();
    fx.form->activateWindow();
    if (how == QLatin1String("F3")) {
        fx.form->Memo4->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(fx.form->Memo4));
        QTest::keyClick(fx.form->Memo4, Qt::Key_F3);
    } else if (how.startsWith(QLatin1String("Button"))) {
        QTest::mouseClick(fx.form->TabSheet2->findChild<QPushButton *>(how), Qt::LeftButton);
    } else {
        QAction *a = fx.form->findChild<QAction *>(how);
        QVERIFY(a);
        QVERIFY(fx.form->PopupMenu2->actions().contains(a));
        a->trigger();
    }
    // A port opened first: the command follows the check's reply.
    QTRY_COMPARE(fx.form->replyMode(), mode);
    QTRY_COMPARE(fx.requests.size(), 1);
    QCOMPARE(int(fx.requests.at(0).kind), kind);
    QCOMPARE(fx.requests.at(0).caption, caption);
    QCOMPARE(fx.requests.at(0).text, text);
    fx.settle();
    QCOMPARE(fx.sim.Received(), portOpen ? bytes : Protocol::cmdConnectCheck + bytes);
    // The acknowledgement is shown once and its mode stays in force.
    QCOMPARE(fx.requests.size(), 1);
    QCOMPARE(fx.form->replyMode(), mode);
    QVERIFY(fx.form->receiveBuffer().isEmpty());
}

void TstService::lateCheckBeforeReadOut_data()
{
    QTest::addColumn<int>("delayMs"); // of the check's reply, past its wait
    QTest::newRow("2.1 s") << 2100;
    QTest::newRow("2.3 s") << 2300;
}

// The unlock opens the port; the check's reply comes after its wait, once
// the read-out went out: it is the check's, never a line of the read-out,
// which fills the edits from its own lines.
void TstService::lateCheckBeforeReadOut()
{
    QFETCH(int, delayMs);
    OmrFixture fx;
    QVERIFY(fx.start());
    fx.sim.SetSensorValues(70, 101, 102, 44);
    fx.sim.SetCommandDelay(Protocol::cmdConnectCheck, delayMs);
    chooseServiceTab(fx, kCode);
    QTRY_COMPARE_WITH_TIMEOUT(edits(fx), (QStringList{ "70", "44", "101", "102", "12" }), 5000);
    QCOMPARE(fx.sim.Commands(), (QList<QByteArray>{ Protocol::cmdConnectCheck, Protocol::cmdReadSensorValues }));
    QTRY_COMPARE(fx.lamp(), QColor(Qt::green));

    fx.sim.ClearReceived();
    auto *tray = fx.form->TabSheet2->findChild<QPushButton *>(QStringLiteral("Button3"));
    QTest::mouseClick(tray, Qt::LeftButton);
    QTRY_COMPARE(fx.sim.Received(), Protocol::SetParameter(Protocol::prmTray, 101));
}

void TstService::sheetAfterServiceCommand_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QByteArray>("command");
    QTest::addColumn<int>("replyMs");   // its reply comes this long after it
    QTest::addColumn<int>("feedAfter"); // F2 this long after the click
    QTest::newRow("Motor Kontrol, answered 1.5 s later, F2 after 0.2 s") << "SpeedButton5" << Protocol::cmdMotorTest << 1500 << 200;
    QTest::newRow("Sensör Değerleri, answered 0.7 s later, F2 at once") << "SpeedButton6" << Protocol::cmdReadSensorValues << 700
                                                                       << 0;
}

// A sheet asked for while a service command's reply is still coming goes
// out once that reply is in: every sheet of the batch is read.
void TstService::sheetAfterServiceCommand()
{
    QFETCH(QString, button);
    QFETCH(QByteArray, command);
    QFETCH(int, replyMs);
    QFETCH(int, feedAfter);
    const QByteArray definition = "10=20=3=D=SERVIS\r\n01=10=01=03=H=D=0123456789=X=[NO]\r\n";
    OmrFixture fx;
    fx.writeFile("Fmt/s.fmt", definition);
    QVERIFY(fx.start());
    fx.choose("s.fmt");
    QTRY_COMPARE(fx.lamp(), QColor(Qt::green));
    fx.settle(100);
    TOmrOkuFrm *w = fx.form.get();
    w->DosyaAd->setText("veri");
    fx.showServiceTab();
    const FormDefinition::Definition def = FormDefinition::Parse(Ansi::decode(definition));
    for (const char *no : { "111", "222", "333" })
        fx.sim.QueueSheetAsTold(BuildSheet(def, { { 0, QString::fromLatin1(no) } }));
    fx.sim.SetCommandDelay(command, replyMs);

    auto *b = w->TabSheet2->findChild<QPushButton *>(button);
    QTest::mouseClick(b, Qt::LeftButton);
    if (feedAfter > 0)
        QTest::qWait(feedAfter);
    QTest::keyClick(w->windowHandle(), Qt::Key_F2);
    QVERIFY(QTest::qWaitFor([&] { return !fx.requests.isEmpty() && w->OKUMA->text() == u"Form Oku"; }, 10000));
    QCOMPARE(fx.texts(), QStringList{ QStringLiteral("Tepside Kağıt Yok") });
    QCOMPARE(w->Memo3->toPlainText().split(u'\n'), (QStringList{ "111", "222", "333" }));
    QVERIFY(!consoleText(fx).isEmpty());
}

QTEST_MAIN(TstService)
#include "tst_service.moc"
