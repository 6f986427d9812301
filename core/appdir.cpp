#include "appdir.h"
#include "ansi.h"
#include "errors.h"
#include "regularfile.h"
#include "savefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace AppDirs {

static QString g_override;

// The longest first line of "Port.txt" that is read.
constexpr qint64 MaxPortLine = 4096;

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
    // What is no regular file is not read (a pipe would never answer, a
    // device never end) and never written over: the port is then unnamed.
    if (!RegularFile::Problem(path).isEmpty())
        return QString();
    if (!QFileInfo::exists(path)) {
        // Whole or not at all: a cut write would leave an empty port name for
        // good. Unwritten (a read-only folder, a full disk), it is the line
        // it would hold.
        try {
            SaveFile::Write(path, "1\r\n");
        } catch (const EAppError &) {
            return QStringLiteral("1");
        }
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // A port name is short; a file without line ends is not read whole.
    QByteArray line = f.readLine(MaxPortLine);
    // The first line without its line end; nothing else is cut.
    while (!line.isEmpty() && (line.endsWith('\n') || line.endsWith('\r')))
        line.chop(1);
    return Ansi::decode(line);
}

} // namespace AppDirs
