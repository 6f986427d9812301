// Fuzz target: the first bytes pick the sheet's rows, the late text replies
// that may come before it, the line end and the reader's silence; the rest
// is what the reader sent. Every verdict is checked against the bytes.
#include "replyframer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace ReplyFramer;

namespace {

void Require(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

bool Same(const Frame &a, const Frame &b)
{
    return a.verdict == b.verdict && a.settleMs == b.settleMs && a.late == b.late && a.reply == b.reply
        && a.consumed == b.consumed;
}

// What every verdict says of the bytes it was given.
void CheckFrame(const QByteArray &bytes, const Frame &f)
{
    Require(f.consumed >= 0 && f.consumed <= bytes.size(), "consumed within the bytes");
    switch (f.verdict) {
    case Verdict::NeedMore:
        Require(f.consumed == 0 && f.reply.isEmpty(), "need more uses nothing");
        Require(f.settleMs == -1 || f.settleMs == ErrorGuardMs || f.settleMs == ShortReplyMs, "a known settle time");
        break;
    case Verdict::Broken:
        Require(f.consumed == bytes.size() || f.consumed == 0, "broken takes all, or nothing (a late text never answered)");
        break;
    default:
        Require(bytes.left(f.consumed).contains(f.reply), "the reply stands in the bytes used");
        break;
    }
}

void CheckSheet(const QByteArray &bytes, qsizetype length, int lateTexts, Line line, qint64 silentMs)
{
    const Frame f = FrameSheet(bytes, length, lateTexts, line, silentMs);
    CheckFrame(bytes, f);
    Require(Same(f, FrameSheet(bytes, length, lateTexts, line, silentMs)), "the same bytes, the same verdict");
    Require(f.late.size() <= lateTexts, "no more late texts than owed");
    QByteArray used;
    for (const QByteArray &t : f.late) {
        Require(t.size() <= MaxTextReply + 1 && t.endsWith('\r') && !IsErrorForm(t), "a late text is short text and CR");
        used += t;
        if (line.crLf && bytes.mid(used.size()).startsWith('\n'))
            used += '\n';
    }
    switch (f.verdict) {
    case Verdict::Sheet:
        Require(length > 0 && f.reply.size() == length && f.reply.endsWith('\r'), "a sheet has its length and ends with CR");
        Require(bytes.left(f.consumed) == used + f.reply, "a sheet is its bytes, right behind the late texts");
        // A few bytes behind a sheet never change it; without late texts
        // nothing waits for them.
        if (lateTexts == 0 && bytes.size() - f.consumed + 4 <= MaxTextReply + 2) {
            Require(Same(f, FrameSheet(bytes + "\rH1\r", length, lateTexts, line, 0)), "bytes after a sheet change nothing");
        }
        break;
    case Verdict::Error:
        Require(IsErrorForm(f.reply), "an error is H, at most one byte, CR");
        Require(silentMs >= ErrorGuardMs, "an error only after the guard");
        break;
    case Verdict::Broken:
        Require(silentMs >= ErrorGuardMs, "broken only once the reader stopped");
        break;
    case Verdict::NeedMore:
        break;
    default:
        Require(false, "a sheet's verdict");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int rows = data[0] & 0x03;                  // 0 (length not known) to 3
    const int lateTexts = (data[0] >> 2) & 0x03;
    Line line;
    line.crLf = data[0] & 0x10;
    static const qint64 silences[] = { 0, 100, ErrorGuardMs, ShortReplyMs };
    const qint64 silentMs = silences[(data[0] >> 5) & 0x03];
    const bool checkSent = data[0] & 0x80;
    const qsizetype length = rows > 0 ? rows * 25 + 1 : 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    CheckSheet(bytes, length, lateTexts, line, silentMs);
    // Every prefix, as the bytes come in chunks.
    for (qsizetype n = 0; n < bytes.size(); n += 1 + bytes.size() / 16)
        CheckSheet(bytes.left(n), length, lateTexts, line, silentMs);

    const Frame r = FrameResync(bytes, length, checkSent, line, silentMs);
    CheckFrame(bytes, r);
    Require(r.verdict != Verdict::Sheet && r.verdict != Verdict::Error, "resync gives late replies and answers");
    if (r.verdict == Verdict::Answer)
        Require(checkSent && !IsErrorForm(r.reply), "an answer only to a check, never an error");

    CheckFrame(bytes, FrameText(bytes));
    const Frame late = FrameLateText(bytes, line);
    CheckFrame(bytes, late);
    if (late.verdict == Verdict::Answer)
        Require(late.reply.size() <= MaxTextReply + 1 && late.reply.endsWith('\r'), "a late text is short");
    return 0;
}
