// Fuzz target: one batch read through the whole link (session, link, reply
// framer, timers on a manual clock), the scripted reader's every choice
// taken from the input; what must hold after the batch is checked as in
// the link's property test, and a batch where it does not aborts.
#include "linkproperty.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz_replyframer";
    static char *argv[] = { name, nullptr };
    static QCoreApplication *app = new QCoreApplication(argc, argv);
    (void)app;
    LinkProperty::ByteDice dice(data, size);
    const QString wrong = LinkProperty::RunBatch(dice);
    if (!wrong.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(wrong));
        std::abort();
    }
    return 0;
}
