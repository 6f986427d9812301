#pragma once
// The designer's one reading and writing of definition lines by their fixed
// character positions: the header and the field lines, and the two-digit
// numbers they hold. The grid, the design load and the design close all go
// through here.
//
//   header      1-2 TmSay  3 "="  4-5 SutunSay  6 "="  7 MinOkuma  8 "="
//               9 TmYon  10 "="  11.. Formad
//   field line  1-2 TmBas  4-5 TmBit  7-8 Sutunbas  10-11 SutunBit (each
//               followed by "="), 13 "H", 14 "=", 15 YatDik, 16 "=",
//               17.. Deger, "=X=[", AlanAd, "]"; the close adds "~" and the
//               reading direction
#include <QString>

// One field line's parts, named as in the definition file, and one entry of
// the definition rows while a definition is designed (entry 0 holds the
// header line in TmBas). An entry with an empty TmBas is absent.
struct DefinitionRow {
    QString TmBas;
    QString TmBit;
    QString Sutunbas;
    QString SutunBit;
    QString HSabit;
    QString YatDik;
    QString Deger;
    QString XSabit;
    QString OkumaYon; // rows then columns: "1" forward, "2" backward; empty reads as "11"
    QString AlanAd;

    bool Present() const { return !TmBas.isEmpty(); }
    // The reading direction's rows or columns character is "2".
    bool RowsBackward() const { return OkumaYon.size() >= 1 && OkumaYon.at(0) == u'2'; }
    bool ColumnsBackward() const { return OkumaYon.size() >= 2 && OkumaYon.at(1) == u'2'; }
};

namespace DefinitionLayout {

// count characters of s from position pos (counted from 1); what lies
// beyond the end reads as nothing, a count below 1 as nothing.
QString Copy(const QString &s, qsizetype pos, qsizetype count);

// The text between the first "[" and the first "]"; empty when either is
// missing or "]" comes first.
QString BracketText(const QString &line);

// The one padding rule of the lines: a one-character text gets a leading
// "0"; any other comes back unchanged (empty stays empty, 123 stays 123).
QString PadTwoDigits(const QString &s);
// A number in decimal, padded so.
QString TwoDigits(int n);

// The header's parts at their places; a place beyond the line's end reads
// as nothing.
QString HeaderTmSay(const QString &header);    // characters 1-2
QString HeaderSutunSay(const QString &header); // characters 4-5
QString HeaderTmYon(const QString &header);    // character 9
QString HeaderFormad(const QString &header);   // character 11 to the end

// The header's timing-mark count; throws EConvertError.
int HeaderTmCount(const QString &header);
// Whether the header names the marks on the left ("T").
bool HeaderTmOnLeft(const QString &header);

// The header line: the counts padded, "3", the side letter, the form name.
QString HeaderLine(const QString &tmSay, const QString &sutunSay, const QString &tmYon, const QString &formad);

// A field line's parts by their places; never fails. Deger runs from
// character 17 up to the first "=X" of the line without its last two
// characters; XSabit from after "=X=" to a "~" or the end; AlanAd between the
// first "[" and "]". OkumaYon is the two digits after a final "]~", and
// hasDirection tells whether the line ends in "]~" with or without them.
DefinitionRow FieldFromLine(const QString &line, bool *hasDirection = nullptr);

// The design load's entry for a line: its parts, and for a line without a
// direction the one its pairs' order gives on the side of the marks, so a
// saved file loads unturned.
DefinitionRow ParseFieldLine(const QString &line, bool tmOnLeft);

// The file's field line: the numbers padded, HSabit, YatDik, Deger, "=X=[",
// AlanAd and "]".
QString FieldLine(const DefinitionRow &row);

// The close's line: the field line, "~" and the reading direction.
QString CloseLine(const DefinitionRow &row);

} // namespace DefinitionLayout
