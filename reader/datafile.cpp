/*
 * Writes memo text to a file as encoded lines and reads a file back as a list of lines; IsBareName
 * rejects any name holding a slash, a backslash or a NUL character.
 */
#include "datafile.h"
#include "ansi.h"
#include "savefile.h"
#include "strutils.h"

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
    // CR LF becomes LF so that splitting at LF leaves no CR at a line's end.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return SaveFile::EncodeLines(t.split(u'\n'));
}

void Save(const QString &path, const QString &memoText) { SaveFile::Write(path, Encode(memoText)); }

QStringList Load(const QString &path) { return StrUtils::SplitLines(Ansi::ReadFile(path)); }

} // namespace DataFile
