#pragma once
#include <QApplication>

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

// Handles pending window messages once.
void ProcessMessages();
