#pragma once
// The main window shown and connected to the virtual RT-21 over USB, with the data set
// empty; OpenFrame in SetUp (another configuration of the virtual counter may be given),
// CloseFrame in TearDown (aborts a capture still running).

#include <memory>
#include <string>

#include "analysis/DataSet.h"
#include "app/CMainFrame.h"
#include "app/CModuscanApp.h"
#include "support/RunEvents.h"
#include "support/SimCounterFixture.h"

class ConnectedFrameFixture : public SimCounterFixture {
protected:
    void OpenFrame(const std::string& config = "usb:rt21")
    {
        qunsetenv("MODUSCAN_SIM");
        DataSet::Instance().Clear();
        ASSERT_NO_FATAL_FAILURE(LoadSimulator(config));
        app_ = std::make_unique<CModuscanApp>();
        frame_ = std::make_unique<CMainFrame>(*app_);
        frame_->show();
        ASSERT_TRUE(frame_->Connect());
    }
    void CloseFrame()
    {
        if (frame_) {
            frame_->OnAbort();
            RunUntil([&] { return !frame_->IsBusy(); });
            frame_->Disconnect();
        }
        boxes.SetDefaultAnswer(platform::BoxAnswer::Yes);   // any question on the way out
        frame_.reset();
        app_.reset();
        SimCounterFixture::TearDown();
    }

    std::unique_ptr<CModuscanApp> app_;
    std::unique_ptr<CMainFrame> frame_;
};
