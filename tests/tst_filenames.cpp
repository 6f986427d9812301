// Which form names and typed file names Windows can hold as a file of the
// fmt folder: the names the designer proposes and saves under.
#include "designerfixture.h"
#include "inputchecks.h"

#include <QtTest>

class TestFileNames : public QObject {
    Q_OBJECT
private slots:
    void windowsFileName_data();
    void windowsFileName();
    void formNameGivesTheFileNameMessage_data();
    void formNameGivesTheFileNameMessage();
};

void TestFileNames::windowsFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("holds");

    // A name that holds may be saved as a file. Leading dots and blanks are fine, but a trailing
    // dot or blank is not, and neither is a name made only of dots. = and ~ pass this rule; only
    // the form-name check below refuses them.
    QTest::addRow("plain") << "ORNEK" << true;
    QTest::addRow("empty: nothing to refuse") << "" << true;
    QTest::addRow("Turkish letters and a blank") << "ÖĞRENCİ ŞIK" << true;
    QTest::addRow("a dot inside") << "SINAV.2024" << true;
    QTest::addRow("two dots inside") << "A..B" << true;
    QTest::addRow("a dot in front") << ".x" << true;
    QTest::addRow("a blank in front") << " A" << true;
    QTest::addRow("a line's separators") << "A=B~" << true;
    // Each of these nine characters is placed between A and B and refuses the name.
    for (const char *c : { "/", "\\", ":", "*", "?", "<", ">", "|", "\"" })
        QTest::addRow("%s inside", c) << QStringLiteral("A%1B").arg(QLatin1String(c)) << false;
    QTest::addRow("a quote before the name it would give") << "SINAV\"ORNEK" << false;
    QTest::addRow("a quoted name") << "\"ORNEK\"" << false;
    QTest::addRow("a dot at the end") << "ORNEK." << false;
    QTest::addRow("a blank at the end") << "ORNEK " << false;
    QTest::addRow(".") << "." << false;
    QTest::addRow("..") << ".." << false;
    QTest::addRow("...") << "..." << false;
    // Device names are refused in any letter case. They are also refused with any extension after
    // them, even with blanks before the dot, and COM or LPT followed by a superscript digit counts
    // as well.
    for (const char *d : { "CON", "PRN", "AUX", "NUL", "COM1", "COM9", "LPT1", "LPT9" })
        QTest::addRow("%s", d) << QString::fromLatin1(d) << false;
    QTest::addRow("small letters") << "con" << false;
    QTest::addRow("mixed letters") << "Lpt5" << false;
    QTest::addRow("superscript digit") << "COM\u00B9" << false;
    QTest::addRow("with an extension") << "CON.x" << false;
    QTest::addRow("with the definition extension") << "nul.FMT" << false;
    QTest::addRow("with two extensions") << "AUX.2024.fmt" << false;
    QTest::addRow("blanks before the extension") << "PRN  .txt" << false;
    // Names that only look like a device.
    QTest::addRow("longer") << "CONX" << true;
    QTest::addRow("in front of more") << "CON_sbl" << true;
    QTest::addRow("behind more") << "XCON" << true;
    QTest::addRow("COM0") << "COM0" << true;
    QTest::addRow("COM10") << "COM10" << true;
    QTest::addRow("LPT alone") << "LPT" << true;
    QTest::addRow("AUX1") << "AUX1" << true;
    QTest::addRow("NULL") << "NULL" << true;
    QTest::addRow("after a dot") << "x.CON" << true;
}

void TestFileNames::windowsFileName()
{
    QFETCH(QString, name);
    QFETCH(bool, holds);
    // Both checks must agree: FileNameProblem returns an empty message exactly when
    // IsWindowsFileName accepts the name. The label is only used inside the message.
    QCOMPARE(InputChecks::IsWindowsFileName(name), holds);
    QCOMPARE(InputChecks::FileNameProblem(QStringLiteral("Dosya Adı"), name).isEmpty(), holds);
}

void TestFileNames::formNameGivesTheFileNameMessage_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("definition"); // FormNameProblem
    QTest::addColumn<QString>("sideFile");   // SideFileNameProblem

    // Both checks refuse a bad file name with the same message, FileNameRefusal for the Form Adı
    // label.
    const QString file = FileNameRefusal(QStringLiteral("Form Adı"));
    const QString separators = QStringLiteral("Form Adı içinde \"=\", \"[\", \"]\" ve \"~\" karakterleri kullanılamaz.");
    QTest::addRow("a path separator") << "../DIŞ" << file << file;
    QTest::addRow("a quote") << "SINAV\"ORNEK" << file << file;
    QTest::addRow("a device") << "CON" << file << file;
    QTest::addRow("only a dot") << "." << file << file;
    // The definition line's own separators are named first.
    QTest::addRow("a separator and a dot at the end") << "A=B." << separators << file;
    // A name with a Turkish letter, a blank and a digit passes both checks.
    QTest::addRow("a fine name") << "ÖRNEK 2" << QString() << QString();
}

// The file name rule is part of both form name checks, with one message.
void TestFileNames::formNameGivesTheFileNameMessage()
{
    QFETCH(QString, name);
    QFETCH(QString, definition);
    QFETCH(QString, sideFile);
    QCOMPARE(InputChecks::FormNameProblem(QStringLiteral("Form Adı"), name), definition);
    QCOMPARE(InputChecks::SideFileNameProblem(QStringLiteral("Form Adı"), name), sideFile);
}

// The checks are plain functions, so no application object is created.
QTEST_APPLESS_MAIN(TestFileNames)
#include "tst_filenames.moc"
