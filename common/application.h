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

// Handles pending window messages once.
void ProcessMessages();
