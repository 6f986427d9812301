#pragma once
// The file that a name accepted in a file dialog or typed as a data file name
// means, the same way in every dialog of the designer and the reader's data file.
#include <QString>
#include <QStringList>

namespace TypedFileName {

// A dialog's file types: the extension its chosen filter gives a name, the
// extensions all its filters name, and whether the chosen filter takes
// files of any extension.
struct Types {
    QString extension;
    QStringList extensions;
    bool anyExtension = false;
};

// The name completed: the chosen filter's extension is added unless the name
// already ends in one of the dialog's extensions, in any letter case ("SINAV.2024"
// gives "SINAV.2024.FMT"); under a filter of any extension, only to a name
// without an extension. added tells whether it was.
QString Completed(const QString &path, const Types &types, bool *added = nullptr);

// The file a completed name means, where the folder holds files that differ
// from it only in the letter case of the extension (as Windows does not tell
// them apart): the one written exactly so when the extension was typed, else
// the one whose extension is in small letters, else the first in name order.
// So "ORNEK" means ORNEK.fmt in the open and the save dialog alike when
// ORNEK.fmt and ORNEK.FMT stand side by side. Without such a file, the
// completed name itself: a new file.
QString FindAgain(const QString &path, const Types &types);

// For opening: FindAgain, or, when that names no file but the name exactly
// as accepted does, that file, so that a file without the extension still
// opens.
QString FindToOpen(const QString &path, const Types &types);

} // namespace TypedFileName
