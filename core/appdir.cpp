#include "appdir.h"
#include "ansi.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace AppDirs {

static QString g_override;

QString AppDir()
{
    QString d = g_override.isEmpty() ? QCoreApplication::applicationDirPath() : g_override;
    if (!d.endsWith(u'/'))
        d += u'/';
    return d;
}

void SetAppDirForTesting(const QString &dir) { g_override = dir; }

// The folder's entry below AppDir in any letter case; the exact spelling wins.
static QString find(const QString &name, const QString &createAs)
{
    const QStringList entries = QDir(AppDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    QString found;
    for (const QString &e : entries) {
        if (e == createAs)
            return e;
        if (found.isEmpty() && e.compare(name, Qt::CaseInsensitive) == 0)
            found = e;
    }
    return found;
}

static QString findOrCreate(const QString &name, const QString &createAs)
{
    QDir base(AppDir());
    QString found = find(name, createAs);
    if (found.isEmpty()) {
        if (!base.mkpath(createAs))
            return QString();
        found = createAs;
    }
    return QDir::cleanPath(base.absoluteFilePath(found));
}

QString DefinitionFolder() { return findOrCreate(QStringLiteral("fmt"), QStringLiteral("Fmt")); }

QString DataFolder() { return findOrCreate(QStringLiteral("data"), QStringLiteral("Data")); }

QString DataFolderPath()
{
    const QString found = find(QStringLiteral("data"), QStringLiteral("Data"));
    return QDir::cleanPath(QDir(AppDir()).absoluteFilePath(found.isEmpty() ? QStringLiteral("Data") : found));
}

QString PortFileFirstLine()
{
    const QString path = AppDir() + QStringLiteral("Port.txt");
    if (!QFile::exists(path)) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write("1\r\n");
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    QByteArray line = f.readLine();
    // The first line without its line end; nothing else is cut.
    while (!line.isEmpty() && (line.endsWith('\n') || line.endsWith('\r')))
        line.chop(1);
    return Ansi::decode(line);
}

} // namespace AppDirs
