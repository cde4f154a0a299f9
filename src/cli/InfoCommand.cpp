// info: a data file's header as the settings summary, with its sample count.

#include <cstdio>
#include <string>

#include "analysis/DataSet.h"
#include "cli/ConsoleSession.h"
#include "cli/DataFileLoad.h"
#include "datafiles/DataFile.h"
#include "datafiles/FileSettingsRecord.h"
#include "cli/Subcommand.h"
#include "counter/CounterModel.h"
#include "counter/SettingsSummary.h"

namespace {

void Declare(CommandLine&) {}

int Run(const CommandLine& line, bool quiet)
{
    if (line.Positional().size() != 1)
        throw UsageError("give exactly one data file");
    const std::string& path = line.Positional().front();
    ConsoleSession session({quiet});
    if (!LoadDataFile(session, path))
        return kExitFailure;
    DataSet& data = DataSet::Instance();
    const auto record = data.SettingsRecord();
    std::string text = "File: " + path + "\n";
    text += "Measurement: " + data.MeasurementDescription() + "\n";
    text += "Date and Time: " + data.DateTimeText() + "\n";
    text += "Samples: " + std::to_string(data.SampleCount()) + "\n";
    const DataFile& file = DataFile::Instance();
    if (file.SkippedLines() > 0)
        text += "Skipped lines: " + std::to_string(file.SkippedLines()) + "\n";
    if (file.LastLineCut())
        text += "Last line: no line end, the file may be cut off\n";
    text += "\n";
    if (record)
        if (const auto model = ModelOfRecord(*record))
            ComposeSettingsSummary(*model, text);
    if (!text.empty() && text.back() != '\n')
        text += '\n';
    std::fwrite(text.data(), 1, text.size(), stdout);   // whole: a header text may hold a NUL
    return kExitOk;
}

} // namespace

const Subcommand kInfoCommand = {
    "info", "the header of a data file and its sample count",
    "Usage: moduscan-cli info FILE\n\n"
    "Reads a data file (.ssd, .rsd, .wad, .tsd, .tot) and prints what was measured, when,\n"
    "how many samples it holds and the settings summary of the counter that took it.\n",
    Declare, Run};
