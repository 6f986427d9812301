#pragma once
// The row dialog: one field's rows, columns, arrangement, value characters,
// reading direction and name, written into the field's definition row.
#include "designstate.h"

#include <QDialog>
#include <QPointer>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class TSelectionRect;

class TFrmSatir : public QDialog {
    Q_OBJECT
public:
    // Presses the direction buttons from the OkumaYon of row
    // state.CurrentRow, so the caller sets CurrentRow first. bevel1 is the
    // surface's selection rectangle, whose height the last-row limit sets
    // (none: the limit only changes the text).
    TFrmSatir(TDesignState &state, TSelectionRect *bevel1, QWidget *parent = nullptr);

public slots:
    void FormCreate();
    // Refuses rows off the sheet, columns outside 1 to 50, texts a line
    // cannot hold and a wrong number of value characters, in this order;
    // otherwise writes row CurrentRow and closes.
    void DevamClick();
    // "Vazgeç": ExistingField and RowCancelled set, closes, writes nothing.
    void Button1Click();
    // Holds the first row at most TmCount (also run when the name changes).
    void edtbassatChange();
    // Holds the last row at most TmCount; with a first row on the sheet,
    // bevel1 then ends at that row.
    void edtbitsatChange();

protected:
    // Neither Escape nor the window manager's close ends the dialog: only
    // "Devam" and "Vazgeç" do, so the caller always finds its flags set.
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();
    QLineEdit *numberEdit(const char *name, int x, int y);
    QToolButton *directionButton(const char *name, int angle, int x, int y);
    int rowNumber(const QLineEdit *edit) const;

    TDesignState &m_state;
    QPointer<TSelectionRect> m_bevel1;
    QButtonGroup *m_rowDirection = nullptr;
    QButtonGroup *m_columnDirection = nullptr;

public:
    // Controls (objectName as named here), in tab order.
    QComboBox *cmbveriler = nullptr;
    QLineEdit *edtbassat = nullptr;
    QLineEdit *edtbitsat = nullptr;
    QLineEdit *edtbassutun = nullptr;
    QLineEdit *edtbitsutun = nullptr;
    QComboBox *cmbduzen = nullptr;
    QPushButton *Devam = nullptr;
    QPushButton *Button1 = nullptr; // "Vazgeç"
    QLineEdit *EdtAlanAd = nullptr;
    // Direction buttons: one of each pair is down.
    QToolButton *TopToBottom = nullptr;
    QToolButton *BottomToTop = nullptr;
    QToolButton *LeftToRight = nullptr;
    QToolButton *RightToLeft = nullptr;
    // Labels: the four numbers, the two "Okuma Yönü:", name, arrangement, values.
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    QLabel *Label9 = nullptr;
};
