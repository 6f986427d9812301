// The field checks of sheet reading and the reader's error replies.
#include "sheetreading.h"
#include "strutils.h"

#include <QTest>

class TstSheetReading : public QObject {
    Q_OBJECT
private slots:
    void isNumber_data();
    void isNumber();
    void checkMessage_data();
    void checkMessage();
    void errorMessage_data();
    void errorMessage();
};

// Rows for StrUtils::IsFloatText: the text, the decimal separator passed with it, and whether it
// must count as a number. Blanks around the text are allowed, and so is one leading sign. There
// may be at most one separator, with digits on at least one side of it. An exponent counts only
// when digits follow it and no blank stands before it.
void TstSheetReading::isNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<bool>("number");
    const QChar dot = u'.', comma = u',';
    QTest::newRow("digits") << "0123" << dot << true;
    QTest::newRow("blanks around") << "  12 " << dot << true;
    QTest::newRow("signs") << "-7" << dot << true;
    QTest::newRow("plus") << "+7" << dot << true;
    QTest::newRow("fraction") << "1.5" << dot << true;
    QTest::newRow("leading separator") << ".5" << dot << true;
    QTest::newRow("trailing separator") << "5." << dot << true;
    QTest::newRow("comma as the separator") << "1,5" << comma << true;
    // Only the separator that is passed is accepted, so a comma is rejected when the dot is the
    // separator.
    QTest::newRow("comma not the separator") << "1,5" << dot << false;
    QTest::newRow("two separators") << "1.2.3" << dot << false;
    QTest::newRow("separator alone") << "." << dot << false;
    QTest::newRow("exponent") << "1e5" << dot << true;
    QTest::newRow("signed exponent") << "2.5E-03" << dot << true;
    QTest::newRow("exponent without digits") << "1e" << dot << false;
    QTest::newRow("exponent alone") << "e5" << dot << false;
    QTest::newRow("blank before exponent") << "1 e5" << dot << false;
    QTest::newRow("empty") << "" << dot << false;
    QTest::newRow("blanks only") << "   " << dot << false;
    QTest::newRow("sign alone") << "-" << dot << false;
    QTest::newRow("blank between digits") << "1 2" << dot << false;
    QTest::newRow("double mark") << "1*2" << dot << false;
    QTest::newRow("letter") << "12A" << dot << false;
    // A blank between the sign and the digits fails, though blanks before the sign pass.
    QTest::newRow("sign after blank inside") << "- 1" << dot << false;
}

void TstSheetReading::isNumber()
{
    QFETCH(QString, text);
    QFETCH(QChar, separator);
    QFETCH(bool, number);
    QCOMPARE(StrUtils::IsFloatText(text, separator), number);
}

// Rows for SheetReading::CheckMessage: a check code, the field text, and the message expected,
// where an empty message means the text passed. Only the exact codes "S", "B" and "*" check
// anything. A lowercase letter, a code with a blank after it, or an empty code checks nothing.
void TstSheetReading::checkMessage_data()
{
    QTest::addColumn<QString>("kontrol");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // A blank in front of the digits passes the numeric check, while a blank between digits fails
    // it.
    QTest::newRow("S passes") << "S" << " 42" << QString();
    QTest::newRow("S fails") << "S" << "4 2" << QStringLiteral("Sayısal Veri Kontrolü");
    // "B" rejects blanks but not stars, and "*" rejects stars but not blanks.
    QTest::newRow("B passes") << "B" << "A*C" << QString();
    QTest::newRow("B fails") << "B" << "A C" << QStringLiteral("Boşluk Kontrolü");
    QTest::newRow("star passes") << "*" << "A C" << QString();
    QTest::newRow("star fails") << "*" << "A*C" << QStringLiteral("Yıldız Kontolü");
    QTest::newRow("no check") << "" << "* *" << QString();
    QTest::newRow("case counts") << "b" << "A C" << QString();
    QTest::newRow("blank around is another text") << "B " << "A C" << QString();
}

void TstSheetReading::checkMessage()
{
    QFETCH(QString, kontrol);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QCOMPARE(SheetReading::CheckMessage(kontrol, text), message);
}

// Rows for SheetReading::ErrorMessage: the raw reply bytes from the reader and the message shown
// for them. Codes 1 and 5 have messages of their own. Every other reply here falls back to the
// text built by unknown.
void TstSheetReading::errorMessage_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("message");
    // unknown builds the fallback message around the reply as it is shown: the CR is dropped, and
    // a control byte or a byte above 7F is written as its two hex digits in angle brackets, e.g.
    // "H<1B>".
    const auto unknown = [](const QString &shown) {
        return QStringLiteral("Optik okuyucu bir hata bildirdi (cevap: \"%1\").\r\nSon form okunmadı; lütfen formu tekrar okutun.")
            .arg(shown);
    };
    QTest::newRow("1") << QByteArray("H1\r") << QStringLiteral("Tepside Kağıt Yok");
    QTest::newRow("5") << QByteArray("H5\r") << QStringLiteral("Çift Kağıt Geçti; LÜTFEN OPTİK FORMLARI KONTROL EDİNİZ.");
    // Codes 0, 6, 7 and 8 have no message of their own. The loop adds one row per code, named by
    // the digit, and each expects the fallback with "H" and that digit.
    for (const char c : QByteArray("0678"))
        QTest::newRow(QByteArray(1, c).constData()) << QByteArray("H") + c + '\r' << unknown(QStringLiteral("H") + QLatin1Char(c));
    QTest::newRow("letter") << QByteArray("HA\r") << unknown("HA");
    QTest::newRow("no code") << QByteArray("H\r") << unknown("H");
    // A reply without its CR is read the same as one with it.
    QTest::newRow("H alone") << QByteArray("H") << unknown("H");
    QTest::newRow("control character") << QByteArray("H\x1b\r") << unknown("H<1B>");
    QTest::newRow("a byte above 7F") << QByteArray("H\xe7\r") << unknown("H<E7>");
    // Only the first character after H is taken as the code, so "H12" gets the message of code 1.
    QTest::newRow("two digits: the first counts") << QByteArray("H12\r") << QStringLiteral("Tepside Kağıt Yok");
}

void TstSheetReading::errorMessage()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, message);
    QCOMPARE(SheetReading::ErrorMessage(reply), message);
}

QTEST_MAIN(TstSheetReading)
#include "tst_sheetreading.moc"
