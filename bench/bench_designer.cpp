// Prints what the design surface costs: opening a surface of 70 rows with 50
// field pictures, one full repaint of it, and one step of a field handle drag;
// then the time and memory of the design load of a definition whose fields
// each cover the whole sheet; then the time "FMT Aç" takes for a definition
// whose header or one field name is a single long line.
//
//   bench_designer [repetitions, default 20] [whole-sheet fields, default 300]
//                  [longest line in MB, default 10]
//
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.
#include "ansi.h"
#include "application.h"
#include "appdir.h"
#include "controlhandler.h"
#include "designgeometry.h"
#include "designstate.h"
#include "frmdesignu.h"
#include "mainfrmu.h"
#include "savefile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QMouseEvent>
#include <QScrollArea>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A surface as the design load leaves it: 70 rows, 50 fields of 1 to 3 cells.
std::unique_ptr<TFrmDesign> openSurface(TDesignState &state)
{
    state.StartRun();
    state.TmCount = 70;
    state.TmOnLeft = false;
    auto s = std::make_unique<TFrmDesign>(state);
    for (int n = 1; n <= 50; ++n) {
        state.FieldCount = n;
        DefinitionRow &row = state.Row(n);
        row.TmBas = QStringLiteral("01");
        row.YatDik = QStringLiteral("D");
        const int col = 1 + (n - 1) % 25 * 2;
        const int top = 1 + (n - 1) / 25 * 30;
        s->bevel1->setGeometry(DesignGeometry::CellsRect(top, col, top + 9, col + 1, false));
        state.ExistingField = false;
        state.NewField = true;
        TFrmDesign::RowValues v;
        v.values = QStringLiteral("0123456789");
        v.firstColumn = QStringLiteral("1");
        v.lastColumn = QStringLiteral("2");
        s->Alanolustur(n, QStringLiteral("Alan%1").arg(n), v);
    }
    state.NewField = false;
    return s;
}

// A figure of this process from /proc/self/status, in MB ("VmRSS", "VmHWM").
double statusMb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

// Sets the peak resident figure back to the present one.
void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// The design load of a definition of 70 rows whose fields all cover the whole
// sheet, through "Tasarım": seconds until the surface stands on the screen
// with every picture painted, and the memory the design takes then; then
// every picture drawn again, as an edit of its field draws it, and painted.
void wholeSheetLoad(int fields)
{
    QTemporaryDir dir;
    AppDirs::SetAppDirForTesting(dir.path());
    TMainFrm main;
    const QString values(70, u'A');
    QStringList lines{ QStringLiteral("70=50=3=D=BUYUK") };
    for (int n = 1; n <= fields; ++n)
        lines << QStringLiteral("01=70=50=01=H=D=%1=X=[F%2]").arg(values).arg(n);
    main.Definition.Open(SaveFile::EncodeLines(lines));
    main.TextToGrid();
    const double before = statusMb("VmRSS:");
    QElapsedTimer t;
    double seconds = 0, shownMb = 0, redrawSeconds = 0, redrawPeakMb = 0;
    int shown = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto *s = qobject_cast<TFrmDesign *>(QApplication::activeModalWidget());
        if (!s || !s->windowHandle() || !s->windowHandle()->isExposed())
            return;
        watch.stop();
        s->grab(); // every picture painted once
        seconds = t.nsecsElapsed() / 1e9;
        shownMb = statusMb("VmRSS:") - before;
        TDesignState &state = s->State();
        for (int n = 1; n <= fields; ++n)
            shown += state.Image(n) != nullptr;
        resetPeak();
        t.restart();
        TFrmDesign::RowValues v;
        v.values = values;
        v.firstColumn = QStringLiteral("1");
        v.lastColumn = QStringLiteral("50");
        for (int n = 1; n <= fields; ++n) {
            state.ExistingField = true;
            state.RowCancelled = false;
            s->Alanolustur(n, QStringLiteral("Alan%1").arg(n), v);
        }
        s->grab();
        redrawSeconds = t.nsecsElapsed() / 1e9;
        redrawPeakMb = statusMb("VmHWM:") - before;
        s->close();
    });
    watch.start(1);
    t.start();
    main.Button1Click();
    std::printf("design load of %d whole-sheet fields (850 x 1190 pixels each): surface shown and painted after "
                "%.1f s with %d pictures, taking %.0f MB; every picture drawn again and painted in %.1f s, "
                "at most %.0f MB\n",
                fields, seconds, shown, shownMb, redrawSeconds, redrawPeakMb);
    // Freed pictures stay with the C library's heap for the next ones.
    std::printf("after the surface closed, the process holds %.0f MB more than before the load\n",
                statusMb("VmRSS:") - before);
    AppDirs::SetAppDirForTesting(QString());
}

// "FMT Aç" through its dialog on a definition whose header (inHeader) or whose
// one field's name is a single line of megabytes MB, the main window on the
// screen: seconds until the command has returned and the window is painted.
double openLongLine(bool inHeader, double megabytes)
{
    QTemporaryDir dir;
    AppDirs::SetAppDirForTesting(dir.path());
    QDir(dir.path()).mkdir(QStringLiteral("fmt"));
    const QString name(qsizetype(megabytes * 1024 * 1024), u'A');
    const QStringList lines = inHeader
        ? QStringList{ QStringLiteral("60=48=3=T=") + name, QStringLiteral("01=10=01=01=H=D=0123456789=X=[NO]") }
        : QStringList{ QStringLiteral("60=48=3=T=UZUN"), QStringLiteral("01=10=01=01=H=D=0123456789=X=[") + name + u']' };
    QFile f(dir.filePath(QStringLiteral("fmt/UZUN.fmt")));
    if (!f.open(QIODevice::WriteOnly) || f.write(Ansi::encode(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"))) < 0)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(f.fileName()));
    f.close();
    double seconds = 0;
    {
        TMainFrm main;
        main.show();
        while (!main.windowHandle()->isExposed())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *d = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            answer.stop();
            d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(QStringLiteral("UZUN.fmt"));
            QMetaObject::invokeMethod(d, "accept");
        });
        answer.start(1);
        QElapsedTimer t;
        t.start();
        main.Button2Click();
        QApplication::processEvents();
        main.grab();
        seconds = t.nsecsElapsed() / 1e9;
        if (main.Memo2->Lines() != lines)
            std::fprintf(stderr, "the long line was not kept whole\n");
    }
    AppDirs::SetAppDirForTesting(QString());
    return seconds;
}

void longLines(int longestMb)
{
    for (const bool inHeader : { true, false }) {
        std::printf("\"FMT Aç\" on a definition whose %s is one line of", inHeader ? "header" : "field name");
        // Each twice the one before: a time proportional to the length doubles too.
        for (const double mb : { longestMb / 8.0, longestMb / 4.0, longestMb / 2.0, double(longestMb) }) {
            std::printf(" %.2f MB: %.2f s;", mb, openLongLine(inHeader, mb));
            std::fflush(stdout);
        }
        std::printf("\n");
    }
}

void send(QWidget *w, QEvent::Type type, const QPoint &at, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, at, w->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication app(argc, argv, QStringLiteral("Selvora FMT"));
    const int repetitions = qMax(1, argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20);
    const int wholeSheetFields = qMax(1, argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 300);
    const int longestMb = qMax(1, argc > 3 ? QString::fromLocal8Bit(argv[3]).toInt() : 10);

    TDesignState state;
    std::vector<double> opening, repaint, dragStep;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer t;
        t.start();
        auto s = openSurface(state);
        s->show();
        while (!s->windowHandle()->isExposed())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QApplication::processEvents();
        opening.push_back(t.nsecsElapsed() / 1e6);

        t.restart();
        s->repaint();
        repaint.push_back(t.nsecsElapsed() / 1e6);

        // A drag of field 1 by its frame, one move at a time.
        s->FHandler->SetControl(state.Image(1));
        TControlHandler *h = s->FHandler;
        const QPoint grip(20, 2);
        send(h, QEvent::MouseButtonPress, grip, Qt::LeftButton);
        for (int k = 1; k <= 40; ++k) {
            t.restart();
            send(h, QEvent::MouseMove, grip + QPoint(k * 3, k * 2), Qt::LeftButton);
            s->repaint(); // the picture painted at its new place (the whole window, at most)
            dragStep.push_back(t.nsecsElapsed() / 1e6);
        }
        send(h, QEvent::MouseButtonRelease, grip + QPoint(120, 80), Qt::NoButton);
        if (state.Image(1)->pos() == QPoint(17 * 50, 0))
            std::fprintf(stderr, "the drag did not move the field\n");
    }
    std::printf("surface of 70 rows with 50 fields: open and first show %.2f ms, full repaint %.2f ms, "
                "handle drag step %.3f ms (medians of %d runs; a drag step must stay well inside 16 ms)\n",
                median(opening), median(repaint), median(dragStep), repetitions);
    std::fflush(stdout);
    wholeSheetLoad(wholeSheetFields);
    std::fflush(stdout);
    longLines(longestMb);
    return 0;
}
