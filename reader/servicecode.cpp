#include "servicecode.h"
#include "appdir.h"
#include "errors.h"
#include "regularfile.h"
#include "savefile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QDir>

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

// Throws EFCreateError.
static void write(const QString &code)
{
    QByteArray salt(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(salt.data()), salt.size() / 4);
    SaveFile::Write(path(), "sha256:" + salt.toHex() + ':' + hashOf(salt, code).toHex() + "\r\n");
}

static bool tryWrite(const QString &code, QString *why = nullptr)
{
    try {
        write(code);
        return true;
    } catch (const EAppError &e) {
        if (why)
            *why = e.message();
        return false;
    }
}

void EnsureExists()
{
    if (!QFileInfo::exists(path()))
        tryWrite(DefaultCode());
}

Verdict Check(const QString &typed)
{
    // A missing setting is the delivered code, as a fresh one would be; it
    // is written again where the folder lets it (a read-only program folder
    // does not).
    if (!QFileInfo::exists(path())) {
        tryWrite(DefaultCode());
        return typed == DefaultCode() ? Verdict::Match : Verdict::Mismatch;
    }
    // A pipe in its place would never answer.
    if (!RegularFile::Problem(path()).isEmpty())
        return Verdict::Damaged;
    QFile f(path());
    if (!f.open(QIODevice::ReadOnly))
        return Verdict::Damaged;
    // The setting is one short line; a larger file is not read whole.
    const QList<QByteArray> parts = f.readLine(256).trimmed().split(':');
    if (parts.size() != 3 || parts.at(0) != "sha256")
        return Verdict::Damaged;
    const QByteArray salt = QByteArray::fromHex(parts.at(1));
    const QByteArray stored = QByteArray::fromHex(parts.at(2));
    // fromHex skips what is no hex digit: the text must be hex through and through.
    if (salt.isEmpty() || stored.size() != 32 || salt.toHex() != parts.at(1).toLower()
        || stored.toHex() != parts.at(2).toLower())
        return Verdict::Damaged;
    const QByteArray h = hashOf(salt, typed);
    // Compare every byte, whatever the first difference.
    unsigned diff = 0;
    for (int i = 0; i < 32; ++i)
        diff |= unsigned(quint8(h.at(i)) ^ quint8(stored.at(i)));
    return diff == 0 ? Verdict::Match : Verdict::Mismatch;
}

bool Matches(const QString &typed) { return Check(typed) == Verdict::Match; }

QString DamagedText()
{
    return QStringLiteral("Servis kodu dosyası bozuk ya da okunamıyor; hiçbir kod kabul edilemez:\r\n")
        + QDir::toNativeSeparators(path())
        + QStringLiteral("\r\nTeslim edilen kodu geri getirmek için bu dosyayı silin "
                         "ya da kodu yeniden belirleyin (OMR --set-service-code).");
}

bool Set(const QString &code, QString *why)
{
    // Exactly four ASCII digits: nothing before, nothing after (no line end either).
    bool digits = code.size() == 4;
    for (const QChar c : code)
        digits = digits && c >= u'0' && c <= u'9';
    if (!digits) {
        if (why)
            *why = QStringLiteral("The service code must be four digits.");
        return false;
    }
    return tryWrite(code, why);
}

} // namespace ServiceCode
