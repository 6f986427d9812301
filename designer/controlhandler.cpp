#include "controlhandler.h"

TControlHandler::TControlHandler(QWidget *plane)
    : QWidget(plane)
{
    hide();
}

void TControlHandler::SetControl(QWidget *control)
{
    FControl = control;
    setGeometry(control->geometry().adjusted(-5, -5, 5, 5));
    show();
    raise();
}
