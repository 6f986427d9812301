#pragma once
// Main window of the reader program.
#include "memfmt.h"
#include "readingsession.h"

#include <QByteArray>
#include <QComboBox>
#include <QMainWindow>

#include <functional>
#include <QPointer>
#include <QTimer>

class QAction;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableView;
class QTableWidget;
class QTabWidget;
class QToolButton;
class TGozdeger;

// The connection lamp; its colour is the property "color".
class TLed : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)
public:
    explicit TLed(QWidget *parent = nullptr);
    QColor color() const { return m_color; }
    void setColor(const QColor &c);
    QSize sizeHint() const override { return QSize(24, 24); }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_color;
};

// Combo box that reports the closing of its drop-down list.
class TCloseUpComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void hidePopup() override;
signals:
    void closeUp();
};

class TOmrOkuFrm : public QMainWindow {
    Q_OBJECT
public:
    explicit TOmrOkuFrm(QWidget *parent = nullptr);
    ~TOmrOkuFrm() override;

    // Limits of what is kept from the reader.
    static constexpr int MaxReceiveBuffer = TReaderLink::MaxReceiveBuffer;
    static constexpr int MaxConsoleLines = 5000;
    static constexpr int MaxConsoleLineLength = 1 << 16;
    static constexpr int ShortReplyWaitMs = ReplyFramer::ShortReplyMs;

    // State of the link, readable by tests and tools.
    const QByteArray &receiveBuffer() const { return Link->ReceiveBuffer(); }
    int replyMode() const { return Link->ReplyMode(); }
    bool stopRequested() const { return Session->StopRequested(); }
    bool sheetOutstanding() const { return Link->SheetAwaited(); }
    TReaderLink *link() const { return Link; }
    TReadingSession *session() const { return Session; }
    TCommPortDriver *driver() const { return CPDrv; }
    TMemFmt *definitionTable() const { return TMemFmt_; }
    TGozdeger *eyeValuesWindow() const { return Gozdeger; }

public slots:
    // Start-up and keys.
    void FormCreate();
    void FormKeyDown(int key);

    // Link.
    void OptikOkuyucuyaBaglan1Click();
    void JvArrowButton2Click();
    void BaglantyKapat1Click();
    void BalantAyarlar1Click();
    void EnsureConnected();
    void SendCommandByte(quint8 b);
    void CannotSendError();
    void CPDrvReceiveData(const QByteArray &chunk);

    // Definition.
    void ComboBox1CloseUp();
    void FmtDosyaChange();
    void FmtDosyaExit();

    // Reading.
    void ekBirFormOku1Click();
    void BtnFormlarOku2Click();
    void OKUMAClick();
    void SayacSfrla1Click();

    // Data file.
    void SpeedButton1Click();
    void Kaydet1Click();
    void DosyaAdButtonClick();
    void SpeedButton2Click();
    void SBTemizleClick();
    void emizle1Click();
    void SpeedButton3Click();

    // Field assignment.
    void anmDetay1Click();

    // Service tab.
    void PageControl1Change();
    void TabSheet2Show();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton6Click();
    void SpeedButton7Click();
    void SpeedButton9Click();
    void SpeedButton10Click();
    void SpeedButton11Click();
    void Button3Click();
    void Button1Click();
    void Button2Click();
    void Button5Click();
    void Button25Click();
    void Button17Click();
    void iftKagtKalibrasyonunuYap1Click();
    void KagtYoluTemizleme1Click();
    void Memo4KeyDown(int key);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildWindow();
    QWidget *buildDefinitionTab();
    QWidget *buildServiceTab();
    QWidget *buildDataArea();
    void SetLamp(const QColor &c);
    bool FormClose();
    bool SaveDataFile();

    // Link helpers.
    void ShowSessionMessage(const TSessionMessage &message);
    void ReadingStateChanged(TReadingState state);
    // The question, led by the warning that the sheet under way will be lost when one is.
    QString WithSheetWarning(const QString &question) const;
    void ConsoleAppend(const QByteArray &chunk);
    void ClearConsole();
    QStringList ConsoleLines() const;

    // Reading helpers.
    void NoFileNameWarning();
    void LineRead(const QString &line);
    void SheetWalked(const QStringList &cells);
    void ReaderError(bool singleSheet);
    // The session's lines become these (a file appended, a save, "Temizle").
    void ShowLines(const QStringList &lines);
    // The data memo follows the session's lines.
    void ShowLinesChange(qsizetype first, qsizetype removed, const QStringList &added);
    void ShowAllLines();
    // The operator's edit of the data memo goes to the session, which may refuse it.
    void MemoEdited();
    void ShowHeader(const FormHeader &header);
    // What follows when the reading ends.
    void AfterReading(TReadingState state);
    // A sheet is awaited or being read; what would change the mode under it is refused.
    bool ReadingSheet() const;
    // Shows why a command cannot run while a sheet is read; true when refused.
    bool RefusedWhileReading();
    // While a sheet is decoded (its decoding lets window messages through),
    // again runs once its line is in the list, and true is returned: leaving,
    // saving, appending, clearing and closing the link never meet a list
    // without that line.
    bool AfterSheetLine(std::function<void()> again);
    void RunAfterSheetLine();

    // Service helpers.
    bool ServicePortReady(int &mode);
    void ServiceCommand(const QByteArray &bytes, bool clearConsole);
    void ReadOut();
    void SendMaintenance(const QByteArray &bytes, int mode);
    void ParameterButton(quint8 parameter, QLineEdit *edit, bool pumpBefore, int mode);
    void RefreshDefinitionFolder();
    void LoadDefinition();

    QString DataFilePath(const QString &name) const;
    // The lines of the data file at path are in the list already.
    bool AppendedBefore(const QString &path) const;

public:
    // Controls (objectName as named here).
    TReadingSession *Session = nullptr;
    TReaderLink *Link = nullptr;     // the session's
    TCommPortDriver *CPDrv = nullptr; // the link's serial component
    TMemFmt *TMemFmt_ = nullptr;
    TGozdeger *Gozdeger = nullptr;

    TLed *Baglanled = nullptr;
    QToolButton *JvArrowButton2 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *OptikOkuyucuyaBaglan1 = nullptr;
    QAction *BaglantyKapat1 = nullptr;
    QAction *BalantAyarlar1 = nullptr;
    QToolButton *OKUMA = nullptr;
    QMenu *PopupMenu2 = nullptr;
    QAction *ekBirFormOku1 = nullptr;
    QAction *BtnFormlarOku2 = nullptr;
    QAction *KagtYoluTemizleme1 = nullptr;
    QAction *iftKagtKalibrasyonunuYap1 = nullptr;
    QSpinBox *Sayac = nullptr;
    QToolButton *SpeedButton8 = nullptr;
    QToolButton *SpeedButton3 = nullptr;

    QTableWidget *SG1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    QWidget *TabSheet1 = nullptr;
    QWidget *TabSheet2 = nullptr;

    TCloseUpComboBox *ComboBox1 = nullptr;
    QLabel *Label8 = nullptr;
    QLineEdit *FmtDosya = nullptr;
    QLineEdit *Formad = nullptr;
    QSpinBox *TmSay = nullptr;
    QSpinBox *SutunSay = nullptr;
    QSpinBox *MinOkuma = nullptr;
    QLineEdit *TmYon = nullptr;
    QDoubleSpinBox *Ciftdeger = nullptr;
    QTableView *DBGrid2 = nullptr;
    QMenu *Popupata = nullptr;
    QAction *anmDetay1 = nullptr;
    QAction *Vazge1 = nullptr;
    QLabel *Image1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPlainTextEdit *Memo2 = nullptr;
    QListWidget *FileListBox1 = nullptr;

    QPlainTextEdit *Memo4 = nullptr;
    QLineEdit *TmSet = nullptr;
    QLineEdit *Tepsi = nullptr;
    QLineEdit *Cikis = nullptr;
    QLineEdit *Cift = nullptr;
    QLineEdit *CiftFark = nullptr;
    QLineEdit *CiftBek = nullptr;

    QLineEdit *DosyaAd = nullptr;
    QAction *DosyaAdButton = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QPushButton *SpeedButton12 = nullptr;
    QPushButton *SBTemizle = nullptr;
    QLabel *Image2 = nullptr;
    QLabel *Label9 = nullptr;
    QPlainTextEdit *Memo3 = nullptr;
    QMenu *PopupMenu3 = nullptr;
    QAction *Kaydet1 = nullptr;
    QAction *emizle1 = nullptr;

private:
    // The program itself changes the data memo (its edits are not the operator's).
    bool m_showingLines = false;
    // Where the operator's latest change of the data memo began and ended,
    // and how many changes the memo told of since its edit was last taken.
    int m_memoEditPosition = 0;
    int m_memoEditEnd = 0;
    int m_memoChanges = 0;
    // A save asked for during a reading, which runs once the reading has ended.
    bool m_saveAfterReading = false;
    // The data files appended whose lines are still in the list; emptied
    // with the list.
    QStringList m_appendedFiles;
    // The data file last chosen with "Gözat" in the data folder; the name
    // it gave means that file.
    QString m_browsedFile;
    // What waits for the line of the sheet being decoded.
    QList<std::function<void()>> m_afterSheetLine;
    // The definition folder as found on disk (its letter case included).
    QString m_definitionFolder;
    // The key event the window handed on to the focused control itself.
    const QEvent *m_forwardedKey = nullptr;
};

// The column ruler over the data memo: tens, then units, 200 columns.
QString ColumnRuler();
