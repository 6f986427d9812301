#pragma once
// Main window of the designer: the definition as text and as a grid, the
// header edits, and the commands that open, save, design and close.
#include "definitionmodel.h"
#include "definitiontext.h"
#include "designstate.h"
#include "linesmemo.h"

#include <QStringList>
#include <QWidget>
#include <optional>

class QAction;
class QComboBox;
class QFileDialog;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class QFrame;
class TRzStringGrid;

class TMainFrm : public QWidget {
    Q_OBJECT
public:
    explicit TMainFrm(QWidget *parent = nullptr);
    ~TMainFrm() override;

    // The definition folder, AppDir followed by "fmt" as found on disk.
    QString DefinitionFolder() const;

    // The views of the definition: TextToGrid shows the model in the header
    // edits and the grid, ComputeStarts in the grid (its starts and lengths
    // are the model's), GridToText takes the header edits into the model.
    void TextToGrid();
    void ComputeStarts();
    void GridToText();
    DefinitionText::HeaderEdits HeaderEdits() const;
    void SetHeaderEdits(const DefinitionText::HeaderEdits &edits);

    // Reads a definition file into the model; throws EFOpenError or
    // EConvertError and leaves the model as it was.
    void LoadFile(const QString &path);
    // "FMT Aç" once a file is chosen: the file read and shown, or the error
    // box and the definition on screen as it was. True when it was read.
    bool OpenDefinition(const QString &path);
    // "Kaydet" before its dialog: the header edits taken into the model and
    // the bytes of the file to write; none when the edits are refused or the
    // operator declines a file the reader would read otherwise than shown.
    std::optional<QByteArray> BytesToSave();

public slots:
    void FormCreate();
    void FormShow();
    void Button2Click();
    void BitBtn1Click();
    void SpeedButton1Click();
    void BitBtn2Click();
    void Button1Click();
    void RzStringGrid1RowMoved(int fromIndex, int toIndex);
    void SatrEkle1Click();
    void SatrSil1Click();
    void BilgileriKaydet1Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildWindow();
    void buildDialogs();
    void SaveLines(const QString &path, const QStringList &lines);
    // The design run on the surface, from the model and back into it.
    void designRun();
    void setSideText(const QString &text);
    // Refuses, with the message of the first edit at fault (which gets the
    // focus), a changed header edit that the header line cannot hold: a name
    // with a separator, a control character, a character the code page lacks
    // or a path separator, counts other than 1 to 99. True when refused.
    bool RefuseHeaderEdits();

    bool m_shown = false;
    // The header edits as TextToGrid left them: what the operator changes
    // from these goes into the header.
    DefinitionText::HeaderEdits m_shownEdits;
    // The file the definition on screen was opened from or last saved to,
    // which "Kaydet" proposes; empty for a new form.
    QString m_currentFile;

public:
    // The definition on screen, which every view shows and changes.
    TDefinitionModel Definition;
    // What the design surface, the row dialogs and the printing share.
    TDesignState Design;

    // Controls (objectName as named here).
    QToolButton *SpeedButton1 = nullptr; // "Yeni Form"
    QToolButton *SpeedButton2 = nullptr; // "Tasarım"
    QToolButton *SpeedButton3 = nullptr; // "FMT Aç"
    QToolButton *BitBtn1 = nullptr;      // "Kaydet"
    QToolButton *BitBtn2 = nullptr;      // "Kapat"
    QPushButton *Button1 = nullptr;      // "Form Tasarla", hidden
    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLineEdit *EdtFormAd = nullptr;
    QComboBox *EdtTMYer = nullptr;
    QLineEdit *EdtTMSayi = nullptr;
    QLineEdit *EdtSutSayi = nullptr;
    TRzStringGrid *RzStringGrid1 = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *SatrEkle1 = nullptr;
    QAction *SatrSil1 = nullptr;
    QAction *BilgileriKaydet1 = nullptr;
    TLinesMemo *Memo2 = nullptr;
    QLineEdit *Edit1 = nullptr;
    TLinesMemo *Memo1 = nullptr;
    QFileDialog *OD = nullptr;
    QFileDialog *SD = nullptr;
};

// The one main window of the running designer.
extern TMainFrm *MainFrm;
