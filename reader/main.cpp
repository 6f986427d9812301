#include "application.h"
#include "omrokufrm.h"
#include "servicecode.h"

#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <cstring>

// Changing the service access code: the new code is read from standard
// input. No window is shown, so no display is needed.
static int SetServiceCode(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream in(stdin);
    const QString code = in.readLine().trimmed();
    if (!ServiceCode::Set(code)) {
        std::fprintf(stderr, "The service code must be four digits and the program folder writable.\n");
        return 1;
    }
    std::fprintf(stdout, "Service code changed.\n");
    return 0;
}

int main(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--set-service-code") == 0)
            return SetServiceCode(argc, argv);

    TApplication app(argc, argv, QStringLiteral("Selvora OMR"));
    TOmrOkuFrm form;
    form.show();
    return app.exec();
}
