#include "replyframer.h"
#include "replylink.h"

#include <limits>

namespace ReplyFramer {

namespace {

bool Printable(char c) { return c >= 0x20 && c < 0x7F; }

// The bytes end a reply: their last byte is CR, or an LF right after one.
bool EndsReply(const QByteArray &b)
{
    const qsizetype n = b.size();
    return (n >= 1 && b[n - 1] == '\r') || (n >= 2 && b[n - 2] == '\r' && b[n - 1] == '\n');
}

// The bytes without the one LF that may follow their last CR.
QByteArray WithoutLf(const QByteArray &b) { return b.endsWith("\r\n") ? b.chopped(1) : b; }

// "H", a digit and CR.
bool IsCodedError(const QByteArray &b)
{
    const qsizetype n = b.size();
    return n >= 3 && b[n - 1] == '\r' && b[n - 3] == 'H' && b[n - 2] >= '0' && b[n - 2] <= '9';
}

Frame Settle(int ms)
{
    Frame f;
    f.settleMs = ms;
    return f;
}

// Every byte received, once the line has been silent for ms.
Frame AllOnceSilent(Verdict verdict, const QByteArray &b, qint64 silentMs, int ms)
{
    if (silentMs < ms)
        return Settle(ms);
    Frame f;
    f.verdict = verdict;
    f.reply = b;
    f.consumed = b.size();
    return f;
}

// Where a reply may start behind the owed texts: the offset behind the
// first j of them for j = 0, 1, ..., as far as they stand there in their
// own form. A reader ends every reply alike, so either each text has an LF
// right behind its CR (lf) or none has.
QList<qsizetype> Starts(const QByteArray &b, const QList<OwedText> &late, bool lf)
{
    QList<qsizetype> starts { 0 };
    qsizetype at = 0;
    for (const OwedText &owed : late) {
        const qsizetype cr = b.indexOf('\r', at);
        if (cr < 0 || !IsAnswer(b.mid(at, cr - at), owed))
            break;
        at = cr + 1;
        if (lf) {
            if (at >= b.size() || b[at] != '\n')
                break;
            ++at;
        }
        starts << at;
    }
    return starts;
}

// The first j texts in front, each up to its CR.
QList<QByteArray> TextsBefore(const QByteArray &b, int j, bool lf)
{
    QList<QByteArray> texts;
    qsizetype at = 0;
    for (int i = 0; i < j; ++i) {
        const qsizetype cr = b.indexOf('\r', at);
        texts << b.mid(at, cr + 1 - at);
        at = cr + (lf ? 2 : 1);
    }
    return texts;
}

} // namespace

bool IsAnswer(const QByteArray &text, const OwedText &owed)
{
    if (text.size() > MaxTextReply)
        return false;
    for (const char c : text)
        if (!Printable(c))
            return false;
    if (owed.kind == OwedText::Kind::Echo)
        return ReplyLink::TmCountMatches(text, owed.tmCount);
    return ReplyLink::IsAcknowledgement(text);
}

bool IsErrorForm(const QByteArray &reply)
{
    return (reply.size() == 2 || reply.size() == 3) && reply.startsWith('H') && reply.endsWith('\r');
}

Frame FrameSheet(const QByteArray &bytes, qsizetype sheetLength, const QList<OwedText> &late, qint64 silentMs, int quietMs)
{
    const qsizetype n = bytes.size();
    const qsizetype L = sheetLength;
    const QList<qsizetype> starts[2] = { Starts(bytes, late, false), Starts(bytes, late, true) };

    // Nothing but owed texts so far: the sheet is still to come.
    for (const QList<qsizetype> &chain : starts)
        if (chain.constLast() == n)
            return Settle(-1);
    if (!EndsReply(bytes)) {
        // A sheet's length and more, then silence without a CR: no reply
        // of the reader ends so.
        if (L > 0 && n >= L)
            return AllOnceSilent(Verdict::Broken, bytes, silentMs, ShortReplyMs);
        return Settle(-1);
    }

    // The readings as one sheet, ended as the texts in front of it are.
    struct Reading {
        int texts;
        bool lf;
    };
    QList<Reading> sheets;
    for (int lf = 0; lf < 2 && L > 0; ++lf)
        for (qsizetype j = 0; j < starts[lf].size(); ++j)
            if (n - starts[lf].at(j) == L + lf && bytes[starts[lf].at(j) + L - 1] == '\r' && (!lf || bytes[n - 1] == '\n'))
                sheets << Reading { int(j), lf == 1 };
    // At most one reading remains: the texts of the two ways of ending part
    // from the first CR on, and a text is more than one byte.
    if (!sheets.isEmpty()) {
        if (silentMs < quietMs)
            return Settle(quietMs);
        const Reading r = sheets.constFirst();
        Frame f;
        f.verdict = Verdict::Sheet;
        f.late = TextsBefore(bytes, r.texts, r.lf);
        f.reply = bytes.mid(starts[r.lf].at(r.texts), L);
        f.consumed = n;
        return f;
    }

    // The reader's error, alone behind the owed texts or behind part of a
    // sheet: the texts furthest in leave the fewest bytes for that part.
    const bool lf = starts[1].constLast() > starts[0].constLast();
    const qsizetype at = starts[lf].constLast();
    const QByteArray rest = WithoutLf(bytes.mid(at));
    if (IsErrorForm(rest) || (IsCodedError(rest) && rest.size() - 3 < L)) {
        const bool alone = IsErrorForm(rest);
        const int guard = IsCodedError(rest) ? ErrorGuardMs : ShortReplyMs;
        if (silentMs < guard)
            return Settle(guard);
        Frame f;
        f.verdict = Verdict::Error;
        f.late = alone ? TextsBefore(bytes, int(starts[lf].size() - 1), lf) : QList<QByteArray>();
        f.before = alone ? 0 : at + rest.size() - 3;
        f.reply = rest.right(alone ? rest.size() : 3);
        f.consumed = n;
        return f;
    }
    // Shorter than a sheet: more may follow a CR inside its data.
    return AllOnceSilent(Verdict::Broken, bytes, silentMs, L > 0 && n >= L ? quietMs : ShortReplyMs);
}

Frame FrameSheetWaitOver(const QByteArray &bytes, qsizetype sheetLength, const QList<OwedText> &late)
{
    const Frame f = FrameSheet(bytes, sheetLength, late, std::numeric_limits<qint32>::max());
    if (f.verdict != Verdict::NeedMore)
        return f;
    for (int lf = 0; lf < 2; ++lf)
        if (Starts(bytes, late, lf == 1).constLast() == bytes.size())
            return f; // only owed texts: no byte of the sheet came
    return AllOnceSilent(Verdict::Broken, bytes, 0, 0);
}

Frame FrameResync(const QByteArray &bytes, bool checkSent, qint64 silentMs, int quietMs)
{
    if (!EndsReply(bytes))
        return Settle(-1);
    if (!checkSent)
        return AllOnceSilent(Verdict::Late, bytes, silentMs, quietMs);
    // The check's answer ends the bytes: the printable text behind the last
    // byte that is no text, from its first "B1".
    const QByteArray upToCr = WithoutLf(bytes);
    qsizetype from = upToCr.size() - 1;
    while (from > 0 && Printable(upToCr[from - 1]))
        --from;
    const qsizetype b1 = upToCr.indexOf("B1", from);
    if (b1 < 0 || !IsAnswer(upToCr.mid(b1, upToCr.size() - 1 - b1), OwedText()))
        return Settle(-1);
    if (silentMs < quietMs)
        return Settle(quietMs);
    Frame f;
    f.verdict = b1 == 0 ? Verdict::Answer : Verdict::Late;
    f.reply = b1 == 0 ? upToCr : bytes.left(b1);
    f.consumed = b1 == 0 ? bytes.size() : b1;
    return f;
}

Frame FrameUnasked(const QByteArray &bytes, qint64 silentMs, int quietMs)
{
    if (!EndsReply(bytes))
        return Settle(-1);
    return AllOnceSilent(Verdict::Broken, bytes, silentMs, quietMs);
}

Frame FrameText(const QByteArray &bytes)
{
    qsizetype from = 0;
    while (from < bytes.size() && (bytes[from] == '\0' || bytes[from] == '\n'))
        ++from;
    qsizetype end = bytes.size();
    while (end > from && (bytes[end - 1] == '\0' || bytes[end - 1] == '\n'))
        --end;
    if (end == from || bytes[end - 1] != '\r')
        return Settle(-1);
    Frame f;
    f.verdict = Verdict::Answer;
    f.reply = bytes.mid(from, end - from);
    f.consumed = bytes.size();
    return f;
}

Frame FrameLateText(const QByteArray &bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n && i <= MaxTextReply; ++i) {
        if (bytes[i] == '\r') {
            Frame f;
            f.verdict = Verdict::Answer;
            f.reply = bytes.left(i + 1);
            f.consumed = i + 1 < n && bytes[i + 1] == '\n' ? i + 2 : i + 1;
            return f;
        }
        if (!Printable(bytes[i])) {
            Frame f;
            f.verdict = Verdict::Broken;
            return f;
        }
    }
    if (n <= MaxTextReply)
        return Settle(-1);
    Frame f;
    f.verdict = Verdict::Broken;
    return f;
}

} // namespace ReplyFramer
