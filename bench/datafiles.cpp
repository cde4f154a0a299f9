// Saving and loading 10 million samples through DataFile (and saving to /dev/null: no
// disk), the bytes alone written as a save writes them, and the number conversion alone
// (one thread) beside std::to_chars and std::from_chars: lines per second in each direction.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "datafiles/DataFile.h"
#include "datafiles/DataFileText.h"
#include "datafiles/DataSetPort.h"
#include "platform/ReplacingFile.h"

namespace {

constexpr std::size_t kSamples = 10'000'000;

// A data set that is just two arrays.
class ArrayDataSet : public DataSetPort {
public:
    std::vector<double> x, y;
    FileSettingsRecord record;

    ArrayDataSet()
    {
        record.modelName = "RT-21";
        record.captureType = 1;
        record.settings.ResetToDefaults();
        record.settings.statistics.useStatistics = 1;   // one block: no separators
    }
    void Fill()
    {
        std::mt19937_64 random(1);
        std::normal_distribution<double> noise(0.0, 1e-3);
        x.resize(kSamples);
        y.resize(kSamples);
        for (std::size_t i = 0; i < kSamples; ++i) {
            x[i] = double(i) * 1.000000123e-6;
            y[i] = 10e6 + noise(random);
        }
    }
    bool GetSettingsRecord(FileSettingsRecord& out) const override
    {
        out = record;
        return true;
    }
    std::string DateTimeText() const override { return "Mon Jan 5 9:07:03 2024"; }
    std::size_t SampleCount() const override { return x.size(); }
    std::size_t CopySamples(std::size_t first, std::size_t count, double* xs, double* ys,
                            bool* slope) const override
    {
        std::size_t n = 0;
        for (; n < count && first + n < x.size(); ++n) {
            xs[n] = x[first + n];
            ys[n] = y[first + n];
            slope[n] = false;
        }
        return n;
    }
    void BeginLoad(FileSettingsRecord, const std::string&, const std::string&, int) override
    {
        x.clear();
        y.clear();
        x.reserve(kSamples);
        y.reserve(kSamples);
    }
    bool AddSample(double xs, double ys, bool) override
    {
        x.push_back(xs);
        y.push_back(ys);
        return true;
    }
    void EndTransfer() override {}
};

std::string BenchPath()
{
    return (std::filesystem::temp_directory_path() / "moduscan_bench_datafiles.ssd").string();
}

// Saves the data set to path once (the file the load benchmarks read).
void SaveOnce(ArrayDataSet& data, const std::string& path, benchmark::State& state)
{
    DataFile file(&data);
    if (file.StartWrite(path, data.DateTimeText(), nullptr) != 0 || file.FinishWrite() != 0)
        state.SkipWithError("save failed");
}

// 100000 sample lines of the data set (every hundredth sample).
std::string SampleText(const ArrayDataSet& data)
{
    std::string text;
    char line[kMaxSampleLine];
    for (std::size_t i = 0; i < 100000; ++i)
        text.append(line, FormatSampleLine(line, data.x[i * 100], data.y[i * 100], false, false));
    return text;
}

// kSamples lines by format(out, x, y) -> length, into a buffer used round and round.
template <class Format>
void FormatAll(benchmark::State& state, const Format& format)
{
    ArrayDataSet data;
    data.Fill();
    std::vector<char> buffer(1 << 16);
    for (auto _ : state) {
        std::size_t used = 0;
        for (std::size_t i = 0; i < kSamples; ++i) {
            used += format(buffer.data() + used, data.x[i], data.y[i]);
            if (used > buffer.size() - kMaxSampleLine)
                used = 0;
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["lines/s"] = benchmark::Counter(double(kSamples), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SaveFile(benchmark::State& state)
{
    ArrayDataSet data;
    data.Fill();
    const std::string path = BenchPath();
    for (auto _ : state) {
        DataFile file(&data);
        if (file.StartWrite(path, data.DateTimeText(), nullptr) != 0 || file.FinishWrite() != 0)
            state.SkipWithError("save failed");
    }
    state.counters["lines/s"] = benchmark::Counter(double(kSamples), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LoadFile(benchmark::State& state)
{
    ArrayDataSet data;
    data.Fill();
    const std::string path = BenchPath();
    SaveOnce(data, path, state);
    const std::vector<double> savedY = data.y;
    for (auto _ : state) {
        DataFile file(&data);
        if (file.StartRead(path, 1, nullptr) != 0 || file.FinishRead() != 0 || data.x.size() != kSamples)
            state.SkipWithError("load failed");
    }
    std::filesystem::remove(path);
    state.counters["lines/s"] = benchmark::Counter(double(kSamples), benchmark::Counter::kIsIterationInvariantRate);
}

// The conversion alone, in memory.
void BM_FormatLines(benchmark::State& state)
{
    FormatAll(state, [](char* out, double x, double y) { return FormatSampleLine(out, x, y, false, false); });
}

// 100 rounds over the text, parse(p, end, sum) taking one line from p and returning
// where the next starts.
template <class Parse>
void ParseAll(benchmark::State& state, const Parse& parse)
{
    ArrayDataSet data;
    data.Fill();
    const std::string text = SampleText(data);
    for (auto _ : state) {
        double sum = 0.0;
        for (int round = 0; round < 100; ++round) {
            const char* p = text.data();
            const char* const end = p + text.size();
            while (p < end)
                p = parse(p, end, sum);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["lines/s"] = benchmark::Counter(double(kSamples), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_ParseLines(benchmark::State& state)
{
    ParseAll(state, [](const char* p, const char* end, double& sum) {
        const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', std::size_t(end - p)));
        double x, y;
        bool slope;
        if (ParseSampleLine(std::string_view(p, std::size_t(lineEnd - p)), false, x, y, slope))
            sum += y;
        return lineEnd + 1;
    });
}

// The numbers alone as the reader reads them (exact, every form "%lf" takes checked),
// without the line checks: the counterpart of from_chars below.
void BM_ScanNumberLines(benchmark::State& state)
{
    ParseAll(state, [](const char* p, const char* end, double& sum) {
        double x, y;
        if (ScanNumber(p, end, x) && ScanNumber(p, end, y))
            sum += y;
        return p + 1;
    });
}

// The floor of a save: the same bytes written as a save writes them (the replacing
// file, its write-back started every few megabytes, synced and renamed), unformatted.
void BM_WriteSyncedBytes(benchmark::State& state)
{
    ArrayDataSet data;
    data.Fill();
    const std::string path = BenchPath();
    SaveOnce(data, path, state);
    std::vector<char> bytes(std::filesystem::file_size(path));
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
        std::fclose(f);
    }
    const std::string copy = path + ".copy";
    constexpr std::size_t kChunk = std::size_t(1) << 22;
    for (auto _ : state) {
        platform::ReplacingFile file;
        bool ok = file.Open(copy);
        for (std::size_t at = 0; ok && at < bytes.size(); at += kChunk) {
            const std::size_t n = std::min(kChunk, bytes.size() - at);
            ok = std::fwrite(bytes.data() + at, 1, n, file.File()) == n && file.StartWriteBack();
        }
        if (!file.Commit(!ok))
            state.SkipWithError("write failed");
    }
    std::filesystem::remove(copy);
    std::filesystem::remove(path);
    state.counters["lines/s"] = benchmark::Counter(double(kSamples), benchmark::Counter::kIsIterationInvariantRate);
}

// A save without the disk: formatted and written to /dev/null (a device: no sync).
void BM_SaveToDevice(benchmark::State& state)
{
    ArrayDataSet data;
    data.Fill();
    for (auto _ : state) {
        DataFile file(&data);
        if (file.StartWrite("/dev/null", data.DateTimeText(), nullptr) != 0 || file.FinishWrite() != 0)
            state.SkipWithError("save failed");
    }
    state.counters["lines/s"] = benchmark::Counter(double(kSamples), benchmark::Counter::kIsIterationInvariantRate);
}

// The peers of the conversion: std::to_chars ("%.16lg" digits) and std::from_chars
// of two numbers a line, without any check of the line.
void BM_ToCharsLines(benchmark::State& state)
{
    FormatAll(state, [](char* out, double x, double y) {
        char* const last = out + kMaxSampleLine;
        char* p = std::to_chars(out, last, x, std::chars_format::general, 16).ptr;
        *p++ = ' ';
        p = std::to_chars(p, last, y, std::chars_format::general, 16).ptr;
        *p++ = '\n';
        return std::size_t(p - out);
    });
}

void BM_FromCharsLines(benchmark::State& state)
{
    ParseAll(state, [](const char* p, const char* end, double& sum) {
        double x, y;
        p = std::from_chars(p, end, x).ptr + 1;
        p = std::from_chars(p, end, y).ptr + 1;
        sum += y;
        return p;
    });
}

} // namespace

BENCHMARK(BM_SaveFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WriteSyncedBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveToDevice)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FormatLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanNumberLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToCharsLines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FromCharsLines)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
