#include "stability/TauSet.h"

#include <iterator>

namespace stability {

std::vector<std::size_t> AveragingFactors(TauSpacing spacing, std::size_t largest)
{
    std::vector<std::size_t> m;
    switch (spacing) {
    case TauSpacing::All:
        for (std::size_t k = 1; k <= largest; ++k)
            m.push_back(k);
        break;
    case TauSpacing::Octave:
        for (std::size_t k = 1; k <= largest; k *= 2)
            m.push_back(k);
        break;
    case TauSpacing::Decade:
        for (std::size_t decade = 1; decade <= largest; decade *= 10)
            for (std::size_t step : {1, 2, 5})
                if (decade * step <= largest)
                    m.push_back(decade * step);
        break;
    }
    return m;
}

namespace {

constexpr std::string_view kSpacingKeys[] = {"all", "octave", "decade"};   // in TauSpacing's order

} // namespace

std::string_view TauSpacingKey(TauSpacing spacing)
{
    return kSpacingKeys[static_cast<std::size_t>(spacing)];
}

std::optional<TauSpacing> TauSpacingFromKey(std::string_view key)
{
    for (std::size_t i = 0; i < std::size(kSpacingKeys); ++i)
        if (key == kSpacingKeys[i])
            return TauSpacing(i);
    return std::nullopt;
}

} // namespace stability
