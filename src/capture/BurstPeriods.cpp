#include "capture/BurstPeriods.h"

#include <algorithm>
#include <cmath>

BurstPeriods TriggerSlopePeriods(const std::vector<SampleRecord>& events)
{
    BurstPeriods result;
    const SampleRecord* previous = nullptr;
    for (const SampleRecord& event : events) {
        if (!(event.y > 0.0))
            continue;
        if (previous != nullptr) {
            const double counts = event.y - previous->y;
            const double period = (event.x - previous->x) / counts;
            if (counts > 0.0 && std::isfinite(period))
                result.points.push_back({previous->x, period});
        }
        previous = &event;
    }
    if (result.points.empty())
        return result;
    double sum = 0.0;
    result.max = result.points.front().y;
    for (const SampleRecord& p : result.points) {
        sum += p.y;
        result.max = std::max(result.max, p.y);
    }
    const double count = static_cast<double>(result.points.size());
    result.mean = sum / count;
    if (result.points.size() > 1) {
        double squares = 0.0;
        for (const SampleRecord& p : result.points)
            squares += (p.y - result.mean) * (p.y - result.mean);
        result.sdev = std::sqrt(squares / (count - 1.0));
    }
    return result;
}
