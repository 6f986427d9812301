/*
 * Sets up the application with its title and window font, and catches failures at two levels:
 * notify around every event handler and RunCommand around one command, both reporting through the
 * error box so the program runs on.
 */
#include "application.h"
#include "dialogs.h"
#include "errors.h"

#include <QFont>
#include <new>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

TApplication::TApplication(int &argc, char **argv, const QString &title)
    : QApplication(argc, argv)
{
    setApplicationName(title);
    // Set on the application, so every window without a font of its own gets it.
    setFont(WindowFont());
}

QFont WindowFont()
{
#ifdef Q_OS_WIN
    QFont f(QStringLiteral("MS Sans Serif"), 8);
#else
    QFont f(QStringLiteral("Liberation Sans"), 8);
    f.setStyleHint(QFont::SansSerif);
#endif
    return f;
}

// Catch order matters: EAppError and bad_alloc get their own messages before the general
// std::exception case.
bool TApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const EAppError &e) {
        Dlg::ErrorBox(e.message());
    } catch (const std::bad_alloc &) {
        Dlg::ErrorBox(EOutOfMemory().message());
    } catch (const std::exception &e) {
        Dlg::ErrorBox(QString::fromLocal8Bit(e.what()));
    }
    // Reached only after a caught exception; the event counts as not handled.
    return false;
}

// Only EAppError and bad_alloc are caught here; any other exception leaves to the caller.
bool RunCommand(const std::function<void()> &command)
{
    try {
        command();
        return true;
    } catch (const EAppError &e) {
        Dlg::ErrorBox(e.message());
    } catch (const std::bad_alloc &) {
        Dlg::ErrorBox(EOutOfMemory().message());
    }
    return false;
}

void ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void SurviveFileSizeLimit()
{
#ifdef Q_OS_UNIX
    // The signal's default ends the process before write() can return EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}
