#include "savefile.h"
#include "ansi.h"
#include "errors.h"
#include "regularfile.h"

#include <QDir>
#include <QSaveFile>

namespace SaveFile {

QString CreateErrorText(const QString &path, const QString &reason)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), reason);
}

QByteArray EncodeLines(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines) {
        out += Ansi::encode(l);
        out += "\r\n";
    }
    return out;
}

void Write(const QString &path, const QByteArray &bytes)
{
    // Unbuffered: a buffered QSaveFile meets a failing write only in the
    // flush of its commit, and commits the cut file all the same.
    // A pipe or a device would be replaced by a file in its place.
    const QString problem = RegularFile::Problem(path);
    if (!problem.isEmpty())
        throw EFCreateError(CreateErrorText(path, problem));
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EFCreateError(CreateErrorText(path, f.errorString()));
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
        throw EFCreateError(CreateErrorText(path, reason));
    }
    if (!f.commit())
        throw EFCreateError(CreateErrorText(path, f.errorString()));
}

} // namespace SaveFile
