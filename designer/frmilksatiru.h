#pragma once
// The first-row dialog: a new form's name, row and column counts and
// timing-mark side; "Devam" writes the header row and runs the whole design
// of the new form on the design surface.
#include "designstate.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFrmilkSatir : public QDialog {
    Q_OBJECT
public:
    explicit TFrmilkSatir(TDesignState &state, QWidget *parent = nullptr);

public slots:
    // "Devam": refuses counts other than 1 to 99 and a name that the header
    // or a file name cannot hold; otherwise returns when the design of the
    // new form has ended.
    void Button1Click();
    // "Vazgeç": closes, nothing written.
    void Button2Click();

protected:
    // Escape does nothing (nor does Enter: no button is a default one). The
    // window manager's close is "Vazgeç", refused while the surface is open.
    void reject() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildWindow();

    TDesignState &m_state;
    bool m_designing = false;

public:
    // Controls (objectName as named here), in tab order.
    QLineEdit *edttmsay = nullptr;
    QLineEdit *edtsutunsay = nullptr;
    QComboBox *ComboBox1 = nullptr; // "SAĞDA", "SOLDA"
    QPushButton *Button1 = nullptr; // "Devam"
    QPushButton *Button2 = nullptr; // "Vazgeç"
    QLineEdit *EdtFormAd = nullptr;
    // Labels: row count, column count, side, name.
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
};
