// The rule of what a sheet reply is, over batches nobody chose: the whole
// link on a manual clock, fed by a scripted reader whose replies go wrong at
// random (the generator is fuzz/fuzz_replyframer's too).
#include "linkproperty.h"

#include <QTest>

class TstLinkProperty : public QObject {
    Q_OBJECT
private slots:
    void everyKeptLineIsOneFedSheet();
};

// Seeds 1 to OMR_LINK_SEEDS (default 3000), one batch each.
void TstLinkProperty::everyKeptLineIsOneFedSheet()
{
    const int seeds = qEnvironmentVariableIsSet("OMR_LINK_SEEDS") ? qEnvironmentVariableIntValue("OMR_LINK_SEEDS") : 3000;
    for (int seed = 1; seed <= seeds; ++seed) {
        LinkProperty::SeededDice dice { quint32(seed) };
        const QString wrong = LinkProperty::RunBatch(dice);
        if (!wrong.isEmpty())
            QFAIL(qPrintable(QStringLiteral("seed %1:\n%2").arg(seed).arg(wrong)));
    }
}

QTEST_GUILESS_MAIN(TstLinkProperty)
#include "tst_linkproperty.moc"
