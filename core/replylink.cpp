/*
 * Implements the reader link's reply conventions: matching the timing-mark echo, feeding received
 * chunks into a console line list, and turning bytes into text.
 */
#include "replylink.h"
#include "ansi.h"
#include "strutils.h"

namespace ReplyLink {

bool TmCountMatches(const QByteArray &reply, int tmSay)
{
    const QString trimmed = StrUtils::Trim(QString::fromLatin1(reply));
    // Widened to qint64 so that tmSay + 1 cannot overflow; for example, tmSay 9 expects "10", so a
    // trimmed reply "010" matches on its last two characters.
    const QString expected = QString::number(qint64(tmSay) + 1);
    const qsizetype n = qMax<qsizetype>(2, expected.size());
    return trimmed.right(n) == expected;
}

void ConsoleFeed(QStringList &lines, bool &hasLines, const QString &text)
{
    QString t = text;
    t.remove(QChar(0));
    if (t.isEmpty())
        return;
    t.remove(QChar(10));
    const QStringList pieces = t.split(QChar(13));
    qsizetype i = 0;
    // A chunk without CR leaves its line open, so "AB" and then "C\rD" give the lines "ABC" and
    // "D".
    if (hasLines && !lines.isEmpty()) {
        lines.last() += pieces.at(0);
        i = 1;
    }
    for (; i < pieces.size(); ++i)
        lines << pieces.at(i);
    hasLines = true;
}

QString BytesToText(const QByteArray &bytes) { return Ansi::decode(bytes); }

} // namespace ReplyLink
