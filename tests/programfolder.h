#pragma once
// A program folder of a test's own: the AppDir of the window under test.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

struct ProgramFolder {
    QTemporaryDir dir;

    QString path(const QString &rel) const { return dir.path() + u'/' + rel; }

    void writeFile(const QString &rel, const QByteArray &bytes) const
    {
        QDir().mkpath(QFileInfo(path(rel)).absolutePath());
        QFile f(path(rel));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Puts what is no regular file where a file is looked for: "folder", "fifo"
    // (a named pipe), "device" (a link to /dev/zero) or "link to fifo".
    bool makeNotAFile(const QString &rel, const QString &kind) const
    {
        const QString at = path(rel);
        if (kind == u"folder")
            return QDir().mkpath(at);
        if (kind == u"device")
            return QFile::link(QStringLiteral("/dev/zero"), at);
        if (kind == u"fifo")
            return mkfifo(QFile::encodeName(at).constData(), 0600) == 0;
        if (kind == u"link to fifo")
            return makeNotAFile(rel + QStringLiteral(".boru"), QStringLiteral("fifo")) && QFile::link(at + QStringLiteral(".boru"), at);
        return false;
    }

    QByteArray readFile(const QString &rel) const
    {
        QFile f(path(rel));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
