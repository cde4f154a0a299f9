#include "capture/ProcedureFixture.h"

#include "counter/CaptureType.h"

#include <cmath>
#include <cstdlib>

namespace {

// The counter measures a value that grows with the arm delay sent last.
class RepetitiveTest : public ProcedureFixture {
protected:
    void SetUp() override
    {
        ProcedureFixture::SetUp();
        io.SetWriteHook([this](const std::string& c) {
            if (c.rfind(":ARM:DEL ", 0) == 0)
                lastDelay = std::atof(c.c_str() + 9);
        });
    }
    void Configure(int family, double start, double stop, double step, int calculated, int autoStop)
    {
        MakeModel(family);
        model->Settings().arming.useArming = 1;
        model->Settings().arming.armChannel = 1;
        CaptureSettings& c = model->Capture();
        c.repStartTime = start;
        c.repStopTime = stop;
        c.repTimeStep = step;
        c.repCalculated = calculated;
        c.repAutoStop = autoStop;
    }
    std::string Reply(const std::string& c) override
    {
        if (c == ":FETC?")
            return emptyFetch ? "" : Hash18(1e6 + lastDelay * 1e6);
        if (c == "FETC?" && periodReply)
            return periodReply;
        return ProcedureFixture::Reply(c);
    }

    double lastDelay = 0.0;
    bool emptyFetch = false;
    const char* periodReply = nullptr;
};

} // namespace

TEST_F(RepetitiveTest, Rt2xStepsTheDelayFromStartToStopAndSendsOneSequencePerStep)
{
    Configure(FamilyRt21, 0.0, 0.5, 0.125, 0, 0);
    RunToEnd(CaptureRepetitive);

    const auto samples = host.Samples();
    ASSERT_EQ(samples.size(), 5u);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_DOUBLE_EQ(samples[i].x, 0.125 * i);
        EXPECT_DOUBLE_EQ(samples[i].y, 1e6 + 0.125e6 * i);
    }
    EXPECT_EQ(model->Capture().repSamples, 5u);
    EXPECT_DOUBLE_EQ(model->Capture().repStopTime, 0.5);

    // One step: paced delay, the acquisition with its service request, the value.
    const auto step = CommandsFrom(":ARM:DEL 0.125", true);
    const std::vector<std::string> expected = {":ARM:DEL 0.125", "<pause 50>", "*ESE 1;*SRE 32;:INIT;*OPC",
                                               "*ESR?", ":FETC?", "*ESR?", "<pause 50>", ":ARM:DEL 0.25"};
    ASSERT_GE(step.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(step.begin(), step.begin() + expected.size()), expected);
    EXPECT_TRUE(HasText("Delay: 125.000000 ms"));
    EXPECT_EQ(io.Commands().back(), kCleanUpCommand);
    EXPECT_EQ(host.Pos(), 5);
}

TEST_F(RepetitiveTest, ACounterThatLeavesTheOperationCompleteQueryUnansweredIsPacedByPauses)
{
    Configure(FamilyRt21, 0.0, 0.5, 0.125, 0, 0);
    Session().SetPacing(ScpiSession::Pacing::OperationComplete);
    RunToEnd(CaptureRepetitive);
    EXPECT_EQ(host.Samples().size(), 5u);
    EXPECT_EQ(Session().CurrentPacing(), ScpiSession::Pacing::FixedPause);
    EXPECT_EQ(io.Count("*OPC?"), 1) << "asked once, then the fixed pauses";
    const auto step = CommandsFrom(":ARM:DEL 0.125", true);
    ASSERT_GE(step.size(), 2u);
    EXPECT_EQ(step[1], "<pause 50>");
}

TEST_F(RepetitiveTest, DelaysAreSentOnTheArmDelayGridAndXIsTheDelaySent)
{
    Configure(FamilyRt20, 3.6e-8, 3.6e-8, 1e-6, 0, 0);
    RunToEnd(CaptureRepetitive);
    ASSERT_EQ(host.Samples().size(), 1u);
    EXPECT_DOUBLE_EQ(host.Samples()[0].x, 4e-8);
    EXPECT_TRUE(io.Sent(":ARM:DEL 4e-08"));
}

TEST_F(RepetitiveTest, Rt1xSequenceAndDerivedParameters)
{
    struct Case {
        const char* name;
        int calculated;
        int autoStop;
        std::uint32_t samples;
        double step;
        std::uint32_t expectSamples;
        double expectStop;
        double expectStep;
        bool periodMeasured;
    };
    const std::vector<Case> cases = {
        // The derived step spans the window from the first delay to the stop's grid point.
        {"time step from one sample: two samples", 3, 0, 1, 1e-3, 2, 0.01, 0.01, false},
        {"stop time derived: no period measurement", 4, 1, 4, 1e-3, 4, 0.004, 1e-3, false},
        {"automatic stop: two periods after the start", 0, 1, 0, 1e-4, 3, 2e-4, 1e-4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        io.ClearLog();
        host.ClearSamples();
        Configure(FamilyRt10, 0.0, 0.01, c.step, c.calculated, c.autoStop);
        model->Capture().repSamples = c.samples;
        periodReply = "1e-4";
        RunToEnd(CaptureRepetitive);
        EXPECT_EQ(model->Capture().repSamples, c.expectSamples);
        EXPECT_NEAR(model->Capture().repStopTime, c.expectStop, 1e-7);
        EXPECT_NEAR(model->Capture().repTimeStep, c.expectStep, 1e-12);
        EXPECT_EQ(host.Samples().size(), c.expectSamples);
        EXPECT_EQ(io.Sent(":ARM:SOUR IMM;:ACQ:APER MIN"), c.periodMeasured);
        EXPECT_TRUE(io.Sent(":TRIG:COUN 1; :ARM:COUN 1"));
        EXPECT_TRUE(io.Sent(":ARM:DEL 0; *WAI; :INIT; *OPC"));   // the counter waits for the delay to settle
    }
}

TEST_F(RepetitiveTest, WithoutExternalArmingTheArmingPageIsOfferedOnce)
{
    Configure(FamilyRt21, 0.0, 0.5, 0.125, 0, 0);
    model->Settings().arming.useArming = 0;
    std::vector<LPARAM> pages;
    host.OnSend([&](LPARAM page) { pages.push_back(page); return LRESULT(1); });
    RunToEnd(CaptureRepetitive);
    EXPECT_EQ(pages, std::vector<LPARAM>{4});
    const auto shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].caption, "Moduscan: Invalid settings");
    EXPECT_EQ(shown[0].text, "For this measuring External Arming is required.");
    EXPECT_EQ(shown[1].text, "Required setting(s) not set, measuring will not start.");
    EXPECT_TRUE(host.Samples().empty());
    EXPECT_EQ(host.Texts().back(), "New capturing was not started");
    EXPECT_EQ(io.Commands().back(), kCleanUpCommand);
}

TEST_F(RepetitiveTest, AnEmptyFetchReplyOnRt2xEndsTheCaptureAsAnAbort)
{
    Configure(FamilyRt21, 0.0, 0.5, 0.125, 0, 0);
    emptyFetch = true;
    RunToEnd(CaptureRepetitive);
    EXPECT_TRUE(host.Samples().empty());
    EXPECT_EQ(io.Count(":FETC?"), 1);
    EXPECT_EQ(host.Texts().back(), "Capturing was aborted");
}
