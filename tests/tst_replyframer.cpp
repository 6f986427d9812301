// The reply framer: which received bytes are one sheet, a reader error, a
// text reply or a broken reply, for bytes as readers really send them.
#include "replyframer.h"

#include <QTest>

using namespace ReplyFramer;

namespace {

// Sheets built by sheetOf have two rows unless a case asks for more.
constexpr int kRows = 2;
// Each row is one lead byte plus 24 data bytes, and one CR closes the sheet, so 2 * 25 + 1 gives
// 51 bytes.
constexpr qsizetype kLength = kRows * 25 + 1;

// A sheet of rows of a lead byte and 24 data bytes, then CR.
QByteArray sheetOf(int rows = kRows, char lead = '\0', char data = '\x11')
{
    QByteArray s;
    // With the defaults this gives 2 * 25 = 50 bytes before the CR, so the result is exactly
    // kLength. Only rows == kRows matches kLength, which is why the twenty-row case passes its own
    // size as the length.
    for (int r = 0; r < rows; ++r)
        s += lead + QByteArray(24, data);
    return s + '\r';
}

// A sheet whose first row is blank (lead byte 00, no mark) and whose last
// data bytes are given.
QByteArray sheetEndingWith(const QByteArray &tail)
{
    // The sheet starts all zero bytes with its closing CR at index 50.
    QByteArray s = sheetOf(kRows, '\0', '\0');
    // The tail overwrites the bytes just before the closing CR, and the size stays kLength. For
    // "H9\r" the write starts at 51 - 1 - 3 = 47, so indexes 47 to 49 become 48 39 0D and the
    // sheet ends 48 39 0D 0D. The tail must be shorter than 51 bytes.
    s.replace(kLength - 1 - tail.size(), tail.size(), tail);
    return s;
}

// A single NUL kept as a QByteArray, so that + joins it as bytes.
const QByteArray kNul(1, '\0');

// The frame a case expects, checked field by field in verify.
struct Expected {
    Verdict verdict;
    QByteArray reply;
    qsizetype consumed;
    QList<QByteArray> late;
    // This is compared only when the verdict is NeedMore, so the -1 that take and error store is
    // never checked.
    int settleMs;
    // Only error sets this. Every other non-NeedMore case is checked against 0 here.
    qsizetype before = 0;
};

// Only the verdict and the settle time matter here, because verify stops after them for NeedMore.
Expected need(int settleMs) { return { Verdict::NeedMore, {}, 0, {}, settleMs }; }
Expected take(Verdict v, const QByteArray &reply, qsizetype consumed, const QList<QByteArray> &late = {})
{
    return { v, reply, consumed, late, -1 };
}
// before is how many bytes came in front of the error text. In "part, then H9 CR", 30 sheet bytes
// come before "H9\r", so before is 30 and consumed is 33.
Expected error(const QByteArray &reply, qsizetype consumed, qsizetype before, const QList<QByteArray> &late = {})
{
    return { Verdict::Error, reply, consumed, late, -1, before };
}

void verify(const Frame &f, const Expected &e)
{
    // Compared as ints, so a mismatch is printed as numbers.
    QCOMPARE(int(f.verdict), int(e.verdict));
    // A NeedMore frame carries nothing taken yet, so reply, consumed, late and before are left
    // unchecked.
    if (e.verdict == Verdict::NeedMore) {
        QCOMPARE(f.settleMs, e.settleMs);
        return;
    }
    // Compared as spaced hex, so NUL, CR and LF bytes show up readably in a failure message.
    QCOMPARE(f.reply.toHex(' '), e.reply.toHex(' '));
    QCOMPARE(f.consumed, e.consumed);
    QCOMPARE(f.late, e.late);
    QCOMPARE(f.before, e.before);
}

// The texts owed in front, one letter each: A an acknowledgement (the
// check's "B1"), E the echo of 2 rows (" 3").
QList<OwedText> owed(const char *kinds)
{
    QList<OwedText> l;
    // Each letter adds one OwedText. Any letter other than E keeps a default-constructed OwedText,
    // and that is how the cases write A.
    for (const char *k = kinds; *k; ++k) {
        OwedText t;
        if (*k == 'E') {
            t.kind = OwedText::Kind::Echo;
            // Two rows, matching kRows, the row count of every sheet that follows an echo in these
            // cases.
            t.tmCount = 2;
        }
        l << t;
    }
    return l;
}

} // namespace

// Registering Expected lets it be a QTest data column fetched with QFETCH.
Q_DECLARE_METATYPE(Expected)

class TstReplyFramer : public QObject {
    Q_OBJECT
private slots:
    void sheet_data();
    void sheet();
    void sheetWaitOver_data();
    void sheetWaitOver();
    void resync_data();
    void resync();
    void text_data();
    void text();
};

// Each case gives the bytes received so far, the sheet length asked for, the letters of the texts
// owed in front, how long the line has been silent, and the frame FrameSheet must return.
void TstReplyFramer::sheet_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<QByteArray>("late");
    QTest::addColumn<int>("silentMs");
    QTest::addColumn<Expected>("expected");

    const QByteArray s = sheetOf();
    const QByteArray blank = sheetOf(kRows, '\0', '\0');
    const QByteArray h9 = sheetEndingWith("H9\r");
    // The tail "\r\0" lands at indexes 48 and 49, so a data CR sits two bytes before the closing
    // CR.
    const QByteArray crEarly = sheetEndingWith(QByteArray("\r") + '\0'); // a data byte 0D before the end
    // 25 NULs in front make 76 bytes, one blank row more than a sheet.
    const QByteArray tooLong = QByteArray(25, '\0') + s;
    // Every row starts with LF, so LF bytes appear inside the sheet as well as after it in the CR
    // LF cases.
    const QByteArray lfLead = sheetOf(kRows, '\n');
    const int quiet = QuietMs;

    // Exactly one sheet: taken once the line is quiet behind it, whatever its bytes.
    QTest::addRow("a sheet") << s << kLength << QByteArray() << quiet << take(Verdict::Sheet, s, kLength);
    // One millisecond short of QuietMs, the sheet is held back, and the expected settle time is
    // QuietMs itself.
    QTest::addRow("a sheet, not quiet yet") << s << kLength << QByteArray() << quiet - 1 << need(quiet);
    QTest::addRow("a blank sheet: 00 bytes from its first") << blank << kLength << QByteArray() << quiet
                                                             << take(Verdict::Sheet, blank, kLength);
    QTest::addRow("data bytes H9 CR at its very end") << h9 << kLength << QByteArray() << quiet
                                                      << take(Verdict::Sheet, h9, kLength);
    QTest::addRow("data byte 0D before its end") << crEarly << kLength << QByteArray() << quiet
                                                 << take(Verdict::Sheet, crEarly, kLength);
    QTest::addRow("lead bytes H") << sheetOf(kRows, 'H') << kLength << QByteArray() << quiet
                                  << take(Verdict::Sheet, sheetOf(kRows, 'H'), kLength);
    // The LF is consumed but kept out of the reply: 52 bytes consumed, 51 bytes in the reply.
    QTest::addRow("its LF: a CR LF reader") << s + '\n' << kLength << QByteArray() << quiet
                                            << take(Verdict::Sheet, s, kLength + 1);
    QTest::addRow("lead bytes 0A") << lfLead << kLength << QByteArray() << quiet << take(Verdict::Sheet, lfLead, kLength);
    QTest::addRow("lead bytes 0A, CR LF reader") << lfLead + '\n' << kLength << QByteArray() << quiet
                                                 << take(Verdict::Sheet, lfLead, kLength + 1);
    // The one limit: a reader that pauses the quiet time right behind a
    // sheet's length whose last byte is 0D, in a reply that goes on.
    QByteArray rowInFront = QByteArray(25, '\x80') + s;
    // Index 50 is the lead byte of the sheet's second row. Setting it to CR makes the first 51
    // bytes look like a whole sheet that ends in CR.
    rowInFront[kLength - 1] = '\r';
    // Cut at 51 bytes and quiet, these bytes are taken as a Sheet, even though in the full reply
    // they are not one.
    QTest::addRow("a sheet's length ending in 0D, quiet: taken") << rowInFront.left(kLength) << kLength << QByteArray()
                                                                << quiet << take(Verdict::Sheet, rowInFront.left(kLength), kLength);
    QTest::addRow("the same, the line not quiet yet") << rowInFront.left(kLength) << kLength << QByteArray() << quiet - 1
                                                      << need(quiet);

    // Anything beside the sheet keeps no line: every byte counted, once quiet.
    QTest::addRow("a row too many in front, 0D at a sheet's length") << rowInFront << kLength << QByteArray() << quiet
                                                                    << take(Verdict::Broken, rowInFront, rowInFront.size());
    QTest::addRow("a second CR behind it") << s + '\r' << kLength << QByteArray() << quiet
                                           << take(Verdict::Broken, s + '\r', kLength + 1);
    QTest::addRow("an error glued behind it") << s + "H1\r" << kLength << QByteArray() << quiet
                                              << take(Verdict::Broken, s + "H1\r", kLength + 3);
    // A stray byte after the sheet is not settled by QuietMs. The case asks for ShortReplyMs, and
    // the next row shows that silence makes it Broken.
    QTest::addRow("a stray byte behind it, quiet") << s + 'x' << kLength << QByteArray() << quiet << need(ShortReplyMs);
    QTest::addRow("a stray byte behind it") << s + 'x' << kLength << QByteArray() << ShortReplyMs
                                            << take(Verdict::Broken, s + 'x', kLength + 1);
    QTest::addRow("two LFs behind it") << s + "\n\n" << kLength << QByteArray() << ShortReplyMs
                                       << take(Verdict::Broken, s + "\n\n", kLength + 2);
    QTest::addRow("two sheets at once") << s + s << kLength << QByteArray() << quiet
                                        << take(Verdict::Broken, s + s, 2 * kLength);
    QTest::addRow("a blank row too many") << tooLong << kLength << QByteArray() << quiet
                                          << take(Verdict::Broken, tooLong, tooLong.size());
    // The sheet's 50 row bytes, two NULs, then CR: 53 bytes in all.
    const QByteArray twoNuls = s.chopped(1) + kNul + kNul + '\r';
    QTest::addRow("two NUL bytes before the CR") << twoNuls << kLength << QByteArray() << quiet
                                                 << take(Verdict::Broken, twoNuls, twoNuls.size());
    QTest::addRow("NUL before a sheet") << kNul + s << kLength << QByteArray() << quiet
                                        << take(Verdict::Broken, kNul + s, kLength + 1);
    QTest::addRow("LF before a sheet") << "\n" + s << kLength << QByteArray() << quiet
                                       << take(Verdict::Broken, "\n" + s, kLength + 1);
    QTest::addRow("CR LF before a sheet") << "\r\n" + s << kLength << QByteArray() << quiet
                                          << take(Verdict::Broken, "\r\n" + s, kLength + 2);

    // Shorter than a sheet: more may follow a CR inside its data.
    QTest::addRow("part of a sheet") << s.left(30) << kLength << QByteArray() << ShortReplyMs << need(-1);
    // Thirty-one bytes ending in CR. Quiet alone asks for ShortReplyMs, and that longer silence
    // makes them Broken.
    const QByteArray shorter = s.left(30) + '\r';
    QTest::addRow("shorter, ends with CR, quiet") << shorter << kLength << QByteArray() << quiet << need(ShortReplyMs);
    QTest::addRow("shorter, ends with CR, silent long") << shorter << kLength << QByteArray() << ShortReplyMs
                                                        << take(Verdict::Broken, shorter, shorter.size());
    // The tail "H1\r\0" sits at indexes 46 to 49. Keeping 49 bytes leaves the part ending 48 31
    // 0D, so with no silence the framer asks for the error guard.
    QTest::addRow("part ending in data bytes 48 31 0D") << sheetEndingWith("H1\r" + kNul).left(kLength - 2) << kLength
                                                        << QByteArray() << 0 << need(ErrorGuardMs);
    // With length 0 there is no sheet size to match, so after ShortReplyMs the whole sheet is
    // Broken.
    QTest::addRow("length not known") << s << qsizetype(0) << QByteArray() << ShortReplyMs
                                      << take(Verdict::Broken, s, s.size());

    // Reader errors: "H", a digit and CR once the reader stays silent for its guard.
    QTest::addRow("H1 CR, at once") << QByteArray("H1\r") << kLength << QByteArray() << 0 << need(ErrorGuardMs);
    QTest::addRow("H1 CR") << QByteArray("H1\r") << kLength << QByteArray() << ErrorGuardMs << error("H1\r", 3, 0);
    // The LF is consumed (4 bytes) but the reply stays "H1\r".
    QTest::addRow("H1 CR LF") << QByteArray("H1\r\n") << kLength << QByteArray() << ErrorGuardMs << error("H1\r", 4, 0);
    // With no digit after H, the error guard is not enough, and ShortReplyMs is asked for instead.
    QTest::addRow("H CR, no digit: the guard of a short reply") << QByteArray("H\r") << kLength << QByteArray()
                                                                << ErrorGuardMs << need(ShortReplyMs);
    QTest::addRow("H CR, no digit") << QByteArray("H\r") << kLength << QByteArray() << ShortReplyMs << error("H\r", 2, 0);
    QTest::addRow("Hq CR") << QByteArray("Hq\r") << kLength << QByteArray() << ShortReplyMs << error("Hq\r", 3, 0);
    // The error is cut out of the bytes: 30 sheet bytes come before it, and all 33 bytes are
    // consumed.
    QTest::addRow("part, then H9 CR") << s.left(30) + "H9\r" << kLength << QByteArray() << ErrorGuardMs
                                      << error("H9\r", 33, 30);
    QTest::addRow("part, then H9 CR LF") << s.left(30) + "H9\r\n" << kLength << QByteArray() << ErrorGuardMs
                                         << error("H9\r", 34, 30);
    QTest::addRow("part, then H9 CR, not silent yet") << s.left(30) + "H9\r" << kLength << QByteArray() << ErrorGuardMs - 1
                                                      << need(ErrorGuardMs);
    // H followed by a non-digit after sheet bytes gives Broken over all 33 bytes, not Error.
    QTest::addRow("part, then Hq CR: no error without its digit") << s.left(30) + "Hq\r" << kLength << QByteArray()
                                                                  << ShortReplyMs << take(Verdict::Broken, s.left(30) + "Hq\r", 33);
    // 49 sheet bytes and the error make 52, one more than kLength, and the result is still an
    // Error with before set to 49.
    QTest::addRow("nearly all, then H9 CR") << s.left(kLength - 2) + "H9\r" << kLength << QByteArray() << ErrorGuardMs
                                            << error("H9\r", kLength + 1, kLength - 2);
    // 73 bytes of the overlong reply plus "H9\r" keep its 76 bytes. Longer than a sheet, it is
    // Broken even though it ends like an error.
    const QByteArray rowTooManyH9 = tooLong.chopped(3) + "H9\r";
    QTest::addRow("a row too many, its data ending in H9 CR") << rowTooManyH9 << kLength << QByteArray() << quiet
                                                             << take(Verdict::Broken, rowTooManyH9, rowTooManyH9.size());
    QTest::addRow("error, length not known") << QByteArray("H5\r") << qsizetype(0) << QByteArray() << ErrorGuardMs
                                             << error("H5\r", 3, 0);

    // Text replies owed in front, each in its own form.
    QTest::addRow("late check, then the sheet") << "B1\r" + s << kLength << QByteArray("A") << quiet
                                                << take(Verdict::Sheet, s, kLength + 3, { "B1\r" });
    // Both LFs are consumed: 4 + 51 + 1 = 56 bytes, and the reply still excludes them.
    QTest::addRow("late check and the sheet, CR LF") << "B1\r\n" + s + '\n' << kLength << QByteArray("A") << quiet
                                                     << take(Verdict::Sheet, s, kLength + 5, { "B1\r" });
    // The check ends CR LF but the sheet ends with CR alone. These mixed endings make all 55 bytes
    // Broken.
    QTest::addRow("late check CR LF, the sheet CR alone") << "B1\r\n" + s << kLength << QByteArray("A") << quiet
                                                          << take(Verdict::Broken, "B1\r\n" + s, kLength + 4);
    // The owed texts are matched in the order of the letters, echo then check, so 3 + 3 + 51 = 57
    // bytes are consumed.
    QTest::addRow("late echo and check, then the sheet") << " 3\rB1\r" + s << kLength << QByteArray("EA") << quiet
                                                         << take(Verdict::Sheet, s, kLength + 6, { " 3\r", "B1\r" });
    // The echo owed is for two rows, so " 4" does not match it and the whole 54 bytes are Broken.
    QTest::addRow("an echo of other rows is no late text") << " 4\r" + s << kLength << QByteArray("E") << quiet
                                                           << take(Verdict::Broken, " 4\r" + s, kLength + 3);
    QTest::addRow("control bytes are no late text") << "\x01\x02\r" + s << kLength << QByteArray("A") << quiet
                                                    << take(Verdict::Broken, "\x01\x02\r" + s, kLength + 3);
    QTest::addRow("an error is no late text") << "H1\r" + s << kLength << QByteArray("A") << quiet
                                              << take(Verdict::Broken, "H1\r" + s, kLength + 3);
    // The owed text alone does not settle anything, even after ShortReplyMs.
    QTest::addRow("the late check alone: the sheet is still to come") << QByteArray("B1\r") << kLength << QByteArray("A")
                                                                      << ShortReplyMs << need(-1);
    QTest::addRow("check never answered, the sheet") << s << kLength << QByteArray("A") << quiet
                                                     << take(Verdict::Sheet, s, kLength);
    QByteArray textLike = s;
    // The first three bytes read like the owed check, but the 51 bytes are exactly a sheet, so
    // they are taken as one with nothing late.
    textLike.replace(0, 3, "B1\r");
    QTest::addRow("a sheet that starts like the late check") << textLike << kLength << QByteArray("A") << quiet
                                                             << take(Verdict::Sheet, textLike, kLength);
    // Twenty blank rows make 501 bytes, and that size is passed as the length.
    const QByteArray nuls20 = sheetOf(20, '\0', '\0');
    QTest::addRow("check and echo never answered, 20 blank rows") << nuls20 << qsizetype(nuls20.size()) << QByteArray("AE")
                                                                  << quiet << take(Verdict::Sheet, nuls20, nuls20.size());
    // The check goes to late, and before stays 0 although its three bytes came first. All six
    // bytes are consumed.
    QTest::addRow("late check, then an error") << QByteArray("B1\rH1\r") << kLength << QByteArray("A") << ErrorGuardMs
                                               << error("H1\r", 6, 0, { "B1\r" });
    QTest::addRow("an error alone, a check owed") << QByteArray("H1\r") << kLength << QByteArray("A") << ErrorGuardMs
                                                  << error("H1\r", 3, 0);
}

void TstReplyFramer::sheet()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, length);
    QFETCH(QByteArray, late);
    QFETCH(int, silentMs);
    QFETCH(Expected, expected);
    // constData is NUL-terminated, so owed walks the letters and an empty column gives an empty
    // list.
    verify(FrameSheet(bytes, length, owed(late.constData()), silentMs), expected);
}

// Cases for FrameSheetWaitOver, which takes no silence time. The sheet length is always kLength.
void TstReplyFramer::sheetWaitOver_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("late");
    QTest::addColumn<Expected>("expected");
    const QByteArray s = sheetOf();
    // With nothing received, or only the owed text, the framer still waits (settle time -1).
    QTest::addRow("nothing came") << QByteArray() << QByteArray() << need(-1);
    QTest::addRow("only the late check came") << QByteArray("B1\r") << QByteArray("A") << need(-1);
    // A partial sheet is Broken once the wait is over, with all its bytes consumed.
    QTest::addRow("part of a sheet") << s.left(30) << QByteArray() << take(Verdict::Broken, s.left(30), 30);
    QTest::addRow("the late check and part of a sheet") << "B1\r" + s.left(30) << QByteArray("A")
                                                        << take(Verdict::Broken, "B1\r" + s.left(30), 33);
    QTest::addRow("a sheet and a stray byte") << s + 'x' << QByteArray() << take(Verdict::Broken, s + 'x', kLength + 1);
}

// No byte came for the sheet's wait: the reply as it stands.
void TstReplyFramer::sheetWaitOver()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, late);
    QFETCH(Expected, expected);
    verify(FrameSheetWaitOver(bytes, kLength, owed(late.constData())), expected);
}

// Cases for FrameResync, with a flag telling whether a check was sent.
void TstReplyFramer::resync_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("checkSent");
    QTest::addColumn<int>("silentMs");
    QTest::addColumn<Expected>("expected");
    const QByteArray s = sheetOf();
    const int quiet = QuietMs;
    // A sheet with the check's answer not yet seen is held back (settle time -1).
    QTest::addRow("the late sheet, the check's answer still to come") << s << true << ShortReplyMs << need(-1);
    // Only the 51 sheet bytes are consumed as Late. The three answer bytes after them stay
    // unconsumed.
    QTest::addRow("the late sheet, then the answer") << s + "B1\r" << true << quiet << take(Verdict::Late, s, kLength);
    QTest::addRow("the same, not quiet yet") << s + "B1\r" << true << quiet - 1 << need(quiet);
    // The stray byte is counted into the late reply: 52 bytes.
    QTest::addRow("a stray byte behind the late sheet") << s + "xB1\r" << true << quiet
                                                        << take(Verdict::Late, s + 'x', kLength + 1);
    QTest::addRow("a second CR behind the late sheet") << s + "\rB1\r" << true << quiet
                                                       << take(Verdict::Late, s + '\r', kLength + 1);
    // Unlike FrameSheet, the LF after a late sheet stays in the reply, and the answer's bytes are
    // left unconsumed.
    QTest::addRow("the late sheet and the answer, CR LF") << s + "\nB1\r\n" << true << quiet
                                                          << take(Verdict::Late, s + '\n', kLength + 1);
    QTest::addRow("the answer alone") << QByteArray("B1\r") << true << quiet << take(Verdict::Answer, "B1\r", 3);
    QTest::addRow("the answer alone, CR LF") << QByteArray("B1\r\n") << true << quiet << take(Verdict::Answer, "B1\r", 4);
    // An error text does not count as the check's answer, so the framer keeps waiting.
    QTest::addRow("an error alone is no answer to the check") << QByteArray("H1\r") << true << ShortReplyMs << need(-1);
    QTest::addRow("the late error, then the answer") << QByteArray("H4\rB1\r") << true << quiet
                                                     << take(Verdict::Late, "H4\r", 3);
    QByteArray textLike = s;
    // Indexes 47 to 49 become "B1\r". Cutting off the last byte leaves 50 bytes that end like the
    // answer, and one millisecond short of quiet they are held back.
    textLike.replace(kLength - 4, 3, "B1\r");
    QTest::addRow("a late sheet whose data end like the answer, still sending") << textLike.left(kLength - 1) << true
                                                                               << quiet - 1 << need(quiet);
    // With no check sent, every byte on the quiet line, 55 here, becomes the late reply.
    QTest::addRow("no check sent: every byte of the quiet line") << s + 'x' + "H1\r" << false << quiet
                                                                 << take(Verdict::Late, s + "xH1\r", kLength + 4);
}

void TstReplyFramer::resync()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, checkSent);
    QFETCH(int, silentMs);
    QFETCH(Expected, expected);
    verify(FrameResync(bytes, checkSent, silentMs), expected);
}

// Cases for FrameText and, when late is true, FrameLateText.
void TstReplyFramer::text_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("late");
    QTest::addColumn<Expected>("expected");
    // The reply of the command awaited: complete when the bytes end with CR.
    QTest::addRow("B1 CR") << QByteArray("B1\r") << false << take(Verdict::Answer, "B1\r", 3);
    // One more byte after the CR means the reply does not end in CR, so the framer waits.
    QTest::addRow("B1 CR and one more byte") << QByteArray("B1\rX") << false << need(-1);
    // Text up to the final CR forms one reply, here all 6 bytes.
    QTest::addRow("then a byte and CR: one reply") << QByteArray("B1\rXY\r") << false << take(Verdict::Answer, "B1\rXY\r", 6);
    // The leading and trailing LF are consumed (5 bytes) but kept out of the reply.
    QTest::addRow("LF and NUL around it") << QByteArray("\nB1\r\n") << false << take(Verdict::Answer, "B1\r", 5);
    QTest::addRow("NUL alone") << QByteArray(2, '\0') << false << need(-1);
    // A late reply: a short text in front, else never answered.
    QTest::addRow("late B1 CR") << QByteArray("B1\rxyz") << true << take(Verdict::Answer, "B1\r", 3);
    QTest::addRow("late, its LF") << QByteArray("B1\r\nxyz") << true << take(Verdict::Answer, "B1\r", 4);
    QTest::addRow("late, still coming") << QByteArray("B1") << true << need(-1);
    // A sheet does not start with a late text, so the result is Broken with an empty reply and
    // nothing consumed.
    QTest::addRow("late, no text") << sheetOf() << true << take(Verdict::Broken, {}, 0);
    // Seventeen letters and CR count as too long for a late text, and nothing is consumed.
    QTest::addRow("late, too long a text") << QByteArray(17, 'A') + '\r' << true << take(Verdict::Broken, {}, 0);
}

void TstReplyFramer::text()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, late);
    QFETCH(Expected, expected);
    // The late column picks which framer is called. Both results go through the same verify.
    verify(late ? FrameLateText(bytes) : FrameText(bytes), expected);
}

QTEST_MAIN(TstReplyFramer)
#include "tst_replyframer.moc"
