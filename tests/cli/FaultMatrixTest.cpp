// Every capture type on the virtual counter, over USB and each GPIB board, against every
// injected fault: the CLI ends in time with one message and a failure exit code, and the
// file it writes holds every sample the counter delivered before the fault.

#include "CliRunner.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <algorithm>
#include <tuple>
#include <utility>

namespace {

struct Interface {
    const char* name;
    const char* bus;
    QStringList missing;   // stand-in libraries made unloadable, so the next board is used
};
const Interface kInterfaces[] = {
    {"Usb", "usb", {}},
    {"Agilent", "gpib", {}},
    {"Keithley", "gpib", {"MODUSCAN_AGILENT_LIBRARY"}},
    {"Ni", "gpib", {"MODUSCAN_AGILENT_LIBRARY", "MODUSCAN_KEITHLEY_LIBRARY"}},
};

struct CaptureCase {
    const char* name;
    const char* type;
    QStringList options;
    const char* extension;
    int faultFrom;   // the binary reply the reply faults start at: one the capture receives
    bool streams;    // fetches while the counter measures, each fetch after a service request
};
const CaptureCase kCaptures[] = {
    {"FreeRunning", "free-running", {"--blocks", "3", "--block-size", "10"}, ".ssd", 2, true},
    {"Repetitive", "repetitive", {"--settings", "armed.usf", "--samples", "20", "--step", "1e-6"}, ".rsd", 2, false},
    {"Waveform", "waveform", {}, ".wad", 2, false},
    {"Timestamp", "timestamp", {"--samples", "40"}, ".tsd", 1, true},
    {"Totalize", "totalize", {"--samples", "10"}, ".tot", 1, true},
};

struct Fault {
    const char* name;
    const char* sim;          // %1: the capture's first faulty binary reply
    double disconnectAt = 0;  // > 0: silent after this share of a clean capture's transfers
    bool midway = false;      // silent while a streaming capture fetches (on GPIB)
};
const Fault kFaults[] = {
    {"NoReply", "fault=noreply"},
    {"Garbage", "fault=garbage,faultfrom=%1"},
    {"WrongBlockCount", "fault=blockcount,faultfrom=%1"},
    {"ShortBlock", "fault=shortblock,faultfrom=%1"},
    {"Truncated", "fault=truncate,faultfrom=%1"},
    {"NonFinite", "nonfinite=5"},
    {"DisconnectAfter80", "disconnect=80", 0, true},
    {"DisconnectAtAQuarter", "", 0.25},
    {"DisconnectHalfway", "", 0.5},
    {"DisconnectAtThreeQuarters", "", 0.75, true},
    {"DisconnectNearTheEnd", "", 0.9, true},
};

using Row = std::tuple<Interface, CaptureCase, Fault>;

constexpr int kHungMs = 30000;

class FaultMatrix : public ::testing::TestWithParam<Row> {};

// The sim's tally file: the samples it delivered whole and its transfers.
std::pair<long long, long long> ReadTally(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {0, 0};
    const QList<QByteArray> numbers = file.readAll().simplified().split(' ');
    return {numbers.value(0).toLongLong(), numbers.value(1).toLongLong()};
}

// The sample count `info` reports for a data file; -1 when it cannot read it.
int SamplesIn(const CliRunner& runner, const QString& file)
{
    const CliResult info = runner.Run({"info", file});
    const QRegularExpressionMatch m = QRegularExpression("Samples: (\\d+)\n").match(info.out);
    return info.exitCode == 0 && m.hasMatch() ? m.captured(1).toInt() : -1;
}

TEST_P(FaultMatrix, EndsWithOneMessageAndKeepsTheSamplesReceived)
{
    const auto& [interface, capture, fault] = GetParam();
    CliRunner runner;
    for (const QString& variable : interface.missing)
        runner.SetVariable(variable, runner.Path("missing.so"));
    runner.WriteFile("armed.usf", "[GENERAL]\r\nCounter Type=RT21\r\n[Extermal Arming]\r\nUse Arming=1\r\nChannel=2\r\n");
    const auto arguments = [&](const QString& output) {
        return QStringList{"-q", "--simulate", "capture", "--type", capture.type, "-o", output} + capture.options;
    };
    const auto sim = [&](const QString& faults, const QString& tally) {
        return QString("%1:rt21,%2tally=%3;accel=1000").arg(interface.bus, faults, runner.Path(tally));
    };
    QString faultText = QString(fault.sim).replace("%1", QString::number(capture.faultFrom));
    long long silentAfter = 0;   // a disconnect's transfer count
    if (fault.disconnectAt > 0) {
        runner.SetSim(sim("", "clean"));
        const CliResult clean = runner.Run(arguments("clean"), kHungMs);
        ASSERT_EQ(clean.exitCode, 0) << clean.err.toStdString();
        const long long transfers = ReadTally(runner.Path("clean")).second;
        silentAfter = std::max(1LL, static_cast<long long>(transfers * fault.disconnectAt));
        faultText = QString("disconnect=%1").arg(silentAfter);
    }
    const QString tally = runner.Path("tally");
    runner.SetSim(sim(faultText + ",", "tally"));
    SCOPED_TRACE(faultText.toStdString());

    const CliResult r = runner.Run(arguments("out"), kHungMs);
    ASSERT_FALSE(r.hung) << "hung; stderr: " << r.err.toStdString();
    ASSERT_FALSE(r.crashed) << r.err.toStdString();

    // A timed-out waveform point is a point without a crossing: no fault for that capture.
    // A capture that polled less than the clean one may end before its disconnect.
    const auto [delivered, transfers] = ReadTally(tally);
    const bool harmless = (QString(capture.type) == "waveform" && QString(fault.name) == "NonFinite") ||
                          transfers < silentAfter;
    if (harmless) {
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    } else {
        EXPECT_NE(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }

    const QString written = QString("out") + capture.extension;
    if (!QFile::exists(runner.Path(written))) {
        EXPECT_EQ(delivered, 0) << "no file, but the counter delivered samples";
        return;
    }
    EXPECT_GE(SamplesIn(runner, written), delivered);
}

std::string RowName(const ::testing::TestParamInfo<Row>& info)
{
    const auto& [interface, capture, fault] = info.param;
    return std::string(interface.name) + "_" + capture.name + "_" + fault.name;
}

INSTANTIATE_TEST_SUITE_P(Captures, FaultMatrix,
                         ::testing::Combine(::testing::ValuesIn(kInterfaces), ::testing::ValuesIn(kCaptures),
                                            ::testing::ValuesIn(kFaults)),
                         RowName);

} // namespace
