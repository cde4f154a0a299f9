// analyze --stability and --psd through moduscan-cli on real files: the handbook's
// 1000-point set as free-running frequency values, blocks and gaps, raw timestamps of the
// virtual counter, the output formats and the usage errors.
#include "CliRunner.h"
#include "support/FreeRunningFileHeader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace {

class StabilityCli : public ::testing::Test {
protected:
    static void SetUpTestSuite() { runner_ = std::make_unique<CliRunner>(); }
    static void TearDownTestSuite() { runner_.reset(); }
    static CliResult Run(const QStringList& arguments) { return runner_->Run(arguments); }

    // The 1000-point set n(i+1) = 16807 n(i) mod 2147483647 as 10 MHz + 10 mHz * u:
    // y = 1e-9 u against the nominal 10 MHz. blockAt > 0: a block separator (only that:
    // the time stamps go on) before that sample.
    static QString Nbs1000File(const QString& name, int blockAt = 0)
    {
        QByteArray text = kFreeRunningFileHeader;
        std::uint64_t n = 1234567890;
        double t = 0;
        for (int i = 0; i < 1000; ++i) {
            if (i == blockAt && i > 0) {
                text += "\n";
            }
            char line[80];
            std::snprintf(line, sizeof line, "%.17g %.17g\n", t, 10e6 + 1e-2 * (double(n) / 2147483647.0));
            text += line;
            n = (16807 * n) % 2147483647;
            t += 1.0;
        }
        runner_->WriteFile(name, text);
        return name;
    }

    static QJsonObject Json(const CliResult& r)
    {
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }

    static std::unique_ptr<CliRunner> runner_;
};

std::unique_ptr<CliRunner> StabilityCli::runner_;

double RowValue(const QJsonArray& rows, double tau, const char* field)
{
    for (const auto& row : rows)
        if (std::abs(row.toObject()["tau"].toDouble() - tau) < 1e-9)
            return row.toObject()[field].toDouble();
    ADD_FAILURE() << "no row at tau " << tau;
    return NAN;
}

} // namespace

TEST_F(StabilityCli, TheHandbooksThousandPointsFromAFrequencyFile)
{
    const QString file = Nbs1000File("nbs.ssd");
    const CliResult r = Run({"-q", "analyze", file, "--stability", "adev,oadev,mdev,tdev,hdev", "--taus", "decade",
                             "--nominal", "10000000", "--format", "json"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject o = Json(r);
    EXPECT_EQ(o["tau0"].toDouble(), 1.0);
    EXPECT_EQ(o["gaps"].toDouble(), 0);
    // The published values (times 1e-9 here), to 6 of their 7 digits: the values pass
    // through the file's decimal text and 10 MHz of offset.
    const struct {
        const char* key;
        double tau, value;
    } published[] = {{"adev", 1, 2.922319e-01},  {"adev", 10, 9.965736e-02}, {"adev", 100, 3.897804e-02},
                     {"oadev", 10, 9.159953e-02}, {"oadev", 100, 3.241343e-02}, {"mdev", 10, 6.172376e-02},
                     {"mdev", 100, 2.170921e-02}, {"tdev", 10, 3.563623e-01}, {"hdev", 10, 1.052754e-01}};
    for (const auto& p : published) {
        SCOPED_TRACE(std::string(p.key) + " tau " + std::to_string(p.tau));
        EXPECT_NEAR(RowValue(o[p.key].toArray(), p.tau, "deviation") / (p.value * 1e-9), 1.0, 2e-6);
    }
    // OADEV at tau 10: 981 terms, white FM, the bounds around the value.
    const QJsonArray oadev = o["oadev"].toArray();
    EXPECT_EQ(RowValue(oadev, 10, "terms"), 981);
    for (const auto& row : oadev) {
        const QJsonObject p = row.toObject();
        EXPECT_LT(p["lower"].toDouble(), p["deviation"].toDouble());
        EXPECT_GT(p["upper"].toDouble(), p["deviation"].toDouble());
        EXPECT_GT(p["edf"].toDouble(), 0);
    }
    EXPECT_EQ(oadev[0].toObject()["noise"].toString(), "white FM");
}

TEST_F(StabilityCli, ABlockBoundaryIsAGapAndTheTermsCountShowsIt)
{
    const QString whole = Nbs1000File("whole.ssd");
    const QString split = Nbs1000File("split.ssd", 500);
    const CliResult a = Run({"-q", "analyze", whole, "--stability", "oadev", "--taus", "all", "--format", "json"});
    const CliResult b = Run({"-q", "analyze", split, "--stability", "oadev", "--taus", "all", "--format", "json"});
    ASSERT_EQ(a.exitCode, 0) << a.err.toStdString();
    ASSERT_EQ(b.exitCode, 0) << b.err.toStdString();
    EXPECT_EQ(Json(b)["gaps"].toDouble(), 1);
    // OADEV at m = 1 uses pairs of neighbouring samples: 999 in the whole file, 998 when
    // the pair across the boundary is left out; at m = 10, 20 terms span the boundary.
    EXPECT_EQ(RowValue(Json(a)["oadev"].toArray(), 1, "terms"), 998 + 1);
    EXPECT_EQ(RowValue(Json(b)["oadev"].toArray(), 1, "terms"), 998);
    EXPECT_EQ(RowValue(Json(b)["oadev"].toArray(), 10, "terms"), 981 + 1 - 20);
}

TEST_F(StabilityCli, TableAndCsvColumnsAndTheNoiseSpectrum)
{
    const QString file = Nbs1000File("table.ssd");
    const CliResult r = Run({"-q", "analyze", file, "--stability", "oadev,mtie", "--ci", "95"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("# Overlapping Allan deviation of the fractional frequency, tau0 1 s, 1000 samples, "
                                 "0 gaps, bounds at 95 %\nTau (s)\tTerms\tDeviation\tLower\tUpper\tEDF\tNoise\n1\t999\t"))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("# Maximum time interval error of the fractional frequency"));
    EXPECT_TRUE(r.out.contains("Tau (s)\tTerms\tDeviation (s)\tLower (s)\tUpper (s)\tEDF\tNoise\n"));

    const CliResult csv = Run({"-q", "analyze", file, "--psd", "--carrier", "10e6", "--format", "csv"});
    ASSERT_EQ(csv.exitCode, 0) << csv.err.toStdString();
    EXPECT_TRUE(csv.out.startsWith("Frequency (Hz),S_y (1/Hz),S_x (s^2/Hz),L (dBc/Hz)\n")) << csv.out.toStdString();
    // 128-point segments (the largest power of two up to a quarter of the 1001 phase
    // points) at 1 s: f from 1/128 Hz to 0.5 Hz.
    const QStringList rows = csv.out.trimmed().split('\n');
    EXPECT_EQ(rows.size(), 1 + 64);
    EXPECT_EQ(rows[1].split(',')[0].toDouble(), 1.0 / 128);
    // White FM of the uniform u / 1e9: S_y = 2 tau0 var(y) = 2 / 12 * 1e-18.
    double sum = 0;
    for (int i = 10; i < rows.size(); ++i)
        sum += rows[i].split(',')[1].toDouble();
    EXPECT_NEAR(sum / (rows.size() - 10) / (2.0 / 12 * 1e-18), 1.0, 0.15);
}

TEST_F(StabilityCli, RawTimestampsOfTheVirtualCounter)
{
    // White phase jitter of 1 ns on a 100 kHz input: ADEV(tau) = sqrt(3) 1 ns / tau.
    CliRunner runner;
    runner.SetSim("usb:rt21,a.freq=1e5,a.fmdev=0,a.jitter=1e-9;accel=1000");
    const CliResult c = runner.Run({"-q", "--simulate", "capture", "--type", "timestamp", "--samples", "4000", "-o", "t.tsd"});
    ASSERT_EQ(c.exitCode, 0) << c.err.toStdString();
    const CliResult r = runner.Run({"-q", "analyze", "t.tsd", "--stability", "oadev", "--format", "json"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    const QJsonArray rows = o["oadev"].toArray();
    ASSERT_GE(rows.size(), 4);
    for (int i = 0; i < 4; ++i) {
        const QJsonObject p = rows[i].toObject();
        EXPECT_NEAR(p["deviation"].toDouble() * p["tau"].toDouble() / (std::sqrt(3.0) * 1e-9), 1.0, 0.1);
        EXPECT_EQ(p["noise"].toString(), "white PM");
    }
    // The nominal rate is the mean rate of the events, near 100 kHz.
    EXPECT_NEAR(o["nominal"].toDouble(), 1e5, 1.0);
}

TEST_F(StabilityCli, BadOptionsAreUsageErrors)
{
    const QString file = Nbs1000File("usage.ssd");
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{"--stability", "adevv"}, "no deviation 'adevv'"},
        {{"--stability", ","}, "--stability needs one or more"},
        {{"--stability", "adev", "--taus", "weekly"}, "--taus is all, octave or decade"},
        {{"--stability", "adev", "--ci", "0"}, "--ci is a confidence"},
        {{"--stability", "adev", "--ci", "100"}, "--ci is a confidence"},
        {{"--taus", "all"}, "--taus and --ci go with --stability"},
        {{"--carrier", "1e6"}, "--carrier goes with --psd"},
        {{"--stability", "adev", "--nominal", "0"}, "--nominal must not be 0"},
        {{"--nominal", "5"}, "--nominal goes with --stability or --psd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliResult r = Run(QStringList{"-q", "analyze", file} + c.arguments);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
    }
}

TEST_F(StabilityCli, DataWithoutTimeIsRefused)
{
    // A repetitive-sampling file is not a time series of frequency: told, exit code 1.
    QByteArray text = kFreeRunningFileHeader;
    for (int i = 0; i < 10; ++i)
        text += "0 1\n";
    runner_->WriteFile("still.ssd", text);
    const CliResult r = Run({"-q", "analyze", "still.ssd", "--stability", "adev"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("increasing sample times")) << r.err.toStdString();
}
