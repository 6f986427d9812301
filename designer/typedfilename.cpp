#include "typedfilename.h"

#include <QDir>
#include <QFileInfo>

namespace TypedFileName {

QString FindAgain(const QString &path, const QString &extension)
{
    const QFileInfo chosen(path);
    const QString name = chosen.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    if (extension.isEmpty() || dot < 0 || name.mid(dot + 1).compare(extension, Qt::CaseInsensitive) != 0)
        return path;
    // The names as they stand on disk: the chosen one first, then the others
    // in name order.
    const QDir folder = chosen.dir();
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    if (files.contains(name))
        return path;
    const QString stem = name.left(dot + 1);
    for (const QString &f : files)
        if (f.size() == name.size() && f.startsWith(stem) && f.endsWith(extension, Qt::CaseInsensitive))
            return folder.filePath(f);
    return path;
}

} // namespace TypedFileName
