#include "readingsession.h"
#include "protocol.h"
#include "replyframer.h"
#include "replylink.h"
#include "sheetdecoder.h"
#include "sheetreading.h"
#include "strutils.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>

using Awaits = TReaderLink::Awaits;
using Command = TReaderLink::Command;

namespace SheetLine {

Result Decode(const QList<FieldDefinition> &fields, const QByteArray &sheet, int minimumLevel, double differenceValue,
              const std::function<void()> &pump)
{
    Result r;
    r.cells.reserve(fields.size());
    for (const FieldDefinition &f : fields) {
        QString cell;
        if (!StrUtils::Trim(f.Sabit).isEmpty()) {
            // Both readings give a constant the field's width.
            cell = SheetDecoder::PadRight(f.Sabit, f.Width());
        } else {
            if (pump)
                pump();
            const int minimum = f.MinAlanOkuma > 0 ? f.MinAlanOkuma : minimumLevel;
            cell = f.IsHorizontal() ? SheetDecoder::DecodeHorizontalField(sheet, f.TmBas, f.TmBit, f.Sutunbas, f.SutunBit,
                                                                          minimum, f.Deger, differenceValue)
                                    : SheetDecoder::DecodeVerticalField(sheet, f.TmBas, f.TmBit, f.Sutunbas, f.SutunBit,
                                                                        minimum, f.Deger, differenceValue);
            if (pump)
                pump();
            const QString message = SheetReading::CheckMessage(f.Kontrol, cell);
            if (!message.isEmpty())
                r.failure = message;
        }
        r.line += cell;
        r.cells << cell;
        if (pump)
            pump();
    }
    return r;
}

QString OutsideReply(const QList<FieldDefinition> &fields, int rows)
{
    QStringList pastColumns;
    QStringList pastRows;
    for (const FieldDefinition &f : fields) {
        if (std::max(f.Sutunbas, f.SutunBit) > SheetDecoder::Columns)
            pastColumns << f.AlanAd;
        if (std::max(f.TmBas, f.TmBit) > rows)
            pastRows << f.AlanAd;
    }
    QStringList text;
    if (!pastColumns.isEmpty())
        text << pastColumns.join(QStringLiteral(", "))
                + QStringLiteral(": sütun 49-50 okuyucunun gönderdiği bilgide yoktur; bu alanlar hep boş okunur.");
    if (!pastRows.isEmpty())
        text << pastRows.join(QStringLiteral(", "))
                + QStringLiteral(": %1. satırdan sonraki satırlar okuyucunun gönderdiği bilgide yoktur; bu alanlar hep boş okunur.")
                      .arg(rows);
    return text.join(QStringLiteral("\r\n"));
}

} // namespace SheetLine

TReadingSession::TReadingSession(QObject *parent)
    : QObject(parent)
    , m_link(new TReaderLink(this))
    , m_definition(new TDefinitionTable(this))
    , m_data(new TDataLines(this))
{
    m_link->setObjectName(QStringLiteral("Link"));
    m_definition->setObjectName(QStringLiteral("Definition"));
    m_data->setObjectName(QStringLiteral("Data"));
    connect(m_link->Driver(), &TCommPortDriver::ReceiveData, m_link, &TReaderLink::Receive);
    connect(m_link, &TReaderLink::ReplyComplete, this, &TReadingSession::HandleReply);
    connect(m_link, &TReaderLink::SheetReply, this, &TReadingSession::HandleSheet);
    connect(m_link, &TReaderLink::LateSheetSetAside, this, &TReadingSession::LateSheet);
    connect(m_link, &TReaderLink::Lost, this, &TReadingSession::LinkLost);
    connect(m_link, &TReaderLink::SheetNotAnswered, this, &TReadingSession::ReaderSilent);
    connect(m_link, &TReaderLink::ResyncFailed, this, &TReadingSession::CheckUnanswered);
}

TReadingSession::~TReadingSession() { m_link->Close(); }

void TReadingSession::SetDifferenceValue(double value)
{
    if (value == m_differenceValue)
        return;
    m_differenceValue = value;
    emit DifferenceValueChanged(value);
}

void TReadingSession::SetDataFileName(const QString &name)
{
    if (name == m_dataFileName)
        return;
    m_dataFileName = name;
    emit DataFileNameChanged(name);
}

QString TReadingSession::NoDataFileNameText()
{
    return QStringLiteral("Bilgilerin Yazılacagı Dosya Adı Girilmemiş.\r\nLütfen Dosya Adını Girip Tekrar Deneyiniz.");
}

bool TReadingSession::ReadingSheet() const { return m_link->SheetAwaited() || m_link->HandlingSheet(); }

void TReadingSession::SetState(TReadingState state)
{
    if (state == m_state)
        return;
    m_state = state;
    emit StateChanged(state);
}

void TReadingSession::Show(const QString &caption, const QString &text, TSessionMessage::Icon icon)
{
    TSessionMessage m;
    m.caption = caption;
    m.text = text;
    m.icon = icon;
    emit Message(m);
}

bool TReadingSession::Connect()
{
    if (!m_link->Open()) {
        Show(QStringLiteral("Hata"),
             QStringLiteral("Seri Porta bağlatı kurulamıyor.\r\nLütfen, Ayarları kontrol edip tekrar deneyin."),
             TSessionMessage::Icon::Error);
        return false;
    }
    // A check on its way answers for this one too: never two at once.
    if (m_link->Expects(Awaits::ConnectCheck))
        return true;
    m_link->EmptyBuffer();
    m_link->Send(Command::Request(Protocol::cmdConnectCheck, rmConnectCheck, Awaits::ConnectCheck));
    return true;
}

// The request that follows is held back by the link until the check's reply is in.
void TReadingSession::EnsureConnected()
{
    if (!m_link->Connected())
        Connect();
}

void TReadingSession::Disconnect()
{
    if (!m_link->Connected())
        return;
    const bool reading = ReadingSheet();
    m_link->Close();
    emit Lamp(false);
    // The awaited sheet will not come: the reading ends with what was read.
    if (reading)
        EndReading();
}

// Connects when the port is closed; false, with the lamp red, when it stays closed.
bool TReadingSession::ReadyToSend()
{
    EnsureConnected();
    if (m_link->Connected())
        return true;
    emit Lamp(false);
    return false;
}

void TReadingSession::TellRowCount()
{
    m_link->EmptyBuffer();
    if (ReadyToSend())
        SendTmCount();
}

// The reader answers with an echo that the link awaits before the next command.
void TReadingSession::SendTmCount()
{
    const quint8 t = quint8(m_definition->Header().TmSay & 0xFF);
    Command c = Command::Request(Protocol::TellTmCount(t), rmTmCount, Awaits::TmCount);
    c.tmCount = t;
    m_link->Send(c);
}

bool TReadingSession::RequestChecks()
{
    if (m_dataFileName.isEmpty()) {
        Show(QStringLiteral("Uyarı!"), NoDataFileNameText(), TSessionMessage::Icon::Information);
        return false;
    }
    if (!HasDefinition()) {
        Show(QStringLiteral("Uyarı!"),
             QStringLiteral("Optik Form Tanım Dosyasını Seçmediniz.\r\n"
                            "Lütfen Optik Form Tanım Dosyasını Kontrol Edip Tekrar Deneyiniz."),
             TSessionMessage::Icon::Information);
        return false;
    }
    return true;
}

void TReadingSession::SendSheetRequest(int mode)
{
    // A reader not told the rows in this connection (the port could not be
    // opened when the definition was chosen) is told them first.
    if (m_link->ReaderTmCount() < 0)
        SendTmCount();
    Command c = Command::Request(Protocol::cmdReadSheet, mode, Awaits::Sheet);
    c.pumpBeforeEachByte = mode == rmBatch;
    m_link->Send(c);
}

void TReadingSession::StartSingle()
{
    if (m_link->HandlingSheet() && !m_link->SheetAwaited()) {
        // Asked while a batch sheet is decoded: the batch ends with that
        // sheet, and the single sheet is asked for right after it.
        m_stopRequested = true;
        SetState(TReadingState::Stopping);
        QTimer::singleShot(0, this, &TReadingSession::StartSingle);
        return;
    }
    // A sheet awaited keeps its reply; it is read as the single sheet.
    const bool busy = m_link->SheetAwaited();
    if (!busy)
        m_link->EmptyBuffer();
    if (!RequestChecks())
        return;
    if (busy) {
        SetState(TReadingState::SingleSheet);
        return;
    }
    if (!ReadyToSend())
        return;
    SetState(TReadingState::SingleSheet);
    SendSheetRequest(rmSingleSheet);
}

void TReadingSession::StartBatch()
{
    const bool busy = ReadingSheet();
    if (!busy)
        m_link->EmptyBuffer();
    if (!RequestChecks()) {
        // A batch that cannot go on stops as by "DURDUR", so that the button
        // offers what its next press does: a new start.
        if (m_state == TReadingState::Batch)
            StartOrStop();
        return;
    }
    if (busy) {
        // Re-arm the batch; the sheet already asked for comes first.
        m_stopRequested = false;
        SetState(TReadingState::Batch);
        return;
    }
    if (!ReadyToSend())
        return;
    m_stopRequested = false;
    SetState(TReadingState::Batch);
    SendSheetRequest(rmBatch);
}

void TReadingSession::StartOrStop()
{
    if (m_state != TReadingState::Batch) {
        StartBatch();
        return;
    }
    // Nothing is sent; the sheet already asked for is still read and added.
    m_stopRequested = true;
    SetState(ReadingSheet() ? TReadingState::Stopping : TReadingState::Idle);
}

// A sheet request still held back belongs to the reading that ended.
void TReadingSession::EndReading()
{
    m_link->WithdrawSheetRequests();
    SetState(TReadingState::Idle);
}

void TReadingSession::HandleReply(int mode, const QByteArray &reply, bool awaited)
{
    emit Lamp(true);
    // Nobody owed it, while sheets are read or at rest after one.
    const TReplyModeRule::Reply kind = ReplyModeRule(mode).reply;
    if (!awaited && (kind == TReplyModeRule::Reply::Sheet || kind == TReplyModeRule::Reply::Nothing)) {
        UnaskedReply(reply);
        return;
    }
    switch (mode) {
    case rmConnectCheck:
        emit Lamp(ReplyLink::IsAcknowledgement(reply));
        break;
    case rmTmCount:
        emit Lamp(ReplyLink::TmCountMatches(reply, m_definition->Header().TmSay));
        break;
    case rmCalibration:
        if (ReplyLink::IsAcknowledgement(reply))
            Show(QStringLiteral("Bilgi"),
                 QStringLiteral("Optik Okuyucu Çift Kagıt Kalibrasyonunu Tamamladı.\r\n"
                                "Optik Formun Kalınlıgı Hafızaya Kaydetti Okumaya Başlayabilirsiniz."),
                 TSessionMessage::Icon::None);
        break;
    case rmPathCleaning:
        if (ReplyLink::IsAcknowledgement(reply))
            Show(QString(), QStringLiteral("İşlem Tamamladı."), TSessionMessage::Icon::None);
        break;
    case rmWaitTime:
        if (ReplyLink::IsAcknowledgement(reply))
            Show(QString(), ReplyLink::BytesToText(reply) + u'\r' + QStringLiteral(" İşlem Tamamladı."),
                 TSessionMessage::Icon::None);
        break;
    default:
        break;
    }
}

void TReadingSession::HandleSheet(int mode, ReplyFramer::Verdict verdict, const QByteArray &reply, qsizetype received)
{
    const auto handled = qScopeGuard([this] { emit SheetHandled(); });
    emit Lamp(true);
    // Read as the reading now asks: a batch re-armed or turned into a single
    // sheet while its sheet was awaited reads it so.
    const bool batch = m_state == TReadingState::Batch || (m_state == TReadingState::Stopping && mode == rmBatch);
    switch (verdict) {
    case ReplyFramer::Verdict::Sheet:
        ReadSheetReply(reply, batch);
        break;
    case ReplyFramer::Verdict::Error:
        ReaderErrorReply(reply, batch, received);
        break;
    default:
        EndReading();
        Show(QString(), SheetReading::BrokenMessage(received, m_link->ExpectedSheetLength()), TSessionMessage::Icon::None);
        break;
    }
}

// Every way a sheet reply ends the reading puts the state back before its
// message shows, so that what happens while the message is up (the reader
// going away) meets no reading.
void TReadingSession::ReaderErrorReply(const QByteArray &reply, bool batch, qsizetype before)
{
    EndReading();
    emit ReaderError(!batch);
    Show(QString(), SheetReading::ErrorMessage(reply, before), TSessionMessage::Icon::None);
}

void TReadingSession::ReadSheetReply(const QByteArray &sheet, bool batch)
{
    // A copy: what the pumps run cannot change the definition under the walk.
    const QList<FieldDefinition> fields = m_definition->Fields();
    std::function<void()> pump;
    if (batch)
        pump = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };
    const SheetLine::Result r = SheetLine::Decode(fields, sheet, m_definition->Header().MinOkuma, m_differenceValue, pump);
    if (pump)
        pump();
    emit SheetWalked(r.cells);

    if (!r.failure.isEmpty()) {
        EndReading();
        Show(QString(), r.failure, TSessionMessage::Icon::None);
        return;
    }
    m_data->Append(r.line);
    emit LineRead(r.line);
    if (batch && !m_stopRequested && m_state == TReadingState::Batch) {
        // The next request runs once this reply is handled.
        QTimer::singleShot(0, this, [this] {
            if (!m_stopRequested && m_state == TReadingState::Batch)
                StartBatch();
        });
        return;
    }
    if (!m_link->SheetAwaited() && m_state != TReadingState::Batch)
        EndReading();
}

// A reply that no request is owed: a sheet's length of bytes is a sheet
// nobody asked for, told whether a reading runs or not, and a reading ends
// so that the operator feeds it again; an error during a reading ends it
// with its message; anything shorter is set aside.
void TReadingSession::UnaskedReply(const QByteArray &reply)
{
    const int expected = m_link->ExpectedSheetLength();
    if (expected <= 0 || reply.size() < expected) {
        if (m_state != TReadingState::Idle && ReplyFramer::IsErrorForm(ReplyFramer::FrameText(reply).reply))
            ReaderErrorReply(ReplyFramer::FrameText(reply).reply, m_state != TReadingState::SingleSheet, 0);
        return;
    }
    const bool reading = m_state != TReadingState::Idle;
    EndReading();
    Show(QString(),
         (reading ? QStringLiteral("Optik okuyucudan istenmeden bir form cevabı geldi (%1 bayt); bu form okunmadı ve okuma "
                                   "durduruldu.\r\n")
                  : QStringLiteral("Optik okuyucudan istenmeden bir form cevabı geldi (%1 bayt); bu form okunmadı.\r\n"))
                 .arg(reply.size())
             + QStringLiteral("Lütfen son geçen formu tekrar okutun."),
         TSessionMessage::Icon::None);
}

// The reply of a sheet given up for want of bytes came after all: that
// sheet was not read, and the reader is told to read it again.
void TReadingSession::LateSheet(ReplyFramer::Verdict verdict, const QByteArray &reply)
{
    const QByteArray text = ReplyFramer::FrameText(reply).reply;
    if (verdict == ReplyFramer::Verdict::Late && ReplyFramer::IsErrorForm(text)) {
        Show(QString(), SheetReading::ErrorMessage(text), TSessionMessage::Icon::None);
        return;
    }
    Show(QStringLiteral("Uyarı!"),
         QStringLiteral("Optik okuyucudan, beklemesi biten formun cevabı geç geldi; bu form listeye eklenmedi.\r\n"
                        "Okuma durdurulurken tekrar okutulması istenen form budur; onu bir kez okutmanız yeter."),
         TSessionMessage::Icon::Information);
}

// A reading stopped by the link: it ends with the lines read so far, and
// the operator is told why.
void TReadingSession::StopReading(const QString &why)
{
    m_stopRequested = true;
    EndReading();
    Show(QStringLiteral("Uyarı!"), why, TSessionMessage::Icon::Information);
}

// The reader vanished (the port closed on a read error).
void TReadingSession::LinkLost(bool sheetDropped)
{
    emit Lamp(false);
    if (!sheetDropped && m_state == TReadingState::Idle)
        return;
    StopReading(QStringLiteral("Optik okuyucu ile bağlantı koptu; okuma durduruldu.\r\n"
                               "Okunan formlar listede duruyor. Lütfen okuyucuyu ve kablosunu kontrol edip "
                               "okumaya yeniden başlayın."));
}

// The reader gave no byte of the awaited sheet for a long time.
void TReadingSession::ReaderSilent()
{
    StopReading(QStringLiteral("Optik okuyucu cevap vermiyor; okuma durduruldu.\r\n"
                               "Okunan formlar listede duruyor. Son form okunmadı; lütfen formu tekrar okutun."));
}

// The check sent to get back in step after a sheet was given up had no
// answer: no sheet was asked for.
void TReadingSession::CheckUnanswered(qsizetype received)
{
    if (m_state == TReadingState::Idle)
        return;
    if (received > 0) {
        // The reader sent bytes, but not the check's answer behind them.
        StopReading(QStringLiteral("Optik okuyucudan %1 bayt geldi, ama bağlantı kontrolünün cevabı gelmedi; form "
                                   "istenmedi ve okuma durduruldu.\r\n"
                                   "Okunan formlar listede duruyor. Lütfen okuyucuyu kontrol edip son geçen formu "
                                   "tekrar okutun.")
                        .arg(received));
        return;
    }
    StopReading(QStringLiteral("Optik okuyucu bağlantı kontrolüne cevap vermiyor; form istenmedi ve okuma durduruldu.\r\n"
                               "Okunan formlar listede duruyor. Lütfen okuyucuyu kontrol edip okumaya yeniden başlayın."));
}
