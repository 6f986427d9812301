// The designer's round trip of definition files, over generated files: each
// one opened through the main window's "FMT Aç" routine, shown in the grid,
// laid out on the design surface and closed (where the sheet has 1 to 99
// rows), saved through "Kaydet"'s writer unchanged, then changed as an
// operator changes it and saved again. The reader program must read from
// what is saved what it read from the file, changed as the operator changed
// it, unless the operator was told which line it reads otherwise; a file it
// cannot load must fail to open with its message and leave the definition on
// screen as it was.
#include "definitiongenerator.h"
#include "designerfixture.h"
#include "formdefinition.h"
#include "stringgrid.h"
#include "strutils.h"

#include <QtTest>

using namespace DefinitionGenerator;
using namespace DefinitionText;

class TstDesignRoundTrip : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void generatedFiles_data();
    void generatedFiles();

private:
    // The fault found in one file, or an empty text.
    QString roundTrip(const QByteArray &file, EngineChoices &pick, bool design);
    std::unique_ptr<DesignerFixture> fx;
    int designs = 0;
    int told = 0;
    int refused = 0;
};

void TstDesignRoundTrip::initTestCase()
{
    fx = std::make_unique<DesignerFixture>();
    QVERIFY(fx->start());
}

void TstDesignRoundTrip::cleanupTestCase()
{
    // How much of the path the seeds reached, for whoever reads the log.
    qInfo("%d designs, %d files refused, %d saves told", designs, refused, told);
    fx.reset();
}

void TstDesignRoundTrip::generatedFiles_data()
{
    QTest::addColumn<uint>("seed");
    // Many short rows rather than a few long ones: each row stays well inside
    // Qt Test's time for one test function also under the sanitizers.
    for (uint seed : { 1u, 3u, 5u, 7u, 11u, 13u, 17u, 19u, 23u, 29u, 31u, 37u, 41u, 42u, 43u, 2026u })
        QTest::addRow("seed %u", seed) << seed;
}

static QString describe(const FormDefinition::Definition &d)
{
    QStringList out{ FormDefinition::HeaderLine(d.header) };
    for (const FieldDefinition &f : d.fields)
        out << FormDefinition::FieldLine(f);
    return out.join(QStringLiteral(" | "));
}

static bool same(const FormDefinition::Outcome &read, const FormDefinition::Definition &expected)
{
    return read.ok() && read.definition.header == expected.header && read.definition.fields == expected.fields;
}

QString TstDesignRoundTrip::roundTrip(const QByteArray &file, EngineChoices &pick, bool design)
{
    TMainFrm *w = fx->form.get();
    const FormDefinition::Outcome read = FormDefinition::ParseUpToFailure(Ansi::decode(file));
    const QByteArray before = w->Definition.FileBytes();
    fx->requests.clear();
    fx->writeFile("Fmt/G.fmt", file);
    if (!w->OpenDefinition(fx->path("Fmt/G.fmt"))) {
        ++refused;
        if (read.ok())
            return QStringLiteral("a file the reader loads was refused: ") + fx->texts().join(u' ');
        if (fx->texts() != QStringList{ StrUtils::WithFullStop(read.error) })
            return QStringLiteral("another message than the reader's: ") + fx->texts().join(u' ');
        if (w->Definition.FileBytes() != before)
            return QStringLiteral("a failed open changed the definition");
        return QString();
    }
    if (!read.ok())
        return QStringLiteral("opened what the reader cannot load: ") + read.error;
    if (!fx->requests.isEmpty())
        return QStringLiteral("a message at the open: ") + fx->texts().join(u' ');

    const GridRows grid = w->RzStringGrid1->rows();
    if (grid.size() != read.definition.fields.size())
        return QStringLiteral("%1 grid rows for %2 fields").arg(grid.size()).arg(read.definition.fields.size());
    for (qsizetype i = 0; i < grid.size(); ++i)
        if (grid.at(i)[ColLength] != QString::number(read.definition.fields.at(i).Width()))
            return QStringLiteral("row %1: length %2").arg(i + 1).arg(grid.at(i)[ColLength]);

    const int tmCount = read.definition.header.TmSay;
    if (design && tmCount >= 1 && tmCount <= 99) {
        ++designs;
        bool shown = false;
        WhenModal("FrmDesign", [&shown](QWidget *m) {
            shown = true;
            m->close();
        });
        w->Button1Click();
        if (!shown)
            return QStringLiteral("no design surface: ") + fx->texts().join(u' ');
        if (!fx->requests.isEmpty())
            return QStringLiteral("a message in the design: ") + fx->texts().join(u' ');
    }
    const std::optional<QByteArray> unchanged = w->BytesToSave();
    if (!unchanged || *unchanged != file)
        return QStringLiteral("saved unchanged as other bytes: ") + Ansi::decode(unchanged.value_or("(nothing)"));

    const Change c = PickChange(pick, int(grid.size()));
    switch (c.kind) {
    case Change::Rename: w->EdtFormAd->setText(c.name); break;
    case Change::Move: w->RzStringGrid1RowMoved(c.from + 1, c.to + 1); break;
    case Change::Remove:
        w->RzStringGrid1->setCurrentIndex(w->RzStringGrid1->model()->index(c.from, ColName));
        w->SatrSil1Click();
        break;
    case Change::AddEmpty: w->SatrEkle1Click(); break;
    case Change::None: break;
    }
    const FormDefinition::Definition expected = Expected(read.definition, c);
    fx->requests.clear();
    fx->answer(Dlg::Yes);
    const std::optional<QByteArray> changed = w->BytesToSave();
    fx->answers.clear();
    if (!changed)
        return QStringLiteral("a change could not be saved: ") + fx->texts().join(u' ');
    const FormDefinition::Outcome again = FormDefinition::ParseUpToFailure(Ansi::decode(*changed));
    if (same(again, expected)) {
        if (!fx->requests.isEmpty())
            return QStringLiteral("a question where the reader reads what is shown: ") + fx->texts().join(u' ');
        return QString();
    }
    if (fx->requests.size() == 1 && fx->requests.at(0).caption == QLatin1String("Onay Gerekli !")
        && fx->requests.at(0).text.contains(QStringLiteral(". satır"))) {
        ++told;
        return QString();
    }
    return QStringLiteral("saved untold (change %3, %4 to %5; %6) as %1 where %2 was shown")
        .arg(describe(again.definition), describe(expected))
        .arg(int(c.kind))
        .arg(c.from)
        .arg(c.to)
        .arg(fx->texts().join(u'/'));
}

void TstDesignRoundTrip::generatedFiles()
{
    QFETCH(uint, seed);
    EngineChoices pick(seed);
    for (int i = 0; i < 250; ++i) {
        const QByteArray file = File(pick);
        const QString fault = roundTrip(file, pick, i % 6 == 0);
        if (!fault.isEmpty())
            QFAIL(qPrintable(QStringLiteral("file %1 of seed %2, %3:\n%4")
                                 .arg(i)
                                 .arg(seed)
                                 .arg(QString::fromLatin1(file.toPercentEncoding(" =\r\n[]")), fault)));
    }
}

QTEST_MAIN(TstDesignRoundTrip)
#include "tst_designroundtrip.moc"
