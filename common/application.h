#pragma once
#include <QApplication>
#include <functional>

// The application object: no exception ever leaves an event handler; a
// failure that no command catches shows the error box and the program runs on.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int &argc, char **argv, const QString &title);
    bool notify(QObject *receiver, QEvent *event) override;
};

// The windows' font: 8-point MS Sans Serif, or on other systems a family of
// the same metrics, which the windows' pixel sizes were made for.
QFont WindowFont();

// Runs one command: a failure it raises (an EAppError, or memory that could
// not be had) ends it at the failing step and shows the error box; the
// program runs on. True when it ran to its end.
bool RunCommand(const std::function<void()> &command);

// A write past the file size limit fails as on a full disk ("File too
// large"), and the program says so, instead of ending at once: run first
// thing in main.
void SurviveFileSizeLimit();

// Handles pending window messages once.
void ProcessMessages();
