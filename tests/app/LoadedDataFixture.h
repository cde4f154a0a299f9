#pragma once
// The program started off-line with four graph panes (source data, spectrum, smooth,
// histogram), a profile of the test's own and scripted message boxes, and small data
// files of the three series kinds to load into it.

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "analysis/DataSet.h"
#include "app/CMainFrame.h"
#include "app/CModuscanApp.h"
#include "app/Preferences.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "support/RunEvents.h"

class LoadedDataFixture {
public:
    // The header of a file of the virtual RT-21 with the given measurement line.
    static std::string Header(const char* measurement)
    {
        return std::string("# Veltrane Instruments AB, Moduscan32 V0.1.0, RT-21, 210001, V1.04 2008-09-08\n# ")
            + measurement
            + "\n# Fri Dec 18 14:58:58 2026\n"
              "# Measuring time: 100 us, 0 s                 Single: Off\n"
              "# Input A: Auto, 1M\xEA, AC, X1, Pos             Filter: Off\n"
              "# Input B: Auto, 1M\xEA, DC, X1, Pos             Filter: Off\n"
              "# Ext.arm: Off              Dly: Off          Ref.osc: Auto\n"
              "# Hold off: Off                               Statistics: Off\n";
    }

    // A data file of the kind of extension (".ssd", ".tsd" or ".tot") in the folder:
    // 128 frequencies 100 us apart; 64 raw events in groups of four (rising events
    // with a growing count, falling ones with 0); 32 totals of A and B.
    std::string WriteDataFile(const std::string& extension)
    {
        const std::string path = folder_.filePath(QString::fromStdString("data" + extension)).toStdString();
        std::ofstream out(path, std::ios::binary);
        char line[80];
        if (extension == ".ssd") {
            out << Header("Frequency A");
            for (int i = 0; i < 128; ++i) {
                std::snprintf(line, sizeof line, "%.16lg %.16lg\n", i * 1e-4, 10e6 + 300.0 * ((i * 37) % 11 - 5));
                out << line;
            }
        } else if (extension == ".tsd") {
            out << Header("Time Stamp A");
            for (int i = 0; i < 64; ++i) {
                const int count = i % 2 == 0 ? 1 + i / 2 * 2 + i / 4 : 0;
                std::snprintf(line, sizeof line, "%.16lg %d\n", i * 5e-8 + i / 4 * 1.5e-7, count);
                out << line;
            }
        } else {
            out << Header("Totalize A, B");
            for (int i = 1; i <= 32; ++i) {
                std::snprintf(line, sizeof line, "%d %d\n", i * 3, i * 2 + i % 3);
                out << line;
            }
        }
        return path;
    }

protected:
    void SetUpProgram()
    {
        DataSet::Instance().Clear();   // the data set outlives every test
        ASSERT_TRUE(folder_.isValid());
        platform::Profile::SetFileForTesting(folder_.filePath("profile.ini").toStdString());
        qunsetenv("MODUSCAN_SIM");
        SetPrefInt(PREF_WINDOW_CONFIGURATION, ConfigurationFromPaneCount(4));
    }
    void TearDownProgram()
    {
        if (app_ && app_->Frame()) {
            app_->Frame()->close();
            app_->ExitInstance();
        }
        app_.reset();
        platform::Profile::SetFileForTesting("");
    }

    // Starts the program with these command-line arguments; its window is shown.
    CMainFrame& Start(const QStringList& arguments = {})
    {
        app_ = std::make_unique<CModuscanApp>();
        EXPECT_TRUE(app_->InitInstance(arguments));
        CMainFrame& frame = *app_->Frame();
        frame.resize(1200, 800);
        RunUntil([&] { return frame.isVisible(); });
        return frame;
    }

    // Waits until the read that runs has ended with samples in the data set.
    static bool Loaded(CMainFrame& frame)
    {
        return RunUntil([&] { return !frame.IsBusy() && DataSet::Instance().SampleCount() > 0; });
    }

    QTemporaryDir folder_;
    platform::ScriptedMessageBoxes boxes_;
    std::unique_ptr<CModuscanApp> app_;
};
