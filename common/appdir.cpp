/*
 * Gives the program's base folder, which tests can redirect, and finds or creates the definition
 * and data folders under it, accepting an existing folder whose name differs only in case.
 */
#include "appdir.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace AppDirs {

static QString g_override;

QString AppDir()
{
    // An empty override means the executable's folder; the result always ends with a slash.
    QString d = g_override.isEmpty() ? QCoreApplication::applicationDirPath() : g_override;
    if (!d.endsWith(u'/'))
        d += u'/';
    return d;
}

void SetAppDirForTesting(const QString &dir) { g_override = dir; }

static QString findOrCreate(const QString &name, const QString &createAs)
{
    QDir base(AppDir());
    const QStringList entries = base.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    QString found;
    // An exact spelling ends the search; otherwise the first case-insensitive match stays, so
    // entries "FMT" then "Fmt" give "Fmt".
    for (const QString &e : entries) {
        if (e == createAs) { // exact spelling wins
            found = e;
            break;
        }
        if (found.isEmpty() && e.compare(name, Qt::CaseInsensitive) == 0)
            found = e;
    }
    if (found.isEmpty()) {
        // Nothing found: the folder is made with the exact spelling, and an empty string means it
        // could not be made.
        if (!base.mkpath(createAs))
            return QString();
        found = createAs;
    }
    return QDir::cleanPath(base.absoluteFilePath(found));
}

QString DefinitionFolder() { return findOrCreate(QStringLiteral("fmt"), QStringLiteral("Fmt")); }

QString DataFolder() { return findOrCreate(QStringLiteral("data"), QStringLiteral("Data")); }

} // namespace AppDirs
