#pragma once
// The stability view's options in the profile, section "Stability": "Mode" (deviations,
// frequency noise, phase noise, ssb phase noise), "Deviations" (keys such as "oadev mdev"),
// "Tau Set" (all, octave, decade), "Confidence" (a level between 0.01 and 0.999),
// "Nominal" ("mean" or a frequency other than 0) and "Carrier" (Hz above 0). Read at frame
// creation, written at close, like the "Tools" keys. A missing or damaged value gives the
// built-in default of that option alone.

#include "analysis/StabilityPlot.h"

StabilityViewOptions ReadStabilityOptions();
void WriteStabilityOptions(const StabilityViewOptions& options);
