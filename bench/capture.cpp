// The block decoders alone, and an RT-21 streaming free-running capture through the
// VISA stand-in and through the network interfaces against the virtual counter served on
// loopback: raw socket, VXI-11, "++" adapter on TCP (samples per second from the
// instrument to the host). Then the paced captures on the VISA stand-in in real time
// (acceleration 1): a 1001-point repetitive sweep, a default waveform capture, and the
// start of a capture to its first sample.

#include "analysis/DataSet.h"
#include "analysis/DataSetHost.h"
#include "capture/BlockDecoders.h"
#include "capture/CaptureHost.h"
#include "counter/CaptureType.h"
#include "capture/CounterConnection.h"
#include "counter/CounterModel.h"
#include "instrument/InterfaceManager.h"
#include "platform/BusMarker.h"
#include "platform/DynamicLibrary.h"
#include "platform/Event.h"
#include "platform/Profile.h"
#include "sim/net/ServedBus.h"
#include "sim/ni488/bus/GpibBus.h"
#include "sim/visa/SimVisaTestApi.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string Block(std::size_t records)
{
    std::string payload(records * 16, '\0');
    for (std::size_t i = 0; i < records; ++i) {
        unsigned char* p = reinterpret_cast<unsigned char*>(payload.data()) + i * 16;
        const double value = 1e7 + double(i);
        const std::int64_t stamp = std::int64_t(i) * 100000;
        std::uint64_t a, b;
        std::memcpy(&a, &value, 8);
        std::memcpy(&b, &stamp, 8);
        for (int k = 0; k < 8; ++k) {
            p[k] = static_cast<unsigned char>(a >> (56 - 8 * k));
            p[8 + k] = static_cast<unsigned char>(b >> (56 - 8 * k));
        }
    }
    const std::string count = std::to_string(payload.size());
    return "#" + std::to_string(count.size()) + count + payload;
}

template <auto Decode>
void BM_Decode(benchmark::State& state)
{
    const std::string reply = Block(static_cast<std::size_t>(state.range(0)));
    std::vector<SampleRecord> records;
    for (auto _ : state) {
        auto n = Decode(reinterpret_cast<const unsigned char*>(reply.data()), reply.size(), records);
        benchmark::DoNotOptimize(n);
        benchmark::DoNotOptimize(records.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Decode<DecodeTimestampBlock>)->Name("DecodeTimestampBlock")->Arg(10000);
BENCHMARK(BM_Decode<DecodeValuePairBlock>)->Name("DecodeValuePairBlock")->Arg(10000);

// Counts the samples and times them from the start of measuring (the procedure's message
// before ":INIT") to the last; with feed set they go into the program's data set as the
// frame feeds it, else they are dropped.
class CountingHost : public DataSetHost {
public:
    explicit CountingHost(bool feed = false) : feed_(feed) {}
    void ProgressSetRange(int, int) override {}
    void ProgressSetStep(int) override {}
    void ProgressSetPos(int) override {}
    void ProgressStepIt() override {}
    void ProgressShow(bool) override {}
    void Msg(const char* format, ...) override
    {
        if (std::strcmp(format, "Measuring Data") == 0)
            measuring = std::chrono::steady_clock::now();
    }
    void MsgState(const char*) override {}
    void SetAcquiring(bool begin) override
    {
        if (feed_ && begin)
            DataSet::Instance().BeginPass(CaptureFreeRunning);
        else if (feed_)
            DataSet::Instance().EndPass();
    }
    void SetDataUpdated(bool begin) override
    {
        if (feed_)
            DataSetHost::SetDataUpdated(begin);
    }
    bool AddSample(double x, double y, bool slope) override { return AddSamples(&x, &y, 1, slope) == 1; }
    std::size_t AddSamples(const double* x, const double* y, std::size_t n, bool slope) override
    {
        if (samples == 0 && n > 0)
            first.Set();
        samples += static_cast<long>(n);
        last = std::chrono::steady_clock::now();
        return feed_ ? DataSetHost::AddSamples(x, y, n, slope) : n;
    }
    // Samples per second from the start of measuring to the last sample.
    double SustainedRate() const
    {
        const double s = std::chrono::duration<double>(last - measuring).count();
        return s > 0 ? static_cast<double>(samples) / s : 0.0;
    }
    void PresetAxes(double, double, double, double) override {}
    void RedrawGraphs() override {}
    void SetColors(const GraphColors&) override {}
    bool PostToFrame(unsigned msg, WPARAM, LPARAM) override
    {
        if (msg == UM_CAPTURE_FINISHED)
            finished.Set();
        return true;
    }
    LRESULT SendToFrame(unsigned, WPARAM, LPARAM) override { return 1; }
    void SetBusy(bool) override {}
    bool IsBusy() const override { return false; }

    std::atomic<long> samples{0};
    std::chrono::steady_clock::time_point measuring, last;
    platform::Event finished;
    platform::Event first;   // the first sample came

private:
    const bool feed_;
};

// One whole capture of type per iteration; items are the samples.
void RunWholeCaptures(benchmark::State& state, InterfaceManager& manager, CaptureType type, bool feed = false)
{
    CountingHost host(feed);
    CaptureHost::SetCurrent(&host);
    long total = 0;
    double sustained = 0.0;
    for (auto _ : state) {
        host.finished.Reset();
        host.samples = 0;
        CurrentCounter->StartCapture(type);
        host.finished.Wait(600000);
        CurrentCounter->Procedure(CounterModel::SlotOfType(type))->WaitFinished();
        total += host.samples;
        sustained += host.SustainedRate();
    }
    state.SetItemsProcessed(total);
    if (type == CaptureFreeRunning)
        state.counters["after start/s"] = sustained / static_cast<double>(state.iterations());
    CaptureHost::SetCurrent(nullptr);
    DisconnectCounter(manager, false);
    manager.DestroyInterfaces();
}

// The capture of the default block of range(0) samples, repeated, on the counter open now.
void StreamBlocks(benchmark::State& state, InterfaceManager& manager, bool feed = false)
{
    CurrentCounter->Capture().blockSize = static_cast<std::uint32_t>(state.range(0));
    RunWholeCaptures(state, manager, CaptureFreeRunning, feed);
}

// The counter of config through the VISA stand-in, profile and markers in folder.
void StreamThroughVisaStandIn(benchmark::State& state, const char* folderName, const char* config, bool feed)
{
    const auto bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string visa = (bin / "libmoduscan-sim-visa.so").string();
    const auto folder = std::filesystem::temp_directory_path() / folderName;
    std::filesystem::create_directories(folder);
    setenv("MODUSCAN_VISA_LIBRARY", visa.c_str(), 1);
    setenv("MODUSCAN_SIM", config, 1);
    platform::Profile::SetFileForTesting((folder / "profile.ini").string());
    platform::BusMarker::SetFolderForTesting(folder.string());
    InterfaceManager manager;
    if (!ConnectCounter(manager) || CurrentCounter == nullptr) {
        state.SkipWithError("no virtual counter");
        return;
    }
    StreamBlocks(state, manager, feed);
}

void BM_Rt21StreamingThroughVisaStandIn(benchmark::State& state)
{
    StreamThroughVisaStandIn(state, "moduscan-bench-capture", "usb:rt21,a.freq=1e7;accel=1000", false);
}
BENCHMARK(BM_Rt21StreamingThroughVisaStandIn)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The stream once the capture has started: 4,000,000 samples of an FM carrier into the
// program's data set, on a clock fast enough that the counter never waits for its input;
// "after start/s" counts from ":INIT" to the last sample.
void BM_Rt21SustainedStreamingThroughVisaStandIn(benchmark::State& state)
{
    StreamThroughVisaStandIn(state, "moduscan-bench-sustained",
                             "usb:rt21,a.freq=1e7,a.fmdev=1e3,a.fmrate=1e3;accel=1000", true);
}
BENCHMARK(BM_Rt21SustainedStreamingThroughVisaStandIn)
    ->Arg(4000000)
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// range(1): 0 raw socket, 1 VXI-11, 2 "++" adapter on TCP.
void BM_Rt21StreamingThroughNetwork(benchmark::State& state)
{
    const auto folder = std::filesystem::temp_directory_path() / "moduscan-bench-network";
    std::filesystem::create_directories(folder);
    platform::Profile::SetFileForTesting((folder / "profile.ini").string());
    platform::BusMarker::SetFolderForTesting(folder.string());
    std::string error;
    simgpib::GpibBus::Instance().Configure("gpib:rt21,address=5,a.freq=1e7;accel=1000", error);
    simnet::ServedBus served(simgpib::GpibBus::Instance());
    simnet::ServedPorts wanted;
    const int wire = static_cast<int>(state.range(1));
    (wire == 0 ? wanted.raw : wire == 1 ? wanted.vxi11 : wanted.prologix) = 0;
    if (!served.Start(wanted, 5, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const simnet::ServedPorts& ports = served.Ports();
    setenv("MODUSCAN_PORTMAPPER", std::to_string(ports.portMapper).c_str(), 1);
    const std::string address =
        wire == 0   ? "TCPIP0::127.0.0.1::" + std::to_string(ports.raw) + "::SOCKET"
        : wire == 1 ? std::string("TCPIP0::127.0.0.1::inst0::INSTR")
                    : "PROLOGIX::127.0.0.1:" + std::to_string(ports.prologix) + "::5::INSTR";
    InterfaceManager manager({}, {});
    if (!ConnectCounterAt(manager, address) || CurrentCounter == nullptr) {
        state.SkipWithError("no served counter");
        return;
    }
    state.SetLabel(wire == 0 ? "raw socket" : wire == 1 ? "VXI-11" : "++ adapter (TCP)");
    StreamBlocks(state, manager);
}
BENCHMARK(BM_Rt21StreamingThroughNetwork)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({100000, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The default bench in real time on the VISA stand-in; false (and the state skipped) when
// no counter answers.
bool ConnectRealTime(benchmark::State& state, InterfaceManager& manager, const char* config)
{
    const auto bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::string visa = (bin / "libmoduscan-sim-visa.so").string();
    const auto folder = std::filesystem::temp_directory_path() / "moduscan-bench-paced";
    std::filesystem::create_directories(folder);
    setenv("MODUSCAN_VISA_LIBRARY", visa.c_str(), 1);
    setenv("MODUSCAN_SIM", config, 1);
    // The stand-in reads the variable once per process: its own entry point for the others.
    static platform::DynamicLibrary standIn;
    if (!standIn.IsLoaded() && !standIn.Load(visa)) {
        state.SkipWithError("no VISA stand-in");
        return false;
    }
    const auto configure = standIn.Function<ModuscanSimConfigureFn>("moduscan_sim_configure");
    if (configure == nullptr || configure(config) != 0) {
        state.SkipWithError("the stand-in took no configuration");
        return false;
    }
    platform::Profile::SetFileForTesting((folder / "profile.ini").string());
    platform::BusMarker::SetFolderForTesting(folder.string());
    if (ConnectCounter(manager) && CurrentCounter != nullptr)
        return true;
    state.SkipWithError("no virtual counter");
    return false;
}


// range(0): 0 the virtual counter's own settling times, 1 every setting 2 ms, 2 no
// settling (what is left is the program, the round trips and the counter's measuring).
const char* SettlingConfig(benchmark::State& state)
{
    static const char* const kLabels[] = {"default settling", "2 ms per setting", "settling off"};
    static const char* const kConfigs[] = {"usb:rt21", "usb:rt21,settle=2e-3,timersettle=2e-3",
                                           "usb:rt21,settle=0,timersettle=0"};
    const auto i = static_cast<std::size_t>(state.range(0));
    state.SetLabel(kLabels[i]);
    return kConfigs[i];
}

// 1001 arm delays 0.5 us apart after each sync pulse on B, 100 us measuring time.
void BM_Rt21RepetitiveSweep1001(benchmark::State& state)
{
    InterfaceManager manager;
    if (!ConnectRealTime(state, manager, SettlingConfig(state)))
        return;
    CounterSettings& s = CurrentCounter->Settings();
    s.arming.useArming = 1;
    s.measurementTime = 1e-4;
    CaptureSettings& c = CurrentCounter->Capture();
    c.repCalculated = 4;
    c.repAutoStop = 0;
    c.repStartTime = 0.0;
    c.repTimeStep = 5e-7;
    c.repSamples = 1001;
    RunWholeCaptures(state, manager, CaptureRepetitive);
}
BENCHMARK(BM_Rt21RepetitiveSweep1001)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The waveform capture with every setting at its default.
void BM_Rt21WaveformDefault(benchmark::State& state)
{
    InterfaceManager manager;
    if (!ConnectRealTime(state, manager, SettlingConfig(state)))
        return;
    RunWholeCaptures(state, manager, CaptureWaveform);
}
BENCHMARK(BM_Rt21WaveformDefault)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Start of a default free-running capture to its first sample, on a counter that has had
// its settings since the connection; each capture is stopped after its first sample.
// range(0) 1: as before the pacing by "*OPC?", fixed 50 ms pauses and every setting sent.
void BM_Rt21StartToFirstSample(benchmark::State& state)
{
    InterfaceManager manager;
    if (!ConnectRealTime(state, manager, "usb:rt21"))
        return;
    const bool fixed = state.range(0) == 1;
    if (fixed)
        Session().SetPacing(ScpiSession::Pacing::FixedPause);
    CountingHost host;
    CaptureHost::SetCurrent(&host);
    for (auto _ : state) {
        if (fixed)
            Session().ForgetSettings();
        host.finished.Reset();
        host.first.Reset();
        host.samples = 0;
        CurrentCounter->StartCapture(CaptureFreeRunning);
        host.first.Wait(60000);
        state.PauseTiming();
        CurrentCounter->StopCapture();
        host.finished.Wait(60000);
        CurrentCounter->Procedure(CounterModel::SlotFreeRunning)->WaitFinished();
        state.ResumeTiming();
    }
    CaptureHost::SetCurrent(nullptr);
    DisconnectCounter(manager, false);
    manager.DestroyInterfaces();
}
BENCHMARK(BM_Rt21StartToFirstSample)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
