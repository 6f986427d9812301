// The platform layer: port names, number conversion, message boxes, the error box.
#include "ansi.h"
#include "application.h"
#include "commportdriver.h"
#include "dialogs.h"
#include "errors.h"
#include "strutils.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <QTimer>

// The class below holds the platform-layer tests; main builds a TApplication before running them,
// so each test runs under the program's own application object.
class TstPlatform : public QObject {
    Q_OBJECT
private slots:
    void deviceFor_data();
    void deviceFor();
    void strToInt_data();
    void strToInt();
    void codePageTable();
    void messageBoxIsPlainText();
    void warningDialogButtons();
    void uncaughtErrorShowsErrorBox();
};

// A COM number n maps to /dev/ttyS(n-1), so COM12 gives ttyS11; a trailing blank, no digits, zero
// or letters give an empty name. Text after the COM prefix that starts with a slash is taken as a
// path, as is a typed path, but a bare word is refused.
void TstPlatform::deviceFor_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("device");
    QTest::newRow("COM1") << "\\\\.\\COM1" << "/dev/ttyS0";
    QTest::newRow("COM12") << "\\\\.\\COM12" << "/dev/ttyS11";
    QTest::newRow("trailing blank") << "\\\\.\\COM3 " << "";
    QTest::newRow("empty number") << "\\\\.\\COM" << "";
    QTest::newRow("zero") << "\\\\.\\COM0" << "";
    QTest::newRow("letters") << "\\\\.\\COMabc" << "";
    QTest::newRow("path from Port.txt") << "\\\\.\\COM/dev/pts/7" << "/dev/pts/7";
    QTest::newRow("path typed") << "/dev/ttyUSB0" << "/dev/ttyUSB0";
    QTest::newRow("bare word") << "ttyUSB0" << "";
}

void TstPlatform::deviceFor()
{
    QFETCH(QString, name);
    QFETCH(QString, device);
    QCOMPARE(TCommPortDriver::DeviceFor(name), device);
    // An empty device name must leave the driver unusable: no connection, no connected state and
    // no byte sent.
    if (device.isEmpty()) {
        TCommPortDriver d;
        d.PortName = name;
        QVERIFY(!d.Connect());
        QVERIFY(!d.Connected());
        QVERIFY(!d.SendByte(0x4F));
    }
}

// The code page's own table agrees with the platform's converter, where
// there is one, on every byte both ways; Turkish letters sit where
// Windows-1254 has them, and no character is lost to another code page.
void TstPlatform::codePageTable()
{
    // Byte b sits at index b, so the decoded table holds character b at position b as well.
    QByteArray all(256, '\0');
    for (int b = 0; b < 256; ++b)
        all[b] = char(b);
    const QString table = Ansi::DecodeBuiltIn(all);
    // Each of the 256 bytes must decode to exactly one UTF-16 unit.
    QCOMPARE(table.size(), 256);
    QCOMPARE(Ansi::EncodeBuiltIn(table), all);
    QCOMPARE(Ansi::decode(all), table);
    QCOMPARE(Ansi::encode(table), all);
    QCOMPARE(Ansi::DecodeBuiltIn("\xD0\xDD\xDE\xF0\xFD\xFE\xC7\xE7\xD6\xF6\xDC\xFC\x80"), QStringLiteral("ĞİŞğışÇçÖöÜü€"));
    // Outside the code page: "?" both ways of converting.
    const QString foreign = QStringLiteral("aЖ") + QString::fromUcs4(U"\U0001F600") + u'b';
    QCOMPARE(Ansi::EncodeBuiltIn(foreign), QByteArray("a??b"));
    QCOMPARE(Ansi::encode(foreign), QByteArray("a??b"));
    // The first character that the code page cannot hold, whole.
    QCOMPARE(Ansi::FirstNotEncodable(table), QString());
    QCOMPARE(Ansi::FirstNotEncodable(foreign), QStringLiteral("Ж"));
    QCOMPARE(Ansi::FirstNotEncodable(QStringLiteral("ÖĞRENCİ Ω")), QStringLiteral("Ω"));
    // mid(2) starts on the emoji's high surrogate; the expected result holds both units, not half
    // a pair.
    QCOMPARE(Ansi::FirstNotEncodable(foreign.mid(2)), QString::fromUcs4(U"\U0001F600"));

    QStringDecoder platformDecoder("windows-1254");
    QStringEncoder platformEncoder("windows-1254");
    // The built-in table has already been checked above; only the cross-check needs the platform
    // converter.
    if (!platformDecoder.isValid() || !platformEncoder.isValid())
        QSKIP("The platform has no Windows-1254 converter; the table is the only one.");
    for (int b = 0; b < 256; ++b) {
        const QByteArray one(1, char(b));
        const QString platform = platformDecoder.decode(one);
        // A failing byte is named in hex, for example byte 0xd0.
        QVERIFY2(platform == table.mid(b, 1), qPrintable(QStringLiteral("byte %1").arg(b, 2, 16)));
        QCOMPARE(platformEncoder.encode(platform), one);
    }
}

void TstPlatform::strToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    // Leading and trailing blanks are allowed and a sign is accepted, but a blank inside the
    // digits is not.
    QTest::newRow("two digits") << "05" << true << 5;
    QTest::newRow("blanks") << "  12 " << true << 12;
    QTest::newRow("sign") << "-1" << true << -1;
    QTest::newRow("plus") << "+7" << true << 7;
    QTest::newRow("max") << "2147483647" << true << 2147483647;
    // The minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit an
    // int.
    QTest::newRow("min") << "-2147483648" << true << int(-2147483647 - 1);
    // This is one above the int maximum, so it must be rejected rather than wrap.
    QTest::newRow("overflow") << "2147483648" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("blank") << "   " << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("inner blank") << "1 2" << false << 0;
    QTest::newRow("sign only") << "-" << false << 0;
}

void TstPlatform::strToInt()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    // Bad text must throw EConvertError, whose message quotes the trimmed text; good text must not
    // throw.
    try {
        const int v = StrUtils::StrToInt(text);
        QVERIFY(ok);
        QCOMPARE(v, value);
    } catch (const EConvertError &e) {
        QVERIFY(!ok);
        QCOMPARE(e.message(), QStringLiteral("'%1' is not a valid integer value").arg(StrUtils::Trim(text)));
    }
    // StrToIntDef gives the fallback -99 in every case where StrToInt throws.
    QCOMPARE(StrUtils::StrToIntDef(text, -99), ok ? value : -99);
}

// Polls every 10 ms for up to 5 s for the modal message box; a null result makes the callers
// return without clicking anything.
static QMessageBox *waitForBox()
{
    QMessageBox *box = nullptr;
    QDeadlineTimer deadline(5000);
    while (!(box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) && !deadline.hasExpired())
        QTest::qWait(10);
    return box;
}

void TstPlatform::messageBoxIsPlainText()
{
    // With no interceptor set, Dlg shows a real QMessageBox that the timer below can find.
    Dlg::SetInterceptor(nullptr);
    QString caption, text, raw;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    // MessageBox blocks in its own loop, so this zero-delay timer runs inside that loop; clicking
    // No there is what lets the call return.
    QTimer::singleShot(0, [&] {
        QMessageBox *box = waitForBox();
        if (!box)
            return;
        caption = box->windowTitle();
        text = box->text();
        raw = box->property("rawText").toString();
        format = box->textFormat();
        icon = box->icon();
        buttons = int(box->buttons().size());
        box->button(QMessageBox::No)->click();
    });
    // The HTML tag must show literally, and CRLF must become a single newline in the text, while
    // the rawText property keeps the reply unchanged.
    const QString reply = QStringLiteral("<b>H1</b>\r\nsatır");
    const int answer = Dlg::MessageBox(QStringLiteral("Uyarı!"), reply, Dlg::Icon::Information, Dlg::Yes | Dlg::No);
    QCOMPARE(answer, int(Dlg::No));
    QCOMPARE(caption, QStringLiteral("Uyarı!"));
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(text, QStringLiteral("<b>H1</b>\nsatır"));
    QCOMPARE(raw, reply);
    QCOMPARE(icon, QMessageBox::Information);
    QCOMPARE(buttons, 2);
}

void TstPlatform::warningDialogButtons()
{
    Dlg::SetInterceptor(nullptr);
    QStringList texts;
    QString caption;
    QTimer::singleShot(0, [&] {
        QMessageBox *box = waitForBox();
        if (!box)
            return;
        caption = box->windowTitle();
        for (QAbstractButton *b : box->buttons())
            texts << b->text();
        box->button(QMessageBox::Yes)->click();
    });
    QCOMPARE(Dlg::WarningDialog(QStringLiteral("x")), int(Dlg::Yes));
    QCOMPARE(caption, QStringLiteral("Warning"));
    // The texts are sorted first, so the order the style lays the buttons out in does not matter.
    texts.sort();
    QCOMPARE(texts, (QStringList{ "&No", "&Yes" }));
}

// A handler whose conversion fails: the error box, with a full stop, and the program runs on.
class Thrower : public QObject {
public:
    // Conversion of "x1" throws out of the event handler; the test expects an error box with a
    // full stop, not an abort.
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            StrUtils::StrToInt(QStringLiteral("x1"));
        return QObject::event(e);
    }
};

void TstPlatform::uncaughtErrorShowsErrorBox()
{
    QList<Dlg::Request> seen;
    // The interceptor records each request instead of showing it and answers with a default
    // Answer.
    Dlg::SetInterceptor([&](const Dlg::Request &r) {
        seen << r;
        return Dlg::Answer{};
    });
    // The error box's caption is expected to be this application name.
    QCoreApplication::setApplicationName(QStringLiteral("Selvora OMR"));
    Thrower t;
    QCoreApplication::postEvent(&t, new QEvent(QEvent::User));
    // QTRY_COMPARE spins the event loop, which delivers the posted event.
    QTRY_COMPARE(seen.size(), 1);
    QCOMPARE(seen.at(0).kind, Dlg::Kind::ErrorBox);
    QCOMPARE(seen.at(0).caption, QStringLiteral("Selvora OMR"));
    QCOMPARE(seen.at(0).icon, Dlg::Icon::Error);
    QCOMPARE(seen.at(0).text, QStringLiteral("'x1' is not a valid integer value."));
    // The interceptor is cleared so later tests show real boxes.
    Dlg::SetInterceptor(nullptr);
}

int main(int argc, char **argv)
{
    // The error-box test above relies on the application object catching exceptions thrown out of
    // event handlers.
    TApplication app(argc, argv, QStringLiteral("Selvora OMR"));
    TstPlatform t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_platform.moc"
