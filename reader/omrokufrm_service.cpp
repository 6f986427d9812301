// Service tab, maintenance commands, field assignment and eye values.
#include "application.h"
#include "dialogs.h"
#include "errors.h"
#include "frmatamau.h"
#include "gozdegerfrm.h"
#include "omrokufrm.h"
#include "servicecode.h"
#include "strutils.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QThread>

void TOmrOkuFrm::TabSheet2Show() { SetReplyMode(rmConsole); }

void TOmrOkuFrm::PageControl1Change()
{
    if (PageControl1->currentWidget() != TabSheet2)
        return;
    const QString typed = Dlg::InputBox(QStringLiteral("Şifre"), QStringLiteral("Lütfen Şifrenizi Giriniz."), true);
    if (!ServiceCode::Matches(typed)) {
        PageControl1->setCurrentWidget(TabSheet1);
        return;
    }
    SetReplyMode(rmConsole);
    ClearConsole();
    if (!CPDrv->Connected()) {
        EnsureConnected();
        // The read-out needs the console and only its own reply there.
        SetReplyMode(rmConsole);
        ClearConsole();
    }
    ProcessMessages();
    if (!CPDrv->Connected())
        return;
    SendCommand(cmdReadSensorValues);
    ProcessMessages();
    QThread::msleep(500);
    ProcessMessages();

    const QStringList lines = ConsoleLines();
    auto value = [&lines](int n) { return StrUtils::Trim(lines.value(n).mid(12, 10)); };
    TmSet->setText(value(4));
    Cift->setText(value(9));
    Tepsi->setText(value(7));
    Cikis->setText(value(8));
    CiftBek->setText(QStringLiteral("12"));
    ClearConsole();
}

// Opens the port when needed; a button that leaves the mode keeps the console after opening.
bool TOmrOkuFrm::ServicePortReady(bool keepMode)
{
    if (CPDrv->Connected())
        return true;
    const int mode = ReplyMode;
    EnsureConnected();
    if (keepMode && CPDrv->Connected())
        SetReplyMode(mode);
    return CPDrv->Connected();
}

void TOmrOkuFrm::SpeedButton4Click()
{
    ClearConsole();
    if (ServicePortReady(true))
        SendCommand(cmdSolenoidTest);
}

void TOmrOkuFrm::SpeedButton5Click()
{
    ClearConsole();
    if (ServicePortReady(true))
        SendCommand(cmdMotorTest);
}

void TOmrOkuFrm::SpeedButton6Click()
{
    ClearConsole();
    if (ServicePortReady(true))
        SendCommand(cmdReadSensorValues);
}

void TOmrOkuFrm::SpeedButton7Click()
{
    ClearConsole();
    if (ServicePortReady(true))
        SendCommand(cmdOpenEyes);
}

void TOmrOkuFrm::SpeedButton9Click()
{
    ClearConsole();
    if (ServicePortReady(true))
        SendCommand(cmdReadEyeValues);
}

void TOmrOkuFrm::SpeedButton10Click()
{
    if (ServicePortReady(true))
        SendCommand(cmdReadSheetConsole);
}

void TOmrOkuFrm::SpeedButton11Click()
{
    // Sent whether the port is open or not.
    ProcessMessages();
    SendCommand(cmdDoubleSheetCalibration);
}

void TOmrOkuFrm::ParameterButton(quint8 parameter, QLineEdit *edit, bool pumpBefore, int mode)
{
    // The value is converted before anything is sent: never half a command.
    int value = 0;
    try {
        value = StrUtils::StrToInt(edit->text());
    } catch (const EAppError &e) {
        Dlg::ErrorBox(e.message());
        return;
    }
    ClearConsole();
    if (!ServicePortReady(mode < 0))
        return;
    if (pumpBefore)
        ProcessMessages();
    if (mode >= 0) {
        ReceiveBuffer.clear();
        SetReplyMode(mode);
    }
    if (parameter == prmTmCount)
        m_readerTmCount = value & 0xFF;
    QByteArray bytes;
    bytes += char(0x4F);
    bytes += char(cmdSetParameter);
    bytes += char(parameter);
    bytes += char(value & 0xFF);
    SendCommand(bytes);
}

void TOmrOkuFrm::Button3Click() { ParameterButton(prmTray, Tepsi, true, -1); }
void TOmrOkuFrm::Button1Click() { ParameterButton(prmDoubleSheet, Cift, true, -1); }
void TOmrOkuFrm::Button2Click() { ParameterButton(prmExit, Cikis, true, -1); }
void TOmrOkuFrm::Button5Click() { ParameterButton(prmDoubleSheetDiff, CiftFark, true, -1); }
void TOmrOkuFrm::Button25Click() { ParameterButton(prmDoubleSheetWait, CiftBek, false, rmWaitTime); }
void TOmrOkuFrm::Button17Click() { ParameterButton(prmTmCount, TmSet, false, -1); }

void TOmrOkuFrm::iftKagtKalibrasyonunuYap1Click()
{
    ReceiveBuffer.clear();
    ProcessMessages();
    ClearConsole();
    EnsureConnected();
    if (!CPDrv->Connected())
        return;
    ProcessMessages();
    SetReplyMode(rmCalibration);
    SendCommand(cmdDoubleSheetCalibration);
}

void TOmrOkuFrm::KagtYoluTemizleme1Click()
{
    if (!CPDrv->Connected()) {
        ProcessMessages();
        EnsureConnected();
        if (!CPDrv->Connected())
            return;
    }
    ReceiveBuffer.clear();
    SetReplyMode(rmPathCleaning);
    SendCommand(cmdPaperPathCleaning);
}

void TOmrOkuFrm::Memo4KeyDown(int key)
{
    if (key == Qt::Key_F1)
        Gozdeger->exec();
}

void TOmrOkuFrm::anmDetay1Click()
{
    const QModelIndex current = DBGrid2->currentIndex();
    RunFieldAssignment(this, TMemFmt_, current.isValid() ? current.row() : 0);
}
