#pragma once
// What the counter holds of the last complete settings send, so that the next send leaves
// out what did not change. A send is the sequence of its steps (a message written, the
// replies read after it); a step equal to the same step of the last complete send may be
// left out while nothing has touched its subsystems (its first header nodes) since: neither
// a message outside a send nor a step of this send that was written. A message outside a
// send that sets a header the last send did not set, or *RST, makes the next send complete
// again; so do Forget (a new connection, settings from a file), a send that did not end and
// a message outside the send while it runs. The arm and trigger counts are the exception:
// every acquisition of the program sets them before it starts. Not thread-safe: the
// session serialises calls.

#include <set>
#include <string>
#include <string_view>
#include <vector>

class SentSettings {
public:
    // A send starts on the interface link (any other than the last one's forgets).
    void Begin(const void* link);
    // A write of the send: true when it is left out (then so are its replies).
    bool LeaveOut(std::string_view message);
    // The reply to the step left out last: the recorded one; false when the step was
    // written (then Replied records what came).
    bool RecordedReply(std::string& reply);
    void Replied(std::string_view reply);
    // Whether the last write of the send was left out (its pauses are too).
    bool LastLeftOut() const { return lastLeftOut_; }
    // complete: every step was written or left out, the interface did not fail.
    void End(bool complete);
    bool InSend() const { return inSend_; }

    // A message outside a send.
    void Touch(std::string_view message);
    void Forget();

private:
    struct Step {
        std::string message;
        std::vector<std::string> replies;
        std::size_t read = 0;   // replies handed out when left out
    };
    static std::vector<std::string> SettingHeaders(std::string_view message);

    std::vector<Step> last_;
    std::vector<Step> current_;
    std::set<std::string> headers_;   // set by last_
    std::set<std::string> touched_;   // subsystems that may differ from last_
    const void* link_ = nullptr;
    bool valid_ = false;
    bool inSend_ = false;
    bool lastLeftOut_ = false;
    bool touchedInSend_ = false;
};
