/*
 * Builds a fixed-size serial port settings dialog with three tabs of combo boxes, fills it from a
 * TCommPortDriver and writes the choices back to that driver when OK is accepted. The constructor
 * creates the OK and Cancel buttons first because their width decides the right margin every page
 * keeps free. The buttons are children of the dialog, not of any page, and placeControls sets them
 * over that free strip. placeControls runs again on each show, since a page's real position is
 * only known then. A null driver is allowed: the fields then keep their list defaults, and OK only
 * validates before closing.
 */
#include "settingsdlg.h"
#include "windowplace.h"
#include "commportdriver.h"
#include "dialogs.h"
#include "strutils.h"
#include "typedcombo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabBar>
#include <QTabWidget>
#ifndef Q_OS_WIN
#include <QSerialPortInfo>
#endif

namespace {

// placeControls uses these as the smallest client size and grows past them when the tab widget's
// minimum size hint is larger.
constexpr int ClientWidth = 314;
constexpr int ClientHeight = 206;
constexpr int Margin = 8;
constexpr int ButtonGap = 6;

// The typed-combo behaviour is applied before the items are added; items show at most 16 at a time
// in the drop-down.
QComboBox *makeCombo(QWidget *page, const char *name, bool editable, const QStringList &items)
{
    auto *c = new QComboBox(page);
    c->setObjectName(QLatin1String(name));
    // A typed port or rate stays as typed: "5600" is no "56000".
    if (editable)
        MakeTypedCombo(c);
    c->addItems(items);
    c->setMaxVisibleItems(16);
    return c;
}

// rightMargin is the strip left free for the buttons; column 1 stretches, so the combos take
// whatever width remains.
QGridLayout *pageLayout(QWidget *page, int rightMargin)
{
    auto *g = new QGridLayout(page);
    g->setContentsMargins(Margin, Margin, rightMargin, Margin);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    g->setColumnStretch(1, 1);
    return g;
}

void addRow(QGridLayout *g, int row, QWidget *page, const char *labelName, const QString &caption, QComboBox *combo)
{
    auto *l = new QLabel(caption, page);
    l->setObjectName(QLatin1String(labelName));
    // The buddy ties each label to its combo for keyboard focus.
    l->setBuddy(combo);
    g->addWidget(l, row, 0);
    g->addWidget(combo, row, 1);
}

// For example, {5, 6, 7, 8} gives the items "5", "6", "7" and "8", so a list index and the driver
// value differ.
QStringList numbers(std::initializer_list<int> values)
{
    QStringList l;
    for (int v : values)
        l << QString::number(v);
    return l;
}

// A value outside the list, such as 3 on the three-item stop-bits list, leaves nothing chosen (-1)
// instead of picking a wrong item.
void setIndex(QComboBox *c, int value)
{
    c->setCurrentIndex(value >= 0 && value < c->count() ? value : -1);
}

// The list's index as the setting, or the setting as it was when nothing is chosen.
int indexOr(const QComboBox *c, int current) { return c->currentIndex() >= 0 ? c->currentIndex() : current; }

} // namespace

TSettingsForm::TSettingsForm(QWidget *owner, TCommPortDriver *driver)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
    , FDriver(driver)
{
    setObjectName(QStringLiteral("SettingsForm"));
    setWindowTitle(QStringLiteral("COM PORT AYARLARI"));
    CentreOnFirstShow(this);

    OkButton = new QPushButton(QStringLiteral("&Tamam"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("İp&tal"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    connect(OkButton, &QPushButton::clicked, this, &TSettingsForm::OkButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // The buttons are at least 75 wide; with 75, every page keeps 8 + 75 + 8 = 91 pixels free on
    // its right.
    const int buttonWidth = qMax(75, qMax(OkButton->sizeHint().width(), CancelButton->sizeHint().width()));
    const int pageRight = Margin + buttonWidth + Margin;

    SettingsPageControl = new QTabWidget(this);
    SettingsPageControl->setObjectName(QStringLiteral("SettingsPageControl"));

    // "Temel Ayarlar"
    BaseSettingsTabSheet = new QWidget;
    BaseSettingsTabSheet->setObjectName(QStringLiteral("BaseSettingsTabSheet"));
    {
        QStringList ports;
        // Sixteen Windows device paths, from \\.\COM1 to \\.\COM16, are always offered.
        for (int i = 1; i <= 16; ++i)
            ports << QStringLiteral("\\\\.\\COM%1").arg(i);
#ifndef Q_OS_WIN
        // The system's own devices; any other device path may be typed.
        const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
        for (const QSerialPortInfo &info : infos) {
            const QString location = info.systemLocation();
            // Device paths already in the list and empty locations are skipped, so no port appears
            // twice.
            if (!location.isEmpty() && !ports.contains(location))
                ports << location;
        }
#endif
        QWidget *p = BaseSettingsTabSheet;
        QGridLayout *g = pageLayout(p, pageRight);
        PortComboBox = makeCombo(p, "PortComboBox", true, ports);
        BaudRateComboBox = makeCombo(p, "BaudRateComboBox", true,
                                     numbers({ 110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600,
                                               115200, 128000, 230400, 256000, 460800, 921600 }));
        DataBitsComboBox = makeCombo(p, "DataBitsComboBox", false, numbers({ 5, 6, 7, 8 }));
        ParityComboBox = makeCombo(p, "ParityComboBox", false,
                                   { QStringLiteral("None"), QStringLiteral("Odd"), QStringLiteral("Even"),
                                     QStringLiteral("Mark"), QStringLiteral("Space") });
        StopBitsComboBox = makeCombo(p, "StopBitsComboBox", false,
                                     { QStringLiteral("1"), QStringLiteral("1.5"), QStringLiteral("2") });
        addRow(g, 0, p, "PortLabel", QStringLiteral("Port Adı:"), PortComboBox);
        addRow(g, 1, p, "BaudRateLabel", QStringLiteral("Baud rate:"), BaudRateComboBox);
        addRow(g, 2, p, "DataBitsLabel", QStringLiteral("Data bits:"), DataBitsComboBox);
        addRow(g, 3, p, "ParityLabel", QStringLiteral("Parity:"), ParityComboBox);
        addRow(g, 4, p, "StopBitsLabel", QStringLiteral("Stop bits:"), StopBitsComboBox);
        g->setRowStretch(5, 1);
        // Long device names must not widen the dialog.
        PortComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        PortComboBox->setMinimumContentsLength(12);
    }
    SettingsPageControl->addTab(BaseSettingsTabSheet, QStringLiteral("Temel Ayarlar"));

    // "Akış Kontrolü"
    FlowControlTabSheet = new QWidget;
    FlowControlTabSheet->setObjectName(QStringLiteral("FlowControlTabSheet"));
    {
        QWidget *p = FlowControlTabSheet;
        QGridLayout *g = pageLayout(p, pageRight);
        HwFlowComboBox = makeCombo(p, "HwFlowComboBox", false,
                                   { QStringLiteral("None"), QStringLiteral("None but RTS on"),
                                     QStringLiteral("RTS/CTS") });
        SwFlowComboBox = makeCombo(p, "SwFlowComboBox", false, { QStringLiteral("None"), QStringLiteral("XON/XOFF") });
        DTRControlComboBox = makeCombo(p, "DTRControlComboBox", false,
                                       { QStringLiteral("Standard"), QStringLiteral("Keep off") });
        addRow(g, 0, p, "HwFlowLabel", QStringLiteral("Donanım Akış:"), HwFlowComboBox);
        addRow(g, 1, p, "SwFlowLabel", QStringLiteral("Yazılım akış:"), SwFlowComboBox);
        addRow(g, 2, p, "DTRControlLabel", QStringLiteral("DTR Kontrolü:"), DTRControlComboBox);
        g->setRowStretch(3, 1);
    }
    SettingsPageControl->addTab(FlowControlTabSheet, QStringLiteral("Akış Kontrolü"));

    // "Aygıt Kontrolü"
    DevCheckTabSheet = new QWidget;
    DevCheckTabSheet->setObjectName(QStringLiteral("DevCheckTabSheet"));
    {
        QWidget *p = DevCheckTabSheet;
        QGridLayout *g = pageLayout(p, pageRight);
        DevCheckComboBox = makeCombo(p, "DevCheckComboBox", false, { QStringLiteral("Yes"), QStringLiteral("No") });
        addRow(g, 0, p, "DevCheckLabel", QStringLiteral("Aygıt Kontrolü:"), DevCheckComboBox);
        g->setRowStretch(1, 1);
    }
    SettingsPageControl->addTab(DevCheckTabSheet, QStringLiteral("Aygıt Kontrolü"));

    // Tab order: the fields, then the buttons.
    setTabOrder(SettingsPageControl, OkButton);
    setTabOrder(OkButton, CancelButton);

    placeControls();

    FillFromDriver();
    SettingsPageControl->setCurrentWidget(BaseSettingsTabSheet);
}

void TSettingsForm::placeControls()
{
    // With a hint of 280 by 190, the dialog stays 314 by 206; the tab widget always fills the
    // whole client area.
    const QSize hint = SettingsPageControl->minimumSizeHint();
    const int w = qMax(ClientWidth, hint.width());
    const int h = qMax(ClientHeight, hint.height());
    setFixedSize(w, h);
    SettingsPageControl->setGeometry(0, 0, w, h);

    // The buttons stand over the page control, beside the fields of every tab.
    const int bw = qMax(75, qMax(OkButton->sizeHint().width(), CancelButton->sizeHint().width()));
    const int bh = qMax(25, OkButton->sizeHint().height());
    // Before the dialog is visible, the page top is estimated from the tab bar height plus 10;
    // once shown, it is taken from where the current page really sits.
    int top = SettingsPageControl->tabBar()->sizeHint().height() + Margin + 2;
    if (QWidget *page = SettingsPageControl->currentWidget(); page && isVisible())
        top = page->mapTo(this, QPoint(0, 0)).y() + Margin;
    // With w = 314 and bw = 75, the buttons sit at x = 229, two pixels in from the strip's right
    // margin.
    const int x = w - Margin - bw - 2;
    OkButton->setGeometry(x, top, bw, bh);
    CancelButton->setGeometry(x, top + bh + ButtonGap, bw, bh);
    // The tab widget was created after the buttons and would otherwise be stacked above them.
    OkButton->raise();
    CancelButton->raise();
}

void TSettingsForm::showEvent(QShowEvent *event)
{
    // Re-placing after the base show lets the page position mapped in placeControls be the real
    // one.
    QDialog::showEvent(event);
    placeControls();
}

void TSettingsForm::FillFromDriver()
{
    // Without a driver, the combos keep the state they were built with.
    if (!FDriver)
        return;
    // Port and baud are set as edit text, so a value that is not in the list still shows exactly
    // as stored.
    PortComboBox->setEditText(FDriver->PortName);
    BaudRateComboBox->setEditText(QString::number(FDriver->BaudRateValue));
    setIndex(DataBitsComboBox, FDriver->DataBits);
    setIndex(ParityComboBox, FDriver->Parity);
    setIndex(StopBitsComboBox, FDriver->StopBits);
    setIndex(HwFlowComboBox, FDriver->HwFlow);
    setIndex(SwFlowComboBox, FDriver->SwFlow);
    // Index 0 is "Standard" (DTR enabled on open) and index 0 of the device check is "Yes".
    DTRControlComboBox->setCurrentIndex(FDriver->EnableDTROnOpen ? 0 : 1);
    DevCheckComboBox->setCurrentIndex(FDriver->CheckLineStatus ? 0 : 1);
}

void TSettingsForm::OkButtonClick()
{
    // Surrounding spaces are trimmed, so a name of spaces only counts as empty.
    const QString port = StrUtils::Trim(PortComboBox->currentText());
    if (port.isEmpty()) {
        Dlg::MessageBox(QStringLiteral("Error"), QStringLiteral("Please, enter a valid port name."), Dlg::Icon::Error,
                        Dlg::Ok);
        return;
    }
    // Text that is not a number becomes -1 and then goes through the same range check as any typed
    // rate.
    const int baud = StrUtils::StrToIntDef(BaudRateComboBox->currentText(), -1);
    if (baud < MinBaudRate || baud > MaxBaudRate) {
        Dlg::MessageBox(QStringLiteral("Error"), QStringLiteral("Please, enter a valid baud rate."), Dlg::Icon::Error,
                        Dlg::Ok);
        return;
    }
    // Both checks come before any assignment, so a refused OK leaves the driver untouched and the
    // dialog open.
    if (FDriver) {
        FDriver->PortName = port;
        FDriver->BaudRateValue = baud;
        // Where a list shows no choice because the stored value was out of range, the driver's
        // value is kept instead of being reset.
        FDriver->DataBits = indexOr(DataBitsComboBox, FDriver->DataBits);
        FDriver->Parity = indexOr(ParityComboBox, FDriver->Parity);
        FDriver->StopBits = indexOr(StopBitsComboBox, FDriver->StopBits);
        FDriver->HwFlow = indexOr(HwFlowComboBox, FDriver->HwFlow);
        FDriver->SwFlow = indexOr(SwFlowComboBox, FDriver->SwFlow);
        FDriver->EnableDTROnOpen = DTRControlComboBox->currentIndex() == 0;
        FDriver->CheckLineStatus = DevCheckComboBox->currentIndex() == 0;
    }
    // The dialog closes as accepted only after the driver holds every new value.
    accept();
}
