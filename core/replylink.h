#pragma once
// Reply conventions of the reader link, apart from the window.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ReplyLink {

// An acknowledgement begins with "B1".
inline bool IsAcknowledgement(const QByteArray &reply) { return reply.startsWith("B1"); }

// Reply to the timing-mark count: trimmed of characters of code 32 or below,
// its trailing characters equal the decimal text of tmSay + 1. Two characters
// are compared, or as many as that text has when it is longer.
bool TmCountMatches(const QByteArray &reply, int tmSay);

// Feeds one received chunk to a console kept as a list of lines: NUL and LF
// carry nothing, CR ends a line, text without CR continues the last line.
void ConsoleFeed(QStringList &lines, bool &hasLines, const QString &text);

// The text of received bytes, one character per byte.
QString BytesToText(const QByteArray &bytes);

} // namespace ReplyLink
