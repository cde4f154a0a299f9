#include "instrument/SentSettings.h"

#include "instrument/ScpiHeaders.h"

std::vector<std::string> SentSettings::SettingHeaders(std::string_view message)
{
    std::vector<std::string> headers;
    for (const ScpiUnitHeader& unit : SplitScpiUnits(message))
        if (ChangesSettings(unit))
            headers.push_back(unit.header);
    return headers;
}

void SentSettings::Begin(const void* link)
{
    if (link != link_)
        Forget();
    link_ = link;
    current_.clear();
    inSend_ = true;
    lastLeftOut_ = false;
    touchedInSend_ = false;
}

bool SentSettings::LeaveOut(std::string_view message)
{
    const std::size_t index = current_.size();
    const std::vector<std::string> headers = SettingHeaders(message);
    bool same = valid_ && index < last_.size() && last_[index].message == message;
    for (const std::string& header : headers)
        same = same && touched_.count(ScpiSubsystem(header)) == 0;
    if (same) {
        current_.push_back(last_[index]);
        current_.back().read = 0;
        lastLeftOut_ = true;
        return true;
    }
    current_.push_back(Step{std::string(message), {}, 0});
    for (const std::string& header : headers) {
        touched_.insert(ScpiSubsystem(header));   // what follows in it is written too
        if (header == "*RST")
            valid_ = false;
    }
    lastLeftOut_ = false;
    return false;
}

bool SentSettings::RecordedReply(std::string& reply)
{
    if (!lastLeftOut_ || current_.empty())
        return false;
    Step& step = current_.back();
    reply = step.read < step.replies.size() ? step.replies[step.read] : std::string();
    ++step.read;
    return true;
}

void SentSettings::Replied(std::string_view reply)
{
    if (!current_.empty())
        current_.back().replies.emplace_back(reply);
}

void SentSettings::End(bool complete)
{
    inSend_ = false;
    lastLeftOut_ = false;
    if (!complete || touchedInSend_) {
        Forget();
        return;
    }
    last_ = std::move(current_);
    current_.clear();
    headers_.clear();
    for (const Step& step : last_)
        for (std::string& header : SettingHeaders(step.message))
            headers_.insert(std::move(header));
    touched_.clear();
    valid_ = true;
}

void SentSettings::Touch(std::string_view message)
{
    const std::vector<std::string> headers = SettingHeaders(message);
    if (inSend_ && !headers.empty())
        touchedInSend_ = true;
    if (!valid_)
        return;
    for (const std::string& header : headers) {
        if (header == ":ARM:COUN" || header == ":TRIG:COUN")
            continue;
        if (header == "*RST" || headers_.count(header) == 0) {
            Forget();
            return;
        }
        touched_.insert(ScpiSubsystem(header));
    }
}

void SentSettings::Forget()
{
    valid_ = false;
    last_.clear();
    headers_.clear();
    touched_.clear();
}
