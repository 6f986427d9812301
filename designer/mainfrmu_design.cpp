// The design driver of the main window.
#include "mainfrmu.h"

#include "application.h"

#include <QLineEdit>

void TMainFrm::Button1Click()
{
    if (!EdtTMSayi->text().isEmpty())
        GridToText();
    RunCommand([this] {
        TextToGrid();
        ComputeStarts();
    });
}
