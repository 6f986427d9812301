// Service tab, maintenance commands, field assignment and eye values.
#include "application.h"
#include "dialogs.h"
#include "errors.h"
#include "frmatamau.h"
#include "gozdegerfrm.h"
#include "omrokufrm.h"
#include "protocol.h"
#include "servicecode.h"
#include "strutils.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QThread>

void TOmrOkuFrm::TabSheet2Show()
{
    // Behind an awaited check or echo, the console takes over once it is in.
    Link->Send(TReaderLink::Command::Request({}, rmConsole));
}

void TOmrOkuFrm::PageControl1Change()
{
    if (PageControl1->currentWidget() != TabSheet2)
        return;
    const QString typed = Dlg::InputBox(QStringLiteral("Şifre"), QStringLiteral("Lütfen Şifrenizi Giriniz."), true);
    const ServiceCode::Verdict verdict = ServiceCode::Check(typed);
    if (verdict != ServiceCode::Verdict::Match) {
        PageControl1->setCurrentWidget(TabSheet1);
        // Else the right code would seem wrong.
        if (verdict == ServiceCode::Verdict::Damaged)
            Dlg::MessageBox(QStringLiteral("Hata"), ServiceCode::DamagedText(), Dlg::Icon::Error, Dlg::Ok);
        return;
    }
    TabSheet2Show();
    ClearConsole();
    EnsureConnected();
    ProcessMessages();
    if (!CPDrv->Connected())
        return;
    ReadOut();
}

// The parameter read-out: sent once a check the unlock had to open the port
// for is answered, so that the console holds this reply alone.
void TOmrOkuFrm::ReadOut()
{
    auto c = TReaderLink::Command::Request(Protocol::cmdReadSensorValues, rmConsole, TReaderLink::Awaits::Console);
    c.sent = [this] {
        ClearConsole();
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
    };
    Link->Send(c);
}

// Opens the port when needed; mode is then the mode to put back once the
// check is answered (the console, for the buttons that leave the mode), else -1.
bool TOmrOkuFrm::ServicePortReady(int &mode)
{
    mode = -1;
    if (CPDrv->Connected())
        return true;
    mode = Link->ReplyMode();
    EnsureConnected();
    return CPDrv->Connected();
}

void TOmrOkuFrm::ServiceCommand(const QByteArray &bytes, bool clearConsole)
{
    if (RefusedWhileReading())
        return;
    if (clearConsole)
        ClearConsole();
    TReaderLink::Command c;
    c.bytes = bytes;
    c.awaits = TReaderLink::Awaits::Console;
    if (ServicePortReady(c.mode))
        Link->Send(c);
}

void TOmrOkuFrm::SpeedButton4Click() { ServiceCommand(Protocol::cmdSolenoidTest, true); }
void TOmrOkuFrm::SpeedButton5Click() { ServiceCommand(Protocol::cmdMotorTest, true); }
void TOmrOkuFrm::SpeedButton6Click() { ServiceCommand(Protocol::cmdReadSensorValues, true); }
void TOmrOkuFrm::SpeedButton7Click() { ServiceCommand(Protocol::cmdOpenEyes, true); }
void TOmrOkuFrm::SpeedButton9Click() { ServiceCommand(Protocol::cmdReadEyeValues, true); }
void TOmrOkuFrm::SpeedButton10Click() { ServiceCommand(Protocol::cmdReadSheetConsole, false); }

void TOmrOkuFrm::SpeedButton11Click()
{
    if (RefusedWhileReading())
        return;
    // Sent whether the port is open or not.
    ProcessMessages();
    TReaderLink::Command c;
    c.bytes = Protocol::cmdDoubleSheetCalibration;
    c.awaits = TReaderLink::Awaits::Console;
    Link->Send(c);
}

void TOmrOkuFrm::ParameterButton(quint8 parameter, QLineEdit *edit, bool pumpBefore, int mode)
{
    if (RefusedWhileReading())
        return;
    // The value is converted before anything is sent: never half a command.
    int value = 0;
    if (!RunCommand([&] { value = StrUtils::StrToInt(edit->text()); }))
        return;
    ClearConsole();
    TReaderLink::Command c;
    if (!ServicePortReady(c.mode))
        return;
    if (pumpBefore)
        ProcessMessages();
    if (mode >= 0) {
        c.mode = mode;
        c.emptiesBuffer = true;
    } else {
        c.awaits = TReaderLink::Awaits::Console;
    }
    if (parameter == Protocol::prmTmCount)
        c.tmCount = value & 0xFF;
    c.bytes = Protocol::SetParameter(parameter, quint8(value & 0xFF));
    Link->Send(c);
}

void TOmrOkuFrm::Button3Click() { ParameterButton(Protocol::prmTray, Tepsi, true, -1); }
void TOmrOkuFrm::Button1Click() { ParameterButton(Protocol::prmDoubleSheet, Cift, true, -1); }
void TOmrOkuFrm::Button2Click() { ParameterButton(Protocol::prmExit, Cikis, true, -1); }
void TOmrOkuFrm::Button5Click() { ParameterButton(Protocol::prmDoubleSheetDiff, CiftFark, true, -1); }
void TOmrOkuFrm::Button25Click() { ParameterButton(Protocol::prmDoubleSheetWait, CiftBek, false, rmWaitTime); }
void TOmrOkuFrm::Button17Click() { ParameterButton(Protocol::prmTmCount, TmSet, false, -1); }

void TOmrOkuFrm::iftKagtKalibrasyonunuYap1Click()
{
    // The calibration's mode would take the awaited sheet's reply.
    if (RefusedWhileReading())
        return;
    Link->EmptyBuffer();
    ProcessMessages();
    ClearConsole();
    EnsureConnected();
    if (!CPDrv->Connected())
        return;
    ProcessMessages();
    SendMaintenance(Protocol::cmdDoubleSheetCalibration, rmCalibration);
}

void TOmrOkuFrm::KagtYoluTemizleme1Click()
{
    if (RefusedWhileReading())
        return;
    if (!CPDrv->Connected()) {
        ProcessMessages();
        EnsureConnected();
        if (!CPDrv->Connected())
            return;
    }
    SendMaintenance(Protocol::cmdPaperPathCleaning, rmPathCleaning);
}

// Calibration and cleaning go out unless the messages handled before them
// started a reading, whose sheet their mode would take.
void TOmrOkuFrm::SendMaintenance(const QByteArray &bytes, int mode)
{
    if (!RefusedWhileReading())
        Link->Send(TReaderLink::Command::Request(bytes, mode));
}

void TOmrOkuFrm::Memo4KeyDown(int key)
{
    if (key == Qt::Key_F1)
        Gozdeger->exec();
}

void TOmrOkuFrm::anmDetay1Click()
{
    const QModelIndex current = DBGrid2->currentIndex();
    RunFieldAssignment(this, Session->Definition(), current.isValid() ? current.row() : 0);
}
