// convert: the samples of a data file as CSV with a header row.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>
#include <string>
#include <vector>

#include "analysis/DataSet.h"
#include "cli/ConsoleSession.h"
#include "cli/DataFileLoad.h"
#include "cli/NumberFormat.h"
#include "cli/Subcommand.h"
#include "cli/TableWriter.h"
#include "platform/ReplacingFile.h"

namespace {

void Declare(CommandLine& line)
{
    line.AddOption("output", 'o');
}

std::string WithUnit(const std::string& name, const std::string& unit)
{
    return unit.empty() ? name : name + " (" + unit + ")";
}

int Run(const CommandLine& line, bool quiet)
{
    if (line.Positional().size() != 1)
        throw UsageError("give exactly one data file");
    const std::optional<std::string> output = line.Value("output");
    if (!output || output->empty())
        throw UsageError("-o OUT.csv is required");
    const std::string& path = line.Positional().front();
    std::error_code error;
    if (*output != "-" && std::filesystem::equivalent(path, *output, error))
        throw UsageError("the output would replace the input " + path);
    ConsoleSession session({quiet});
    if (!LoadDataFile(session, path))
        return kExitFailure;

    DataSet& data = DataSet::Instance();
    const ViewData* source = data.Source();
    const bool slopes = source->IsWaveform() || data.Kind() == SeriesKind::Timestamp;
    std::string header;
    switch (data.Kind()) {
    case SeriesKind::Totalize:
        header = "A,B";
        break;
    case SeriesKind::Timestamp:
        header = "Time (s),Events";
        break;
    default:
        header = CsvField(WithUnit("Time", source->GetxUnits())) + "," +
                 CsvField(WithUnit(data.MeasurementName(), source->GetyUnits()));
        break;
    }
    if (slopes)
        header += ",Slope";

    const bool toStdout = *output == "-";
    platform::ReplacingFile target;   // the CSV file takes its name only when complete
    if (!toStdout && !target.Open(*output)) {
        PrintError("convert", "cannot create " + *output);
        return kExitFailure;
    }
    std::FILE* const file = toStdout ? stdout : target.File();
    bool ok = std::fprintf(file, "%s\n", header.c_str()) >= 0;
    constexpr std::size_t kChunk = 4096;
    std::vector<double> x(kChunk), y(kChunk);
    std::unique_ptr<bool[]> slope(new bool[kChunk]);
    std::string text;
    for (std::size_t first = 0; ok;) {
        const std::size_t n = data.CopySamples(first, kChunk, x.data(), y.data(), slope.get());
        if (n == 0)
            break;
        text.clear();
        for (std::size_t i = 0; i < n; ++i) {
            text += FormatNumber(x[i]);
            text += ',';
            text += FormatNumber(y[i]);
            if (slopes)
                text += slope[i] ? ",1" : ",0";
            text += '\n';
        }
        ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        first += n;
    }
    if (toStdout)
        ok = std::fflush(file) == 0 && ok;
    else
        ok = target.Commit(!ok);
    if (!ok) {
        PrintError("convert", "writing " + *output + " failed");
        return kExitFailure;
    }
    if (!quiet && !toStdout)
        std::fprintf(stderr, "%zu samples written to %s\n", data.SampleCount(), output->c_str());
    return kExitOk;
}

} // namespace

const Subcommand kConvertCommand = {
    "convert", "the samples of a data file as CSV",
    "Usage: moduscan-cli convert FILE -o OUT.csv\n\n"
    "Reads a data file and writes its samples as comma-separated values with a header\n"
    "row: time and measured value with their units (totalize files: the counts A and B;\n"
    "waveform and timestamp files add the slope, 1 rising, 0 falling). -o - writes to\n"
    "standard output. The CSV file appears under its name only when complete; it may not\n"
    "be the data file itself.\n\n"
    "  --output, -o FILE   the CSV file to write\n",
    Declare, Run};
