#include "regularfile.h"

#include <QFileInfo>

namespace RegularFile {

QString Problem(const QString &path)
{
    // QFileInfo follows links; a dangling link is nothing there yet.
    const QFileInfo info(path);
    if (!info.exists() || info.isFile())
        return QString();
    if (info.isDir())
        return QStringLiteral("Bu adda bir klasör var, dosya değil.");
    return QStringLiteral("Bu adda bir aygıt, boru ya da soket var, dosya değil.");
}

} // namespace RegularFile
