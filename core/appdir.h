#pragma once
#include <QString>

namespace AppDirs {

// The folder of the running executable, with a trailing separator.
QString AppDir();

// Points AppDir elsewhere (tests run the window classes in-process).
void SetAppDirForTesting(const QString &dir);

// The definition folder below AppDir: an existing folder named fmt in any
// letter case is used; otherwise "Fmt" is created. Returns its path without a
// trailing separator; empty when it cannot be created.
QString DefinitionFolder();

// The data folder below AppDir ("Data"), created when missing.
QString DataFolder();

// The data folder as it stands below AppDir, by the same rule, never created:
// the path of "Data" when there is none (a save there then fails).
QString DataFolderPath();

// The first line of "Port.txt" in AppDir without its line end; the file is
// written with the single line "1" when it is missing ("1" also when it
// cannot be written). Empty when unreadable or no regular file.
QString PortFileFirstLine();

} // namespace AppDirs
