#include "application.h"
#include "dialogs.h"
#include "errors.h"

TApplication::TApplication(int &argc, char **argv, const QString &title)
    : QApplication(argc, argv)
{
    setApplicationName(title);
}

bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const EAppError &e) {
        Dlg::ErrorBox(e.message());
    } catch (const std::exception &e) {
        Dlg::ErrorBox(QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }
