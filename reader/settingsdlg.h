#pragma once
// Serial settings of the reader link, edited in place on the port component.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QWidget;
class TCommPortDriver;

class TSettingsForm : public QDialog {
    Q_OBJECT
public:
    TSettingsForm(QWidget *owner, TCommPortDriver *driver);

    // Copies the component's settings into the controls.
    void FillFromDriver();

    // Lowest and highest baud rate accepted.
    static constexpr int MinBaudRate = 110;
    static constexpr int MaxBaudRate = 921600;

    TCommPortDriver *FDriver = nullptr;

    QTabWidget *SettingsPageControl = nullptr;
    QWidget *BaseSettingsTabSheet = nullptr;
    QWidget *FlowControlTabSheet = nullptr;
    QWidget *DevCheckTabSheet = nullptr;

    QComboBox *PortComboBox = nullptr;
    QComboBox *BaudRateComboBox = nullptr;
    QComboBox *DataBitsComboBox = nullptr;
    QComboBox *ParityComboBox = nullptr;
    QComboBox *StopBitsComboBox = nullptr;
    QComboBox *HwFlowComboBox = nullptr;
    QComboBox *SwFlowComboBox = nullptr;
    QComboBox *DTRControlComboBox = nullptr;
    QComboBox *DevCheckComboBox = nullptr;

    QPushButton *OkButton = nullptr;
    QPushButton *CancelButton = nullptr;

public slots:
    // Validates the entries, writes them to the component and closes with OK.
    void OkButtonClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void placeControls();
};
