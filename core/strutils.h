#pragma once
#include <QString>
#include <QStringList>

namespace StrUtils {

// Removes characters of code 32 or below at both ends.
QString Trim(const QString &s);
QString TrimLeft(const QString &s);
QString TrimRight(const QString &s);

// Decimal integer after cutting blanks at both ends; throws EConvertError
// ("'%s' is not a valid integer value") on anything else.
int StrToInt(const QString &s);

// Whether StrToInt would take s; value is then its number.
bool TryStrToInt(const QString &s, int &value);

// Like StrToInt, but gives fallback instead of throwing.
int StrToIntDef(const QString &s, int fallback);

// Lines of a text ended by CR LF, LF or CR; a line end at the very end opens
// no further line.
QStringList SplitLines(const QString &text);

// A floating-point number: blanks around it, an optional sign, digits with at
// most one decimal separator, an optional exponent; nothing else.
bool IsFloatText(const QString &text, QChar decimalSeparator);

// A line end or another control character (codes 0 to 31) stands in text.
bool HasControlCharacter(const QString &text);

// Ensures a message ends with a full stop, as the error box shows it.
QString WithFullStop(const QString &s);

} // namespace StrUtils
