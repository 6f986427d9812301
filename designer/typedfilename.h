#pragma once
// The file that a name chosen in a file dialog means.
#include <QString>

namespace TypedFileName {

// The dialog gives a name typed without an extension its default one. A
// chosen file that does not exist and whose extension is that default one in
// any letter case means the existing file of the same name whose extension
// differs only in letter case, as where the file system ignores letter case:
// "ORNEK" finds ORNEK.fmt again whichever dialog added ".FMT" or ".fmt".
// Otherwise the chosen file as it is (a new file keeps the default extension).
QString FindAgain(const QString &path, const QString &extension);

} // namespace TypedFileName
