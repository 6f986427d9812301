/*
 * Builds the main and print windows, putting the first command-line argument in Edit1 for FormShow
 * to open.
 */
#include "application.h"
#include "frmyazdiru.h"
#include "mainfrmu.h"

#include <QLineEdit>

int main(int argc, char *argv[])
{
    SurviveFileSizeLimit();
    TApplication app(argc, argv, QStringLiteral("Selvora FMT"));
    TMainFrm mainFrm;
    TFrmYazdir frmYazdir;
    mainFrm.Edit1->setText(app.arguments().value(1));
    mainFrm.show();
    return app.exec();
}
