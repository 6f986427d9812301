#include "application.h"
#include "omrokufrm.h"
#include "servicecode.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <string>

// One line of standard input without its line end; false when it runs past
// max characters (endless input is never read whole).
static bool ReadOneLine(std::string &line, std::size_t max)
{
    line.clear();
    for (int c = std::getchar(); c != EOF && c != '\n'; c = std::getchar()) {
        if (line.size() == max)
            return false;
        line += char(c);
    }
    return true;
}

// Changing the service access code: the new code is read from standard
// input. No window is shown, so no display is needed.
static int SetServiceCode(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    std::string line;
    // Room for four digits with blanks and a CR around them.
    const bool whole = ReadOneLine(line, 64);
    QString why = QStringLiteral("The service code must be four digits.");
    if (!whole || !ServiceCode::Set(QString::fromLocal8Bit(line.data(), qsizetype(line.size())).trimmed(), &why)) {
        std::fprintf(stderr, "%s\n", why.toLocal8Bit().constData());
        return 1;
    }
    std::fprintf(stdout, "Service code changed.\n");
    return 0;
}

int main(int argc, char *argv[])
{
    SurviveFileSizeLimit();
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--set-service-code") == 0)
            return SetServiceCode(argc, argv);

    TApplication app(argc, argv, QStringLiteral("Selvora OMR"));
    TOmrOkuFrm form;
    form.show();
    return app.exec();
}
