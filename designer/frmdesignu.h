#pragma once
// The design surface: the sheet's bubble grid with its timing-mark strip,
// the selection of new fields with the mouse, the field pictures with their
// value characters, their selection, deletion, and the row editing menus.
#include "designimages.h"
#include "designstate.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class QScrollArea;
class TControlHandler;
class TFrmSatir;

class TFrmDesign : public QDialog {
    Q_OBJECT
public:
    // state must have TmCount (and for a new form TmOnLeft) set.
    explicit TFrmDesign(TDesignState &state, QWidget *parent = nullptr);
    ~TFrmDesign() override;

    TDesignState &State() { return m_state; }

    // The vertical scroll position of kutu, and setting it.
    int ScrollPosition() const;
    void SetScrollPosition(int position);

    // What the field picture routine reads from the row dialog.
    struct RowValues {
        int arrangement = 0; // index of the arrangement combo: 0 vertical, else horizontal
        QString values;
        QString firstRow, lastRow, firstColumn, lastColumn;
    };

    static RowValues ValuesOf(const TFrmSatir &dialog);
    // A loaded row's values for its picture at r.
    static RowValues ValuesOf(const DefinitionRow &row, const QRect &r);

    // The field picture routine: makes or redraws the picture of field n
    // from the row dialog's values.
    void Alanolustur(int n, const QString &caption, const RowValues &values);

    // Shows the strip of the side the state's TmOnLeft names.
    void ShowStrip();

public slots:
    void FormCreate();
    void Image1MouseMove(TImage *sender, QMouseEvent *event);
    void Image1MouseDown(TImage *sender, QMouseEvent *event);
    void Image1MouseUp(TImage *sender, QMouseEvent *event);
    void Image2Click(TImage *sender);
    void Image2MouseDown(TImage *sender, QMouseEvent *event);
    void AlanSil1Click();
    void Surukle();
    void Image1EndDock();
    // Row editing and the copy and paste of a field's size.
    void FMTSatrOlutur1Click();
    void HafzayaKopyala1Click();
    void Popup1Popup();
    void HafzadanYaptr1Click();
    // Printing.
    void Button1Click();
    // The close: each present row takes the numbers its picture gives.
    void FormClose();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void reject() override;

private:
    void buildWindow();
    void layoutClient();
    void updatePlaneSize();
    bool eventFilter(QObject *watched, QEvent *event) override;
    void snapScroll();
    void showSelection(const QRect &r);
    void connectField(TFieldImage *image);
    TFieldImage *menuField() const;

    TDesignState &m_state;
    QScrollArea *m_windowScroll = nullptr;
    QWidget *m_client = nullptr;
    QPointer<TFieldImage> m_menuField; // the picture the field menu was opened on
    int m_releasedRow = 0;              // the released cell of a new field, kept on the sheet
    int m_releasedCol = 0;
    bool m_selecting = false;
    bool m_planeSizePending = false;

public:
    // Components (objectName as named here).
    QScrollArea *kutu = nullptr;
    QWidget *Plane = nullptr; // kutu's content
    TImage *Image1 = nullptr;
    TImage *Image2 = nullptr;
    TImage *Image3 = nullptr;
    TImage *Image5 = nullptr;
    TSelectionRect *bevel1 = nullptr;
    TImage *Image4 = nullptr;
    QLabel *Label3 = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *LblSatir = nullptr;
    QLabel *LblSutun = nullptr;
    QPushButton *Button1 = nullptr;
    TImage *Image6 = nullptr;
    QMenu *Menupop = nullptr;
    QAction *AlanSil1 = nullptr;
    QAction *FMTSatrOlutur1 = nullptr;
    QAction *HafzayaKopyala1 = nullptr;
    QMenu *Popup1 = nullptr;
    QAction *YeniAlanEkle1 = nullptr;
    QAction *HafzadanYaptr1 = nullptr;
    TControlHandler *FHandler = nullptr;
};
