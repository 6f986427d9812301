// Reading sheets through the real main window and the reader simulator:
// batches, single sheets, reader errors, checks, and replies that arrive
// broken, in pieces or unasked.
#include "ansi.h"
#include "omrfixture.h"
#include "protocol.h"
#include "settingsdlg.h"

#include <QTimer>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>

namespace {

// NO: vertical, 3 columns of digits; SABIT: a constant two characters long
// in a field five wide; CEVAP: horizontal, 4 rows of ABCD; CINS: one column.
const QByteArray kDefinition = "10=20=3=D=OKUMA\r\n"
                               "01=10=01=03=H=D=0123456789=X=[NO]\r\n"
                               "01=02=04=08=H=D=EK=X=[SABIT]=AB\r\n"
                               "01=04=09=12=H=Y=ABCD=X=[CEVAP]\r\n"
                               "01=02=13=13=H=D=EK=X=[CINS]\r\n";

const QString kNoFileName = QStringLiteral("Bilgilerin Yazılacagı Dosya Adı Girilmemiş.\r\nLütfen Dosya Adını Girip Tekrar Deneyiniz.");
const QString kNoDefinition = QStringLiteral("Optik Form Tanım Dosyasını Seçmediniz.\r\n"
                                             "Lütfen Optik Form Tanım Dosyasını Kontrol Edip Tekrar Deneyiniz.");
const QString kTrayEmpty = QStringLiteral("Tepside Kağıt Yok");

// The message of an error reply whose code has no text of its own.
QString unknownError(const QString &shown)
{
    return QStringLiteral("Optik okuyucu bir hata bildirdi (cevap: \"%1\").\r\nSon form okunmadı; lütfen formu tekrar okutun.")
        .arg(shown);
}
const QString kReadingBusy = QStringLiteral("Okunmakta olan bir form var; bu işlem şimdi yapılamaz.\r\n"
                                            "Lütfen okumayı durdurup formun okunmasını bekleyin veya bağlantıyı kapatın.");
const QString kLinkLost = QStringLiteral("Optik okuyucu ile bağlantı koptu; okuma durduruldu.\r\n"
                                         "Okunan formlar listede duruyor. Lütfen okuyucuyu ve kablosunu kontrol edip "
                                         "okumaya yeniden başlayın.");
const QString kSheetUnderWay = QStringLiteral("Okunmakta olan bir form var; şimdi devam edilirse bu formun bilgileri "
                                              "kaybolur ve form yeniden okutulmalıdır.\r\n");
const QString kUnsaved = QStringLiteral("Dosya Kaydedilmemiş .\r\nKayıt Etmek İstermisiniz.?");
const QString kClear = QStringLiteral("Okunan veriler ekrandan silinecek\rSilmek İstediğinizden Emin misiniz?");
// The timing-mark count of kDefinition, 10 rows.
const QByteArray kTellRows = Protocol::TellTmCount(10);

FormDefinition::Definition parse(const QByteArray &file) { return FormDefinition::Parse(Ansi::decode(file)); }

QByteArray sheetOf(const QByteArray &file, const QMap<int, QString> &values) { return BuildSheet(parse(file), values); }

// The sheet of kDefinition for NO, CEVAP and CINS.
QByteArray sheet(const QString &no, const QString &cevap, const QString &cins)
{
    return sheetOf(kDefinition, { { 0, no }, { 2, cevap }, { 3, cins } });
}

QStringList lines(const TOmrOkuFrm *w)
{
    const QString t = w->Memo3->toPlainText();
    return t.isEmpty() ? QStringList() : t.split(u'\n');
}

QStringList values(const TOmrOkuFrm *w, int count)
{
    QStringList v;
    for (int r = 1; r <= count; ++r)
        v << w->SG1->item(r, 1)->text();
    return v;
}

// Starts the window against the simulator with the definition chosen, its
// timing-mark reply handled, and a data file name given.
void prepare(OmrFixture &fx, const QByteArray &definition = kDefinition)
{
    fx.writeFile("Fmt/r.fmt", definition);
    QVERIFY(fx.start());
    fx.choose("r.fmt");
    QTRY_COMPARE(fx.lamp(), QColor(Qt::green));
    QTRY_COMPARE(fx.sim.Commands().size(), 2);
    fx.settle(60);
    QVERIFY(fx.form->receiveBuffer().isEmpty());
    fx.form->DosyaAd->setText("veri");
    fx.sim.ClearReceived();
    QVERIFY(fx.requests.isEmpty());
}

// Starts a batch whose sheet the reader keeps back: the test hands sheets
// over with SendRaw.
void startBatchHeldBack(OmrFixture &fx)
{
    fx.sim.SetSilent(true);
    fx.form->OKUMAClick();
    QTRY_COMPARE(fx.sim.SheetRequests(), 1);
}

QByteArray reads(int n)
{
    QByteArray b;
    for (int i = 0; i < n; ++i)
        b += Protocol::cmdReadSheet;
    return b;
}

// Records every request as the fixture does; the one whose text is `question`
// is answered by `ask`, which may handle messages meanwhile, as the
// question's own loop does while it is up. Others get OK, else No.
void answerQuestion(OmrFixture &fx, const QString &question, std::function<int()> ask)
{
    Dlg::SetInterceptor([&fx, question, ask](const Dlg::Request &r) {
        fx.requests << r;
        Dlg::Answer a;
        a.button = r.text == question ? ask() : (r.buttons & Dlg::Ok) ? Dlg::Ok : Dlg::No;
        return a;
    });
}

} // namespace

class TstReading : public QObject {
    Q_OBJECT
private slots:
    void singleSheetDuringBatch();
    void batchUntilTrayEmpty();
    void stopDuringBatch();
    void errorCodes_data();
    void errorCodes();
    void singleSheets();
    void failedChecks_data();
    void failedChecks();
    void constantsPadded_data();
    void constantsPadded();
    void requestChecks_data();
    void requestChecks();
    void fileNameEmptiedDuringBatch();
    void portCannotBeOpened();
    void dataByteCrEndsChunk();
    void brokenReplies_data();
    void brokenReplies();
    void secondStartWhileAwaited();
    void unaskedSheetTold();
    void modeKeptWhileSheetRead_data();
    void modeKeptWhileSheetRead();
    void readerVanishesDuringBatch_data();
    void readerVanishesDuringBatch();
    void connectCheckNotTakenAsSheet_data();
    void connectCheckNotTakenAsSheet();
    void sheetUnderWay_data();
    void sheetUnderWay();
    void readerVanishesAfterTrayEmpty();
    void clearDuringBatch_data();
    void clearDuringBatch();
};

void TstReading::batchUntilTrayEmpty()
{
    OmrFixture fx;
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    w->Sayac->setValue(5);
    fx.sim.QueueSheet(sheet("123", "ABCD", "E"));
    fx.sim.QueueSheet(sheet("456", "BCDA", "K"));
    fx.sim.QueueSheet(sheet("789", "", ""));

    w->OKUMA->click();
    QCOMPARE(w->OKUMA->text(), QStringLiteral("DURDUR"));
    QCOMPARE(w->replyMode(), int(rmBatch));
    QVERIFY(!w->stopRequested());
    QTRY_COMPARE(w->replyMode(), int(rmIdle));

    QCOMPARE(lines(w), (QStringList{ "123AB   ABCDE", "456AB   BCDAK", "789AB        " }));
    QCOMPARE(w->Sayac->value(), 8);
    QCOMPARE(fx.texts(), QStringList{ kTrayEmpty });
    QCOMPARE(fx.requests.at(0).kind, Dlg::Kind::Message);
    QCOMPARE(fx.requests.at(0).caption, QStringLiteral("Selvora OMR"));
    QCOMPARE(fx.requests.at(0).icon, Dlg::Icon::None);
    QCOMPARE(w->OKUMA->text(), QStringLiteral("Form Oku"));
    QCOMPARE(fx.sim.SheetRequests(), 4);
    QCOMPARE(fx.sim.Received(), reads(4));
    // SG1 shows the last sheet; the constant cell its padded text.
    QCOMPARE(values(w, 4), (QStringList{ "789", "AB   ", "    ", " " }));
    QCOMPARE(w->DBGrid2->currentIndex().row(), 0);
    QVERIFY(w->Memo3->textCursor().atEnd());

    w->SpeedButton8->click();
    QCOMPARE(w->Sayac->value(), 0);
    QCOMPARE(lines(w).size(), 3);
}

void TstReading::stopDuringBatch()
{
    OmrFixture fx;
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    fx.sim.QueueSheet(sheet("121", "ABCD", "E"));
    fx.sim.QueueSheet(sheet("122", "ABCD", "E"));
    // The reader holds its answer back until the stop was clicked.
    startBatchHeldBack(fx);
    QVERIFY(lines(w).isEmpty());

    w->OKUMA->click();
    QCOMPARE(w->OKUMA->text(), QStringLiteral("Form Oku"));
    QVERIFY(w->stopRequested());
    // The sheet in flight is still read and counted; nothing more is asked for.
    fx.sim.SetSilent(false);
    fx.sim.SendRaw(sheet("120", "ABCD", "E"));
    QTRY_COMPARE(lines(w), QStringList{ "120AB   ABCDE" });
    QCOMPARE(w->Sayac->value(), 1);
    fx.settle(300);
    QCOMPARE(fx.sim.SheetRequests(), 1);
    QCOMPARE(fx.sim.PendingSheets(), 2);
    QCOMPARE(fx.sim.Received(), reads(1));
    QCOMPARE(w->replyMode(), int(rmBatch));
    QVERIFY(fx.requests.isEmpty());

    // F2 starts the next batch, which reads on.
    w->FormKeyDown(Qt::Key_F2);
    QTRY_COMPARE(w->replyMode(), int(rmIdle));
    QCOMPARE(lines(w), (QStringList{ "120AB   ABCDE", "121AB   ABCDE", "122AB   ABCDE" }));
    QCOMPARE(fx.texts(), QStringList{ kTrayEmpty });
}

void TstReading::errorCodes_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QString>("message");
    QTest::newRow("0") << QByteArray("H0\r") << unknownError("H0");
    QTest::newRow("1") << QByteArray("H1\r") << kTrayEmpty;
    QTest::newRow("2") << QByteArray("H2\r") << QStringLiteral("İçeride Kağıt Var. Lütfen Optik Formları Kontorl Ediniz!.");
    QTest::newRow("3") << QByteArray("H3\r") << QStringLiteral("Dikkat Çıkışta Kağıt Var!.");
    QTest::newRow("4") << QByteArray("H4\r")
                       << QStringLiteral("Optik Okuyucu Tepsideki Kagıdı Çekemedi Lütfen Giriş Tepsisini ve Kagıt miktarını "
                                         "Kontrol Ediniz!.");
    QTest::newRow("5") << QByteArray("H5\r") << QStringLiteral("Çift Kağıt Geçti; LÜTFEN OPTİK FORMLARI KONTROL EDİNİZ.");
    QTest::newRow("6") << QByteArray("H6\r") << unknownError("H6");
    QTest::newRow("7") << QByteArray("H7\r") << unknownError("H7");
    QTest::newRow("8") << QByteArray("H8\r") << unknownError("H8");
    QTest::newRow("9") << QByteArray("H9\r")
                       << QStringLiteral("Optik Form Üzerindeki Siyah İşaret Çizgileri Eksik Okundu; Son Geçen Optik Formu "
                                         "Kontrol Ediniz.");
    // Codes without a text of their own, digits or not, show the reply.
    QTest::newRow("letter") << QByteArray("HX\r") << unknownError("HX");
    QTest::newRow("no code") << QByteArray("H\r") << unknownError("H");
    QTest::newRow("control character") << QByteArray("H\x01\r") << unknownError("H<01>");
}

void TstReading::errorCodes()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, message);
    OmrFixture fx;
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    fx.sim.QueueSheet(sheet("123", "ABCD", "E"));
    fx.sim.QueueRaw(reply);
    fx.sim.QueueSheet(sheet("999", "ABCD", "E"));
    w->OKUMAClick();
    QTRY_COMPARE(w->replyMode(), int(rmIdle));
    QTRY_COMPARE(fx.texts(), QStringList{ message });
    QCOMPARE(lines(w), QStringList{ "123AB   ABCDE" });
    QCOMPARE(w->Sayac->value(), 1);
    QCOMPARE(w->OKUMA->text(), QStringLiteral("Form Oku"));
    fx.settle(100);
    QCOMPARE(fx.sim.SheetRequests(), 2);
    QCOMPARE(fx.sim.PendingSheets(), 1);
    QVERIFY(!w->sheetOutstanding());
    QCOMPARE(w->DBGrid2->currentIndex().row(), 0);

    // Reading goes on normally afterwards.
    fx.requests.clear();
    w->OKUMAClick();
    QTRY_COMPARE(lines(w).size(), 2);
    QTRY_COMPARE(fx.texts(), QStringList{ kTrayEmpty });
    QCOMPARE(lines(w).at(1), QStringLiteral("999AB   ABCDE"));
}

void TstReading::singleSheets()
{
    OmrFixture fx;
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    fx.sim.QueueSheet(sheet("123", "ABCD", "E"));
    fx.sim.QueueSheet(sheet("045", "DCBA", "K"));
    fx.sim.QueueError('3');

    w->ekBirFormOku1->trigger();
    QCOMPARE(w->replyMode(), int(rmSingleSheet));
    QTRY_COMPARE(lines(w), QStringList{ "123AB   ABCDE" });
    QCOMPARE(w->Sayac->value(), 1);
    QCOMPARE(w->OKUMA->text(), QStringLiteral("Form Oku"));
    QCOMPARE(w->replyMode(), int(rmSingleSheet));
    QCOMPARE(values(w, 4), (QStringList{ "123", "AB   ", "ABCD", "E" }));
    QCOMPARE(w->DBGrid2->currentIndex().row(), 3);
    fx.settle(150);
    QCOMPARE(fx.sim.Received(), reads(1));

    w->ekBirFormOku1Click();
    QTRY_COMPARE(lines(w).size(), 2);
    QCOMPARE(lines(w).at(1), QStringLiteral("045AB   DCBAK"));
    QCOMPARE(w->Sayac->value(), 2);

    // An error reply: its message, the mode idle, the focus in the file name.
    w->activateWindow();
    QTRY_VERIFY(w->isActiveWindow());
    w->Memo3->setFocus();
    QTRY_VERIFY(w->Memo3->hasFocus());
    w->ekBirFormOku1Click();
    QTRY_COMPARE(w->replyMode(), int(rmIdle));
    QCOMPARE(fx.texts(), QStringList{ QStringLiteral("Dikkat Çıkışta Kağıt Var!.") });
    QTRY_VERIFY(w->DosyaAd->hasFocus());
    QCOMPARE(lines(w).size(), 2);
    QCOMPARE(w->Sayac->value(), 2);
    QCOMPARE(fx.sim.SheetRequests(), 3);
}

void TstReading::failedChecks_data()
{
    QTest::addColumn<QByteArray>("noCheck");
    QTest::addColumn<QByteArray>("cevapCheck");
    QTest::addColumn<QString>("no");
    QTest::addColumn<QString>("cevap");
    QTest::addColumn<QString>("message"); // empty: the sheet passes

    QTest::newRow("S digits") << QByteArray("S") << QByteArray() << "123" << "ABCD" << QString();
    QTest::newRow("S blanks before digits") << QByteArray("S") << QByteArray() << " 23" << "ABCD" << QString();
    QTest::newRow("S blank between digits") << QByteArray("S") << QByteArray() << "1 3" << "ABCD"
                                            << QStringLiteral("Sayısal Veri Kontrolü");
    QTest::newRow("S blanks only") << QByteArray("S") << QByteArray() << "" << "ABCD" << QStringLiteral("Sayısal Veri Kontrolü");
    QTest::newRow("S double mark") << QByteArray("S") << QByteArray() << "1*3" << "ABCD"
                                   << QStringLiteral("Sayısal Veri Kontrolü");
    QTest::newRow("B blank") << QByteArray("B") << QByteArray() << "1 3" << "ABCD" << QStringLiteral("Boşluk Kontrolü");
    QTest::newRow("B full") << QByteArray("B") << QByteArray() << "1*3" << "ABCD" << QString();
    QTest::newRow("star") << QByteArray() << QByteArray("*") << "123" << "A*CD" << QStringLiteral("Yıldız Kontolü");
    QTest::newRow("star with blanks") << QByteArray() << QByteArray("*") << "123" << "A CD" << QString();
    QTest::newRow("lower case s is no check") << QByteArray("s") << QByteArray() << "1 3" << "ABCD" << QString();
    QTest::newRow("other text is no check") << QByteArray("SB") << QByteArray("**") << "1 3" << "A*CD" << QString();
    QTest::newRow("both fail: the later shows") << QByteArray("B") << QByteArray("*") << "1 3" << "A*CD"
                                                 << QStringLiteral("Yıldız Kontolü");
    QTest::newRow("earlier fails, later passes") << QByteArray("B") << QByteArray("*") << "1 3" << "ABCD"
                                                  << QStringLiteral("Boşluk Kontrolü");
}

// Checks apply to decoded fields only: the constant SABIT, padded with
// blanks, carries "B" and always passes.
void TstReading::failedChecks()
{
    QFETCH(QByteArray, noCheck);
    QFETCH(QByteArray, cevapCheck);
    QFETCH(QString, no);
    QFETCH(QString, cevap);
    QFETCH(QString, message);
    auto check = [](const QByteArray &k) { return k.isEmpty() ? QByteArray() : "==0=" + k; };
    const QByteArray def = "10=20=3=D=OKUMA\r\n"
                           "01=10=01=03=H=D=0123456789=X=[NO]"
        + check(noCheck) + "\r\n01=02=04=08=H=D=EK=X=[SABIT]=AB==B\r\n01=04=09=12=H=Y=ABCD=X=[CEVAP]" + check(cevapCheck)
        + "\r\n01=02=13=13=H=D=EK=X=[CINS]\r\n";
    OmrFixture fx;
    prepare(fx, def);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    QCOMPARE(w->definitionTable()->Record(0).field.Kontrol, QString::fromLatin1(noCheck));
    const QByteArray s = sheetOf(def, { { 0, no }, { 2, cevap }, { 3, QStringLiteral("K") } });
    fx.sim.QueueSheet(s);
    fx.sim.QueueSheet(s);
    const QString noText = no.leftJustified(3);
    const QString line = noText + "AB   " + cevap.leftJustified(4) + "K";

    w->OKUMAClick();
    if (message.isEmpty()) {
        QTRY_COMPARE(w->replyMode(), int(rmIdle));
        QCOMPARE(lines(w), (QStringList{ line, line }));
        QCOMPARE(fx.texts(), QStringList{ kTrayEmpty });
        return;
    }
    QTRY_COMPARE(fx.requests.size(), 1);
    QCOMPARE(fx.texts(), QStringList{ message });
    QCOMPARE(fx.requests.at(0).kind, Dlg::Kind::Message);
    QCOMPARE(fx.requests.at(0).caption, QStringLiteral("Selvora OMR"));
    QVERIFY(lines(w).isEmpty());
    QCOMPARE(w->Sayac->value(), 0);
    QCOMPARE(w->OKUMA->text(), QStringLiteral("Form Oku"));
    QCOMPARE(w->replyMode(), int(rmBatch));
    // Every value cell is written, also after the failing field.
    QCOMPARE(values(w, 4), (QStringList{ noText, "AB   ", cevap.leftJustified(4), "K" }));
    fx.settle(150);
    QCOMPARE(fx.sim.SheetRequests(), 1);
    QCOMPARE(fx.sim.PendingSheets(), 1);
    QCOMPARE(fx.requests.size(), 1);
}

void TstReading::constantsPadded_data()
{
    QTest::addColumn<bool>("batch");
    QTest::newRow("single sheet") << false;
    QTest::newRow("batch") << true;
}

// Both readings give a constant its field's width; a longer one is kept
// whole, its own blanks are kept, and one of blanks only is no constant.
void TstReading::constantsPadded()
{
    QFETCH(bool, batch);
    const QByteArray def = Ansi::encode(QStringLiteral("10=20=3=D=SABIT\r\n"
                                                       "01=10=01=03=H=D=0123456789=X=[NO]\r\n"
                                                       "01=02=04=08=H=D=EK=X=[S1]=ÇĞ\r\n"
                                                       "01=02=09=09=H=D=EK=X=[S2]=  =0\r\n"
                                                       "01=02=10=12=H=D=EK=X=[S3]=UZUNSABIT\r\n"
                                                       "01=04=13=13=H=Y=EK=X=[S4]= X=0\r\n"
                                                       "01=02=14=14=H=D=EK=X=[SON]\r\n"));
    OmrFixture fx;
    prepare(fx, def);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    fx.sim.QueueSheet(sheetOf(def, { { 0, QStringLiteral("123") }, { 2, QStringLiteral("K") }, { 5, QStringLiteral("E") } }));
    if (batch)
        w->OKUMAClick();
    else
        w->ekBirFormOku1Click();
    QTRY_COMPARE(lines(w).size(), 1);
    QCOMPARE(lines(w).at(0), QStringLiteral("123ÇĞ   KUZUNSABIT X  E"));
    QCOMPARE(values(w, 6), (QStringList{ "123", "ÇĞ   ", "K", "UZUNSABIT", " X  ", "E" }));
    if (batch)
        QTRY_COMPARE(fx.texts(), QStringList{ kTrayEmpty });
}

void TstReading::requestChecks_data()
{
    QTest::addColumn<bool>("batch");
    QTest::addColumn<bool>("withDefinition");
    QTest::addColumn<QString>("message");
    QTest::newRow("single, no file name") << false << true << kNoFileName;
    QTest::newRow("batch, no file name") << true << true << kNoFileName;
    QTest::newRow("single, no definition") << false << false << kNoDefinition;
    QTest::newRow("batch, no definition") << true << false << kNoDefinition;
}

void TstReading::requestChecks()
{
    QFETCH(bool, batch);
    QFETCH(bool, withDefinition);
    QFETCH(QString, message);
    OmrFixture fx;
    TOmrOkuFrm *w = nullptr;
    if (withDefinition) {
        prepare(fx);
        if (QTest::currentTestFailed())
            return;
        w = fx.form.get();
        w->DosyaAd->clear();
        // Bytes without a CR wait in the buffer; the request empties it.
        fx.sim.SendRaw("XY");
        QTRY_COMPARE(w->receiveBuffer(), QByteArray("XY"));
    } else {
        QVERIFY(fx.start());
        w = fx.form.get();
        w->DosyaAd->setText("veri");
    }
    const int mode = w->replyMode();
    if (batch)
        w->OKUMAClick();
    else
        w->ekBirFormOku1Click();
    VerifyOnlyMessage(fx.requests, Dlg::Kind::MessageBox, QStringLiteral("Uyarı!"), Dlg::Icon::Information, message);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(w->receiveBuffer().isEmpty());
    QCOMPARE(w->OKUMA->text(), QStringLiteral("Form Oku"));
    QCOMPARE(w->replyMode(), mode);
    fx.settle(100);
    QVERIFY(fx.sim.Received().isEmpty());
    QCOMPARE(fx.sim.SheetRequests(), 0);
}

// A good batch sheet comes in after the operator emptied the file name: the
// next request is refused, and the batch ends there, so the button offers a
// new start and the next F2 asks for a sheet.
void TstReading::fileNameEmptiedDuringBatch()
{
    OmrFixture fx;
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    fx.sim.QueueSheet(sheet("456", "ABCD", "E"));
    startBatchHeldBack(fx);
    w->activateWindow();
    QTRY_VERIFY(w->isActiveWindow());
    w->DosyaAd->setFocus();
    QTRY_VERIFY(w->DosyaAd->hasFocus());
    QTest::keyClick(w->DosyaAd, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w->DosyaAd, Qt::Key_Delete);
    QCOMPARE(w->DosyaAd->text(), QString());
    fx.sim.SetSilent(false);
    fx.sim.SendRaw(sheet("123", "ABCD", "E"));
    QTRY_COMPARE(lines(w).size(), 1);
    QTRY_COMPARE(fx.texts(), QStringList{ kNoFileName });
    QCOMPARE(w->OKUMA->text(), QStringLiteral("Form Oku"));
    QVERIFY(w->stopRequested());
    fx.settle(200);
    QCOMPARE(fx.sim.SheetRequests(), 1);

    QTest::keyClicks(w->DosyaAd, "veri");
    QTest::keyClick(w->DosyaAd, Qt::Key_F2);
    QCOMPARE(w->OKUMA->text(), QStringLiteral("DURDUR"));
    QTRY_COMPARE(w->replyMode(), int(rmIdle));
    QCOMPARE(lines(w), (QStringList{ "123AB   ABCDE", "456AB   ABCDE" }));
    QCOMPARE(fx.sim.SheetRequests(), 3);
    QCOMPARE(w->OKUMA->text(), QStringLiteral("Form Oku"));
}

void TstReading::portCannotBeOpened()
{
    OmrFixture fx;
    fx.writeFile("Port.txt", "abc\r\n");
    fx.writeFile("Fmt/r.fmt", kDefinition);
    QVERIFY(fx.start(false));
    TOmrOkuFrm *w = fx.form.get();
    fx.choose("r.fmt");
    QCOMPARE(w->definitionTable()->RecordCount(), 4);
    w->DosyaAd->setText("veri");
    for (bool batch : { false, true }) {
        fx.requests.clear();
        w->Baglanled->setColor(Qt::blue);
        const int mode = w->replyMode();
        if (batch)
            w->OKUMAClick();
        else
            w->ekBirFormOku1Click();
        QCOMPARE(fx.requests.size(), 1);
        QCOMPARE(fx.requests.at(0).caption, QStringLiteral("Hata"));
        QCOMPARE(fx.requests.at(0).text,
                 QStringLiteral("Seri Porta bağlatı kurulamıyor.\r\nLütfen, Ayarları kontrol edip tekrar deneyin."));
        QCOMPARE(fx.lamp(), QColor(Qt::red));
        QCOMPARE(w->replyMode(), mode);
        QCOMPARE(w->OKUMA->text(), QStringLiteral("Form Oku"));
        QVERIFY(!w->sheetOutstanding());
    }
}

// The sheet's byte 126 (row 6, columns 1 and 2) is 0D, and the first piece of
// the reply ends there: the reply is complete only with all its rows.
void TstReading::dataByteCrEndsChunk()
{
    OmrFixture fx;
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    const QByteArray s = BuildSheetMarks(10, { Mark{ 2, 1, 15 }, Mark{ 6, 2, 13 }, Mark{ 10, 3, 15 } });
    QCOMPARE(SheetBuilder::ByteIndex(6, 2), 126);
    QCOMPARE(s.at(126), '\r');
    QCOMPARE(s.size(), 251);
    fx.sim.SetChunking(127, 150);
    fx.sim.QueueSheet(s);
    fx.sim.QueueSheet(s);

    w->OKUMAClick();
    QTRY_COMPARE(w->receiveBuffer().size(), 127);
    QVERIFY(lines(w).isEmpty());
    QTRY_COMPARE(w->replyMode(), int(rmIdle));
    QCOMPARE(lines(w), (QStringList{ "159AB        ", "159AB        " }));
    QCOMPARE(fx.texts(), QStringList{ kTrayEmpty });
}

void TstReading::brokenReplies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<QByteArray>("then"); // sent once the reply is in
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("kept");
    const QByteArray s = sheet("123", "ABCD", "E");
    const QString tail = QStringLiteral("\r\nBu cevap bir formdan uzun: birden fazla form okunmamış olabilir. Lütfen son "
                                        "okunan formdan sonra geçen formların hepsini tekrar okutun.");
    QTest::newRow("overlong") << s.chopped(1) + "XYZ\r" << QByteArray()
                              << QStringLiteral("Optik okuyucudan gelen cevap bozuk: 254 bayt geldi, 251 bayt bekleniyordu.") + tail
                              << QStringList();
    QTest::newRow("two sheets at once") << s + s << QByteArray()
                                        << QStringLiteral("Optik okuyucudan gelen cevap bozuk: 502 bayt geldi, 251 bayt bekleniyordu.") + tail
                                        << QStringList();
    // A short reply waits for its rows; what comes next makes it too long.
    QTest::newRow("truncated, then a sheet") << s.left(100) + '\r' << s
                                             << QStringLiteral("Optik okuyucudan gelen cevap bozuk: 352 bayt geldi, 251 bayt bekleniyordu.") + tail
                                             << QStringList();
}

void TstReading::brokenReplies()
{
    QFETCH(QByteArray, reply);
    QFETCH(QByteArray, then);
    QFETCH(QString, message);
    QFETCH(QStringList, kept);
    OmrFixture fx;
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    fx.sim.QueueRaw(reply);
    fx.sim.QueueSheet(sheet("999", "ABCD", "E"));
    w->OKUMAClick();
    if (!then.isEmpty()) {
        QTRY_COMPARE(w->receiveBuffer(), reply);
        fx.settle(100);
        QVERIFY(lines(w).isEmpty());
        QVERIFY(fx.requests.isEmpty());
        fx.sim.SendRaw(then);
    }
    QTRY_COMPARE(fx.requests.size(), 1);
    QCOMPARE(fx.texts(), QStringList{ message });
    QCOMPARE(fx.requests.at(0).kind, Dlg::Kind::Message);
    QCOMPARE(lines(w), kept);
    QCOMPARE(w->Sayac->value(), kept.size());
    QCOMPARE(w->OKUMA->text(), QStringLiteral("Form Oku"));
    QCOMPARE(w->replyMode(), kept.isEmpty() ? int(rmIdle) : int(rmBatch));
    QVERIFY(w->receiveBuffer().isEmpty());
    fx.settle(150);
    QCOMPARE(fx.sim.SheetRequests(), 1);

    // The next reading starts clean.
    fx.requests.clear();
    w->ekBirFormOku1Click();
    QTRY_COMPARE(lines(w), kept + QStringList{ "999AB   ABCDE" });
    QVERIFY(fx.requests.isEmpty());
}

// Never two sheet requests at once: a start while a sheet is awaited sends
// nothing and re-arms the batch.
void TstReading::secondStartWhileAwaited()
{
    OmrFixture fx;
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    startBatchHeldBack(fx);
    w->BtnFormlarOku2->trigger();
    w->OKUMA->click(); // stop
    QCOMPARE(w->OKUMA->text(), QStringLiteral("Form Oku"));
    QVERIFY(w->stopRequested());
    w->OKUMA->click(); // start again at once: re-armed
    QCOMPARE(w->OKUMA->text(), QStringLiteral("DURDUR"));
    QVERIFY(!w->stopRequested());
    fx.settle(150);
    QCOMPARE(fx.sim.Received(), reads(1));
    QVERIFY(w->sheetOutstanding());

    // The awaited sheet comes; the batch goes on to the tray's end.
    fx.sim.SetSilent(false);
    fx.sim.QueueSheet(sheet("456", "ABCD", "E"));
    fx.sim.SendRaw(sheet("123", "ABCD", "E"));
    QTRY_COMPARE(w->replyMode(), int(rmIdle));
    QCOMPARE(lines(w), (QStringList{ "123AB   ABCDE", "456AB   ABCDE" }));
    QCOMPARE(fx.texts(), QStringList{ kTrayEmpty });
    QCOMPARE(fx.sim.SheetRequests(), 3);

    // Single sheets alike.
    fx.requests.clear();
    fx.sim.ClearReceived();
    fx.sim.SetSilent(true);
    w->ekBirFormOku1Click();
    QTRY_COMPARE(fx.sim.SheetRequests(), 4);
    w->ekBirFormOku1Click();
    fx.settle(150);
    QCOMPARE(fx.sim.Received(), reads(1));
    fx.sim.SetSilent(false);
    fx.sim.SendRaw(sheet("789", "ABCD", "E"));
    QTRY_COMPARE(lines(w).size(), 3);
    QCOMPARE(lines(w).at(2), QStringLiteral("789AB   ABCDE"));
    QCOMPARE(w->Sayac->value(), 3);
    QVERIFY(fx.requests.isEmpty());
}

// "Tek Bir Form Oku" during a batch: the batch ends, one single sheet is read.
void TstReading::singleSheetDuringBatch()
{
    OmrFixture fx;
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();

    // While a batch sheet is awaited: that sheet is the single sheet.
    startBatchHeldBack(fx);
    w->ekBirFormOku1Click();
    QCOMPARE(w->session()->State(), TReadingState::SingleSheet);
    QCOMPARE(w->OKUMA->text(), QStringLiteral("Form Oku"));
    fx.sim.SetSilent(false);
    fx.sim.SendRaw(sheet("123", "ABCD", "E"));
    QTRY_COMPARE(lines(w).size(), 1);
    fx.settle(150);
    QCOMPARE(fx.sim.SheetRequests(), 1);

    // While a batch sheet is decoded: the batch stops after it and the single sheet follows.
    fx.sim.QueueSheet(sheet("456", "ABCD", "E"));
    fx.sim.QueueSheet(sheet("789", "ABCD", "E"));
    OnceWhen probe(
        [&] { return fx.sim.SheetRequests() == 2 && !w->sheetOutstanding() && lines(w).size() == 1 && w->replyMode() == rmBatch; },
        [&] { w->ekBirFormOku1Click(); });
    w->OKUMAClick();
    QTRY_COMPARE(lines(w).size(), 3);
    QVERIFY(probe.done());
    QCOMPARE(lines(w).at(1), QStringLiteral("456AB   ABCDE"));
    QCOMPARE(lines(w).at(2), QStringLiteral("789AB   ABCDE"));
    fx.settle(150);
    QCOMPARE(fx.sim.SheetRequests(), 3);
    QCOMPARE(w->replyMode(), int(rmSingleSheet));
    QCOMPARE(w->OKUMA->text(), QStringLiteral("Form Oku"));
    QVERIFY(fx.requests.isEmpty());
}

// A sheet's length of bytes that nobody asked for is told, never read and
// never dropped without a word; what is shorter is set aside.
void TstReading::unaskedSheetTold()
{
    OmrFixture fx;
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    const QByteArray s = sheet("123", "ABCD", "E");
    fx.sim.QueueSheet(s);
    w->ekBirFormOku1Click();
    QTRY_COMPARE(lines(w).size(), 1);
    QCOMPARE(w->replyMode(), int(rmSingleSheet));

    const QString told = QStringLiteral("Optik okuyucudan istenmeden bir form cevabı geldi (251 bayt); bu form okunmadı.\r\n"
                                        "Lütfen son geçen formu tekrar okutun.");
    fx.sim.SendRaw("x\r");
    fx.settle(150);
    QVERIFY(fx.requests.isEmpty());
    fx.sim.SendRaw(s);
    QTRY_COMPARE(fx.requests.size(), 1);
    QCOMPARE(fx.texts(), QStringList{ told });
    QVERIFY(w->receiveBuffer().isEmpty());
    QCOMPARE(lines(w).size(), 1);
    QCOMPARE(w->Sayac->value(), 1);

    // In batch mode after a stop, and behind the end of the tray: no line,
    // no new request, a word each.
    fx.requests.clear();
    fx.sim.QueueSheet(sheet("456", "ABCD", "E"));
    fx.sim.SetReplyDelay(100);
    w->OKUMAClick();
    w->OKUMAClick();
    QTRY_COMPARE(lines(w).size(), 2);
    QCOMPARE(w->replyMode(), int(rmBatch));
    fx.sim.SendRaw(s);
    QTRY_COMPARE(fx.requests.size(), 1);
    QCOMPARE(fx.texts(), QStringList{ told });
    fx.requests.clear();
    w->OKUMAClick();
    QTRY_COMPARE(fx.requests.size(), 1);
    QCOMPARE(fx.texts(), QStringList{ kTrayEmpty });
    QTRY_COMPARE(w->replyMode(), int(rmIdle));
    fx.sim.SendRaw(s.left(100));
    fx.settle(100);
    fx.sim.SendRaw(s.mid(100));
    QTRY_COMPARE(fx.requests.size(), 2);
    QCOMPARE(fx.texts().at(1), told);
    QCOMPARE(lines(w).size(), 2);
    QCOMPARE(fx.sim.SheetRequests(), 3);
}

void TstReading::modeKeptWhileSheetRead_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("decoding"); // false: while the sheet is awaited
    for (const char *action : { "Çift Kagıt Kalibrasyonu Yap", "F3", "Optik Okuyucu Ayarları", "Bağlantı" }) {
        QTest::addRow("%s, sheet awaited", action) << QString::fromUtf8(action) << false;
        QTest::addRow("%s, sheet decoded", action) << QString::fromUtf8(action) << true;
    }
}

// What would put another reply mode in force under a batch sheet is refused
// with a message; the batch reads on to the tray's end.
void TstReading::modeKeptWhileSheetRead()
{
    QFETCH(QString, action);
    QFETCH(bool, decoding);
    OmrFixture fx;
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    w->activateWindow();
    QTRY_VERIFY(w->isActiveWindow());
    w->Memo3->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w->Memo3));

    int modeAtAction = -1;
    auto act = [&] {
        modeAtAction = w->replyMode();
        if (action == u"F3") {
            QTest::keyClick(w->windowHandle(), Qt::Key_F3);
        } else if (action == u"Optik Okuyucu Ayarları") {
            fx.answer(Dlg::Ok, QStringLiteral("7391"));
            QTabBar *bar = w->PageControl1->tabBar();
            QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, bar->mapTo(w, bar->tabRect(1).center()));
        } else if (action == u"Bağlantı") {
            QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, w->JvArrowButton2->mapTo(w, QPoint(8, 8)));
        } else {
            w->iftKagtKalibrasyonunuYap1->trigger();
        }
    };
    std::unique_ptr<OnceWhen> probe;
    if (decoding) {
        fx.sim.QueueSheet(sheet("111", "ABCD", "E"));
        fx.sim.QueueSheet(sheet("222", "ABCD", "E"));
        probe = std::make_unique<OnceWhen>(
            [&] { return fx.sim.SheetRequests() == 1 && !w->sheetOutstanding() && lines(w).isEmpty() && w->replyMode() == rmBatch; },
            act);
        w->OKUMAClick();
    } else {
        fx.sim.QueueSheet(sheet("222", "ABCD", "E"));
        startBatchHeldBack(fx);
        act();
        fx.sim.SetSilent(false);
        fx.sim.SendRaw(sheet("111", "ABCD", "E"));
    }
    QTRY_COMPARE(w->replyMode(), int(rmIdle));
    QCOMPARE(modeAtAction, int(rmBatch));
    if (probe)
        QVERIFY(probe->done());
    QCOMPARE(lines(w), (QStringList{ "111AB   ABCDE", "222AB   ABCDE" }));
    QCOMPARE(fx.texts(), (QStringList{ kReadingBusy, kTrayEmpty }));
    QCOMPARE(w->OKUMA->text(), QStringLiteral("Form Oku"));
    QCOMPARE(w->PageControl1->currentWidget(), w->TabSheet1);
    QCOMPARE(fx.sim.Received(), reads(3));
}

void TstReading::readerVanishesDuringBatch_data()
{
    QTest::addColumn<int>("cutAfter"); // bytes of the third sheet that come; -1: vanishes while it is awaited
    QTest::newRow("sheet awaited") << -1;
    QTest::newRow("in the middle of a sheet") << 100;
}

// The reader goes away during a batch: the batch ends with a message, the
// lines read stay, and reading starts again once the reader is back.
void TstReading::readerVanishesDuringBatch()
{
    QFETCH(int, cutAfter);
    OmrFixture fx;
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    // The reader answers what the test hands it, sheet by sheet.
    startBatchHeldBack(fx);
    fx.sim.SendRaw(sheet("111", "ABCD", "E"));
    QTRY_COMPARE(fx.sim.SheetRequests(), 2);
    fx.sim.SendRaw(sheet("222", "ABCD", "E"));
    if (cutAfter >= 0) {
        // The third request gets part of a sheet, then the line goes dead.
        fx.sim.QueueSheet(sheet("333", "ABCD", "E"));
        fx.sim.VanishAfter(cutAfter);
        fx.sim.SetSilent(false);
    } else {
        QTRY_COMPARE(fx.sim.SheetRequests(), 3);
        fx.sim.Vanish();
    }
    QTRY_COMPARE_WITH_TIMEOUT(fx.texts(), QStringList{ kLinkLost }, 5000);
    QCOMPARE(fx.requests.at(0).caption, QStringLiteral("Uyarı!"));
    QCOMPARE(lines(w), (QStringList{ "111AB   ABCDE", "222AB   ABCDE" }));
    QCOMPARE(w->Sayac->value(), 2);
    QCOMPARE(w->OKUMA->text(), QStringLiteral("Form Oku"));
    QCOMPARE(fx.lamp(), QColor(Qt::red));
    QVERIFY(!w->driver()->Connected());
    QVERIFY(!w->sheetOutstanding());
    fx.settle(200);
    QCOMPARE(fx.requests.size(), 1);

    // The reader back on a line of its own: a new batch connects, tells the
    // rows again and reads on below the lines read.
    QVERIFY(fx.sim.Start());
    fx.sim.SetSilent(false);
    w->driver()->PortName = fx.sim.SlavePath();
    fx.sim.ClearReceived();
    fx.requests.clear();
    fx.sim.QueueSheet(sheet("444", "ABCD", "E"));
    w->OKUMAClick();
    QTRY_COMPARE(w->replyMode(), int(rmIdle));
    QCOMPARE(lines(w), (QStringList{ "111AB   ABCDE", "222AB   ABCDE", "444AB   ABCDE" }));
    QCOMPARE(fx.texts(), QStringList{ kTrayEmpty });
    QCOMPARE(fx.sim.Received(), Protocol::cmdConnectCheck + kTellRows + reads(2));
}

void TstReading::connectCheckNotTakenAsSheet_data()
{
    QTest::addColumn<bool>("batch");
    QTest::newRow("single sheet") << false;
    QTest::newRow("batch") << true;
}

// The request has to open the port first: the check's "B1" is the check's,
// the reader of this new connection is told the rows, and the sheet is read
// as it came.
void TstReading::connectCheckNotTakenAsSheet()
{
    QFETCH(bool, batch);
    OmrFixture fx;
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    w->BaglantyKapat1Click();
    QVERIFY(!w->driver()->Connected());
    fx.sim.SetReplyDelay(80);
    fx.sim.QueueSheet(sheet("123", "ABCD", "E"));
    if (batch)
        w->OKUMAClick();
    else
        w->ekBirFormOku1Click();
    QTRY_COMPARE(lines(w), QStringList{ "123AB   ABCDE" });
    QCOMPARE(w->Sayac->value(), 1);
    QCOMPARE(fx.lamp(), QColor(Qt::green));
    if (batch) {
        QTRY_COMPARE(w->replyMode(), int(rmIdle));
        QCOMPARE(fx.texts(), QStringList{ kTrayEmpty });
        QCOMPARE(fx.sim.Received(), Protocol::cmdConnectCheck + kTellRows + reads(2));
    } else {
        fx.settle(200);
        QVERIFY(fx.requests.isEmpty());
        QCOMPARE(fx.sim.Received(), Protocol::cmdConnectCheck + kTellRows + reads(1));
    }
    QCOMPARE(lines(w).size(), 1);
}

void TstReading::sheetUnderWay_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("meanwhile"); // the awaited sheet arrives while the question is up
    QTest::newRow("Bağlantıyı Kapat, No") << "close" << int(Dlg::No) << true;
    QTest::newRow("Bağlantıyı Kapat, Yes") << "close" << int(Dlg::Yes) << false;
    QTest::newRow("Bağlantı Ayarları, Cancel") << "settings" << int(Dlg::Cancel) << true;
    QTest::newRow("Bağlantı Ayarları, OK") << "settings" << int(Dlg::Ok) << false;
    QTest::newRow("ÇIKIŞ, No") << "exit" << int(Dlg::No) << true;
    QTest::newRow("ÇIKIŞ, Yes") << "exit" << int(Dlg::Yes) << true;
}

// Closing the link while a sheet is awaited asks first, naming the sheet
// that would be lost. No goes on waiting, and a sheet that comes while the
// question is up is kept; leaving with Yes still offers to save it.
void TstReading::sheetUnderWay()
{
    QFETCH(QString, command);
    QFETCH(int, button);
    QFETCH(bool, meanwhile);
    QApplication::setQuitOnLastWindowClosed(false);
    OmrFixture fx;
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    startBatchHeldBack(fx);

    const QString question = kSheetUnderWay
        + (command == u"close"      ? QStringLiteral("Bağlantı kapatılsın mı?")
               : command == u"exit" ? QStringLiteral("Programdan Çıkmak İstiyor musunuz? ")
                                    : QStringLiteral("Bağlantı varken ayarlara müdahale edilemez.\r\n"
                                                     "Bağlantıyı kesip devam etmek istermisiniz ?"));
    bool keptMeanwhile = false;
    answerQuestion(fx, question, [&] {
        if (meanwhile) {
            fx.sim.SendRaw(sheet("123", "ABCD", "E"));
            // The batch reads it and asks for the next sheet, which the reader keeps back.
            keptMeanwhile = QTest::qWaitFor([&] { return lines(w).size() == 1 && fx.sim.SheetRequests() == 2; }, 5000);
        }
        return button;
    });
    bool settingsShown = false;
    if (command == u"close")
        w->BaglantyKapat1->trigger();
    else if (command == u"exit")
        w->SpeedButton3->click();
    else
        settingsShown = RunWithModal<TSettingsForm>([&] { w->BalantAyarlar1->trigger(); });
    QCOMPARE(fx.texts().value(0), question);
    QCOMPARE(fx.requests.at(0).buttons, int(command == u"settings" ? Dlg::Ok | Dlg::Cancel : Dlg::Yes | Dlg::No));
    QCOMPARE(keptMeanwhile, meanwhile);
    const QStringList before = meanwhile ? QStringList{ "123AB   ABCDE" } : QStringList();
    QCOMPARE(lines(w), before);

    const bool agreed = button == Dlg::Yes || button == Dlg::Ok;
    if (!agreed) {
        // Waiting goes on: the next sheet is read, then the tray is empty.
        QCOMPARE(fx.texts().size(), 1);
        QVERIFY(w->driver()->Connected());
        QVERIFY(w->isVisible());
        QCOMPARE(w->OKUMA->text(), QStringLiteral("DURDUR"));
        fx.sim.SetSilent(false);
        fx.sim.SendRaw(sheet("456", "ABCD", "E"));
        QTRY_COMPARE(w->replyMode(), int(rmIdle));
        QCOMPARE(lines(w), (QStringList{ "123AB   ABCDE", "456AB   ABCDE" }));
        QCOMPARE(fx.texts(), (QStringList{ question, kTrayEmpty }));
        return;
    }
    QVERIFY(!w->driver()->Connected());
    QVERIFY(!w->sheetOutstanding());
    QCOMPARE(w->OKUMA->text(), QStringLiteral("Form Oku"));
    QCOMPARE(fx.lamp(), QColor(Qt::red));
    if (command == u"exit") {
        QCOMPARE(fx.texts(), (QStringList{ question, kUnsaved }));
        QVERIFY(!w->isVisible());
    } else {
        QCOMPARE(fx.texts(), QStringList{ question });
        QCOMPARE(settingsShown, command == u"settings");
    }
    fx.settle(200);
    QCOMPARE(fx.texts().size(), command == u"exit" ? 2 : 1);
}

// The reader goes away while "Tepside Kağıt Yok" is up: the batch has ended
// already, so no message says that a reading was stopped.
void TstReading::readerVanishesAfterTrayEmpty()
{
    OmrFixture fx;
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    bool lostMeanwhile = false;
    answerQuestion(fx, kTrayEmpty, [&] {
        fx.sim.Vanish();
        lostMeanwhile = QTest::qWaitFor([&] { return !w->driver()->Connected(); }, 5000);
        fx.settle(100);
        return int(Dlg::Ok);
    });
    fx.sim.QueueSheet(sheet("123", "ABCD", "E"));
    w->OKUMAClick();
    QTRY_VERIFY(lostMeanwhile);
    fx.settle(200);
    QCOMPARE(fx.texts(), QStringList{ kTrayEmpty });
    QCOMPARE(lines(w), QStringList{ "123AB   ABCDE" });
    QCOMPARE(w->OKUMA->text(), QStringLiteral("Form Oku"));
    QCOMPARE(fx.lamp(), QColor(Qt::red));
}

void TstReading::clearDuringBatch_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("kept"); // the list once the question is answered
    QTest::addRow("yes") << int(Dlg::Yes) << QStringList{ "222AB   ABCDE", "333AB   ABCDE" };
    QTest::addRow("no") << int(Dlg::No) << QStringList{ "111AB   ABCDE", "222AB   ABCDE", "333AB   ABCDE" };
}

// Ctrl+T during a batch clears the lines that the list held when the
// question was put; the sheets read while it was up stay, are saved, and
// the counter counts the lines in the list.
void TstReading::clearDuringBatch()
{
    QFETCH(int, answer);
    QFETCH(QStringList, kept);
    OmrFixture fx;
    prepare(fx);
    if (QTest::currentTestFailed())
        return;
    TOmrOkuFrm *w = fx.form.get();
    startBatchHeldBack(fx);
    fx.sim.SendRaw(sheet("111", "ABCD", "E"));
    QTRY_COMPARE(fx.sim.SheetRequests(), 2);
    QCOMPARE(w->Sayac->value(), 1);

    bool readMeanwhile = false;
    answerQuestion(fx, kClear, [&] {
        fx.sim.SendRaw(sheet("222", "ABCD", "E"));
        readMeanwhile = QTest::qWaitFor([&] { return fx.sim.SheetRequests() == 3; }, 5000);
        fx.sim.SendRaw(sheet("333", "ABCD", "E"));
        readMeanwhile = readMeanwhile && QTest::qWaitFor([&] { return fx.sim.SheetRequests() == 4; }, 5000);
        return answer;
    });
    w->activateWindow();
    QTRY_VERIFY(w->isActiveWindow());
    w->Memo3->setFocus();
    QTRY_VERIFY(w->Memo3->hasFocus());
    QTest::keyClick(w->windowHandle(), Qt::Key_T, Qt::ControlModifier);
    QCOMPARE(fx.texts(), QStringList{ kClear });
    QVERIFY(readMeanwhile);
    QCOMPARE(lines(w), kept);
    QCOMPARE(w->Sayac->value(), int(kept.size()));
    QCOMPARE(w->OKUMA->text(), QStringLiteral("DURDUR"));

    // The batch reads on to the empty tray; every line read after the question is saved.
    fx.recordMessages();
    fx.sim.SetSilent(false);
    fx.sim.SendRaw(sheet("444", "ABCD", "E"));
    QTRY_COMPARE(w->replyMode(), int(rmIdle));
    const QStringList all = kept + QStringList{ "444AB   ABCDE" };
    QCOMPARE(lines(w), all);
    QCOMPARE(w->Sayac->value(), int(all.size()));
    fx.requests.clear();
    QTest::keyClick(w->windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QVERIFY(fx.requests.isEmpty());
    QCOMPARE(fx.readFile("Data/veri.txt"), (all.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
}

QTEST_MAIN(TstReading)
#include "tst_reading.moc"
