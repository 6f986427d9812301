/*
 * Reads a form definition text: the first line holds the header fields and each later line one
 * field definition, with fields separated by "=". Numeric fields go through StrToInt, so a missing
 * or non-numeric number throws EConvertError. Text fields are cut to their fixed widths.
 */
#include "formdefinition.h"
#include "ansi.h"
#include "strutils.h"


using StrUtils::StrToInt;
using StrUtils::Trim;

qint64 FieldDefinition::Width() const
{
    // The span counts both ends and works in either direction: 3 and 7, or 7 and 3, both give 5.
    // The qint64 casts keep the difference from overflowing int.
    if (IsHorizontal())
        return qAbs(qint64(TmBit) - qint64(TmBas)) + 1;
    return qAbs(qint64(SutunBit) - qint64(Sutunbas)) + 1;
}

namespace FormDefinition {

QString ReadFileText(const QString &path) { return Ansi::ReadFile(path); }

QStringList Lines(const QString &text) { return StrUtils::SplitLines(Trim(text)); }

QStringList SplitFields(const QString &line)
{
    QStringList out;
    qsizetype start = 0;
    const qsizetype n = line.size();
    // Each "=" closes a field, and the last character always ends the last one, so "1=2=3" gives
    // "1", "2" and "3", while an empty line gives no fields at all.
    for (qsizetype i = 0; i < n; ++i) {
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
    // Indexes start at one; an index past the last field gives an empty string, which a numeric
    // parse then rejects.
    return (n >= 1 && n <= fields.size()) ? fields.at(n - 1) : QString();
}

FormHeader ParseHeader(const QStringList &fields)
{
    FormHeader h;
    h.TmSay = StrToInt(Field(fields, 1));
    h.SutunSay = StrToInt(Field(fields, 2));
    h.MinOkuma = StrToInt(Field(fields, 3));
    h.TmYon = Trim(Field(fields, 4)).left(WidthTmYon);
    h.Formad = Trim(Field(fields, 5));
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
    // Only this number may be left blank; a blank gives 0 instead of throwing.
    f.MinAlanOkuma = Trim(min).isEmpty() ? 0 : StrToInt(min);
    f.Kontrol = Field(fields, 12).left(WidthKontrol);
    return f;
}

Definition Parse(const QString &text)
{
    Definition d;
    const QStringList lines = Lines(text);
    // An empty file has an empty header line, whose first number fails.
    d.header = ParseHeader(SplitFields(lines.value(0)));
    for (qsizetype i = 1; i < lines.size(); ++i)
        d.fields << ParseField(SplitFields(lines.at(i)));
    return d;
}

} // namespace FormDefinition
