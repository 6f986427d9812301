#pragma once
// Files are read and written only where a regular file stands (or none yet):
// a pipe would block the window for good, a device would never end.
#include <QString>

namespace RegularFile {

// Why the entry at path is no file to read or write: a folder, a device, a
// pipe or a socket, also behind a link. Empty where a regular file, a link to
// one, or nothing at all stands there.
QString Problem(const QString &path);

} // namespace RegularFile
