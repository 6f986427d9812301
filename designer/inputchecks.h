#pragma once
// What the designer refuses where it is typed or pasted: numbers outside the
// range a definition line can hold, the separators of a line, line ends and
// other control characters, characters that the files' code page cannot hold,
// and in a form name, which proposes a file name, whatever Windows cannot hold
// as a file name. Each check gives the message to show, or an empty text when
// the input passes.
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

// Whether Windows can hold name as the name of a file in a folder: none of
// "/" "\" (which would lead out of the folder) ":" "*" "?" "<" ">" "|" and
// the quote (which the file dialog reads as a list of names), no dot or
// blank at the end, not only dots ("." and ".." are folders), and no device
// name: CON, PRN, AUX, NUL, COM1-COM9, LPT1-LPT9 (also with a superscript
// digit), in any letter case, alone or before an extension ("CON.x", "nul .fmt").
// An empty name passes: there is nothing in it to refuse.
bool IsWindowsFileName(const QString &name);

// The one message for a name that IsWindowsFileName refuses, else empty.
QString FileNameProblem(const QString &what, const QString &name);

// For a text that goes into a definition line: the separator message, the
// control character message, or the one that names the first character the
// code page cannot hold.
QString TextProblem(const QString &what, const QString &text);

// For a form name, which also proposes the definition's file name: those of
// TextProblem, then FileNameProblem.
QString FormNameProblem(const QString &what, const QString &text);

// For the form name as the field side file writes it (its first line and
// its proposed name): the control character, code page and file name
// messages; the separators of a definition line do no harm there.
QString SideFileNameProblem(const QString &what, const QString &text);

} // namespace InputChecks
