#pragma once
// Where a sheet reply begins and ends in the bytes the reader sent: the one
// place that decides which bytes are a sheet. Pure: the caller keeps the
// bytes, the timers and the commands.
//
// A sheet reply is exactly the length the reader was told (25 bytes a row,
// then CR); any byte value may stand inside it, 00, LF, CR and "H" followed
// by a digit included. The reader sends no length, no checksum and no mark
// of where a sheet starts, so a line is kept only when one reading of the
// bytes as a sheet remains; bytes that give two readings, or none, are a
// broken reply, never a guess.
#include <QByteArray>
#include <QList>

namespace ReplyFramer {

// Silence after the last byte that settles a reply that could still go on:
// "H", a digit and CR after part of a sheet, and two readings one of which
// needs more bytes.
constexpr int ErrorGuardMs = 300;
// Silence after a reply shorter than a sheet that ends with CR.
constexpr int ShortReplyMs = 2000;
// A text reply (the check's "B1", the timing-mark echo) is at most this
// many printable bytes before its CR.
constexpr int MaxTextReply = 16;

// What the link has learnt of the line.
struct Line {
    // The reader ends its replies with CR LF (seen after an earlier reply),
    // so a text reply in front of a sheet ends with CR LF as well.
    bool crLf = false;
};

enum class Verdict {
    NeedMore, // the bytes may still become a reply
    Sheet,    // reply: one sheet, exactly its length
    Error,    // reply: the reader's error, "H", at most one byte, CR
    Broken,   // reply: every byte of a reply that is no sheet and no error
    Answer,   // reply: a text reply (FrameResync: the connection check's answer)
    Late,     // FrameResync: reply is the late reply of a sheet given up
};

struct Frame {
    Verdict verdict = Verdict::NeedMore;
    // NeedMore: the silence after the last byte that settles the bytes as
    // they are; -1 when only more bytes can.
    int settleMs = -1;
    // Late text replies that came before the reply, each with its CR, in
    // the order of the commands owed them.
    QList<QByteArray> late;
    QByteArray reply;
    // Bytes of the input used: the late replies, the reply.
    // What follows is the reader's next reply, or stray bytes.
    qsizetype consumed = 0;
};

// An error reply as a whole: "H", at most one byte, CR.
bool IsErrorForm(const QByteArray &reply);

// The reply to a sheet request, from the bytes received since it went out.
// A sheet is taken as soon as its bytes are in; a few bytes behind it (a
// stray byte, a CR, an error with its line end) are left for what follows,
// but more than that makes the whole one reply too long.
// sheetLength: the told rows' length, CR included (0: not known, and no
// reply can be a sheet). lateTexts: text replies owed to commands sent
// before the request, whose wait ended; each may still come, in order,
// before the sheet. silentMs: time since the last byte.
Frame FrameSheet(const QByteArray &bytes, qsizetype sheetLength, int lateTexts, Line line, qint64 silentMs);

// The bytes after a sheet was given up for want of a reply. A reader that
// answers in order sends that sheet's late reply (a sheet or an error), if
// any, before the answer to the connection check that the link sends to get
// back in step. checkSent: that check went out.
Frame FrameResync(const QByteArray &bytes, qsizetype sheetLength, bool checkSent, Line line, qint64 silentMs);

// A text reply (connection check, timing-mark echo, acknowledgements) to
// the command now awaited: complete when the bytes, but for NUL and LF after
// it, end with CR, wherever else a CR stands; NUL and LF before it are
// dropped. Verdict Answer with the reply, or NeedMore.
Frame FrameText(const QByteArray &bytes);

// A text reply to a command whose wait ended, when the reader answers it at
// all: at most MaxTextReply printable bytes and CR (and the LF of a CR LF
// reader), at the front. Answer; NeedMore while it may still be one; Broken
// (consuming nothing) when the bytes are something else, so the command was
// never answered.
Frame FrameLateText(const QByteArray &bytes, Line line);

} // namespace ReplyFramer
