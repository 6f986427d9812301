#include "datafile.h"
#include "ansi.h"
#include "errors.h"
#include "strutils.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace DataFile {

bool IsBareName(const QString &name)
{
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

QByteArray Encode(const QString &memoText)
{
    if (memoText.isEmpty())
        return QByteArray();
    QString t = memoText;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = t.split(u'\n');
    QByteArray out;
    out.reserve(t.size() + lines.size() + 2);
    for (const QString &l : lines) {
        out += Ansi::encode(l);
        out += "\r\n";
    }
    return out;
}

static EFCreateError createError(const QString &path, const QString &reason)
{
    return EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason));
}

void Save(const QString &path, const QString &memoText)
{
    // Unbuffered: a buffered QSaveFile meets a failing write only in the
    // flush of its commit, and commits the cut file all the same.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw createError(path, f.errorString());
    const QByteArray bytes = Encode(memoText);
    qint64 done = 0;
    while (done < bytes.size()) {
        // A short write is followed by one that fails and gives the reason.
        const qint64 n = f.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0)
            break;
        done += n;
    }
    if (done != bytes.size()) {
        const QString reason = f.errorString();
        f.cancelWriting();
        throw createError(path, reason);
    }
    if (!f.commit())
        throw createError(path, f.errorString());
}

QStringList Load(const QString &path) { return StrUtils::SplitLines(Ansi::ReadFile(path)); }

} // namespace DataFile
