#pragma once
// What the designer refuses where it is typed: numbers outside the range a
// definition line can hold, the separators of a line, and characters that
// the files' code page cannot hold. Each check gives the message to show, or
// an empty text when the input passes.
#include <QString>

namespace InputChecks {

// The header's row and column counts: two digits.
constexpr int MaxCount = 99;

// Whether text is a number of one or two decimal digits from low to high,
// nothing else (no blanks, no sign): the two places a line has for it.
bool IsNumberIn(const QString &text, int low, int high);

// "<what> 1 ile <high> arasında bir tam sayı olmalıdır." unless text passes IsNumberIn.
QString NumberProblem(const QString &what, const QString &text, int low, int high);

// A "=" splits a line into fields, "[" and "]" enclose the field name and
// "~" starts the reading direction.
bool HasSeparator(const QString &text);

// The separator message, or the one that names the first character the
// code page cannot hold, for a text that goes into a definition line.
QString TextProblem(const QString &what, const QString &text);

} // namespace InputChecks
