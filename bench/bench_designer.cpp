// Prints what the design surface costs: opening a surface of 70 rows with 50
// field pictures, one full repaint of it, and one step of a field handle drag.
//
//   bench_designer [repetitions, default 20]
//
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.
#include "application.h"
#include "controlhandler.h"
#include "designgeometry.h"
#include "designstate.h"
#include "frmdesignu.h"

#include <QElapsedTimer>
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
    return 0;
}
