// omrsim: plays the optical reader on a pseudo-terminal for manual runs of
// the reader program.
//   omrsim --fmt <definition file> [--sheets N] [--port-file <Port.txt>] [--seed S]
#include "errors.h"
#include "formdefinition.h"
#include "readersimulator.h"
#include "sheetbuilder.h"
#include "strutils.h"

#include <QFile>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <mutex>
#include <pthread.h>
#include <random>

namespace {

// Main returns this 2 for any argument it cannot parse.
int Usage()
{
    std::fprintf(stderr, "usage: omrsim --fmt <definition file> [--sheets N] [--port-file <Port.txt>] [--seed S]\n");
    return 2;
}

// One plausible value per output position of every decoded field.
QMap<int, QString> RandomValues(const FormDefinition::Definition &def, std::mt19937 &rng)
{
    QMap<int, QString> values;
    for (int i = 0; i < def.fields.size(); ++i) {
        const FieldDefinition &f = def.fields.at(i);
        // Only fields with a blank Sabit get a value, keyed by their index in def.fields.
        if (!StrUtils::Trim(f.Sabit).isEmpty())
            continue;
        // A horizontal field offers its column span, others their row span; e.g. Sutunbas 3 and
        // SutunBit 7 give 5 candidates, limited to the length of Deger.
        const int candidates = f.IsHorizontal() ? qAbs(f.SutunBit - f.Sutunbas) + 1 : qAbs(f.TmBit - f.TmBas) + 1;
        const int usable = int(qMin<qsizetype>(candidates, f.Deger.size()));
        if (usable <= 0)
            continue;
        // Fields checked for blanks or numbers get no gaps.
        const bool blanks = f.Kontrol != QLatin1String("B") && f.Kontrol != QLatin1String("S");
        QString text;
        // Each of Width positions is a space about one time in ten when gaps are allowed,
        // otherwise one of the first usable characters of Deger.
        for (qint64 p = 0; p < f.Width(); ++p) {
            if (blanks && rng() % 10 == 0)
                text += u' ';
            else
                text += f.Deger.at(int(rng() % unsigned(usable)));
        }
        values.insert(i, text);
    }
    return values;
}

} // namespace

int main(int argc, char **argv)
{
    QString fmt, portFile;
    int sheets = 20;
    unsigned seed = 1;
    // Each option takes the following argument as its value; an unknown option, or an option with
    // no value after it, ends in Usage.
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        const QString next = i + 1 < argc ? QString::fromLocal8Bit(argv[i + 1]) : QString();
        bool ok = true;
        if (a == QLatin1String("--fmt") && i + 1 < argc)
            fmt = next;
        else if (a == QLatin1String("--port-file") && i + 1 < argc)
            portFile = next;
        else if (a == QLatin1String("--sheets") && i + 1 < argc)
            sheets = next.toInt(&ok);
        else if (a == QLatin1String("--seed") && i + 1 < argc)
            seed = next.toUInt(&ok);
        else
            return Usage();
        // A value that does not parse, or a negative sheet count, is rejected; ++i then skips the
        // value just used.
        if (!ok || sheets < 0)
            return Usage();
        ++i;
    }
    if (fmt.isEmpty())
        return Usage();

    FormDefinition::Definition def;
    try {
        def = FormDefinition::Parse(FormDefinition::ReadFileText(fmt));
    } catch (const EAppError &e) {
        std::fprintf(stderr, "omrsim: %s\n", qPrintable(e.message()));
        return 1;
    }

    // Signals are taken by sigwait below; the simulator's thread must not get them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // The mask is set before Start creates the simulator thread, so that thread inherits it and
    // sigwait here is the only receiver.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    ReaderSimulator sim;
    // Serialises stdout between the observer, which runs on the simulator thread, and the lines
    // printed here.
    std::mutex out;
    sim.SetCommandObserver([&out](const QByteArray &cmd) {
        std::lock_guard<std::mutex> lock(out);
        std::printf("command %s\n", cmd.toHex(' ').toUpper().constData());
        std::fflush(stdout);
    });
    if (!sim.Start()) {
        std::fprintf(stderr, "omrsim: cannot open a pseudo-terminal\n");
        return 1;
    }

    // The default seed of 1 gives the same sheets on every run.
    std::mt19937 rng(seed);
    for (int n = 0; n < sheets; ++n)
        sim.QueueSheet(BuildSheet(def, RandomValues(def, rng)));
    sim.QueueError('1');

    if (!portFile.isEmpty()) {
        QFile f(portFile);
        // The port file is replaced by the slave path followed by CR LF.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(sim.SlavePath().toLocal8Bit() + "\r\n") < 0) {
            std::fprintf(stderr, "omrsim: cannot write %s\n", qPrintable(portFile));
            return 1;
        }
    }
    {
        std::lock_guard<std::mutex> lock(out);
        std::printf("%s\n", qPrintable(sim.SlavePath()));
        std::printf("%d sheets of %d rows queued from %s\n", sheets, def.header.TmSay, qPrintable(fmt));
        std::fflush(stdout);
    }

    int sig = 0;
    // Blocks until SIGINT or SIGTERM arrives, then stops the simulator.
    sigwait(&stopSignals, &sig);
    sim.Stop();
    return 0;
}
