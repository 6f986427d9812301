// Prints what reading costs the program: the decoding of one sheet of 63
// timing-mark rows with fields over all 48 columns, and a batch of simulated
// sheets read through the real main window, serial link and simulator.
//
//   bench_reading [sheets in the batch, default 1000] [decode iterations, default 20000]
//
// The batch runs at the program's own pace: its polling period and the quiet
// line it waits for behind every reply. BENCH_POLL_MS=n and BENCH_QUIET_MS=n
// set others, to see what the pace itself costs.
//
// The window is shown (offscreen unless QT_QPA_PLATFORM says otherwise), so
// the batch includes its painting; BENCH_HIDDEN=1 leaves it hidden. Then the
// cost of a key typed into, and of a sheet line added to, a data list of
// BENCH_LIST_LINES lines (default 200000).
#include "ansi.h"
#include "appdir.h"
#include "application.h"
#include "dialogs.h"
#include "omrokufrm.h"
#include "protocol.h"
#include "readingsession.h"
#include "readersimulator.h"
#include "sheetbuilder.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cstdio>
#include <ctime>
#include <time.h>

namespace {

// CPU time of the calling thread (the window thread: the program's side;
// the simulator answers from a thread of its own), in seconds.
double threadCpu()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

double processCpu() { return double(std::clock()) / CLOCKS_PER_SEC; }

// 63 rows, every one of the 48 columns covered: a name block and a number
// block read down the rows, and twelve answer columns of four choices read
// along the rows, 3024 positions in all.
QByteArray definitionText()
{
    QByteArray d = "63=48=3=D=DENEME SINAVI\r\n";
    d += "01=30=01=24=H=D=ABCÇDEFGĞHIİJKLMNOÖPRSŞTUÜVYZ =X=[ADI SOYADI]\r\n";
    d += "01=10=25=48=H=D=0123456789=X=[NUMARA]==0=S\r\n";
    d += "11=30=25=48=H=D=ABCDEFGHIJKLMNOPRSTU=X=[KITAPCIK]\r\n";
    for (int g = 0; g < 12; ++g) {
        const int first = 1 + 4 * g;
        d += "31=63=" + QByteArray::number(first).rightJustified(2, '0') + '='
            + QByteArray::number(first + 3).rightJustified(2, '0') + "=H=Y=ABCD=X=[CEVAP " + QByteArray::number(g + 1)
            + "]==0=*\r\n";
    }
    return d;
}

FormDefinition::Definition definition() { return FormDefinition::Parse(Ansi::decode(Ansi::encode(QString::fromUtf8(definitionText())))); }

// A sheet with a mark in most output positions, now and then none or two;
// fields with a check always pass it, so that a batch reads on.
QByteArray randomSheet(const FormDefinition::Definition &def, QRandomGenerator &rng)
{
    QMap<int, QString> values;
    for (int i = 0; i < def.fields.size(); ++i) {
        const FieldDefinition &f = def.fields.at(i);
        const int candidates = int(f.IsHorizontal() ? qAbs(f.SutunBit - f.Sutunbas) + 1 : qAbs(f.TmBit - f.TmBas) + 1);
        QString text;
        for (qint64 k = 0; k < f.Width(); ++k) {
            const int r = f.Kontrol.isEmpty() ? int(rng.bounded(100)) : 99;
            text += r < 5 ? u' ' : r < 8 ? u'*' : f.Deger.at(int(rng.bounded(qMin<int>(candidates, int(f.Deger.size())))));
        }
        values.insert(i, text);
    }
    return SheetBuilder::BuildSheet(def, values, 12);
}

// The decoding of one sheet as the reading does it: the session's own line
// maker, every field decoded, checked and joined into the line.
QString decodeSheet(const FormDefinition::Definition &def, const QByteArray &sheet, int minimum, double difference)
{
    return SheetLine::Decode(def.fields, sheet, minimum, difference).line;
}

void benchDecode(int iterations)
{
    const FormDefinition::Definition def = definition();
    QRandomGenerator rng(2024);
    QList<QByteArray> sheets;
    for (int i = 0; i < 64; ++i)
        sheets << randomSheet(def, rng);
    qsizetype checksum = 0;
    for (int i = 0; i < 200; ++i) // warm up
        checksum += decodeSheet(def, sheets.at(i % sheets.size()), 3, 3.0).size();
    QElapsedTimer t;
    const double cpu0 = threadCpu();
    t.start();
    for (int i = 0; i < iterations; ++i)
        checksum += decodeSheet(def, sheets.at(i % sheets.size()), 3, 3.0).count(u'*');
    const qint64 ns = t.nsecsElapsed();
    const double cpu = threadCpu() - cpu0;
    std::printf("decode: %d fields, %lld characters per line, %d rows x 48 columns (%lld bytes per reply)\n",
                int(def.fields.size()), qlonglong(decodeSheet(def, sheets.at(0), 3, 3.0).size()), def.header.TmSay,
                qlonglong(sheets.at(0).size()));
    std::printf("decode: %d sheets in %.1f ms: %.2f us per sheet wall, %.2f us CPU (checksum %lld)\n", iterations,
                double(ns) / 1e6, double(ns) / 1e3 / iterations, cpu * 1e6 / iterations, qlonglong(checksum));
}

int benchBatch(int sheetCount)
{
    QTemporaryDir dir;
    ReaderSimulator sim;
    if (!dir.isValid() || !sim.Start()) {
        std::fprintf(stderr, "batch: cannot start the simulator\n");
        return 1;
    }
    AppDirs::SetAppDirForTesting(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("Fmt"));
    auto write = [&](const QString &rel, const QByteArray &bytes) {
        QFile f(dir.path() + u'/' + rel);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    };
    write(QStringLiteral("Port.txt"), sim.SlavePath().toLatin1() + "\r\n");
    write(QStringLiteral("Fmt/bench.fmt"), Ansi::encode(QString::fromUtf8(definitionText())));
    QStringList messages;
    Dlg::SetInterceptor([&](const Dlg::Request &r) {
        messages << r.text;
        Dlg::Answer a;
        a.button = (r.buttons & Dlg::Ok) ? Dlg::Ok : Dlg::No;
        return a;
    });

    const FormDefinition::Definition def = definition();
    QRandomGenerator rng(7);
    QList<QByteArray> distinct;
    for (int i = 0; i < 100; ++i)
        distinct << randomSheet(def, rng);

    int result = 0;
    {
        TOmrOkuFrm w;
        if (!qEnvironmentVariableIsSet("BENCH_HIDDEN"))
            w.show();
        if (qEnvironmentVariableIsSet("BENCH_POLL_MS"))
            w.driver()->PollingDelay = qMax(1, qEnvironmentVariableIntValue("BENCH_POLL_MS"));
        if (qEnvironmentVariableIsSet("BENCH_QUIET_MS"))
            w.link()->QuietMs = qEnvironmentVariableIntValue("BENCH_QUIET_MS");
        std::printf("batch: polling every %d ms, quiet line %d ms\n", w.driver()->PollingDelay, w.link()->QuietMs);
        sim.SetReplyDelay(0);
        const int index = w.ComboBox1->findText(QStringLiteral("bench.fmt"));
        w.ComboBox1->setCurrentIndex(index);
        w.ComboBox1CloseUp();
        QElapsedTimer wait;
        wait.start();
        // The timing-mark echo must be in before the first request.
        while ((w.Baglanled->color() != QColor(Qt::green) || sim.Commands().size() < 2) && wait.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        wait.start();
        while (wait.elapsed() < 100)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (w.definitionTable()->RecordCount() != def.fields.size() || !messages.isEmpty()) {
            std::fprintf(stderr, "batch: the definition did not load: %s\n", qPrintable(messages.join(u'|')));
            return 1;
        }
        for (int i = 0; i < sheetCount; ++i)
            sim.QueueSheet(distinct.at(i % distinct.size()));
        w.DosyaAd->setText(QStringLiteral("bench"));

        // CPU of the window thread at every 200th line shows how the cost develops as the memo grows.
        QList<double> marks;
        QObject::connect(w.Sayac, &QSpinBox::valueChanged, &w, [&](int v) {
            if (v % 200 == 0)
                marks << threadCpu();
        });
        QElapsedTimer t;
        const double cpu0 = threadCpu();
        const double proc0 = processCpu();
        t.start();
        w.OKUMAClick();
        // The reading ends, for whatever reason, when the session is idle
        // again. The loop sleeps while nothing is to be done and wakes for
        // nothing of its own, so that the thread's CPU time is the
        // program's work alone.
        QEventLoop loop;
        QObject::connect(w.session(), &TReadingSession::StateChanged, &loop, [&](TReadingState state) {
            if (state == TReadingState::Idle)
                loop.quit();
        });
        QTimer::singleShot(600000, &loop, &QEventLoop::quit);
        loop.exec();
        const double wall = double(t.nsecsElapsed()) / 1e9;
        const double cpu = threadCpu() - cpu0;
        const double proc = processCpu() - proc0;
        const int lines = w.Memo3->document()->blockCount();
        const int read = w.Sayac->value();
        const int kept = int(w.session()->Lines().size());
        const int requests = int(sim.Received().count(Protocol::cmdReadSheet));
        std::printf("batch: %d sheets queued, %d lines read (%d in the session, %d blocks in the memo, %d sheet requests), "
                    "messages: %s\n",
                    sheetCount, read, kept, lines, requests, qPrintable(messages.join(u'|')));
        std::printf("batch: wall %.2f s (%.1f sheets/s, link and simulator included)\n", wall, read / wall);
        std::printf("batch: per sheet: wall %.2f ms, window thread CPU %.1f us (%.2f s in all, %.0f sheets/s of CPU)\n",
                    wall * 1e3 / qMax(1, read), cpu * 1e6 / qMax(1, read), cpu, read / cpu);
        std::printf("batch: whole process CPU (simulator thread included) %.2f s, %.1f us per sheet\n", proc,
                    proc * 1e6 / qMax(1, read));
        double previous = cpu0;
        QString blocks;
        for (qsizetype i = 0; i < marks.size(); ++i) {
            blocks += QStringLiteral(" %1").arg((marks.at(i) - previous) * 1e6 / 200.0, 0, 'f', 0);
            previous = marks.at(i);
        }
        std::printf("batch: window thread CPU per sheet, us, by 200 lines:%s\n", qPrintable(blocks));
        if (read != sheetCount || kept != sheetCount || messages != QStringList{ QStringLiteral("Tepside Kağıt Yok") })
            result = 1;
    }
    Dlg::SetInterceptor(nullptr);
    sim.Stop();
    return result;
}

// The operator types into a data list of many lines appended from a file
// (BENCH_LIST_LINES, default 200000), and sheet lines come in after them:
// the time each key and each line costs the window thread.
int benchTyping()
{
    const int count = qEnvironmentVariableIsSet("BENCH_LIST_LINES") ? qEnvironmentVariableIntValue("BENCH_LIST_LINES") : 200000;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    AppDirs::SetAppDirForTesting(dir.path());
    QDir(dir.path()).mkpath(QStringLiteral("Data"));
    QByteArray file;
    for (int i = 0; i < count; ++i)
        file += "SATIR " + QByteArray::number(i).rightJustified(7, '0') + " ABCDEFGHIJ 0123456789\r\n";
    {
        QFile f(dir.path() + QStringLiteral("/Data/liste.txt"));
        if (!f.open(QIODevice::WriteOnly) || f.write(file) != file.size())
            return 1;
    }
    Dlg::SetInterceptor([](const Dlg::Request &) {
        Dlg::Answer a;
        a.button = Dlg::Yes;
        return a;
    });
    int result = 0;
    {
        TOmrOkuFrm w;
        if (!qEnvironmentVariableIsSet("BENCH_HIDDEN"))
            w.show();
        w.DosyaAd->setText(QStringLiteral("liste"));
        w.DosyaAdButtonClick();
        w.Memo3->setFocus();
        QTextCursor c = w.Memo3->textCursor();
        c.setPosition(w.Memo3->document()->findBlockByNumber(count / 2).position());
        w.Memo3->setTextCursor(c);
        const int keys = 200;
        const double keyCpu0 = threadCpu();
        for (int i = 0; i < keys; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QCoreApplication::sendEvent(w.Memo3, &press);
        }
        QCoreApplication::processEvents();
        const double keyCpu = threadCpu() - keyCpu0;
        const int sheets = 1000;
        const double lineCpu0 = threadCpu();
        for (int i = 0; i < sheets; ++i)
            w.session()->Data()->Append(QStringLiteral("OKUNAN %1").arg(i));
        QCoreApplication::processEvents();
        const double lineCpu = threadCpu() - lineCpu0;
        const bool inStep = w.session()->Lines().size() == count + sheets
            && w.Memo3->document()->blockCount() == count + sheets
            && w.session()->Lines().at(count / 2).startsWith(QString(keys, u'x'));
        std::printf("typing: %d lines in the list: %.2f ms CPU per key typed, %.3f ms per sheet line added%s\n", count,
                    keyCpu * 1000 / keys, lineCpu * 1000 / sheets, inStep ? "" : " (the list and the memo differ!)");
        if (!inStep)
            result = 1;
    }
    Dlg::SetInterceptor(nullptr);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv, QStringLiteral("Selvora OMR"));
    const int sheets = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000;
    const int iterations = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 20000;
    benchDecode(qMax(1, iterations));
    std::fflush(stdout);
    const int typing = benchTyping();
    std::fflush(stdout);
    return benchBatch(qMax(1, sheets)) | typing;
}
