// moduscan-cli: the engine from the command line, without a display.

#include <QCoreApplication>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "instrument/StandInLibraries.h"
#include "cli/Subcommand.h"

namespace {

void PrintUsage()
{
    std::printf("Usage: moduscan-cli [--simulate] [--quiet] <command> [options]\n\n"
                "Commands:\n");
    for (const Subcommand& command : Subcommands())
        std::printf("  %-10s %s\n", command.name, command.summary);
    std::printf("\n"
                "  --simulate   use the virtual counter instead of the instrument libraries\n"
                "  --quiet, -q  no status texts or progress on standard error\n"
                "  --help, -h   this text; `moduscan-cli <command> --help` for a command's options\n");
}

const Subcommand* FindCommand(const std::string& name)
{
    for (const Subcommand& command : Subcommands())
        if (name == command.name)
            return &command;
    return nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setOrganizationName(QStringLiteral("Veltrane Instruments"));
    QCoreApplication::setApplicationName(QStringLiteral("Moduscan"));

    std::vector<std::string> arguments(argv + 1, argv + argc);
    bool simulate = false;
    bool quiet = false;
    std::size_t first = 0;
    for (; first < arguments.size(); ++first) {
        const std::string& a = arguments[first];
        if (a == "--simulate")
            simulate = true;
        else if (a == "--quiet" || a == "-q")
            quiet = true;
        else if (a == "--help" || a == "-h") {
            PrintUsage();
            return kExitOk;
        } else
            break;
    }
    if (first == arguments.size()) {
        std::fprintf(stderr, "moduscan-cli: no command given (see moduscan-cli --help)\n");
        return kExitUsage;
    }
    const Subcommand* command = FindCommand(arguments[first]);
    if (command == nullptr) {
        std::fprintf(stderr, "moduscan-cli: unknown command '%s' (see moduscan-cli --help)\n",
                     arguments[first].c_str());
        return kExitUsage;
    }

    CommandLine line;
    line.AddFlag("help", 'h');
    line.AddFlag("simulate");
    line.AddFlag("quiet", 'q');
    command->declare(line);
    try {
        line.Parse(std::vector<std::string>(arguments.begin() + std::ptrdiff_t(first) + 1, arguments.end()));
        if (line.Has("help")) {
            std::fputs(command->help, stdout);
            return kExitOk;
        }
        simulate = simulate || line.Has("simulate");
        quiet = quiet || line.Has("quiet");
        if (simulate && !UseStandInLibraries(QCoreApplication::applicationDirPath().toStdString())) {
            PrintError(command->name, "the virtual counter's libraries are missing beside the program");
            return kExitFailure;
        }
        const int result = command->run(line, quiet);
        // Output that did not reach its destination (a full disk) is a failure.
        if ((std::fflush(stdout) != 0 || std::ferror(stdout)) && result == kExitOk) {
            PrintError(command->name, "writing the output failed");
            return kExitFailure;
        }
        return result;
    } catch (const UsageError& error) {
        PrintError(command->name, std::string(error.what()) + " (see --help)");
        return kExitUsage;
    }
}
