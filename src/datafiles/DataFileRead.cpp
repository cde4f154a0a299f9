// Loading a data file: DataFile::StartRead, the reader thread and FinishRead.
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>
#include <filesystem>
#include <system_error>
#include <thread>

#include "capture/CaptureHost.h"
#include "counter/CaptureType.h"
#include "datafiles/DataFile.h"
#include "datafiles/DataFileHeader.h"
#include "datafiles/DataFileText.h"
#include "datafiles/DataSetPort.h"
#include "datafiles/FileSettingsRecord.h"
#include "datafiles/LineReader.h"
#include "platform/ParallelTasks.h"

namespace {

// Bytes per line assumed for the progress range.
constexpr long long kBytesPerLineEstimate = 35;

int ClampToInt(long long n)
{
    return n > INT_MAX ? INT_MAX : n < 0 ? 0 : static_cast<int>(n);
}

} // namespace

int DataFile::StartRead(const std::string& path, int captureType, CaptureHost* host)
{
    DataSetPort* dataSet = DataSet();
    if (thread_.joinable() || data_ || !dataSet)
        return kCannotOpen;
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return kCannotOpen;
    // Binary: the reader takes "\n" and "\r\n" line ends on every platform.
    data_ = std::fopen(path.c_str(), "rb");
    if (!data_)
        return kCannotOpen;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    const long long size = error || bytes > std::uintmax_t(LLONG_MAX) ? 0 : static_cast<long long>(bytes);
    if (host) {
        host->ProgressSetRange(0, ClampToInt(size / kBytesPerLineEstimate));
        host->ProgressSetPos(0);
        host->Msg("Reading file...");
        host->ProgressShow(true);
    }

    reader_ = std::make_unique<LineReader>(data_);
    FileSettingsRecord record;
    std::string dateTime;
    if (!DataFileHeader::Read(*reader_, captureType, record, dateTime)) {
        CloseData();
        if (host)
            host->ProgressShow(false);
        return kInvalidFormat;
    }
    dataSet->BeginLoad(std::move(record), path, dateTime, captureType);

    captureType_ = captureType;
    host_ = host;
    source_ = dataSet;
    samplesRead_ = 0;
    skippedLines_ = 0;
    lastLineCut_ = false;
    abortRequested_ = false;
    try {
        thread_ = std::thread([this] { ReadSamples(); });
    } catch (...) {
        CloseData();
        source_ = nullptr;
        throw;
    }
    return kOk;
}

namespace {

constexpr std::size_t kPieceBytes = 1 << 16;   // text parsed by one task

// The lines of a piece of text, parsed: per line its kind, and the numbers of the
// samples among them in order.
struct alignas(64) ParsedPiece {   // a cache line of its own: threads fill them side by side
    enum Kind : unsigned char { Sample, SampleSlope, Blank, Unreadable };
    std::vector<unsigned char> kinds;
    std::vector<double> x, y;
};

// A text from LineReader::NextText cut after line ends into pieces of about
// kPieceBytes, parsed on up to `threads` threads (stopped between pieces when asked).
void ParseText(const LineReader::Text& text, bool withSlope, unsigned threads,
               std::vector<ParsedPiece>& pieces, std::size_t& used, const std::atomic<bool>& stop)
{
    const char* const begin = text.text.data();
    const char* const end = begin + text.text.size();
    std::vector<const char*> cuts{begin};
    for (const char* at = begin + kPieceBytes; at < end; at = cuts.back() + kPieceBytes) {
        const auto* lineEnd = static_cast<const char*>(std::memchr(at, text.delimiter, std::size_t(end - at)));
        if (!lineEnd || lineEnd + 1 == end)
            break;
        cuts.push_back(lineEnd + 1);
    }
    cuts.push_back(end);
    used = cuts.size() - 1;
    if (pieces.size() < used)
        pieces.resize(used);
    platform::RunTasks(used, threads, [&] { return stop.load(std::memory_order_relaxed); }, [&](std::size_t t) {
        ParsedPiece& piece = pieces[t];
        piece.kinds.clear();
        piece.x.clear();
        piece.y.clear();
        const char* p = cuts[t];
        double x = 0.0, y = 0.0;
        bool slope = false;
        while (p < cuts[t + 1]) {
            const std::string_view line = LineReader::SplitLine(p, end, text);
            if (ParseSampleLine(line, withSlope, x, y, slope)) {
                piece.kinds.push_back(slope ? ParsedPiece::SampleSlope : ParsedPiece::Sample);
                piece.x.push_back(x);
                piece.y.push_back(y);
            } else {
                piece.kinds.push_back(line.find_first_not_of(" \t\r") == std::string_view::npos ? ParsedPiece::Blank
                                                                                                 : ParsedPiece::Unreadable);
            }
        }
    });
}

} // namespace

// Texts of whole lines come from the reader one at a time; each is parsed in pieces on
// several threads while this one hands the text before to the data set, in order.
void DataFile::ReadSamples()
{
    DataSetPort* const dataSet = source_;
    const bool withSlope = captureType_ == CaptureWaveform;
    const unsigned threads = platform::ThreadsFor(std::size_t(1) << 20);
    std::vector<ParsedPiece> parsed[2];
    std::size_t used[2] = {0, 0};
    std::size_t accepted = 0;
    std::size_t skipped = 0;
    bool aborted = false;
    // Hands the parsed lines to the data set; false when asked to stop.
    auto hand = [&](const std::vector<ParsedPiece>& pieces, std::size_t count) {
        for (std::size_t t = 0; t < count; ++t) {
            const ParsedPiece& piece = pieces[t];
            std::size_t sample = 0;
            for (const unsigned char kind : piece.kinds) {
                if (abortRequested_.load(std::memory_order_relaxed))
                    return false;
                if (kind == ParsedPiece::Unreadable) {
                    ++skipped;
                } else if (kind == ParsedPiece::Blank) {
                    if (accepted > 0)
                        dataSet->BlockSeparator();
                } else if (dataSet->AddSample(piece.x[sample], piece.y[sample], kind == ParsedPiece::SampleSlope)
                           && ++accepted % kProgressInterval == 0 && host_) {
                    host_->ProgressSetPos(ClampToInt(static_cast<long long>(accepted)));
                }
                sample += kind <= ParsedPiece::SampleSlope;
            }
        }
        return true;
    };

    LineReader::Text text;
    bool more = !abortRequested_.load(std::memory_order_relaxed) && reader_->NextText(text);
    if (more)
        ParseText(text, withSlope, threads, parsed[0], used[0], abortRequested_);
    for (int current = 0; more && !aborted; current = 1 - current) {
        // The text before is parsed: the reader may reuse its buffer.
        more = !abortRequested_.load(std::memory_order_relaxed) && reader_->NextText(text);
        const int next = 1 - current;
        std::thread parser;
        if (more) {
            auto parse = [&] { ParseText(text, withSlope, threads, parsed[next], used[next], abortRequested_); };
            try {
                parser = std::thread(parse);
            } catch (const std::system_error&) {
                parse();
            }
        }
        aborted = !hand(parsed[current], used[current]);
        if (parser.joinable())
            parser.join();
    }
    aborted = aborted || abortRequested_.load();
    samplesRead_ = accepted;
    skippedLines_ = skipped;
    // Stopped inside the input, the last line taken was not its last.
    lastLineCut_ = !aborted && reader_->LastLineUnended();
    if (host_)
        host_->PostToFrame(UM_FILE_LOADED, 0, 0);
}

int DataFile::FinishRead()
{
    if (thread_.joinable())
        thread_.join();
    CloseData();
    if (host_) {
        host_->ProgressShow(false);
        host_->Msg(abortRequested_ ? "Loading interrupted" : "File loaded");
    }
    abortRequested_ = false;
    if (source_)
        source_->EndTransfer();
    source_ = nullptr;
    return samplesRead_ > 0 ? kOk : kInvalidFormat;
}
