#pragma once
// Message boxes without a display: each box is one line on standard error (caption and
// text, line breaks as blanks) answered at once with the button that declines: Ok for a
// lone Ok, otherwise Cancel, No or Abort. So a script never waits, and "Counter not
// found." (Retry / Cancel) ends the connection attempt. Any thread.

#include <mutex>

#include "platform/MessageBox.h"

class ConsoleMessageBoxes : public platform::MessageBoxService {
public:
    ConsoleMessageBoxes();             // installs itself
    ~ConsoleMessageBoxes() override;   // restores the previous service

    platform::BoxAnswer Show(const platform::BoxRequest& request) override;

    // The answer given to a box with these buttons.
    static platform::BoxAnswer DecliningAnswer(platform::BoxButtons buttons);
    // How many boxes were shown, and how many of them with the error icon.
    int Count() const;
    int ErrorCount() const;

private:
    mutable std::mutex mutex_;
    int count_ = 0;
    int errors_ = 0;
    platform::MessageBoxService* previous_ = nullptr;
};
