#pragma once
// One reading of sheets, apart from the windows: the reader link, the loaded
// definition, the reading state and the lines read. It decides what may be
// sent when, turns each sheet reply into its data line and says through
// signals what the operator is to see.
#include "datalines.h"
#include "definitiontable.h"
#include "formdefinition.h"
#include "readerlink.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

enum class TReadingState {
    Idle,        // no reading
    SingleSheet, // one sheet asked for
    Batch,       // a batch runs: each good sheet asks for the next
    Stopping,    // a stop was asked: the sheet asked for is still read
};

// A message for the operator: a message box with its caption, or the plain
// message window (the program's title, OK) when the caption is empty.
struct TSessionMessage {
    enum class Icon { None, Information, Error };
    QString caption;
    QString text;
    Icon icon = Icon::None;
};

namespace SheetLine {

struct Result {
    QString line;      // the SheetRecord
    QStringList cells; // the value text of every field, in field order
    QString failure;   // message of the last field whose check failed; empty when all passed
};

// The data line of one sheet reply: each field in order gives its constant,
// padded to the field's width, or its decoded marks, whose check is applied.
// pump, when given, runs before and after each decoding and after each field.
Result Decode(const QList<FieldDefinition> &fields, const QByteArray &sheet, int minimumLevel, double differenceValue,
              const std::function<void()> &pump = {});

// What a definition asks of places no sheet reply holds: a reply's rows
// hold columns 1 to 48 only, and as many rows as the reader is told. A
// message naming the fields that read such places (they always read
// blank there), or empty when none does.
QString OutsideReply(const QList<FieldDefinition> &fields, int rows);

} // namespace SheetLine

class TReadingSession : public QObject {
    Q_OBJECT
public:
    explicit TReadingSession(QObject *parent = nullptr);
    ~TReadingSession() override;

    TReaderLink *Link() const { return m_link; }
    TCommPortDriver *Driver() const { return m_link->Driver(); }

    // The loaded definition, walked for every sheet: its header gives the
    // rows told to the reader (and the echo expected) and the minimum mark
    // level of fields without one of their own.
    TDefinitionTable *Definition() const { return m_definition; }
    bool HasDefinition() const { return m_definition->RecordCount() > 0; }
    // Tells the reader the timing-mark count of the loaded definition,
    // opening the port first when it is closed.
    void TellRowCount();

    // The double-mark difference.
    double DifferenceValue() const { return m_differenceValue; }
    void SetDifferenceValue(double value);
    // The data file's name; reading needs one.
    const QString &DataFileName() const { return m_dataFileName; }
    void SetDataFileName(const QString &name);
    // What the operator is told when a reading or a save needs a data file name.
    static QString NoDataFileNameText();

    // The lines read, one SheetRecord each, and the operator's edits of them.
    TDataLines *Data() const { return m_data; }
    const QStringList &Lines() const { return m_data->Lines(); }
    // The lines hold any text (an empty list, or one empty line, holds none).
    bool HasText() const { return m_data->HasText(); }

    TReadingState State() const { return m_state; }
    bool StopRequested() const { return m_stopRequested; }
    // A sheet is awaited or being read.
    bool ReadingSheet() const;
    // A sheet asked for has not come yet: closing the link now would lose it.
    bool SheetUnderWay() const { return m_link->SheetAwaited(); }
    // A sheet reply is being decoded; its line is not in Lines() yet.
    bool DecodingSheet() const { return m_link->HandlingSheet(); }

    // Connect: opens the port (a "Hata" message when it cannot) and sends the
    // connection check, unless one is on its way. False when the port stays closed.
    bool Connect();
    // Connects when the port is closed.
    void EnsureConnected();
    // Closes the port; a reading ends with the lines read.
    void Disconnect();

    // "Tek Bir Form Oku", "Bütün Formları Oku" and the "Form Oku" button.
    void StartSingle();
    void StartBatch();
    // Starts a batch, or asks the running one to stop.
    void StartOrStop();

signals:
    void Lamp(bool lit);
    void DifferenceValueChanged(double value);
    void DataFileNameChanged(const QString &name);
    void StateChanged(TReadingState state);
    // A good sheet's line, already in Lines().
    void LineRead(const QString &line);
    // The value texts of the sheet just walked, also when its line is dropped.
    void SheetWalked(const QStringList &cells);
    // A reader error reply ended the reading.
    void ReaderError(bool singleSheet);
    // A sheet reply was handled: its line, if it gave one, is in Lines().
    void SheetHandled();
    void Message(const TSessionMessage &message);

private:
    void SetState(TReadingState state);
    void Show(const QString &caption, const QString &text, TSessionMessage::Icon icon);
    bool RequestChecks();
    bool ReadyToSend();
    void SendTmCount();
    void SendSheetRequest(int mode);
    void HandleReply(int mode, const QByteArray &reply, bool awaited);
    void HandleSheet(int mode, ReplyFramer::Verdict verdict, const QByteArray &reply, qsizetype received);
    void ReaderErrorReply(const QByteArray &reply, bool batch, qsizetype before);
    void ReadSheetReply(const QByteArray &sheet, bool batch);
    void LateSheet(ReplyFramer::Verdict verdict, const QByteArray &reply);
    void UnaskedReply(const QByteArray &reply);
    void StopReading(const QString &why);
    void LinkLost(bool sheetDropped);
    void ReaderSilent();
    void CheckUnanswered(qsizetype received);
    void EndReading();

    TReaderLink *m_link = nullptr;
    TDefinitionTable *m_definition = nullptr;
    TDataLines *m_data = nullptr;
    double m_differenceValue = 0;
    QString m_dataFileName;
    TReadingState m_state = TReadingState::Idle;
    bool m_stopRequested = false;
};
