#pragma once
// The averaging factors m (tau = m tau0) a stability curve is computed at.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace stability {

enum class TauSpacing {
    All,    // every m
    Octave, // 1, 2, 4, 8, ...
    Decade, // 1, 2, 5, 10, 20, 50, ...
};

// Rising, from 1 to at most largest (none when largest is 0).
std::vector<std::size_t> AveragingFactors(TauSpacing spacing, std::size_t largest);
std::string_view TauSpacingKey(TauSpacing spacing);                // "all", "octave", "decade"
std::optional<TauSpacing> TauSpacingFromKey(std::string_view key);

} // namespace stability
