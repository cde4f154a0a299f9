#include "FetchingErrorBox.h"
#include "ProcedureFixture.h"

#include "capture/FreeRunningProcedure.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

constexpr double kCarrier = 10e6;

// An RT-21 or RT-20 on a scripted instrument with a profile of its own.
class FreeRunningTest : public ProcedureFixture {
protected:
    // The counter: a live input, streaming 64 samples per fetch 1 us apart.
    std::string Reply(const std::string& c) override
    {
        if (c == ":ACQ:APER?")
            return "1e-4";
        if (c == ":FETC:ARR? MAX") {
            std::vector<std::pair<double, std::int64_t>> records;
            for (int i = 0; i < 64; ++i, ++stamp)
                records.push_back({kCarrier + (stamp % 7), stampBase + stamp * 1000000});
            return StampRecords(records);
        }
        if (c.rfind(":FETC:ARR? ", 0) == 0) {
            const int n = std::atoi(c.c_str() + 11) - shortBy;
            std::vector<std::pair<double, std::int64_t>> records;
            for (int i = 0; i < n; ++i, ++stamp)
                records.push_back({kCarrier, stamp * 1000000});
            return StampRecords(records);
        }
        if (c == ":CALC:DATA?")
            return Hash18(kCarrier + 0.5);
        return ProcedureFixture::Reply(c);
    }

    int CountMessages(unsigned msg)
    {
        const auto messages = host.Messages();
        return static_cast<int>(std::count_if(messages.begin(), messages.end(),
                                              [&](const auto& m) { return m.msg == msg; }));
    }
    void RunToEnd() { ProcedureFixture::RunToEnd(CaptureFreeRunning); }

    std::int64_t stamp = 0;
    std::int64_t stampBase = 0;
    int shortBy = 0;
};

} // namespace

TEST_F(FreeRunningTest, Rt21StreamsTheDefaultBlockOf128Samples)
{
    MakeModel(4);
    RunToEnd();

    const auto samples = host.Samples();
    ASSERT_EQ(samples.size(), 128u);
    EXPECT_DOUBLE_EQ(samples[0].x, 0.0);
    for (std::size_t i = 1; i < samples.size(); ++i) {
        EXPECT_NEAR(samples[i].x - samples[i - 1].x, 1e-6, 1e-12) << i;
        EXPECT_NEAR(samples[i].y, kCarrier, 10.0);
        EXPECT_FALSE(samples[i].slope);
    }
    EXPECT_EQ(host.OutsideBlock(), 0);
    const std::vector<std::string> events = {"acquire+", "update+", "update-", "update+", "update-", "acquire-"};
    EXPECT_EQ(host.Events(), events);
    EXPECT_EQ(host.Range(), (std::pair<int, int>{0, 128}));
    EXPECT_EQ(host.Pos(), 128);

    const auto messages = host.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].msg, UM_CAPTURE_RUNNING);
    EXPECT_EQ(messages[1].msg, UM_CAPTURE_FINISHED);
    EXPECT_EQ(io.Commands().back(), kCleanUpCommand);
    EXPECT_TRUE(io.Sent(":ARM:COUN 1;:TRIG:COUN 128;:INIT;"));
    EXPECT_TRUE(io.Sent("*SRE 16"));
    EXPECT_TRUE(io.Sent(":FORM PACK;:FORMAT:TINF ON"));
    EXPECT_TRUE(HasText("Capturing finished"));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(model->CaptureType(), 1);
}

TEST_F(FreeRunningTest, TimeStampsThatRestartKeepXIncreasingByOneWrap)
{
    MakeModel(4);
    stampBase = 500000000;   // the second fetch restarts below the first
    io.SetResponder([this](const std::string& c) {
        if (c == ":FETC:ARR? MAX" && stamp >= 64)
            stampBase = -64 * 1000000;
        return Reply(c);
    });
    RunToEnd();
    const auto samples = host.Samples();
    ASSERT_EQ(samples.size(), 128u);
    const double wrap = 9223372.036854776;
    EXPECT_NEAR(samples[64].x - samples[63].x, wrap - 500e-6 - 63e-6, 1e-6);
    for (std::size_t i = 1; i < samples.size(); ++i)
        EXPECT_GT(samples[i].x, samples[i - 1].x) << i;
}

TEST_F(FreeRunningTest, AbortWhileWaitingForDataEndsPromptlyAndCleansUp)
{
    MakeModel(4);
    // The signal check's readout completes; the data never becomes available.
    io.SetServiceRequestRule([](const std::string& last) { return last != ":FETC:ARR? MAX"; });
    ASSERT_TRUE(model->StartCapture(CaptureFreeRunning));
    ASSERT_TRUE(io.WaitForCommand(":FETC:ARR? MAX"));
    const int pollsBefore = io.SrqPolls();
    model->StopCapture();
    ASSERT_TRUE(host.WaitFinished(5000));
    model->Procedure(CounterModel::SlotFreeRunning)->WaitFinished();
    EXPECT_LE(io.SrqPolls() - pollsBefore, 2);
    EXPECT_TRUE(host.Samples().empty());
    EXPECT_TRUE(HasText("Capturing was aborted"));
    EXPECT_EQ(io.Commands().back(), kCleanUpCommand);
    EXPECT_EQ(CountMessages(UM_CAPTURE_FINISHED), 1);
}

TEST_F(FreeRunningTest, Rt20FetchesTheBlockInChunksOf250)
{
    MakeModel(3);
    model->Capture().blockSize = 300;
    RunToEnd();
    EXPECT_EQ(host.Samples().size(), 300u);
    EXPECT_TRUE(io.Sent(":FETC:ARR? 250"));
    EXPECT_TRUE(io.Sent(":FETC:ARR? 50"));
    EXPECT_TRUE(io.Sent(":ARM:COUN 1;:TRIG:COUN 300;*ESE 1;*SRE 32;"));
    EXPECT_TRUE(io.Sent(":INIT;*OPC"));
    const std::vector<std::string> events = {"acquire+", "update+", "update-", "acquire-"};
    EXPECT_EQ(host.Events(), events);
}

TEST_F(FreeRunningTest, AChunkWithTooFewSamplesStopsWithFetchingError)
{
    MakeModel(3);
    shortBy = 1;
    RunToEnd();
    EXPECT_EQ(host.Samples().size(), 127u);   // the samples the reply did carry
    ExpectFetchingError(boxes, host, 127, 128);
    EXPECT_EQ(io.Commands().back(), kCleanUpCommand);
}

TEST_F(FreeRunningTest, StatisticsGiveOneValuePerBlockAtTheBlockStart)
{
    MakeModel(4);
    model->Settings().statistics.useStatistics = 1;
    model->Capture().blocksNumber = 3;
    RunToEnd();
    const auto samples = host.Samples();
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_DOUBLE_EQ(samples[0].x, 0.0);
    EXPECT_GE(samples[1].x, samples[0].x);
    EXPECT_GE(samples[2].x, samples[1].x);
    for (const auto& s : samples)
        EXPECT_DOUBLE_EQ(s.y, kCarrier + 0.5);
    EXPECT_EQ(host.Pos(), 384);
    EXPECT_TRUE(io.Sent(":CALC:AVER:STAT ON"));
    EXPECT_TRUE(io.Sent(":CALC:AVER:COUN 128"));
    EXPECT_TRUE(io.Sent(":INT:FORM REAL"));
    EXPECT_FALSE(io.Sent(":FETC:ARR? MAX"));
}

TEST_F(FreeRunningTest, PreparationChecksSettingsAndSignals)
{
    struct Case {
        const char* name;
        int function;
        bool userFixesArming;
        std::string fetchReply;        // readout of the signal check
        platform::BoxAnswer answer;    // to "Check Signal Failed !"
        std::vector<std::string> captions;
        std::vector<LPARAM> pages;
        bool measured;
    };
    const std::vector<Case> cases = {
        {"burst left unfixed", 8, false, "1.2", platform::BoxAnswer::None,
         {"Moduscan: Invalid settings", "Moduscan: Error settings"}, {4}, false},
        {"burst fixed on the arming page", 8, true, "1.2", platform::BoxAnswer::None,
         {"Moduscan: Invalid settings"}, {4}, true},
        {"dead input, user stops", 0, false, "0.001", platform::BoxAnswer::No,
         {"Moduscan: Check Signal Failed !"}, {}, false},
        {"dead input, user goes on", 0, false, "0.001", platform::BoxAnswer::Yes,
         {"Moduscan: Check Signal Failed !"}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeModel(4);
        model->Settings().function = c.function;
        stamp = 0;
        std::vector<LPARAM> pages;
        host.OnSend([&](LPARAM page) {
            pages.push_back(page);
            if (c.userFixesArming)
                model->Settings().arming.useArming = 1;
            return LRESULT(1);
        });
        io.SetResponder([&](const std::string& cmd) { return cmd == "FETC?" ? c.fetchReply : Reply(cmd); });
        boxes.Clear();
        if (c.answer != platform::BoxAnswer::None)
            boxes.Answer(c.answer);
        const std::size_t before = host.Samples().size();
        io.ClearLog();
        RunToEnd();
        std::vector<std::string> captions;
        for (const auto& box : boxes.Boxes())
            captions.push_back(box.caption);
        EXPECT_EQ(captions, c.captions);
        EXPECT_EQ(pages, c.pages);
        EXPECT_EQ(host.Samples().size() > before, c.measured);
        EXPECT_EQ(io.Commands().back(), kCleanUpCommand);
        if (!c.measured) {
            EXPECT_EQ(host.Texts().back(), "New capturing was not started");
        }
        if (c.function == 0 && !boxes.Boxes().empty()) {
            EXPECT_EQ(boxes.Boxes()[0].text, "No signal, channel: A\n\nContinue anyway?");
        }
        host.OnSend(nullptr);
    }
}

TEST_F(FreeRunningTest, ContinuousModeRepeatsPassesUntilAborted)
{
    MakeModel(4);
    platform::Profile::WriteInt("Menu", "Contunuous", 1);
    ASSERT_TRUE(model->StartCapture(CaptureFreeRunning));
    // Let two passes run, then stop.
    ASSERT_TRUE(io.WaitForCommandCount(":ARM:COUN 1;:TRIG:COUN 128;:INIT;", 2));
    model->StopCapture();
    ASSERT_TRUE(host.WaitFinished());
    model->Procedure(CounterModel::SlotFreeRunning)->WaitFinished();
    EXPECT_GE(CountMessages(UM_CAPTURE_RUNNING), 2);
    EXPECT_EQ(CountMessages(UM_CAPTURE_FINISHED), 1);
    const auto commands = io.Commands();
    // The first pass programs the counter wholly; the next ones send what changed: nothing.
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "*RST; *PSC 0; *CLS; *ESE 1"), 1);
    EXPECT_EQ(commands.back(), kCleanUpCommand);
}
