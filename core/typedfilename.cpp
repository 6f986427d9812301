/*
 * Works out which file a name typed or accepted in a dialog stands for. Completed adds the chosen
 * filter's extension when the name lacks a known one. FindAgain then looks in the folder for a
 * file that differs from the completed name only in the extension's letter case. FindToOpen falls
 * back to the name as typed when only that exists as a file.
 */
#include "typedfilename.h"

#include <QDir>
#include <QFileInfo>

namespace TypedFileName {

// The dialog's extension that name ends in, with its dot, in any letter case.
static QString ownExtension(const QString &name, const Types &types)
{
    for (const QString &e : types.extensions) {
        const QString dotted = u'.' + e;
        // The name must be longer than the dotted extension, so ".fmt" alone has none; extensions
        // are tried in list order, and the text returned keeps the name's own letter case.
        if (name.size() > dotted.size() && name.endsWith(dotted, Qt::CaseInsensitive))
            return name.right(dotted.size());
    }
    if (types.anyExtension) {
        const qsizetype dot = name.lastIndexOf(u'.');
        // A dot at the start or the very end marks no extension: ".profile" and "A." have none.
        if (dot > 0 && dot < name.size() - 1)
            return name.mid(dot);
    }
    return QString();
}

QString Completed(const QString &path, const Types &types, bool *added)
{
    // Only the file name is examined, so a dot in a folder name does not count; an empty chosen
    // extension never adds anything.
    const bool add = ownExtension(QFileInfo(path).fileName(), types).isEmpty() && !types.extension.isEmpty();
    if (added)
        *added = add;
    return add ? path + u'.' + types.extension : path;
}

QString FindAgain(const QString &path, const Types &types)
{
    bool added = false;
    const QString completed = Completed(path, types, &added);
    const QFileInfo chosen(completed);
    const QString name = chosen.fileName();
    const QString extension = ownExtension(name, types);
    if (extension.isEmpty())
        return completed;
    // The names as they stand on disk, in name order.
    const QDir folder = chosen.dir();
    const QStringList files = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // The exact spelling wins only when the extension was typed; when it was added, the search
    // below still prefers a small-letter extension.
    if (!added && files.contains(name))
        return completed;
    const QString stem = name.left(name.size() - extension.size());
    QStringList same;
    for (const QString &f : files)
        if (f.size() == name.size() && f.startsWith(stem) && f.endsWith(extension, Qt::CaseInsensitive))
            same << f;
    if (same.isEmpty())
        return completed;
    for (const QString &f : same)
        if (f.endsWith(extension.toLower()))
            return folder.filePath(f);
    return folder.filePath(same.constFirst());
}

QString FindToOpen(const QString &path, const Types &types)
{
    const QString found = FindAgain(path, types);
    // E.g. "veri" completes to "veri.fmt"; when that is no file but "veri" is, "veri" opens.
    if (!QFileInfo(found).isFile() && QFileInfo(path).isFile())
        return path;
    return found;
}

} // namespace TypedFileName
