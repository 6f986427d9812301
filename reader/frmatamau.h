#pragma once
// The field assignment dialog: a field's constant, its own minimum mark level
// and its check, written into one record of the definition table.
#include <QDialog>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class TDefinitionTable;
class TSabitValidator;

class TFrmAtama : public QDialog {
    Q_OBJECT
public:
    // The dialog edits record `record` of `table` and writes only to that record.
    TFrmAtama(QWidget *parent, TDefinitionTable *table, int record);

    // Fills the controls from the record.
    void FormCreate();

    // The field's width: typing beyond it is refused, a longer text already
    // in the edit stays whole until the operator shortens it.
    void SetSabitMaxLength(int width);
    int SabitMaxLength() const { return m_sabitMax; }

    int RecordIndex() const { return m_record; }

    QFrame *Panel1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *LbSira = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *LbAlanAd = nullptr;
    QLabel *Label9 = nullptr;
    QLineEdit *EdtSabit = nullptr;
    QLabel *Label10 = nullptr;
    QSpinBox *EdtMinOk = nullptr;
    QLabel *Label11 = nullptr;
    QComboBox *EdtKontrol = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QToolButton *SpeedButton2 = nullptr;

public slots:
    // "Devam": writes the three fields back and closes; a constant that no
    // data line can hold is refused with a message, and the dialog stays.
    void SpeedButton1Click();
    // "Vazgeç": closes without writing.
    void SpeedButton2Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    TDefinitionTable *m_table = nullptr;
    int m_record = -1;
    int m_sabitMax = 32767;
    QString m_storedSabit; // the record's constant when the dialog was filled
    TSabitValidator *m_sabitValidator = nullptr;
};

// Opens the dialog for record `record` of `table`, modally: with an empty
// table only the message "Lütfen Bir Tanım Dosyası Açın" is shown.
void RunFieldAssignment(QWidget *parent, TDefinitionTable *table, int record);
