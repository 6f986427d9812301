// The reply framer: which received bytes are one sheet, a reader error, a
// text reply or a broken reply, for bytes as readers really send them.
#include "replyframer.h"

#include <QTest>

using namespace ReplyFramer;

namespace {

constexpr int kRows = 2;
constexpr qsizetype kLength = kRows * 25 + 1;

// A sheet of rows of a lead byte and 24 data bytes, then CR.
QByteArray sheetOf(int rows = kRows, char lead = '\0', char data = '\x11')
{
    QByteArray s;
    for (int r = 0; r < rows; ++r)
        s += lead + QByteArray(24, data);
    return s + '\r';
}

// A sheet whose first row is blank (lead byte 00, no mark) and whose last
// data bytes are given.
QByteArray sheetEndingWith(const QByteArray &tail)
{
    QByteArray s = sheetOf(kRows, '\0', '\0');
    s.replace(kLength - 1 - tail.size(), tail.size(), tail);
    return s;
}

const QByteArray kNul(1, '\0');

struct Expected {
    Verdict verdict;
    QByteArray reply;
    qsizetype consumed;
    QList<QByteArray> late;
    int settleMs;
};

Expected need(int settleMs) { return { Verdict::NeedMore, {}, 0, {}, settleMs }; }
Expected take(Verdict v, const QByteArray &reply, qsizetype consumed, const QList<QByteArray> &late = {})
{
    return { v, reply, consumed, late, -1 };
}

void verify(const Frame &f, const Expected &e)
{
    QCOMPARE(int(f.verdict), int(e.verdict));
    if (e.verdict == Verdict::NeedMore) {
        QCOMPARE(f.settleMs, e.settleMs);
        return;
    }
    QCOMPARE(f.reply.toHex(' '), e.reply.toHex(' '));
    QCOMPARE(f.consumed, e.consumed);
    QCOMPARE(f.late, e.late);
}

} // namespace

Q_DECLARE_METATYPE(Expected)

class TstReplyFramer : public QObject {
    Q_OBJECT
private slots:
    void sheet_data();
    void sheet();
    void resync_data();
    void resync();
    void text_data();
    void text();
};

void TstReplyFramer::sheet_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qsizetype>("length");
    QTest::addColumn<int>("lateTexts");
    QTest::addColumn<bool>("crLf");
    QTest::addColumn<int>("silentMs");
    QTest::addColumn<Expected>("expected");

    const QByteArray s = sheetOf();
    const QByteArray blank = sheetOf(kRows, '\0', '\0');
    const QByteArray h9 = sheetEndingWith("H9\r");
    const QByteArray crEarly = sheetEndingWith(QByteArray("\r") + '\0'); // a data byte 0D before the end
    const QByteArray tooLong = QByteArray(25, '\0') + s;

    // Exactly one sheet: taken at once, whatever its bytes.
    QTest::addRow("a sheet") << s << kLength << 0 << false << 0 << take(Verdict::Sheet, s, kLength);
    QTest::addRow("a blank sheet: 00 bytes from its first") << blank << kLength << 0 << false << 0
                                                             << take(Verdict::Sheet, blank, kLength);
    QTest::addRow("data bytes H9 CR at its very end") << h9 << kLength << 0 << false << 0 << take(Verdict::Sheet, h9, kLength);
    QTest::addRow("data byte 0D before its end, all in") << crEarly << kLength << 0 << false << 0
                                                         << take(Verdict::Sheet, crEarly, kLength);
    QTest::addRow("lead bytes H") << sheetOf(kRows, 'H') << kLength << 0 << false << 0
                                  << take(Verdict::Sheet, sheetOf(kRows, 'H'), kLength);

    // Bytes behind a sheet never change or delay it; they are left over.
    QTest::addRow("a second CR behind it") << s + '\r' << kLength << 0 << false << 0 << take(Verdict::Sheet, s, kLength);
    QTest::addRow("an error glued behind it") << s + "H1\r" << kLength << 0 << false << 0 << take(Verdict::Sheet, s, kLength);
    QTest::addRow("a stray byte behind it") << s + 'x' << kLength << 0 << false << 0 << take(Verdict::Sheet, s, kLength);
    QTest::addRow("its LF, CR LF reader") << s + '\n' << kLength << 0 << true << 0 << take(Verdict::Sheet, s, kLength);
    // A row too many in front, and a data byte 0D where a sheet would end:
    // what is in already behind that CR makes it one reply too long.
    QByteArray rowInFront = QByteArray(25, '\0') + s;
    rowInFront[kLength - 1] = '\r';
    QTest::addRow("a row too many in front, CR at a sheet's length") << rowInFront << kLength << 0 << false << ErrorGuardMs
                                                                    << take(Verdict::Broken, rowInFront, rowInFront.size());
    QTest::addRow("two sheets at once") << s + s << kLength << 0 << false << ErrorGuardMs
                                        << take(Verdict::Broken, s + s, 2 * kLength);

    // Still coming.
    QTest::addRow("part of a sheet") << s.left(30) << kLength << 0 << false << 0 << need(-1);
    QTest::addRow("part ending in a data byte 0D") << crEarly.left(kLength - 2) << kLength << 0 << false << 0
                                                   << need(ShortReplyMs);
    QTest::addRow("part ending in data bytes 48 31 0D") << sheetEndingWith("H1\r" + kNul).left(kLength - 2) << kLength
                                                        << 0 << false << 0 << need(ErrorGuardMs);

    // No reading as one sheet: broken once the reader stops, every byte counted.
    QTest::addRow("a blank row too many, still sending") << tooLong << kLength << 0 << false << 0 << need(ErrorGuardMs);
    QTest::addRow("a blank row too many") << tooLong << kLength << 0 << false << ErrorGuardMs
                                          << take(Verdict::Broken, tooLong, tooLong.size());
    const QByteArray twoNuls = s.chopped(1) + kNul + kNul + '\r';
    QTest::addRow("two NUL bytes before the CR") << twoNuls << kLength << 0 << false << ErrorGuardMs
                                                 << take(Verdict::Broken, twoNuls, twoNuls.size());
    QTest::addRow("NUL before a sheet: a lead byte 00 as well?") << kNul + s << kLength << 0 << false << ErrorGuardMs
                                                                 << take(Verdict::Broken, kNul + s, kLength + 1);
    QTest::addRow("LF before a sheet, reader not known for CR LF") << "\n" + s << kLength << 0 << false << ErrorGuardMs
                                                                   << take(Verdict::Broken, "\n" + s, kLength + 1);
    const QByteArray shorter = s.left(30) + '\r';
    QTest::addRow("shorter, ends with CR, silent a while") << shorter << kLength << 0 << false << ErrorGuardMs
                                                           << need(ShortReplyMs);
    QTest::addRow("shorter, ends with CR, silent long") << shorter << kLength << 0 << false << ShortReplyMs
                                                        << take(Verdict::Broken, shorter, shorter.size());
    QTest::addRow("length not known") << s << qsizetype(0) << 0 << false << ShortReplyMs
                                      << take(Verdict::Broken, s, s.size());

    // Reader errors: complete once the reader stays silent for the guard.
    QTest::addRow("H1 CR, at once") << QByteArray("H1\r") << kLength << 0 << false << 0 << need(ErrorGuardMs);
    QTest::addRow("H1 CR") << QByteArray("H1\r") << kLength << 0 << false << ErrorGuardMs
                           << take(Verdict::Error, "H1\r", 3);
    QTest::addRow("H CR, no digit") << QByteArray("H\r") << kLength << 0 << false << ErrorGuardMs
                                    << take(Verdict::Error, "H\r", 2);
    QTest::addRow("Hq CR") << QByteArray("Hq\r") << kLength << 0 << false << ErrorGuardMs << take(Verdict::Error, "Hq\r", 3);
    QTest::addRow("H1 CR LF, CR LF reader") << QByteArray("H1\r\n") << kLength << 0 << true << ErrorGuardMs
                                            << take(Verdict::Error, "H1\r", 3);
    QTest::addRow("part, then H9 CR") << s.left(30) + "H9\r" << kLength << 0 << false << ErrorGuardMs
                                      << take(Verdict::Error, "H9\r", 33);
    QTest::addRow("part, then H9 CR, not silent yet") << s.left(30) + "H9\r" << kLength << 0 << false << 100
                                                      << need(ErrorGuardMs);
    QTest::addRow("nearly all, then H9 CR: longer than a sheet in all") << s.left(kLength - 2) + "H9\r" << kLength << 0
                                                                       << false << ErrorGuardMs
                                                                       << take(Verdict::Error, "H9\r", kLength + 1);
    const QByteArray rowTooManyH9 = tooLong.chopped(3) + "H9\r";
    QTest::addRow("a row too many, its data ending in H9 CR") << rowTooManyH9 << kLength << 0 << false << ErrorGuardMs
                                                             << take(Verdict::Broken, rowTooManyH9, rowTooManyH9.size());
    QTest::addRow("error, length not known") << QByteArray("H5\r") << qsizetype(0) << 0 << false << ErrorGuardMs
                                             << take(Verdict::Error, "H5\r", 3);

    // Late text replies of commands sent before the request.
    QTest::addRow("late check, then the sheet") << "B1\r" + s << kLength << 1 << false << 0
                                                << take(Verdict::Sheet, s, kLength + 3, { "B1\r" });
    QTest::addRow("late check with CR LF, then the sheet") << "B1\r\n" + s << kLength << 1 << true << 0
                                                           << take(Verdict::Sheet, s, kLength + 4, { "B1\r" });
    QTest::addRow("late echo and check, then the sheet") << " 3\rB1\r" + s << kLength << 2 << false << 0
                                                         << take(Verdict::Sheet, s, kLength + 6, { " 3\r", "B1\r" });
    QTest::addRow("check never answered, the sheet") << s << kLength << 1 << false << 0 << take(Verdict::Sheet, s, kLength);
    const QByteArray nuls20 = sheetOf(20, '\0', '\0');
    QTest::addRow("check and echo never answered, 20 blank rows") << nuls20 << qsizetype(nuls20.size()) << 2 << false
                                                                  << 0 << take(Verdict::Sheet, nuls20, nuls20.size());
    QTest::addRow("late check, then an error") << QByteArray("B1\rH1\r") << kLength << 1 << false << ErrorGuardMs
                                               << take(Verdict::Error, "H1\r", 6, { "B1\r" });
    QTest::addRow("an error is no late text") << QByteArray("H1\r") << kLength << 1 << false << ErrorGuardMs
                                              << take(Verdict::Error, "H1\r", 3);
    // A sheet whose first bytes look like a text reply: a later start could
    // still complete, so the reader's silence decides.
    QByteArray textLike = s;
    textLike.replace(0, 3, "AB\r");
    QTest::addRow("sheet that starts like a text, still sending") << textLike << kLength << 1 << false << 0
                                                                  << need(ErrorGuardMs);
    QTest::addRow("sheet that starts like a text") << textLike << kLength << 1 << false << ErrorGuardMs
                                                   << take(Verdict::Sheet, textLike, kLength);
    // Two readings: a sheet from the first byte, and a late text and a sheet.
    QByteArray both = "AB\r" + s;
    both[kLength - 1] = '\r';
    QTest::addRow("two readings") << both << kLength << 1 << false << ErrorGuardMs
                                  << take(Verdict::Broken, both, both.size());
}

void TstReplyFramer::sheet()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qsizetype, length);
    QFETCH(int, lateTexts);
    QFETCH(bool, crLf);
    QFETCH(int, silentMs);
    QFETCH(Expected, expected);
    Line line;
    line.crLf = crLf;
    verify(FrameSheet(bytes, length, lateTexts, line, silentMs), expected);
}

void TstReplyFramer::resync_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("checkSent");
    QTest::addColumn<int>("silentMs");
    QTest::addColumn<Expected>("expected");
    const QByteArray s = sheetOf();
    QTest::addRow("the late sheet") << s << true << 0 << take(Verdict::Late, s, kLength);
    QTest::addRow("the late sheet, then the answer") << s + "B1\r" << true << 0 << take(Verdict::Late, s, kLength);
    QTest::addRow("the answer alone") << QByteArray("B1\r") << true << ErrorGuardMs << take(Verdict::Answer, "B1\r", 3);
    QTest::addRow("the answer alone, at once") << QByteArray("B1\r") << true << 0 << need(ErrorGuardMs);
    QTest::addRow("the late error, then the answer") << QByteArray("H4\rB1\r") << true << 0 << take(Verdict::Late, "H4\r", 3);
    QByteArray textLike = s;
    textLike.replace(0, 3, "B1\r");
    QTest::addRow("a late sheet that starts like the answer") << textLike.left(20) << true << 0 << need(-1);
    QTest::addRow("it comes whole") << textLike << true << 0 << take(Verdict::Late, textLike, kLength);
    QTest::addRow("no check sent: a text is the late reply") << QByteArray("H1\r") << false << ErrorGuardMs
                                                             << take(Verdict::Late, "H1\r", 3);
    const QByteArray junk = QByteArray(60, '\x11');
    QTest::addRow("no sheet at its length") << junk << true << ErrorGuardMs << take(Verdict::Broken, junk, 60);
}

void TstReplyFramer::resync()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, checkSent);
    QFETCH(int, silentMs);
    QFETCH(Expected, expected);
    verify(FrameResync(bytes, kLength, checkSent, Line {}, silentMs), expected);
}

void TstReplyFramer::text_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("late");
    QTest::addColumn<bool>("crLf");
    QTest::addColumn<Expected>("expected");
    // The reply of the command awaited: complete when the bytes end with CR.
    QTest::addRow("B1 CR") << QByteArray("B1\r") << false << false << take(Verdict::Answer, "B1\r", 3);
    QTest::addRow("B1 CR and one more byte") << QByteArray("B1\rX") << false << false << need(-1);
    QTest::addRow("then a byte and CR: one reply") << QByteArray("B1\rXY\r") << false << false
                                                   << take(Verdict::Answer, "B1\rXY\r", 6);
    QTest::addRow("LF and NUL around it") << QByteArray("\nB1\r\n") << false << false << take(Verdict::Answer, "B1\r", 5);
    QTest::addRow("NUL alone") << QByteArray(2, '\0') << false << false << need(-1);
    // A late reply: a short text in front, else never answered.
    QTest::addRow("late B1 CR") << QByteArray("B1\rxyz") << true << false << take(Verdict::Answer, "B1\r", 3);
    QTest::addRow("late, CR LF reader") << QByteArray("B1\r\nxyz") << true << true << take(Verdict::Answer, "B1\r", 4);
    QTest::addRow("late, still coming") << QByteArray("B1") << true << false << need(-1);
    QTest::addRow("late, no text") << sheetOf() << true << false << take(Verdict::Broken, {}, 0);
    QTest::addRow("late, too long a text") << QByteArray(17, 'A') + '\r' << true << false << take(Verdict::Broken, {}, 0);
}

void TstReplyFramer::text()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, late);
    QFETCH(bool, crLf);
    QFETCH(Expected, expected);
    Line line;
    line.crLf = crLf;
    verify(late ? FrameLateText(bytes, line) : FrameText(bytes), expected);
}

QTEST_MAIN(TstReplyFramer)
#include "tst_replyframer.moc"
