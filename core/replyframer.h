#pragma once
// Where a reply begins and ends in the bytes the reader sent: the one place
// that decides which bytes are a sheet. Pure: the caller keeps the bytes,
// the timers and the commands.
//
// The reply to a sheet request is every byte that came after the request
// went out, until the line has stayed quiet for the quiet time behind a CR.
// A line is kept only when that reply is exactly the told length (25 bytes a
// row, then CR), any byte value inside it; beside it may stand only one LF
// right after its CR and, in front, the text replies still owed to earlier
// commands, each in the form its command takes as an answer. Any other reply
// is broken, every byte of it counted, never trimmed to fit: the reader
// sends no length, no checksum and no mark of where a sheet starts, so bytes
// a sheet could be cut from are also bytes of another reading.
#include <QByteArray>
#include <QList>

namespace ReplyFramer {

// The quiet line that ends a reply behind its CR, and that the next sheet
// request waits for. The program sees bytes only at its polls (every 20 ms),
// so a pause of the reader looks up to one polling period longer than it
// is, and a poll may come up to a period late while a sheet is decoded and
// the window painted: three periods leave a pause of one period inside a
// reply for what it is. It costs each sheet of a batch 60 ms, against about
// 90 ms the reply takes on the wire and the reader's own feeding.
constexpr int QuietMs = 60;
// Silence behind "H", a digit and CR after part of a sheet (or alone)
// before it is taken as the reader's error.
constexpr int ErrorGuardMs = 300;
// Silence behind any other CR that ends a reply shorter than a sheet.
constexpr int ShortReplyMs = 2000;
// A text reply (the check's "B1", the timing-mark echo) is at most this
// many printable bytes before its CR.
constexpr int MaxTextReply = 16;

// A text reply owed to a command sent before the sheet request, in the form
// its command takes as an answer.
struct OwedText {
    enum class Kind {
        Acknowledgement, // "B1" and printable text (check, calibration, cleaning, wait time)
        Echo,            // printable text ending with the told rows + 1 (timing-mark count)
    };
    Kind kind = Kind::Acknowledgement;
    int tmCount = 0; // Echo: the rows told
};

// The text (without its CR) is the answer its command is owed.
bool IsAnswer(const QByteArray &text, const OwedText &owed);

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
    // Error: bytes of a sheet that came before the error (none: the error alone).
    qsizetype before = 0;
    // Bytes of the input used: the late replies, the reply and their LFs.
    qsizetype consumed = 0;
};

// An error reply as a whole: "H", at most one byte, CR.
bool IsErrorForm(const QByteArray &reply);

// The reply to a sheet request, from the bytes received since it went out.
// sheetLength: the told rows' length, CR included (0: not known, and no
// reply is a sheet). late: text replies owed to commands sent before the
// request, whose wait ended; each may still come, in order, before the
// sheet. silentMs: time since the last byte; quietMs: the quiet line.
Frame FrameSheet(const QByteArray &bytes, qsizetype sheetLength, const QList<OwedText> &late, qint64 silentMs,
                 int quietMs = QuietMs);

// The same bytes once no byte has come for the sheet's wait: the reply as
// it stands, broken when it is no sheet or error (a reply cut off without its
// CR); NeedMore when no byte but owed texts came, so the sheet was not
// answered at all.
Frame FrameSheetWaitOver(const QByteArray &bytes, qsizetype sheetLength, const QList<OwedText> &late);

// The bytes after a sheet was given up for want of a reply. A reader that
// answers in order sends that sheet's late reply, if any, before the
// answer to the connection check that the link sends to get back in step.
// checkSent: that check went out. Late: every byte before the check's
// answer (or, before the check went out, every byte of the quiet line);
// Answer: the check's answer with nothing before it.
Frame FrameResync(const QByteArray &bytes, bool checkSent, qint64 silentMs, int quietMs = QuietMs);

// A reply nobody asked for while sheets are read: every byte until the
// line stays quiet behind a CR. Broken with all of them, or NeedMore.
Frame FrameUnasked(const QByteArray &bytes, qint64 silentMs, int quietMs = QuietMs);

// A text reply (connection check, timing-mark echo, acknowledgements) to
// the command now awaited: complete when the bytes, but for NUL and LF after
// it, end with CR, wherever else a CR stands; NUL and LF before it are
// dropped. Verdict Answer with the reply, or NeedMore.
Frame FrameText(const QByteArray &bytes);

// A text reply to a command whose wait ended, when the reader answers it at
// all: at most MaxTextReply printable bytes and CR (and an LF right after),
// at the front. Answer; NeedMore while it may still be one; Broken
// (consuming nothing) when the bytes are something else, so the command was
// never answered.
Frame FrameLateText(const QByteArray &bytes);

} // namespace ReplyFramer
