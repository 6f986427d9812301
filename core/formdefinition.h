#pragma once
// Form-definition files: a header line and one field line per field, fields
// separated by "=", Windows-1254 text.
#include <QList>
#include <QString>
#include <QStringList>

namespace FormDefinition {

// The one rule of a field's arrangement, for both programs: exactly "Y" is
// horizontal (one character per row), anything else vertical (one per column).
bool IsHorizontal(const QString &yatDik);

// The positions from first to last, both included, whichever way they run.
qint64 RangeLength(qint64 first, qint64 last);

} // namespace FormDefinition

struct FormHeader {
    int TmSay = 0;
    int SutunSay = 0;
    int MinOkuma = 0;
    QString TmYon; // whole; the reader's table keeps WidthTmYon characters
    QString Formad;

    friend bool operator==(const FormHeader &, const FormHeader &) = default;
};

struct FieldDefinition {
    int TmBas = 0;
    int TmBit = 0;
    int Sutunbas = 0;
    int SutunBit = 0;
    QString HSabit;
    QString YatDik;
    QString Deger;
    QString XSabit;
    QString AlanAd;
    QString Sabit;
    int MinAlanOkuma = 0;
    QString Kontrol;

    bool operator==(const FieldDefinition &) const = default;

    bool IsHorizontal() const { return FormDefinition::IsHorizontal(YatDik); }
    // Characters the field gives the data line: its rows when horizontal,
    // else its columns.
    qint64 Width() const;
};

namespace FormDefinition {

// Text widths kept in the reader's definition table.
constexpr int WidthTmYon = 5;
constexpr int WidthHSabit = 1;
constexpr int WidthYatDik = 1;
constexpr int WidthDeger = 100;
constexpr int WidthXSabit = 1;
constexpr int WidthAlanAd = 30;
constexpr int WidthSabit = 100;
constexpr int WidthKontrol = 30;

// Reads a whole definition file as Windows-1254 text; throws EFOpenError.
QString ReadFileText(const QString &path);

// Cuts blanks, control characters and empty lines at both ends and splits
// the rest at CR LF, LF or CR.
QStringList Lines(const QString &text);

// Splits one line at "=": a field ends at every "=" and at the last
// character; a final "=" stays in the last field; an empty line has no field.
QStringList SplitFields(const QString &line);

// Field n (from 1) of a split line; empty when missing.
QString Field(const QStringList &fields, int n);

// Takes a header or field line apart; throw EConvertError at the first
// integer field that does not convert.
FormHeader ParseHeader(const QStringList &fields);
FieldDefinition ParseField(const QStringList &fields);

struct Definition {
    FormHeader header;
    QList<FieldDefinition> fields;
};

// What a text gave up to its first failing number: the header fields taken
// (TmSay, SutunSay, MinOkuma, TmYon, Formad: 0 to 5) and the field lines
// before the failing one. error is the conversion message, empty when the
// whole text was taken.
struct Outcome {
    Definition definition;
    int headerFieldsTaken = 0;
    QString error;
    bool ok() const { return error.isEmpty(); }
};

// Whole text; never throws.
Outcome ParseUpToFailure(const QString &text);

// Whole text; throws EConvertError at the first failing line.
Definition Parse(const QString &text);

// The writing side, for the designer. A number of one character gets a
// leading "0"; any other text comes back unchanged.
QString PadTwoDigits(const QString &s);
QString TwoDigits(qint64 n);

// A header or field line that ParseHeader or ParseField reads back as the
// values given: numbers with two digits at least, texts as they stand,
// fields that read as empty (or 0) at the end left out. Texts that the line
// cannot carry (a "=" inside, blanks the reading cuts) are written all the
// same; the caller checks the reading of what it saves.
QString HeaderLine(const FormHeader &header);
QString FieldLine(const FieldDefinition &field);

} // namespace FormDefinition
