#include "cli/ConsoleMessageBoxes.h"

#include <cstdio>
#include <string>

using platform::BoxAnswer;
using platform::BoxButtons;

ConsoleMessageBoxes::ConsoleMessageBoxes()
{
    previous_ = platform::InstallMessageBoxService(this);
}

ConsoleMessageBoxes::~ConsoleMessageBoxes()
{
    platform::InstallMessageBoxService(previous_);
}

BoxAnswer ConsoleMessageBoxes::DecliningAnswer(BoxButtons buttons)
{
    switch (buttons) {
    case BoxButtons::Ok: return BoxAnswer::Ok;
    case BoxButtons::YesNo: return BoxAnswer::No;
    case BoxButtons::AbortRetryIgnore: return BoxAnswer::Abort;
    case BoxButtons::OkCancel:
    case BoxButtons::YesNoCancel:
    case BoxButtons::RetryCancel: return BoxAnswer::Cancel;
    }
    return BoxAnswer::Cancel;
}

BoxAnswer ConsoleMessageBoxes::Show(const platform::BoxRequest& request)
{
    std::string line = request.caption;
    if (!request.text.empty())
        line += line.empty() ? request.text : ": " + request.text;
    // One line: breaks and tabs become single blanks.
    std::string flat;
    for (char c : line) {
        const bool blank = c == '\n' || c == '\r' || c == '\t';
        if (!blank)
            flat += c;
        else if (!flat.empty() && flat.back() != ' ')
            flat += ' ';
    }
    while (!flat.empty() && flat.back() == ' ')
        flat.pop_back();
    std::lock_guard lock(mutex_);
    ++count_;
    errors_ += request.icon == platform::BoxIcon::Error ? 1 : 0;
    std::fprintf(stderr, "%s\n", flat.c_str());
    std::fflush(stderr);
    return DecliningAnswer(request.buttons);
}

int ConsoleMessageBoxes::Count() const
{
    std::lock_guard lock(mutex_);
    return count_;
}

int ConsoleMessageBoxes::ErrorCount() const
{
    std::lock_guard lock(mutex_);
    return errors_;
}
