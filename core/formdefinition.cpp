/*
 * Turns definition text into a header and fields, and those back into lines. Lines trims and
 * splits the text, and SplitFields cuts each line at "=". ParseHeader and ParseField then convert
 * the fields by position. ParseUpToFailure keeps everything taken before the first EConvertError
 * that StrToInt throws, and Parse throws that message instead. HeaderLine and FieldLine write the
 * values back as "="-joined lines, with the same field order the parsers read.
 */
#include "formdefinition.h"
#include "ansi.h"
#include "errors.h"
#include "strutils.h"


using StrUtils::StrToInt;
using StrUtils::Trim;

qint64 FieldDefinition::Width() const
{
    // A field running from TmBas 5 to TmBit 2 is horizontal width 4, since RangeLength takes the
    // absolute difference plus one.
    return IsHorizontal() ? FormDefinition::RangeLength(TmBas, TmBit) : FormDefinition::RangeLength(Sutunbas, SutunBit);
}

namespace FormDefinition {

bool IsHorizontal(const QString &yatDik) { return yatDik == QLatin1String("Y"); }

qint64 RangeLength(qint64 first, qint64 last) { return qAbs(last - first) + 1; }

QString ReadFileText(const QString &path) { return Ansi::ReadFile(path); }

QStringList Lines(const QString &text) { return StrUtils::SplitLines(Trim(text)); }

QStringList SplitFields(const QString &line)
{
    QStringList out;
    qsizetype start = 0;
    const qsizetype n = line.size();
    for (qsizetype i = 0; i < n; ++i) {
        // For "01=02=", the "=" at index 2 ends "01" and start becomes 3. The last index 5 then
        // ends "02=", so the final "=" stays in the field.
        if (i == n - 1) {
            out << line.mid(start, i - start + 1);
        } else if (line.at(i) == u'=') {
            out << line.mid(start, i - start);
            start = i + 1;
        }
    }
    return out;
}

QString Field(const QStringList &fields, int n)
{
    return (n >= 1 && n <= fields.size()) ? fields.at(n - 1) : QString();
}

// The header's fields in order; taken counts those taken before a number fails.
static void TakeHeader(const QStringList &fields, FormHeader &h, int &taken)
{
    // Each increment follows its conversion, so a throw at SutunSay leaves taken at 1.
    h.TmSay = StrToInt(Field(fields, 1));
    ++taken;
    h.SutunSay = StrToInt(Field(fields, 2));
    ++taken;
    h.MinOkuma = StrToInt(Field(fields, 3));
    ++taken;
    h.TmYon = Trim(Field(fields, 4));
    h.Formad = Trim(Field(fields, 5));
    // The two texts cannot fail to convert, so both count at once.
    taken = 5;
}

FormHeader ParseHeader(const QStringList &fields)
{
    FormHeader h;
    int taken = 0;
    TakeHeader(fields, h, taken);
    return h;
}

FieldDefinition ParseField(const QStringList &fields)
{
    FieldDefinition f;
    f.TmBas = StrToInt(Field(fields, 1));
    f.TmBit = StrToInt(Field(fields, 2));
    f.Sutunbas = StrToInt(Field(fields, 3));
    f.SutunBit = StrToInt(Field(fields, 4));
    f.HSabit = Trim(Field(fields, 5)).left(WidthHSabit);
    f.YatDik = Trim(Field(fields, 6)).left(WidthYatDik);
    f.Deger = Field(fields, 7).left(WidthDeger);
    f.XSabit = Field(fields, 8).left(WidthXSabit);
    f.AlanAd = Field(fields, 9).left(WidthAlanAd);
    f.Sabit = Field(fields, 10).left(WidthSabit);
    const QString min = Field(fields, 11);
    // A blank field reads as 0 without a conversion, so it never throws.
    f.MinAlanOkuma = Trim(min).isEmpty() ? 0 : StrToInt(min);
    f.Kontrol = Field(fields, 12).left(WidthKontrol);
    return f;
}

Outcome ParseUpToFailure(const QString &text)
{
    Outcome o;
    const QStringList lines = Lines(text);
    try {
        // An empty file has an empty header line, whose first number fails.
        TakeHeader(SplitFields(lines.value(0)), o.definition.header, o.headerFieldsTaken);
        for (qsizetype i = 1; i < lines.size(); ++i)
            o.definition.fields << ParseField(SplitFields(lines.at(i)));
    } catch (const EConvertError &e) {
        o.error = e.message();
    }
    return o;
}

Definition Parse(const QString &text)
{
    Outcome o = ParseUpToFailure(text);
    if (!o.ok())
        throw EConvertError(o.error);
    return std::move(o.definition);
}

// "7" becomes "07"; "12" and "123" stay as they are.
QString PadTwoDigits(const QString &s) { return s.size() == 1 ? u'0' + s : s; }

QString TwoDigits(qint64 n) { return PadTwoDigits(QString::number(n)); }

// The fields joined by "=", without the empty ones at the end: a missing
// field reads as an empty one, while a line that ends in "=" would give its
// last field that "=".
static QString joined(QStringList fields)
{
    while (!fields.isEmpty() && fields.constLast().isEmpty())
        fields.removeLast();
    return fields.join(u'=');
}

QString HeaderLine(const FormHeader &h)
{
    return joined({ TwoDigits(h.TmSay), TwoDigits(h.SutunSay), QString::number(h.MinOkuma), h.TmYon, h.Formad });
}

QString FieldLine(const FieldDefinition &f)
{
    return joined({ TwoDigits(f.TmBas), TwoDigits(f.TmBit), TwoDigits(f.Sutunbas), TwoDigits(f.SutunBit), f.HSabit,
                    f.YatDik, f.Deger, f.XSabit, f.AlanAd, f.Sabit,
                    f.MinAlanOkuma == 0 ? QString() : QString::number(f.MinAlanOkuma), f.Kontrol });
}

} // namespace FormDefinition
