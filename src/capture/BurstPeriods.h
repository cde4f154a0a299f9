#pragma once
// The periods of a burst of time-stamped events for the positive slope. An event is
// positive when its value is above 0; its value is then the count of trigger events since
// the start. The period from one positive event to the next is their time distance
// divided by their count difference: within a group of four this is the zero dead-time
// period (the count step P), and the step from one group to the next is measured the same
// way. The counter stamps without dead time, so every gap in the crossings of the level
// (a trough of an AM envelope) shows as one long period, whichever group it falls in.
// Pairs whose counts do not increase give no period.

#include "capture/SampleRecord.h"

#include <vector>

struct BurstPeriods {
    std::vector<SampleRecord> points;   // (start of a period, period)
    double mean = 0.0;
    double max = 0.0;
    double sdev = 0.0;                  // sample standard deviation
};

BurstPeriods TriggerSlopePeriods(const std::vector<SampleRecord>& events);
