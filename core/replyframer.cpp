#include "replyframer.h"

namespace ReplyFramer {

namespace {

bool Printable(char c) { return c >= 0x20 && c < 0x7F; }

// A text reply at p: its length with CR (and LF of a CR LF reader); 0 when
// the bytes there are no text reply; -1 while they may still become one.
qsizetype TextAt(const QByteArray &b, qsizetype p, Line line)
{
    const qsizetype n = b.size();
    for (qsizetype i = p; i < n && i - p <= MaxTextReply; ++i) {
        if (b[i] == '\r') {
            if (!line.crLf)
                return i + 1 - p;
            if (i + 1 == n)
                return -1; // its LF is still to come
            return (b[i + 1] == '\n' ? i + 2 : i + 1) - p;
        }
        if (!Printable(b[i]))
            return 0;
    }
    return n - p <= MaxTextReply ? -1 : 0;
}

// The text of a text reply found by TextAt: up to its CR.
QByteArray TextOf(const QByteArray &b, qsizetype p, qsizetype length)
{
    QByteArray t = b.mid(p, length);
    if (t.endsWith('\n'))
        t.chop(1);
    return t;
}

// "H", a digit and CR end part of a sheet that starts at p.
bool EndsWithError(const QByteArray &b, qsizetype p)
{
    const qsizetype n = b.size();
    return n - p >= 3 && b[n - 1] == '\r' && b[n - 3] == 'H' && b[n - 2] >= '0' && b[n - 2] <= '9';
}

Frame Settle(int ms)
{
    Frame f;
    f.settleMs = ms;
    return f;
}

// Every byte received, once the reader has stopped sending.
Frame BrokenOnceSilent(const QByteArray &b, qsizetype from, qint64 silentMs, int settleMs)
{
    if (silentMs < settleMs)
        return Settle(settleMs);
    Frame f;
    f.verdict = Verdict::Broken;
    f.reply = b.mid(from);
    f.consumed = b.size();
    return f;
}

Frame Reply(Verdict verdict, const QByteArray &b, qsizetype from, qsizetype length)
{
    Frame f;
    f.verdict = verdict;
    f.reply = b.mid(from, length);
    f.consumed = from + length;
    return f;
}

} // namespace

bool IsErrorForm(const QByteArray &reply)
{
    return (reply.size() == 2 || reply.size() == 3) && reply.startsWith('H') && reply.endsWith('\r');
}

Frame FrameSheet(const QByteArray &bytes, qsizetype sheetLength, int lateTexts, Line line, qint64 silentMs)
{
    const qsizetype n = bytes.size();
    const qsizetype L = sheetLength;

    // Where the sheet may start: at once, or after each late text reply that
    // may have come before it. An error form is never a late text: the
    // check's and the echo's answers are no "H" replies.
    QList<qsizetype> starts { 0 };
    QList<QByteArray> texts;
    bool undecided = false; // a further late text may still be forming
    qsizetype p = 0;
    for (int j = 0; j < lateTexts; ++j) {
        const qsizetype len = TextAt(bytes, p, line);
        if (len < 0)
            undecided = true;
        if (len <= 0)
            break;
        const QByteArray text = TextOf(bytes, p, len);
        if (IsErrorForm(text))
            break;
        texts << text;
        p += len;
        starts << p;
    }

    // Each start gives a sheet once its bytes are in: one whose last byte is CR.
    QList<int> complete;
    bool pending = undecided;
    for (int i = 0; i < starts.size() && L > 0; ++i) {
        const qsizetype s = starts.at(i);
        if (n < s + L)
            pending = true;
        else if (bytes[s + L - 1] == '\r')
            complete << i;
    }
    if (L <= 0)
        pending = true;

    if (complete.size() > 1)
        return BrokenOnceSilent(bytes, 0, silentMs, ErrorGuardMs); // two readings
    if (complete.size() == 1) {
        // A later start still short of a sheet could be the reading: the
        // reader's silence rules it out. Without late texts nothing waits.
        if (pending && silentMs < ErrorGuardMs)
            return Settle(ErrorGuardMs);
        const int i = complete.constFirst();
        // More behind it than a stray byte, a CR or an error with its line
        // end: the bytes are also one reply longer than a sheet.
        if (n - (starts.at(i) + L) > MaxTextReply + 2)
            return BrokenOnceSilent(bytes, 0, silentMs, ErrorGuardMs);
        Frame f = Reply(Verdict::Sheet, bytes, starts.at(i), L);
        f.late = texts.mid(0, i);
        return f;
    }
    // A CR LF reader's LF after the last CR is left for what follows the reply.
    const QByteArray upToCr = line.crLf && bytes.endsWith("\r\n") ? bytes.left(n - 1) : bytes;
    if (!pending) {
        // Part of a sheet, shorter than one, broken off by the reader's error
        // is the one reading left; anything else is too long, or has a
        // stray byte inside.
        if (L > 0 && EndsWithError(upToCr, 0) && upToCr.size() - 3 < L) {
            if (silentMs < ErrorGuardMs)
                return Settle(ErrorGuardMs);
            return Reply(Verdict::Error, upToCr, upToCr.size() - 3, 3);
        }
        return BrokenOnceSilent(bytes, 0, silentMs, ErrorGuardMs);
    }

    // Shorter than a sheet at every start still open.
    if (upToCr.isEmpty() || !upToCr.endsWith('\r'))
        return Settle(-1);
    for (qsizetype i = starts.size() - 1; i >= 0; --i) {
        const QByteArray rest = upToCr.mid(starts.at(i));
        if (IsErrorForm(rest)) {
            // The reader's error on its own, after the late texts.
            if (silentMs < ErrorGuardMs)
                return Settle(ErrorGuardMs);
            Frame f = Reply(Verdict::Error, bytes, starts.at(i), rest.size());
            f.late = texts.mid(0, i);
            return f;
        }
    }
    if (EndsWithError(upToCr, 0)) {
        // Part of a sheet broken off by the reader's error; bytes that follow
        // within the guard make it data of the sheet.
        if (silentMs < ErrorGuardMs)
            return Settle(ErrorGuardMs);
        return Reply(Verdict::Error, upToCr, upToCr.size() - 3, 3);
    }
    return BrokenOnceSilent(bytes, 0, silentMs, ShortReplyMs);
}

Frame FrameResync(const QByteArray &bytes, qsizetype sheetLength, bool checkSent, Line line, qint64 silentMs)
{
    const qsizetype n = bytes.size();
    const qsizetype L = sheetLength;
    if (n == 0)
        return Settle(-1);
    // The late sheet, whole.
    if (L > 0 && n >= L && bytes[L - 1] == '\r')
        return Reply(Verdict::Late, bytes, 0, L);

    const qsizetype len = TextAt(bytes, 0, line);
    if (len > 0) {
        const QByteArray text = TextOf(bytes, 0, len);
        if (IsErrorForm(text) && len < n) {
            // The late sheet's error, then the reader's next reply.
            Frame f = Reply(Verdict::Late, bytes, 0, text.size());
            f.consumed = len;
            return f;
        }
        if (len == n) {
            // A text alone: the check's answer once the reader stays silent;
            // bytes that follow make it the start of the late sheet.
            if (silentMs < ErrorGuardMs)
                return Settle(ErrorGuardMs);
            Frame f = Reply(checkSent && !IsErrorForm(text) ? Verdict::Answer : Verdict::Late, bytes, 0, text.size());
            f.consumed = n;
            return f;
        }
    }
    if (L > 0 && n >= L)
        return BrokenOnceSilent(bytes, 0, silentMs, ErrorGuardMs); // no sheet at its length
    if (bytes[n - 1] != '\r')
        return Settle(-1);
    return BrokenOnceSilent(bytes, 0, silentMs, ShortReplyMs);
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
    Frame f = Reply(Verdict::Answer, bytes, from, end - from);
    f.consumed = bytes.size();
    return f;
}

Frame FrameLateText(const QByteArray &bytes, Line line)
{
    const qsizetype len = TextAt(bytes, 0, line);
    if (len < 0)
        return Settle(-1);
    Frame f;
    if (len == 0) {
        f.verdict = Verdict::Broken;
        return f;
    }
    f = Reply(Verdict::Answer, bytes, 0, TextOf(bytes, 0, len).size());
    f.consumed = len;
    return f;
}

} // namespace ReplyFramer
