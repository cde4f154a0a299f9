// libFuzzer target: any bytes as a data file of each kind, through the header reader
// and the sample reader; a header that was accepted must write again. The bytes split
// by NextText and SplitLine give the lines Next gives, and every decimal number is read
// as from_chars reads it.

#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "datafiles/DataFileHeader.h"
#include "datafiles/DataFileText.h"
#include "datafiles/FileSettingsRecord.h"
#include "datafiles/LineReader.h"

namespace {

void CheckSplit(std::string_view text)
{
    LineReader byLine(text), byText(text);
    std::vector<std::string_view> lines;
    std::string_view line;
    while (byLine.Next(line))
        lines.push_back(line);
    std::size_t i = 0;
    LineReader::Text chunk;
    while (byText.NextText(chunk)) {
        const char* p = chunk.text.data();
        const char* const end = p + chunk.text.size();
        while (p < end)
            if (i >= lines.size() || LineReader::SplitLine(p, end, chunk) != lines[i++])
                __builtin_trap();
    }
    if (i != lines.size() || byText.LastLineUnended() != byLine.LastLineUnended())
        __builtin_trap();
}

// From each byte on: a decimal number in range is the double from_chars makes of it.
void CheckNumbers(std::string_view text)
{
    const char* const end = text.data() + text.size();
    for (const char* at = text.data(); at < end; ++at) {
        if (!((*at >= '0' && *at <= '9') || *at == '.') || (end - at >= 2 && at[0] == '0' && (at[1] | 0x20) == 'x'))
            continue;
        double expected = 0.0;
        const auto [stop, error] = std::from_chars(at, end, expected);
        if (error != std::errc())
            continue;
        const char* p = at;
        double value = 0.0;
        if (!ScanNumber(p, end, value) || p != stop
            || std::bit_cast<std::uint64_t>(value) != std::bit_cast<std::uint64_t>(expected))
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckSplit(text);
    CheckNumbers(text);
    for (int type : {1, 2, 3, 6, 7}) {
        LineReader lines(text);
        FileSettingsRecord record;
        std::string dateTime;
        if (!DataFileHeader::Read(lines, type, record, dateTime))
            continue;
        if (record.captureType != type)
            __builtin_trap();
        const std::string header = DataFileHeader::Write(record, dateTime);
        if (header.compare(0, 2, "# ") != 0)
            __builtin_trap();
        std::string_view line;
        double x = 0.0, y = 0.0;
        bool slope = false;
        while (lines.Next(line)) {
            if (line.size() > LineReader::kMaxPiece)
                __builtin_trap();
            ParseSampleLine(line, type == 3, x, y, slope);
        }
    }
    return 0;
}
