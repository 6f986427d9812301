// Reading form-definition files: lines, the split at "=", the typing of the
// header and field lines, and Windows-1254 text.
#include "ansi.h"
#include "errors.h"
#include "formdefinition.h"

#include <QtTest>

using namespace FormDefinition;

class TestFormDefinition : public QObject {
    Q_OBJECT

private slots:
    void splitFields_data();
    void splitFields();
    void lines_data();
    void lines();

    void header_data();
    void header();
    void field_data();
    void field();
    void conversionErrors_data();
    void conversionErrors();

    void parse_data();
    void parse();
    void parseFailure_data();
    void parseFailure();
    void parseUpToFailure_data();
    void parseUpToFailure();

    void windows1254File();
    void missingFile();
};

void TestFormDefinition::splitFields_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("fields");

    // The text is split at every = except a final one, which stays in the last field. a==
    // therefore gives a and =, and == gives an empty field and =. Empty text gives no fields at
    // all, and blanks are kept.
    QTest::newRow("empty line") << "" << QStringList();
    QTest::newRow("one character") << "a" << QStringList{"a"};
    QTest::newRow("only a separator") << "=" << QStringList{"="};
    QTest::newRow("two fields") << "ab=cd" << QStringList{"ab", "cd"};
    QTest::newRow("== encloses an empty field") << "a==b" << QStringList{"a", "", "b"};
    QTest::newRow("leading separator") << "=a" << QStringList{"", "a"};
    QTest::newRow("final = stays") << "a=" << QStringList{"a="};
    QTest::newRow("final = stays in the last field") << "a=bc=" << QStringList{"a", "bc="};
    QTest::newRow("final ==") << "a==" << QStringList{"a", "="};
    QTest::newRow("only ==") << "==" << QStringList{"", "="};
    QTest::newRow("blanks kept") << " a = b " << QStringList{" a ", " b "};
    QTest::newRow("designer line") << "05=14=12=12=H=D=0123456789=X=[NO]"
                                   << QStringList{"05", "14", "12", "12", "H", "D", "0123456789", "X", "[NO]"};
}

void TestFormDefinition::splitFields()
{
    QFETCH(QString, line);
    QFETCH(QStringList, fields);
    QCOMPARE(SplitFields(line), fields);
}

void TestFormDefinition::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    // CR LF, LF and a lone CR each end a line, while LF CR and CR CR LF each end two. Blanks,
    // empty lines and the 0x1A character are cut from both ends of the whole text. Lines inside
    // keep their blanks and their empty lines.
    QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("LF") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("CR") << "a\rb\r" << QStringList{"a", "b"};
    QTest::newRow("mixed") << "a\r\nb\nc\rd" << QStringList{"a", "b", "c", "d"};
    QTest::newRow("blanks and empty lines at both ends")
        << " \t\r\n\r\n  a\r\nb \r\n\r\n\x1a " << QStringList{"a", "b"};
    QTest::newRow("blanks inside kept") << "a \r\n b" << QStringList{"a ", " b"};
    QTest::newRow("empty line inside") << "a\r\n\r\nb" << QStringList{"a", "", "b"};
    QTest::newRow("line of blanks inside") << "a\r\n  \r\nb" << QStringList{"a", "  ", "b"};
    QTest::newRow("LF CR is two ends") << "a\n\rb" << QStringList{"a", "", "b"};
    QTest::newRow("CR CR LF is two ends") << "a\r\r\nb" << QStringList{"a", "", "b"};
    QTest::newRow("empty text") << "" << QStringList();
    QTest::newRow("blanks only") << " \r\n \t" << QStringList();
}

void TestFormDefinition::lines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(Lines(text), lines);
}

void TestFormDefinition::header_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("tmSay");
    QTest::addColumn<int>("sutunSay");
    QTest::addColumn<int>("minOkuma");
    QTest::addColumn<QString>("tmYon");
    QTest::addColumn<QString>("formad");

    // The three counts are trimmed integers, and a plus sign is accepted. TmYon and Formad are
    // trimmed and can be missing, giving empty strings. With 63=48=3=D= the final = stays in the
    // fourth field, so TmYon is D= and the name is empty. TmYon keeps its full length, and fields
    // after the fifth are ignored.
    QTest::newRow("designer header") << "63=48=3=D=SINAV" << 63 << 48 << 3 << "D" << "SINAV";
    QTest::newRow("blanks cut") << " 63 =\t48= 3 = T = Ad Soyad " << 63 << 48 << 3 << "T" << "Ad Soyad";
    QTest::newRow("one and three digits") << "5=148=+3=T=F" << 5 << 148 << 3 << "T" << "F";
    QTest::newRow("three fields") << "63=48=3" << 63 << 48 << 3 << "" << "";
    QTest::newRow("four fields") << "63=48=3=D" << 63 << 48 << 3 << "D" << "";
    QTest::newRow("empty form name") << "63=48=3=D=" << 63 << 48 << 3 << "D=" << "";
    QTest::newRow("long side kept whole") << "63=48=3=SOLDAKI=F" << 63 << 48 << 3 << "SOLDAKI" << "F";
    QTest::newRow("long side trimmed") << "63=48=3=   SOLDAKI =F" << 63 << 48 << 3 << "SOLDAKI" << "F";
    QTest::newRow("later fields ignored") << "63=48=3=D=F=extra=more" << 63 << 48 << 3 << "D" << "F";
}

void TestFormDefinition::header()
{
    QFETCH(QString, line);
    QFETCH(int, tmSay);
    QFETCH(int, sutunSay);
    QFETCH(int, minOkuma);
    QFETCH(QString, tmYon);
    QFETCH(QString, formad);

    const FormHeader h = ParseHeader(SplitFields(line));
    QCOMPARE(h.TmSay, tmSay);
    QCOMPARE(h.SutunSay, sutunSay);
    QCOMPARE(h.MinOkuma, minOkuma);
    QCOMPARE(h.TmYon, tmYon);
    QCOMPARE(h.Formad, formad);
}

void TestFormDefinition::field_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QList<int>>("numbers"); // TmBas, TmBit, Sutunbas, SutunBit, MinAlanOkuma
    QTest::addColumn<QStringList>("texts");  // HSabit, YatDik, Deger, XSabit, AlanAd, Sabit, Kontrol
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<qint64>("width");

    // The order is TmBas, TmBit, Sutunbas, SutunBit, HSabit, YatDik, Deger, XSabit, AlanAd, Sabit,
    // MinAlanOkuma, Kontrol. For a vertical field the width is |SutunBit - Sutunbas| + 1, for
    // example 12..12 gives 1 and 30..21 gives 10.
    QTest::newRow("designer line")
        << "05=14=12=12=H=D=0123456789=X=[NO]" << QList<int>{5, 14, 12, 12, 0}
        << QStringList{"H", "D", "0123456789", "X", "[NO]", "", ""} << false << qint64(1);
    QTest::newRow("horizontal, reversed columns")
        << "20=23=13=10=H=Y=ABCD=X=[KITAP]" << QList<int>{20, 23, 13, 10, 0}
        << QStringList{"H", "Y", "ABCD", "X", "[KITAP]", "", ""} << true << qint64(4);
    QTest::newRow("vertical, reversed columns")
        << "10=01=30=21=H=D=9876543210=X=[TC]" << QList<int>{10, 1, 30, 21, 0}
        << QStringList{"H", "D", "9876543210", "X", "[TC]", "", ""} << false << qint64(10);
    QTest::newRow("numbers trimmed") << " 5 =\t14= 12 =12 =H=D=0=X=[A]" << QList<int>{5, 14, 12, 12, 0}
                                     << QStringList{"H", "D", "0", "X", "[A]", "", ""} << false << qint64(1);
    // HSabit and YatDik are trimmed and then cut to one character, so " HX " becomes H. XSabit is
    // cut without trimming (" X" gives a blank in the untrimmed case). Only an upper-case Y makes
    // the field horizontal.
    QTest::newRow("short texts trimmed and cut")
        << "1=2=3=4= HX = Yd =ab=XY=[A]" << QList<int>{1, 2, 3, 4, 0}
        << QStringList{"H", "Y", "ab", "X", "[A]", "", ""} << true << qint64(2);
    QTest::newRow("lower case y is vertical") << "1=2=3=4=H=y=ab=X=[A]" << QList<int>{1, 2, 3, 4, 0}
                                              << QStringList{"H", "y", "ab", "X", "[A]", "", ""} << false
                                              << qint64(2);
    QTest::newRow("other letter is vertical") << "1=2=3=4=H=Q=ab=X=[A]" << QList<int>{1, 2, 3, 4, 0}
                                              << QStringList{"H", "Q", "ab", "X", "[A]", "", ""} << false
                                              << qint64(2);
    QTest::newRow("untrimmed texts") << "1=2=3=4=H=D= 0 1 = X= [A] = S = 5 = S "
                                     << QList<int>{1, 2, 3, 4, 5}
                                     << QStringList{"H", "D", " 0 1 ", " ", " [A] ", " S ", " S "} << false
                                     << qint64(2);
    // Deger and Sabit are cut to 100 characters, AlanAd and Kontrol to 30. "[" plus 33 letters
    // keeps "[" plus 29, while a 30-character name keeps its closing bracket.
    QTest::newRow("long texts cut")
        << "1=2=3=4=H=D=" + QString(150, u'd') + "=X=[" + QString(33, u'n') + "]=" + QString(120, u's') + "=7="
               + QString(40, u'k')
        << QList<int>{1, 2, 3, 4, 7}
        << QStringList{"H", "D", QString(100, u'd'), "X", "[" + QString(29, u'n'), QString(100, u's'),
                       QString(30, u'k')}
        << false << qint64(2);
    QTest::newRow("name of 28 keeps its bracket")
        << "1=2=3=4=H=D=ab=X=[" + QString(28, u'n') + "]" << QList<int>{1, 2, 3, 4, 0}
        << QStringList{"H", "D", "ab", "X", "[" + QString(28, u'n') + "]", "", ""} << false << qint64(2);
    QTest::newRow("four fields only") << "1=2=3=4" << QList<int>{1, 2, 3, 4, 0}
                                      << QStringList{"", "", "", "", "", "", ""} << false << qint64(2);
    // A blank or empty MinAlanOkuma reads as 0, and the 12th field is Kontrol.
    QTest::newRow("blank minimum reads 0") << "1=2=3=4=H=D=ab=X=[A]=SABIT=  =S" << QList<int>{1, 2, 3, 4, 0}
                                           << QStringList{"H", "D", "ab", "X", "[A]", "SABIT", "S"} << false
                                           << qint64(2);
    QTest::newRow("empty minimum reads 0") << "1=2=3=4=H=D=ab=X=[A]===S" << QList<int>{1, 2, 3, 4, 0}
                                           << QStringList{"H", "D", "ab", "X", "[A]", "", "S"} << false << qint64(2);
    QTest::newRow("fields beyond 12 ignored") << "1=2=3=4=H=D=ab=X=[A]=C=2=B=zzz=9" << QList<int>{1, 2, 3, 4, 2}
                                              << QStringList{"H", "D", "ab", "X", "[A]", "C", "B"} << false
                                              << qint64(2);
    // The extra = moves every later field along one place: XSabit gets the 5 of 56789, AlanAd gets
    // X and Sabit gets [NO].
    QTest::newRow("= in the values shifts the fields")
        << "05=14=12=12=H=D=01234=56789=X=[NO]" << QList<int>{5, 14, 12, 12, 0}
        << QStringList{"H", "D", "01234", "5", "X", "[NO]", ""} << false << qint64(1);
    QTest::newRow("final = stays in the name") << "1=2=3=4=H=D=ab=X=[A]=" << QList<int>{1, 2, 3, 4, 0}
                                               << QStringList{"H", "D", "ab", "X", "[A]=", "", ""} << false
                                               << qint64(2);
    // |INT_MIN - INT_MAX| + 1 = 2^32 is more than an int can hold, so Width must compute and
    // return it in 64 bits.
    QTest::newRow("extreme numbers") << "-2147483648=2147483647=2147483647=-2147483648=H=D=a=X=[A]"
                                     << QList<int>{INT_MIN, INT_MAX, INT_MAX, INT_MIN, 0}
                                     << QStringList{"H", "D", "a", "X", "[A]", "", ""} << false
                                     << (qint64(1) << 32);
}

void TestFormDefinition::field()
{
    QFETCH(QString, line);
    QFETCH(QList<int>, numbers);
    QFETCH(QStringList, texts);
    QFETCH(bool, horizontal);
    QFETCH(qint64, width);

    const FieldDefinition f = ParseField(SplitFields(line));
    QCOMPARE((QList<int>{f.TmBas, f.TmBit, f.Sutunbas, f.SutunBit, f.MinAlanOkuma}), numbers);
    QCOMPARE((QStringList{f.HSabit, f.YatDik, f.Deger, f.XSabit, f.AlanAd, f.Sabit, f.Kontrol}), texts);
    QCOMPARE(f.IsHorizontal(), horizontal);
    QCOMPARE(f.Width(), width);
}

void TestFormDefinition::conversionErrors_data()
{
    QTest::addColumn<bool>("isHeader");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");

    // The header needs three integers and a field line needs four; a missing one fails as an empty
    // value. The message quotes the trimmed text, so ' 3x ' appears as '3x'. Fractions and
    // 2147483648, one above INT_MAX, fail too. A blank minimum reads as 0, but 1 2 in that place
    // fails.
    const QString empty = QStringLiteral("'' is not a valid integer value");
    QTest::newRow("header of two fields") << true << "63=48" << empty;
    QTest::newRow("header count not a number") << true << " abc =48=3=D=F" << "'abc' is not a valid integer value";
    QTest::newRow("header empty count") << true << "=48=3=D=F" << empty;
    QTest::newRow("header minimum") << true << "63=48= 3x =D=F" << "'3x' is not a valid integer value";
    QTest::newRow("side file as header") << true << "SINAV" << "'SINAV' is not a valid integer value";
    QTest::newRow("empty line") << false << "" << empty;
    QTest::newRow("line of blanks") << false << "    " << empty;
    QTest::newRow("three numbers") << false << "1=2=3" << empty;
    QTest::newRow("designer's empty grid row") << false << "====H===X=[]" << empty;
    QTest::newRow("second number") << false << "01= abc =03=04=H=D=a=X=[A]" << "'abc' is not a valid integer value";
    QTest::newRow("fraction") << false << "01=02=5.5=04=H=D=a=X=[A]" << "'5.5' is not a valid integer value";
    QTest::newRow("too large") << false << "01=02=03=2147483648=H=D=a=X=[A]"
                               << "'2147483648' is not a valid integer value";
    QTest::newRow("minimum not a number") << false << "01=02=03=04=H=D=a=X=[A]== 1 2 =S"
                                          << "'1 2' is not a valid integer value";
}

void TestFormDefinition::conversionErrors()
{
    QFETCH(bool, isHeader);
    QFETCH(QString, line);
    QFETCH(QString, message);
    try {
        if (isHeader)
            ParseHeader(SplitFields(line));
        else
            ParseField(SplitFields(line));
        // Reaching this line means no EConvertError was thrown, so the row fails.
        QFAIL("no conversion error");
    } catch (const EConvertError &e) {
        QCOMPARE(e.message(), message);
    }
}

void TestFormDefinition::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tmSay");
    QTest::addColumn<QString>("formad");
    QTest::addColumn<QStringList>("names");

    // The first line is the header and every later line is one field, kept in file order. A
    // missing final line end, LF-only ends and trailing blank lines are all accepted.
    QTest::newRow("header only") << "63=48=3=D=SINAV\r\n" << 63 << "SINAV" << QStringList();
    QTest::newRow("header without line end") << "63=48=3=D=SINAV" << 63 << "SINAV" << QStringList();
    QTest::newRow("two fields") << "63=48=3=D=SINAV\r\n05=14=12=12=H=D=0123456789=X=[NO]\r\n"
                                       "20=23=13=10=H=Y=ABCD=X=[KITAP]\r\n"
                                << 63 << "SINAV" << QStringList{"[NO]", "[KITAP]"};
    QTest::newRow("LF and blank ends") << "\r\n  63=48=3=D=SINAV\n05=14=12=12=H=D=0123456789=X=[NO]\n\n \x1a"
                                       << 63 << "SINAV" << QStringList{"[NO]"};
    QTest::newRow("empty form name") << "63=48=3=D=\r\n05=14=12=12=H=D=0123456789=X=[NO]\r\n" << 63 << ""
                                     << QStringList{"[NO]"};
}

void TestFormDefinition::parse()
{
    QFETCH(QString, text);
    QFETCH(int, tmSay);
    QFETCH(QString, formad);
    QFETCH(QStringList, names);

    const Definition d = Parse(text);
    QCOMPARE(d.header.TmSay, tmSay);
    QCOMPARE(d.header.Formad, formad);
    QStringList got;
    for (const FieldDefinition &f : d.fields)
        got << f.AlanAd;
    QCOMPARE(got, names);
}

void TestFormDefinition::parseFailure_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    const QString empty = QStringLiteral("'' is not a valid integer value");
    const QString header = QStringLiteral("63=48=3=D=SINAV\r\n");
    const QString line = QStringLiteral("05=14=12=12=H=D=0123456789=X=[NO]\r\n");
    // Parse throws on the first bad line and keeps nothing. Empty or blank lines inside the text
    // are not skipped; they are read as field lines and fail on their empty first number. An empty
    // file fails on its empty header.
    QTest::newRow("empty file") << "" << empty;
    QTest::newRow("blanks only") << " \r\n\r\n\t" << empty;
    QTest::newRow("empty line inside") << header + line + "\r\n" + line << empty;
    QTest::newRow("line of blanks inside") << header + line + "   \r\n" + line << empty;
    QTest::newRow("empty grid row") << header + line + "====H===X=[]\r\n" << empty;
    QTest::newRow("empty count") << "=48=3=D=SINAV\r\n" + line << empty;
    QTest::newRow("fifth field line") << header + line + line + line + line + "05=x=12=12=H=D=0=X=[E]\r\n" + line
                                      << "'x' is not a valid integer value";
}

void TestFormDefinition::parseFailure()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    try {
        Parse(text);
        QFAIL("no conversion error");
    } catch (const EConvertError &e) {
        QCOMPARE(e.message(), message);
    }
}

void TestFormDefinition::parseUpToFailure_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("headerFields");
    QTest::addColumn<int>("fields");
    QTest::addColumn<QString>("error");

    const QString line = QStringLiteral("05=14=12=12=H=D=0123456789=X=[NO]\r\n");
    // headerFieldsTaken counts the header numbers taken before the failure: 0 when the first
    // fails, 1 at the second, 2 at the third, and 5 for a whole header. Field lines before the bad
    // one are kept, and the line after it is never read.
    QTest::newRow("whole") << "63=48=3=D=SINAV\r\n" + line + line << 5 << 2 << "";
    QTest::newRow("header only") << "63=48=3=D=SINAV\r\n" << 5 << 0 << "";
    QTest::newRow("first number") << "x=48=3=D=SINAV\r\n" + line << 0 << 0 << "'x' is not a valid integer value";
    QTest::newRow("second number") << "63=4O=3=D=SINAV\r\n" + line << 1 << 0 << "'4O' is not a valid integer value";
    QTest::newRow("third number") << "63=48==D=SINAV\r\n" + line << 2 << 0 << "'' is not a valid integer value";
    QTest::newRow("third field line") << "63=48=3=D=SINAV\r\n" + line + line + "05=14=1x=12=H=D=0=X=[C]\r\n" + line << 5 << 2
                                      << "'1x' is not a valid integer value";
}

// What a text gives up to its first failing number; the lines before it are kept.
void TestFormDefinition::parseUpToFailure()
{
    QFETCH(QString, text);
    QFETCH(int, headerFields);
    QFETCH(int, fields);
    QFETCH(QString, error);
    const Outcome o = ParseUpToFailure(text);
    QCOMPARE(o.headerFieldsTaken, headerFields);
    QCOMPARE(o.definition.fields.size(), fields);
    QCOMPARE(o.error, error);
    QCOMPARE(o.ok(), error.isEmpty());
    // TmSay is compared only when the first header number was taken.
    if (headerFields > 0)
        QCOMPARE(o.definition.header.TmSay, 63);
    for (const FieldDefinition &f : o.definition.fields)
        QCOMPARE(f.AlanAd, QStringLiteral("[NO]"));
}

void TestFormDefinition::windows1254File()
{
    const QString upper = QStringLiteral("ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ");
    const QString lower = QStringLiteral("ığüşöç");
    const QString text = "63=48=3=T=ÖĞRENCİ FORMU\r\n01=29=05=05=H=D=" + upper + "=X=[" + lower + "]\r\n"
                         "30=30=01=06=H=Y=" + lower + "=X=[ŞIK]\r\n";

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("ÖĞRENCİ.fmt"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Ansi::encode writes one byte per character, so the byte count equals the character count
        // and the file size below does too.
        QCOMPARE(f.write(Ansi::encode(text)), qint64(text.size()));
    }

    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QCOMPARE(bytes.size(), text.size());
    // The Deger of the first field starts right after its =D=, and its bytes must match the fixed
    // single-byte codes given here.
    const QByteArray upperBytes = bytes.mid(bytes.indexOf("=D=") + 3, upper.size());
    QCOMPARE(upperBytes, QByteArray("ABC\xC7" "DEFG\xD0" "HI\xDD" "JKLMNO\xD6" "PRS\xDE" "TU\xDC" "VYZ"));
    QVERIFY(bytes.contains(QByteArray("[\xFD\xF0\xFC\xFE\xF6\xE7]\r\n")));
    QVERIFY(bytes.startsWith(QByteArray("63=48=3=T=\xD6\xD0RENC\xDD FORMU\r\n")));

    // ReadFileText decodes those bytes back, so every Turkish letter is restored in the header
    // name and in both fields.
    const Definition d = Parse(ReadFileText(path));
    QCOMPARE(d.header.TmYon, QStringLiteral("T"));
    QCOMPARE(d.header.Formad, QStringLiteral("ÖĞRENCİ FORMU"));
    QCOMPARE(d.fields.size(), 2);
    QCOMPARE(d.fields[0].Deger, upper);
    QCOMPARE(d.fields[0].AlanAd, "[" + lower + "]");
    // The first field spans columns 05..05 and is vertical, so its width is 1. The second has
    // YatDik Y and is horizontal.
    QCOMPARE(d.fields[0].Width(), qint64(1));
    QCOMPARE(d.fields[1].Deger, lower);
    QCOMPARE(d.fields[1].AlanAd, QStringLiteral("[ŞIK]"));
    QVERIFY(d.fields[1].IsHorizontal());
}

void TestFormDefinition::missingFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("yok.fmt"));
    try {
        ReadFileText(path);
        QFAIL("no open error");
    } catch (const EFOpenError &e) {
        // The open error's message must name the file it could not open.
        QVERIFY2(e.message().contains(path), qPrintable(e.message()));
    }
}

// Runs with a core application and no GUI; reading form definitions uses no widgets.
QTEST_GUILESS_MAIN(TestFormDefinition)
#include "tst_formdefinition.moc"
