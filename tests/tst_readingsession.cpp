// The reading session without any window: the data line of a sheet reply,
// and a reading over a pseudo-terminal to the reader simulator, told by the
// session's signals alone.
#include "protocol.h"
#include "readersimulator.h"
#include "readingsession.h"
#include "sheetbuilder.h"

#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(TReadingState)

namespace {

// NO: vertical digits over 3 columns; SABIT: a constant of two characters
// in a field five wide; CEVAP: horizontal, 4 rows of ABCD with the blank
// check; CINS: one column, the "*" check; YAS: vertical, numeric check.
const char *const kDefinition = "10=20=3=D=OKUMA\r\n"
                                "01=10=01=03=H=D=0123456789=X=[NO]\r\n"
                                "01=02=04=08=H=D=EK=X=[SABIT]=AB\r\n"
                                "01=04=09=12=H=Y=ABCD=X=[CEVAP]===B\r\n"
                                "01=02=13=13=H=D=EK=X=[CINS]===*\r\n"
                                "01=10=14=15=H=D=0123456789=X=[YAS]===S\r\n";

FormDefinition::Definition definition() { return FormDefinition::Parse(QString::fromLatin1(kDefinition)); }

QByteArray sheet(const QString &no, const QString &cevap, const QString &cins, const QString &yas = QStringLiteral("42"))
{
    return BuildSheet(definition(), { { 0, no }, { 2, cevap }, { 3, cins }, { 4, yas } });
}

struct Reading {
    ReaderSimulator sim;
    TReadingSession session;
    QList<TReadingState> states;
    QStringList messages;

    Reading()
    {
        QObject::connect(&session, &TReadingSession::StateChanged, &session, [this](TReadingState s) { states << s; });
        QObject::connect(&session, &TReadingSession::Message, &session,
                         [this](const TSessionMessage &m) { messages << m.text; });
    }
    // The definition loaded, its rows told and echoed, a data file named.
    bool start()
    {
        if (!sim.Start())
            return false;
        session.Driver()->PortName = sim.SlavePath();
        FormHeader header = definition().header;
        header.TmSay = 10;
        header.MinOkuma = 3;
        session.Definition()->Load(header, definition().fields);
        session.SetDataFileName(QStringLiteral("veri"));
        session.TellRowCount();
        return QTest::qWaitFor([this] { return sim.RowCount() == 10 && !session.Link()->Busy(); }, 3000);
    }
};

} // namespace

class TstReadingSession : public QObject {
    Q_OBJECT
private slots:
    void sheetLine_data();
    void sheetLine();
    void batchToTrayEnd();
    void stopKeepsSheetInFlight();
    void requestRefused_data();
    void requestRefused();
};

void TstReadingSession::sheetLine_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("failure");

    QTest::addRow("all marked") << sheet("123", "ABCD", "E") << "123AB   ABCDE42" << "";
    QTest::addRow("unmarked positions") << sheet("1 3", "ABCD", "E", " 7") << "1 3AB   ABCDE 7" << "";
    QTest::addRow("blank check") << sheet("123", "AB D", "E") << "123AB   AB DE42" << "Boşluk Kontrolü";
    QTest::addRow("star check") << sheet("123", "ABCD", "*") << "123AB   ABCD*42" << "Yıldız Kontolü";
    QTest::addRow("numeric check") << sheet("123", "ABCD", "E", "4*") << "123AB   ABCDE4*" << "Sayısal Veri Kontrolü";
    // The last field whose check fails gives the message.
    QTest::addRow("two checks fail") << sheet("123", "A CD", "*") << "123AB   A CD*42" << "Yıldız Kontolü";
    QTest::addRow("empty reply") << QByteArray("\r") << QStringLiteral("   AB") + QString(10, u' ') << "Sayısal Veri Kontrolü";
}

// The line of one sheet: decoded fields and the constant padded to its width.
void TstReadingSession::sheetLine()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, line);
    QFETCH(QString, failure);
    const QList<FieldDefinition> fields = definition().fields;
    int pumps = 0;
    const SheetLine::Result r = SheetLine::Decode(fields, reply, 3, 3.0, [&] { ++pumps; });
    QCOMPARE(r.line, line);
    QCOMPARE(r.failure, failure);
    QCOMPARE(r.cells.size(), fields.size());
    QCOMPARE(r.cells.join(QString()), line);
    QCOMPARE(r.cells.at(1), QStringLiteral("AB   "));
    // Before and after each of the four decodings, and after each of the five fields.
    QCOMPARE(pumps, 4 * 2 + 5);
    QCOMPARE(SheetLine::Decode(fields, reply, 3, 3.0).line, line);
}

// Three sheets, then the empty tray: three lines in order, and the state
// goes from batch back to idle before the reader's message shows.
void TstReadingSession::batchToTrayEnd()
{
    Reading rd;
    QVERIFY(rd.start());
    for (const char *no : { "111", "222", "333" })
        rd.sim.QueueSheet(sheet(QString::fromLatin1(no), "ABCD", "E"));
    QSignalSpy read(&rd.session, &TReadingSession::LineRead);
    TReadingState stateAtMessage = TReadingState::Batch;
    QObject::connect(&rd.session, &TReadingSession::Message, &rd.session,
                     [&] { stateAtMessage = rd.session.State(); });
    rd.session.StartOrStop();
    QCOMPARE(rd.session.State(), TReadingState::Batch);
    QTRY_COMPARE(rd.messages, QStringList{ QStringLiteral("Tepside Kağıt Yok") });
    QCOMPARE(stateAtMessage, TReadingState::Idle);
    QCOMPARE(rd.states, (QList<TReadingState>{ TReadingState::Batch, TReadingState::Idle }));
    QCOMPARE(rd.session.Lines(),
             (QStringList{ "111AB   ABCDE42", "222AB   ABCDE42", "333AB   ABCDE42" }));
    QCOMPARE(read.size(), 3);
    QCOMPARE(rd.session.Link()->ReplyMode(), int(rmIdle));
    QCOMPARE(rd.sim.SheetRequests(), 4);
}

// A stop while a sheet is awaited: stopping, the sheet still read and kept,
// then idle with nothing more asked for.
void TstReadingSession::stopKeepsSheetInFlight()
{
    Reading rd;
    QVERIFY(rd.start());
    rd.sim.SetSilent(true);
    rd.session.StartOrStop();
    QTRY_COMPARE(rd.sim.SheetRequests(), 1);
    rd.session.StartOrStop();
    QCOMPARE(rd.session.State(), TReadingState::Stopping);
    QVERIFY(rd.session.StopRequested());
    QVERIFY(rd.session.SheetUnderWay());
    rd.sim.SendRaw(sheet("123", "ABCD", "E"));
    QTRY_COMPARE(rd.session.State(), TReadingState::Idle);
    QCOMPARE(rd.session.Lines(), QStringList{ "123AB   ABCDE42" });
    QTest::qWait(150);
    QCOMPARE(rd.sim.SheetRequests(), 1);
    QVERIFY(rd.messages.isEmpty());
    QCOMPARE(rd.states, (QList<TReadingState>{ TReadingState::Batch, TReadingState::Stopping, TReadingState::Idle }));
}

void TstReadingSession::requestRefused_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<bool>("defined");
    QTest::addColumn<QString>("message");
    QTest::addRow("no data file name") << false << true
                                       << "Bilgilerin Yazılacagı Dosya Adı Girilmemiş.\r\nLütfen Dosya Adını Girip Tekrar Deneyiniz.";
    QTest::addRow("no definition") << true << false
                                   << "Optik Form Tanım Dosyasını Seçmediniz.\r\n"
                                      "Lütfen Optik Form Tanım Dosyasını Kontrol Edip Tekrar Deneyiniz.";
}

// A request that cannot be read says why and sends nothing.
void TstReadingSession::requestRefused()
{
    QFETCH(bool, named);
    QFETCH(bool, defined);
    QFETCH(QString, message);
    Reading rd;
    QVERIFY(rd.start());
    rd.sim.ClearReceived();
    if (!named)
        rd.session.SetDataFileName(QString());
    if (!defined)
        rd.session.Definition()->Clear();
    rd.session.StartSingle();
    rd.session.StartBatch();
    QCOMPARE(rd.messages, (QStringList{ message, message }));
    QCOMPARE(rd.session.State(), TReadingState::Idle);
    QTest::qWait(100);
    QVERIFY(rd.sim.Received().isEmpty());
}

QTEST_GUILESS_MAIN(TstReadingSession)
#include "tst_readingsession.moc"
