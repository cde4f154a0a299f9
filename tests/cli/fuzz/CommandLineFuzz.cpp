// libFuzzer target: NUL-separated arguments through the command line of moduscan-cli and
// its typed option values; no command is run. A wrong line throws UsageError and nothing
// else; a typed value is always within its bounds.

#include "cli/ProgramLine.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

void CheckTypedValues(const CommandLine& line, const std::string& name)
{
    try {
        if (const auto value = line.Unsigned(name, 1, 999))
            if (*value < 1 || *value > 999)
                __builtin_trap();
    } catch (const UsageError&) {
    }
    try {
        if (const auto value = line.Double(name, 0.1, 3600.0))
            if (!std::isfinite(*value) || *value < 0.1 || *value > 3600.0)
                __builtin_trap();
    } catch (const UsageError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> arguments;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (;;) {
        const std::size_t end = text.find('\0');
        arguments.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    ProgramLine program;
    try {
        ParseProgramLine(arguments, program);
    } catch (const UsageError&) {
        return 0;
    }
    if (program.usage || program.version)   // answered before any command
        return 0;
    if (program.command == nullptr || program.line.Positional().size() >= arguments.size())
        __builtin_trap();
    for (const std::string& argument : arguments) {
        if (argument.rfind("--", 0) != 0)
            continue;
        const std::size_t equals = argument.find('=');
        CheckTypedValues(program.line, argument.substr(2, equals == std::string::npos ? equals : equals - 2));
    }
    return 0;
}
