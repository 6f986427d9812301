// Fuzz target: bytes of a definition file through Windows-1254 decoding and
// the definition reader; checks the reader's own guarantees on its output.
#include "ansi.h"
#include "errors.h"
#include "formdefinition.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Aborts with the broken guarantee on stderr, so the fuzzing engine records a failed check as a
// crash and keeps the input that caused it.
void Require(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

// Every code unit up to 32, control characters and the space alike, counts as blank for the
// trimming checks below.
bool IsBlank(QChar c) { return c.unicode() <= 32; }

// Joining the fields back must give the line exactly, and only the last field may hold "=", as its
// final character. So "A=" has to split into the single field "A=", because ["A", ""] would leave
// the last field empty.
void CheckSplit(const QString &line)
{
    const QStringList fields = FormDefinition::SplitFields(line);
    // The fields put back together with "=" are the line again.
    Require(fields.join(u'=') == line, "split fields do not join to the line");
    Require(line.isEmpty() == fields.isEmpty(), "empty line and no field go together");
    for (qsizetype i = 0; i + 1 < fields.size(); ++i)
        Require(!fields.at(i).contains(u'='), "a field other than the last holds =");
    if (!fields.isEmpty()) {
        const QString &last = fields.last();
        Require(!last.isEmpty(), "the last field is empty");
        Require(!last.left(last.size() - 1).contains(u'='), "the last field holds = before its end");
    }
}

// The one-character fields may be empty but must not start with a blank. The width must fall
// within 1 to 2^32, and a field counts as horizontal exactly when YatDik is "Y".
void CheckField(const FieldDefinition &f)
{
    using namespace FormDefinition;
    Require(f.HSabit.size() <= WidthHSabit && f.YatDik.size() <= WidthYatDik && f.XSabit.size() <= WidthXSabit,
            "one-character field too long");
    Require(f.Deger.size() <= WidthDeger && f.Sabit.size() <= WidthSabit, "Deger or Sabit too long");
    Require(f.AlanAd.size() <= WidthAlanAd && f.Kontrol.size() <= WidthKontrol, "AlanAd or Kontrol too long");
    Require(f.HSabit.isEmpty() || !IsBlank(f.HSabit.at(0)), "HSabit not trimmed");
    Require(f.YatDik.isEmpty() || !IsBlank(f.YatDik.at(0)), "YatDik not trimmed");
    // The bound is built in 64 bits because shifting an int by 32 would overflow.
    Require(f.Width() >= 1 && f.Width() <= (qint64(1) << 32), "field width out of range");
    Require(f.IsHorizontal() == (f.YatDik == QLatin1String("Y")), "arrangement");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = Ansi::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));

    const QStringList lines = FormDefinition::Lines(text);
    for (const QString &line : lines) {
        Require(!line.contains(u'\r') && !line.contains(u'\n'), "line holds a line end");
        CheckSplit(line);
    }
    // The reader trims the whole text, so a non-empty result starts and ends with a non-blank
    // character.
    if (!lines.isEmpty()) {
        Require(!lines.first().isEmpty() && !IsBlank(lines.first().at(0)), "text not trimmed at its start");
        Require(!lines.last().isEmpty() && !IsBlank(lines.last().back()), "text not trimmed at its end");
    }

    // What the loading keeps of a text that fails, and what it reports.
    const FormDefinition::Outcome o = FormDefinition::ParseUpToFailure(text);
    // A header has five fields, and headerFieldsTaken counts how many were read before a failure.
    // Field lines are only kept once all five were taken.
    Require(o.headerFieldsTaken >= 0 && o.headerFieldsTaken <= 5, "header fields taken");
    Require(o.headerFieldsTaken == 5 || o.definition.fields.isEmpty(), "fields taken after a failing header");
    for (const FieldDefinition &f : o.definition.fields)
        CheckField(f);
    // A whole parse must either agree with the parse up to failure or throw a conversion error
    // carrying the same message.
    try {
        const FormDefinition::Definition d = FormDefinition::Parse(text);
        Require(!lines.isEmpty(), "an empty text gave a definition");
        // The first line is the header, and each further line gives one field.
        Require(d.fields.size() == lines.size() - 1, "one field per line after the header");
        const QString &side = d.header.TmYon;
        Require(side.isEmpty() || (!IsBlank(side.front()) && !IsBlank(side.back())), "TmYon not trimmed");
        Require(o.ok() && o.headerFieldsTaken == 5 && o.definition.fields.size() == d.fields.size(),
                "parsing up to a failure differs from the whole parse");
        for (const FieldDefinition &f : d.fields)
            CheckField(f);
    } catch (const EConvertError &e) {
        Require(e.message().endsWith(QLatin1String("' is not a valid integer value")), "conversion message");
        Require(o.error == e.message(), "parsing up to a failure reports another error");
        // The kept fields stop before the failing line, so fewer are kept than there are lines. An
        // empty text allows zero.
        Require(o.definition.fields.size() < qMax<qsizetype>(1, lines.size()), "the failing line was kept");
    } catch (const EAppError &) {
        // Any other application error counts as broken.
        Require(false, "an error other than a conversion error");
    }
    return 0;
}
