#include <QApplication>
#include <QStringList>
#include <clocale>
#include <cstdio>
#include <cstring>

#include "app/CModuscanApp.h"
#include "instrument/StandInLibraries.h"
#include "platform/Version.h"

namespace {

// --version and --help print and end before the application exists, so they need no display.
bool PrintedInformation(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s\n", platform::VersionLine("moduscan").c_str());
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("Usage: moduscan [--simulate] [file]\n\n"
                        "Modulation-domain analysis on a frequency counter.\n\n"
                        "  file         a data file to open at start\n"
                        "  --simulate   use the virtual counter instead of the instrument libraries\n"
                        "  --help, -h   this text\n"
                        "  --version    the program's version and build\n");
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (PrintedInformation(argc, argv))
        return 0;
    QApplication application(argc, argv);
    // Instrument commands and files use the point as decimal separator whatever the
    // user's locale; QApplication has just taken the locale from the environment.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setOrganizationName(QStringLiteral("Veltrane Instruments"));
    QApplication::setApplicationName(QStringLiteral("Moduscan"));

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (arguments.removeAll(QStringLiteral("--simulate")) > 0)
        UseStandInLibraries(QApplication::applicationDirPath().toStdString());

    CModuscanApp app;
    if (!app.InitInstance(arguments))
        return 1;
    const int result = application.exec();
    app.ExitInstance();
    return result;
}
