// Field pictures that do not fit into memory, under a limit of the process's
// address space: a field drawn then is dropped with the error box, and the
// design load of 2500 fields that each cover the whole sheet stops with it,
// shows no surface and leaves the program as it was and usable. A test
// process of its own, for the limit is the whole process's.
#include "designerfixture.h"
#include "frmdesignu.h"
#include "resourcelimit.h"
#include "stringgrid.h"
#include "surfacefixture.h"

#include <QFile>

namespace {

constexpr rlim_t Limit = rlim_t(2560) * 1024 * 1024; // 2.5 GB

// A figure of this process from /proc/self/status, in kB.
qint64 statusKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

} // namespace

class TstDesignMemory : public QObject {
    Q_OBJECT
private slots:
    // First, while the heap holds no freed pictures that a new one could take.
    void fieldThatCannotBePicturedIsNoField();
    void tooManyPicturesStopTheLoadWithAMessage();
};

void TstDesignMemory::tooManyPicturesStopTheLoadWithAMessage()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer's shadow memory does not live under an address-space limit");
#endif
    DesignerFixture fx;
    QStringList big{ "70=50=3=D=BUYUK" };
    for (int n = 1; n <= 2500; ++n)
        big << QStringLiteral("01=70=50=01=H=D=%1=X=[F%2]").arg(QString(70, u'A')).arg(n);
    fx.writeFile("Fmt/BUYUK.fmt", DesignerFixture::fileBytes(big));
    QStringList small{ "30=48=3=D=KUCUK" };
    for (int n = 1; n <= 40; ++n)
        small << QStringLiteral("01=30=50=01=H=D=%1=X=[K%2]").arg(QString(30, u'K')).arg(n);
    fx.writeFile("Fmt/KUCUK.fmt", DesignerFixture::fileBytes(small));
    QVERIFY(fx.start());
    TMainFrm *w = fx.form.get();
    fx.useFileDialog(w->SpeedButton3, "OD", "BUYUK.fmt");
    QCOMPARE(w->RzStringGrid1->RowCount(), 2501);
    const DefinitionText::GridRows grid = w->RzStringGrid1->rows();
    const qint64 usedKb = statusKb("VmSize:");
    if (usedKb < 0 || rlim_t(usedKb) * 1024 + rlim_t(512) * 1024 * 1024 > Limit)
        QSKIP("this process takes too much address space already for the limit");

    AddressSpaceLimit limit(Limit);
    QVERIFY(limit.ok());
    auto surfaces = std::make_unique<ModalCloser>(ModalCloser::Surface);
    fx.click(w->SpeedButton2);
    QTRY_COMPARE_WITH_TIMEOUT(fx.requests.size(), 1, 120000);
    fx.verifyOnlyMessage(Dlg::Kind::ErrorBox, QStringLiteral("Selvora FMT"), Dlg::Icon::Error,
                         QStringLiteral("Out of memory."));
    if (QTest::currentTestFailed())
        return;
    QTest::qWait(100);
    QCOMPARE(surfaces->closed, 0);
    surfaces.reset();
    QVERIFY(!QApplication::activeModalWidget());
    // The grid is not rebuilt; the text is the grid's, as the load began with it.
    QCOMPARE(w->RzStringGrid1->rows(), grid);
    QCOMPARE(w->Memo2->Lines(), big);

    // Still under the limit, the program goes on with the memory the
    // pictures had: a smaller definition is opened, designed and saved.
    fx.requests.clear();
    fx.useFileDialog(w->SpeedButton3, "OD", "KUCUK.fmt");
    bool designed = false;
    QObject smallWatch;
    WhenModal("FrmDesign", [&](QWidget *m) {
        designed = static_cast<TFrmDesign *>(m)->State().Image(40) != nullptr;
        m->close();
    }, 20000, &smallWatch);
    fx.click(w->SpeedButton2);
    QTRY_VERIFY(designed);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    fx.useFileDialog(w->BitBtn1, "SD", "KOPYA");
    QCOMPARE(fx.readFile("Fmt/KOPYA.FMT"), DesignerFixture::fileBytes(small));
    QVERIFY(fx.requests.isEmpty());
}

// A field drawn while the memory cannot take its picture (Qt gave a null
// one, shown empty without a word): the error box, no picture and no row;
// with memory again the next field is drawn.
void TstDesignMemory::fieldThatCannotBePicturedIsNoField()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("the address sanitizer's shadow memory does not live under an address-space limit");
#endif
    Messages messages;
    SurfaceFixture fx;
    QVERIFY(fx.open(60, false));
    RowAnswer a{ QStringLiteral("A"), QStringLiteral("0123456789") };
    fx.draw(fx.cell(1, 5), fx.cell(10, 5), a);
    QVERIFY(fx.field(1));
    {
        // Room for the row dialog, not for a picture of the whole sheet (3.4 MB).
        AddressSpaceLimit limit(rlim_t(statusKb("VmSize:") + 2 * 1024) * 1024);
        QVERIFY(limit.ok());
        RowAnswer b{ QStringLiteral("B"), QString(60, u'B') };
        fx.draw(fx.cell(1, 50), fx.cell(60, 1), b);
        QVERIFY(!b.numbers.isEmpty());
    }
    QCOMPARE(messages.requests.size(), 1);
    QCOMPARE(messages.requests.at(0).kind, Dlg::Kind::ErrorBox);
    QCOMPARE(messages.requests.at(0).text, QStringLiteral("Out of memory."));
    QCOMPARE(fx.state.FieldCount, 2);
    QVERIFY(!fx.field(2));
    QVERIFY(!fx.state.Row(2).Present());
    QVERIFY(!fx.surface->bevel1->isVisible());
    QVERIFY(fx.field(1) && fx.state.Row(1).Present());

    RowAnswer c{ QStringLiteral("C"), QStringLiteral("ABCDE") };
    fx.draw(fx.cell(30, 5), fx.cell(34, 5), c);
    QVERIFY(fx.field(3) && fx.state.Row(3).Present());
    QCOMPARE(messages.requests.size(), 1);
}

DESIGNER_TEST_MAIN(TstDesignMemory)
#include "tst_designmemory.moc"
