#pragma once
// Power-law noise: S_y(f) ~ f^alpha. alpha = 2 white PM, 1 flicker PM, 0 white FM,
// -1 flicker FM, -2 random-walk FM (-3, -4 for the Hadamard family's further kinds).
//
// The dominant kind at an averaging factor m is identified by the lag-1 autocorrelation of
// the phase decimated by m less its quadratic trend (a frequency offset and drift),
// differenced until it looks white (at most twice, three times for the Hadamard family; of
// long records the first 2^17 decimated points). With fewer than 30 points it is the B1
// ratio (standard over Allan variance of at least 16 frequency averages), with the ratio
// of modified to Allan variance to tell white from flicker PM.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "stability/PhaseData.h"

namespace stability {

enum class NoiseFamily {
    Allan,      // ADEV, OADEV, TOTDEV, MTIE: differences of phase up to 2
    Modified,   // MDEV, TDEV
    Hadamard,   // HDEV, OHDEV: differences up to 3
};

enum class NoiseMethod { Lag1, B1 };

struct NoiseEstimate {
    int alpha = 0;
    NoiseMethod method = NoiseMethod::Lag1;
};

// Empty when the data at m are too few even for the B1 ratio.
std::optional<NoiseEstimate> IdentifyNoise(const PhaseData& data, std::size_t m, NoiseFamily family);

std::string_view NoiseName(int alpha);   // "white PM", "flicker FM", ...
// The name of an identified type, with " (B1)" when the B1 ratio told it; "" for none.
std::string NoiseText(const std::optional<NoiseEstimate>& noise);
std::string_view NoiseKey(int alpha);    // "WPM", "FFM", ...

} // namespace stability
