#include "linkproperty.h"
#include "manualclock.h"
#include "protocol.h"
#include "readersimulator.h"
#include "readingsession.h"
#include "sheetbuilder.h"
#include "definitiontable.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

#include <memory>

namespace LinkProperty {

namespace {

// 20 rows, a sheet reply of 501 bytes; sheet n reads as the line "%04d".
const char *const kDefinition = "20=48=3=D=OZELLIK\r\n"
                                "01=10=01=04=H=D=0123456789=X=[NO]\r\n";
constexpr int kRows = 20;
constexpr qsizetype kLength = kRows * SheetBuilder::BytesPerRow + 1;
const QString kTrayEmpty = QStringLiteral("Tepside Kağıt Yok");

QString LineOf(int n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }

// A byte as a reader's data holds them, the ones that look like a line
// end, an error or a check's answer often among them.
char DataByte(Dice &d)
{
    static const char kTricky[] = { '\r', '\n', 'H', '1', '9', 'B', '\0', char(0x80), char(0xFF) };
    if (d.Chance(30))
        return kTricky[d.Below(sizeof kTricky)];
    return char(d.Below(256));
}

// Sheet n as the reader sends it: the marks of its number, every byte no
// field reads random.
QByteArray SheetOf(int n, Dice &d)
{
    static const FormDefinition::Definition def = FormDefinition::Parse(QString::fromLatin1(kDefinition));
    QByteArray s = SheetBuilder::BuildSheet(def, { { 0, LineOf(n) } });
    for (qsizetype i = 0; i + 1 < s.size(); ++i) {
        const qsizetype row = i / SheetBuilder::BytesPerRow;
        const qsizetype at = i % SheetBuilder::BytesPerRow;
        if (row >= 10 || (at != 1 && at != 2))
            s[i] = DataByte(d);
    }
    return s;
}

// The silent simulator only takes the program's bytes off the line: every
// reply comes from the script, straight into the link.
ReaderSimulator &Sink()
{
    static ReaderSimulator *sim = [] {
        auto *s = new ReaderSimulator;
        s->Start();
        s->SetSilent(true);
        return s;
    }();
    return *sim;
}

struct Piece {
    QByteArray bytes;
    qint64 pauseMs = 0; // before it
};

class Batch {
public:
    explicit Batch(Dice &dice)
        : d(dice)
    {
        session.Link()->SetClock(&clock);
        session.Driver()->PortName = Sink().SlavePath();
        const FormDefinition::Definition definition = FormDefinition::Parse(QString::fromLatin1(kDefinition));
        FormHeader header = definition.header;
        header.TmSay = kRows;
        header.MinOkuma = 3;
        session.Definition()->Load(header, definition.fields);
        session.SetDifferenceValue(3);
        session.SetDataFileName(QStringLiteral("veri"));
        QObject::connect(&session, &TReadingSession::Message, &session, [this](const TSessionMessage &m) {
            messages << m.text;
            story << QStringLiteral("  message: ") + QString(m.text).replace(QStringLiteral("\r\n"), QStringLiteral(" / "));
        });
        QObject::connect(session.Link(), &TReaderLink::Sent, &session, [this](const QByteArray &b) { sent << b; });
    }

    QString Run();

private:
    void Pump()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    void Advance(qint64 ms)
    {
        while (ms > 0) {
            const qint64 step = std::min<qint64>(ms, 100);
            clock.Advance(step);
            Pump();
            ms -= step;
        }
    }
    void Feed(const QList<Piece> &pieces)
    {
        for (const Piece &p : pieces) {
            Advance(p.pauseMs);
            if (!p.bytes.isEmpty())
                session.Link()->Receive(p.bytes);
            Pump();
        }
    }
    // The bytes in random chunks, each after a pause below the quiet time.
    QList<Piece> Chunked(const QByteArray &bytes, qint64 firstPause)
    {
        QList<Piece> out;
        const int mode = int(d.Below(4));
        for (qsizetype at = 0; at < bytes.size();) {
            qsizetype n = mode == 0 ? bytes.size() : mode == 1 ? 1 + d.Below(12) : mode == 2 ? 1 + d.Below(120) : 115;
            n = std::min(n, bytes.size() - at);
            Piece p;
            p.bytes = bytes.mid(at, n);
            p.pauseMs = out.isEmpty() ? firstPause : d.Below(quint32(session.Link()->QuietMs));
            out << p;
            at += n;
        }
        return out;
    }
    int SheetRequests() const { return int(sent.count(Protocol::cmdReadSheet)); }
    void Answer(int request);

    Dice &d;
    TManualClock clock;
    TReadingSession session;
    QStringList messages;
    QList<QByteArray> sent;
    QStringList story;

    int tray = 0;        // sheets in the tray
    int fed = 0;         // sheets the reader has fed
    int firstFault = -1; // the first sheet fed by a reply that is not exactly one sheet
    bool faults = false;
    bool late = false;   // a reply came after the sheet's wait
    bool lateCheck = false;
    QByteArray end = "\r"; // how this reader ends its replies
    QList<int> goodReplies; // sheets whose reply was one sheet
};

// The reader's answer to one sheet request.
void Batch::Answer(int request)
{
    const qint64 delay = d.Below(200);
    // The check's and the echo's answers, late, in the order of their commands.
    QByteArray front;
    if (request == 1 && lateCheck)
        front = "B1" + end + ' ' + QByteArray::number(kRows + 1) + end;
    if (fed == tray) {
        // The tray is empty.
        story << QStringLiteral("request %1: tray empty").arg(request);
        Feed(Chunked(front + "H1" + end, delay));
        return;
    }
    const int n = ++fed;
    QByteArray sheet = SheetOf(n, d).chopped(1) + end;
    const auto fault = [&](const QString &what) {
        faults = true;
        if (firstFault < 0)
            firstFault = n;
        story << QStringLiteral("request %1: sheet %2, %3").arg(request).arg(n).arg(what);
    };
    const int kind = d.Chance(55) ? 0 : int(1 + d.Below(11));
    const qsizetype row = qsizetype(d.Below(kRows)) * SheetBuilder::BytesPerRow;
    switch (kind) {
    case 0:
        goodReplies << n;
        story << QStringLiteral("request %1: sheet %2%3").arg(request).arg(n).arg(sheet.endsWith('\n') ? ", CR LF" : "");
        break;
    case 1:
        sheet.insert(d.Below(quint32(sheet.size())), DataByte(d));
        fault(QStringLiteral("a byte inserted"));
        break;
    case 2:
        sheet.remove(d.Below(quint32(sheet.size())), 1);
        fault(QStringLiteral("a byte deleted"));
        break;
    case 3:
        sheet.insert(row, sheet.mid(row, SheetBuilder::BytesPerRow));
        fault(QStringLiteral("a row doubled"));
        break;
    case 4:
        sheet.remove(row, SheetBuilder::BytesPerRow);
        fault(QStringLiteral("a row dropped"));
        break;
    case 5: {
        static const QByteArray kBefore[] = { QByteArray(1, '\0'), "\n", "\r\n", "B1\r", "H1\r", "\r", "x" };
        sheet.prepend(kBefore[d.Below(7)]);
        fault(QStringLiteral("bytes before"));
        break;
    }
    case 6: {
        static const QByteArray kBehind[] = { "x", "\r", "H1\r", "\n\n", "\r\n", QByteArray(1, '\0') };
        sheet += kBehind[d.Below(6)];
        fault(QStringLiteral("bytes behind"));
        break;
    }
    case 7: {
        // A row too many in front, its lead byte where the sheet would end.
        QByteArray extra(SheetBuilder::BytesPerRow, char(0x80));
        sheet.prepend(extra);
        sheet[kLength - 1] = '\r';
        fault(QStringLiteral("a row too many in front, 0D at the sheet's length"));
        break;
    }
    case 8: {
        // Part of the sheet, then the reader's error; what is left of it may follow later.
        const qsizetype part = 1 + d.Below(quint32(kLength - 2));
        QByteArray rest = sheet.mid(part);
        sheet = sheet.left(part) + 'H' + char('0' + d.Below(10)) + end;
        fault(QStringLiteral("%1 bytes, then an error").arg(part));
        Feed(Chunked(front + sheet, delay));
        if (d.Chance(50)) {
            Advance(ReplyFramer::ErrorGuardMs + 20);
            Feed(Chunked(rest, 0));
        }
        return;
    }
    case 9:
        if (fed < tray) {
            sheet += SheetOf(++fed, d).chopped(1) + end;
            fault(QStringLiteral("and sheet %1 in one reply").arg(fed));
        } else {
            sheet += sheet;
            fault(QStringLiteral("sent twice"));
        }
        break;
    case 10:
        late = true;
        fault(QStringLiteral("after the sheet's wait"));
        Advance(session.Link()->SheetWaitMs + d.Below(3000));
        break;
    default: {
        // A longer reply whose byte at the sheet's length is 0D.
        sheet.insert(d.Below(quint32(kLength)), QByteArray(1 + d.Below(30), DataByte(d)));
        sheet[kLength - 1] = '\r';
        fault(QStringLiteral("longer, 0D at the sheet's length"));
        break;
    }
    }
    Feed(Chunked(front + sheet, delay));
}

QString Batch::Run()
{
    tray = 1 + int(d.Below(10));
    lateCheck = d.Chance(15);
    if (d.Chance(25))
        end = "\r\n";
    story << QStringLiteral("%1 sheets%2%3")
                 .arg(tray)
                 .arg(end.size() > 1 ? ", CR LF" : "")
                 .arg(lateCheck ? ", the check answered late, in front of the first sheet" : "");

    session.Connect();
    session.TellRowCount();
    Pump();
    if (lateCheck) {
        // The check's and the echo's waits end before the reader answers.
        session.StartBatch();
        Advance(2 * session.Link()->ReplyWaitMs);
    } else {
        Feed({ { "B1" + end, 1 } });
        Feed({ { QByteArray(" ") + QByteArray::number(kRows + 1) + end, 1 } });
        Advance(session.Link()->QuietMs);
        session.StartBatch();
    }

    int answered = 0;
    qint64 idle = 0;
    for (int step = 0; step < 100000 && idle < 3000; ++step) {
        Pump();
        if (SheetRequests() > answered) {
            Answer(++answered);
            idle = 0;
            continue;
        }
        // Small steps while a reading runs, so each request is answered as it goes out.
        const qint64 ms = session.State() == TReadingState::Idle ? 100 : 10;
        Advance(ms);
        idle += session.State() == TReadingState::Idle ? ms : 0;
    }

    // What must hold.
    QStringList wrong;
    const QStringList &lines = session.Lines();
    const int expectedKept = firstFault < 0 ? fed : firstFault - 1;
    QStringList expected;
    for (int i = 1; i <= expectedKept; ++i)
        expected << LineOf(i);
    if (lines != expected)
        wrong << QStringLiteral("lines kept: %1; the sheets fed before the first fault: %2")
                     .arg(lines.join(u' '), expected.join(u' '));
    for (const QString &l : lines)
        if (!goodReplies.contains(l.toInt()))
            wrong << QStringLiteral("line %1 kept from a reply that was not one sheet").arg(l);
    const bool unkept = lines.size() < fed;
    if (unkept && std::all_of(messages.cbegin(), messages.cend(), [](const QString &m) { return m == kTrayEmpty; }))
        wrong << QStringLiteral("sheets fed but not kept, and no message but the end of the tray");
    if (!faults && messages != QStringList { kTrayEmpty })
        wrong << QStringLiteral("a batch without a fault did not end with the end of the tray alone");
    if (!late)
        for (const QString &m : messages)
            if (m.contains(QStringLiteral("cevap vermiyor")) || m.contains(QStringLiteral("cevabı gelmedi")))
                wrong << QStringLiteral("a message that the reader did not answer, though it answered in time");
    if (messages.filter(QStringLiteral("tekrar okutun")).size() > 1)
        wrong << QStringLiteral("a sheet is asked to be fed again more than once");
    if (wrong.isEmpty())
        return {};
    return (wrong + story).join(u'\n');
}

} // namespace

QString RunBatch(Dice &dice)
{
    Batch b(dice);
    return b.Run();
}

} // namespace LinkProperty
