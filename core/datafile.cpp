#include "datafile.h"
#include "ansi.h"
#include "savefile.h"
#include "strutils.h"

namespace DataFile {

bool IsBareName(const QString &name)
{
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QChar(0));
}

QByteArray Encode(const QStringList &lines)
{
    if (lines.isEmpty() || (lines.size() == 1 && lines.constFirst().isEmpty()))
        return QByteArray();
    return SaveFile::EncodeLines(lines);
}

void Save(const QString &path, const QStringList &lines) { SaveFile::Write(path, Encode(lines)); }

QStringList Load(const QString &path) { return StrUtils::SplitLines(Ansi::ReadFile(path)); }

} // namespace DataFile
