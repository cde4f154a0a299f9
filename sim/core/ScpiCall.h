#pragma once
// What a command handler sees: the parsed unit, its typed parameters, the numeric
// suffixes of its header, the simulated time, and the response it adds to.

#include "sim/core/ScpiArgs.h"
#include "sim/core/ScpiUnit.h"

#include <functional>
#include <string>
#include <vector>

namespace sim {

// A handler either finishes (Done) or cannot run yet (Wait: the engine calls it again
// later, with nothing after it in the input executed meanwhile, as a sequential parser).
enum class Exec { Done, Wait };

class ScpiCall {
public:
    ScpiCall(const ScpiUnit& unit, std::vector<int> suffixes, double now, std::string& response, size_t& samples)
        : unit(unit), args(unit.params), now(now), suffixes_(std::move(suffixes)), response_(response),
          samples_(samples) {}

    const ScpiUnit& unit;
    ScpiArgs args;
    double now; // simulated seconds

    int Suffix(size_t i) const { return i < suffixes_.size() ? suffixes_[i] : 1; }
    // Adds one response unit; units of one message are separated by ';'.
    void Reply(const std::string& data);
    // The response carries n measured samples with a finite value (the sample tally).
    void CountSamples(size_t n) { samples_ += n; }

private:
    std::vector<int> suffixes_;
    std::string& response_;
    size_t& samples_;
};

using ScpiHandler = std::function<Exec(ScpiCall&)>;

} // namespace sim
