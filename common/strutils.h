#pragma once
#include <QString>

namespace StrUtils {

// Removes characters of code 32 or below at both ends.
QString Trim(const QString &s);
QString TrimLeft(const QString &s);
QString TrimRight(const QString &s);

// Decimal integer after cutting blanks at both ends; throws EConvertError
// ("'%s' is not a valid integer value") on anything else.
int StrToInt(const QString &s);

// Like StrToInt, but gives fallback instead of throwing.
int StrToIntDef(const QString &s, int fallback);

// Ensures a message ends with a full stop, as the error box shows it.
QString WithFullStop(const QString &s);

} // namespace StrUtils
