#include "datafiles/DataFile.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "capture/CaptureHost.h"
#include "counter/CaptureType.h"
#include "datafiles/DataFileHeader.h"
#include "datafiles/DataFileText.h"
#include "datafiles/DataSetPort.h"
#include "datafiles/FileSettingsRecord.h"
#include "datafiles/LineReader.h"
#include "platform/ParallelTasks.h"

namespace {

constexpr std::size_t kPiece = 16384;   // samples formatted by one task

int ClampToInt(std::size_t n)
{
    return n > std::size_t(INT_MAX) ? INT_MAX : static_cast<int>(n);
}

} // namespace

DataFile::DataFile(DataSetPort* dataSet) : dataSet_(dataSet) {}

DataFile::~DataFile()
{
    abortRequested_ = true;
    if (thread_.joinable())
        thread_.join();
    CloseData();
    EndBackup();
}

void DataFile::CloseData()
{
    reader_.reset();
    if (data_) {
        if (std::fclose(data_) != 0)
            writeError_ = true;
        data_ = nullptr;
    }
}

DataFile& DataFile::Instance()
{
    static DataFile instance;
    return instance;
}

DataSetPort* DataFile::DataSet() const
{
    return dataSet_ ? dataSet_ : DataSetPort::Current();
}

bool DataFile::WriteBytes(const char* data, std::size_t size)
{
    if (std::fwrite(data, 1, size, output_.File()) != size) {
        writeError_ = true;
        return false;
    }
    return true;
}

int DataFile::StartWrite(const std::string& path, const std::string& dateTime, CaptureHost* host)
{
    if (thread_.joinable() || data_ || output_.File())
        return kCannotOpen;
    DataSetPort* dataSet = DataSet();
    FileSettingsRecord record;
    if (!dataSet || !dataSet->GetSettingsRecord(record))
        return kInvalidFormat;
    if (!output_.Open(path))
        return kCannotOpen;
    writeError_ = false;
    cancelWrite_ = false;
    if (host)
        host->Msg("Writing file...");
    std::string header = DataFileHeader::Write(record, dateTime);
    header += '\n';
    WriteBytes(header.data(), header.size());

    captureType_ = record.captureType;
    blockSeparators_ = captureType_ == CaptureFreeRunning
                       && record.settings.statistics.useStatistics == 0;
    blockSize_ = std::max<std::size_t>(record.captureSettings.blockSize, 1);
    host_ = host;
    abortRequested_ = false;
    source_ = dataSet;
    thread_ = std::thread([this] { WriteSamples(); });
    return kOk;
}

namespace {

// Samples [first, first + got) of a save and their lines, formatted in pieces of
// kPiece samples, a buffer each.
struct SaveBatch {
    SaveBatch(std::size_t pieces) : x(pieces * kPiece), y(pieces * kPiece), slope(new bool[pieces * kPiece]),
        text(pieces, std::vector<char>(kPiece * (kMaxSampleLine + 1))), used(pieces, 0) {}
    std::size_t first = 0, got = 0;
    std::vector<double> x, y;
    std::unique_ptr<bool[]> slope;
    std::vector<std::vector<char>> text;
    std::vector<std::size_t> used;
};

} // namespace

// Batches are fetched on this thread and formatted by the other threads while this one
// writes the batch before, so formatting and writing overlap.
void DataFile::WriteSamples()
{
    DataSetPort* dataSet = source_;
    const std::size_t n = dataSet->SampleCount();
    if (host_) {
        host_->ProgressSetRange(0, ClampToInt(n));
        host_->ProgressShow(true);
    }
    const bool withSlope = captureType_ == CaptureWaveform;
    const unsigned threads = platform::ThreadsFor(n);
    SaveBatch one(threads), two(threads);
    SaveBatch* current = &one;
    SaveBatch* next = &two;
    auto fetch = [&](SaveBatch& b, std::size_t first) {
        b.first = first;
        b.got = 0;
        const std::size_t room = b.x.size();
        while (b.got < room && first + b.got < n) {
            const std::size_t more = dataSet->CopySamples(first + b.got, std::min(room - b.got, n - first - b.got),
                                                          b.x.data() + b.got, b.y.data() + b.got, b.slope.get() + b.got);
            if (more == 0)
                break;
            b.got += more;
        }
    };
    auto format = [&](SaveBatch& b, unsigned crew) {
        platform::RunTasks((b.got + kPiece - 1) / kPiece, crew, [&](std::size_t t) {
            char* out = b.text[t].data();
            std::size_t length = 0;
            const std::size_t end = std::min(b.got, (t + 1) * kPiece);
            for (std::size_t i = t * kPiece; i < end; ++i) {
                const std::size_t index = b.first + i;
                if (blockSeparators_ && index > 0 && index % blockSize_ == 0)
                    out[length++] = '\n';
                length += FormatSampleLine(out + length, b.x[i], b.y[i], withSlope, b.slope[i]);
            }
            b.used[t] = length;
        });
    };
    auto write = [&](const SaveBatch& b) {
        const std::size_t pieces = (b.got + kPiece - 1) / kPiece;
        for (std::size_t t = 0; t < pieces; ++t)
            if (!WriteBytes(b.text[t].data(), b.used[t]))
                return false;
        if (!output_.StartWriteBack()) {   // the disk writes while the next batch is formatted
            writeError_ = true;
            return false;
        }
        if (host_)
            for (std::size_t m = (b.first / kProgressInterval + 1) * kProgressInterval; m <= b.first + b.got;
                 m += kProgressInterval)
                host_->ProgressSetPos(ClampToInt(m));
        return true;
    };

    bool ok = !writeError_;
    if (ok && !cancelWrite_.load(std::memory_order_relaxed)) {
        fetch(*current, 0);
        format(*current, threads);
    }
    while (ok && current->got > 0) {
        const bool more = !cancelWrite_.load(std::memory_order_relaxed) && current->first + current->got < n;
        next->got = 0;
        std::thread formatter;
        if (more) {
            fetch(*next, current->first + current->got);
            try {
                formatter = std::thread([&] { format(*next, threads); });
            } catch (const std::system_error&) {
                format(*next, threads);
            }
        }
        ok = write(*current);
        if (formatter.joinable())
            formatter.join();
        std::swap(current, next);
    }
    if (!cancelWrite_ && !output_.Flush())   // on this thread: the disk may take its time
        writeError_ = true;
    if (host_) {
        host_->ProgressShow(false);
        host_->PostToFrame(UM_FILE_SAVED, 0, 0);
    }
}

int DataFile::FinishWrite()
{
    if (thread_.joinable())
        thread_.join();
    if (host_)
        host_->Msg("File saved");
    abortRequested_ = false;
    if (!output_.Commit(writeError_ || cancelWrite_))
        writeError_ = true;
    cancelWrite_ = false;
    source_ = nullptr;
    return writeError_ ? kWriteError : kOk;
}

void DataFile::CancelWrite()
{
    cancelWrite_ = true;
}

void DataFile::RequestAbort()
{
    abortRequested_ = true;
}

