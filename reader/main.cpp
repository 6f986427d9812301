#include "application.h"
#include "omrokufrm.h"
#include "servicecode.h"

#include <QTextStream>
#include <cstdio>

int main(int argc, char *argv[])
{
    TApplication app(argc, argv, QStringLiteral("Selvora OMR"));

    // Changing the service access code: the new code is read from standard input.
    if (app.arguments().contains(QStringLiteral("--set-service-code"))) {
        QTextStream in(stdin);
        const QString code = in.readLine().trimmed();
        if (!ServiceCode::Set(code)) {
            std::fprintf(stderr, "The service code must be four digits and the program folder writable.\n");
            return 1;
        }
        std::fprintf(stdout, "Service code changed.\n");
        return 0;
    }

    TOmrOkuFrm form;
    form.show();
    return app.exec();
}
