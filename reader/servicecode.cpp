#include "servicecode.h"
#include "appdir.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

namespace ServiceCode {

// One line: "sha256:" salt hex ":" hash hex, the hash over salt and code.
static QByteArray hashOf(const QByteArray &salt, const QString &code)
{
    QByteArray data = salt;
    data += code.toUtf8();
    for (int i = 0; i < 10000; ++i)
        data = QCryptographicHash::hash(data, QCryptographicHash::Sha256) + salt;
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

QString FileName() { return QStringLiteral("ServisKodu.txt"); }

QString DefaultCode() { return QStringLiteral("7391"); }

static QString path() { return AppDirs::AppDir() + FileName(); }

static bool write(const QString &code)
{
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    QSaveFile f(path());
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write("sha256:" + salt.toHex() + ':' + hashOf(salt, code).toHex() + "\r\n");
    return f.commit();
}

void EnsureExists()
{
    if (!QFile::exists(path()))
        write(DefaultCode());
}

bool Matches(const QString &typed)
{
    // A missing setting is the delivered code, as a fresh one would be; it
    // is written again where the folder lets it (a read-only program folder
    // does not).
    if (!QFileInfo::exists(path())) {
        write(DefaultCode());
        return typed == DefaultCode();
    }
    QFile f(path());
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // The setting is one short line; a larger file is not read whole.
    const QList<QByteArray> parts = f.readLine(256).trimmed().split(':');
    if (parts.size() != 3 || parts.at(0) != "sha256")
        return false;
    const QByteArray salt = QByteArray::fromHex(parts.at(1));
    const QByteArray stored = QByteArray::fromHex(parts.at(2));
    if (salt.isEmpty() || stored.size() != 32)
        return false;
    const QByteArray h = hashOf(salt, typed);
    // Compare every byte, whatever the first difference.
    unsigned diff = 0;
    for (int i = 0; i < 32; ++i)
        diff |= unsigned(quint8(h.at(i)) ^ quint8(stored.at(i)));
    return diff == 0;
}

bool Set(const QString &code)
{
    // Exactly four ASCII digits: nothing before, nothing after (no line end either).
    if (code.size() != 4)
        return false;
    for (const QChar c : code)
        if (c < u'0' || c > u'9')
            return false;
    return write(code);
}

} // namespace ServiceCode
