#pragma once
// Twiddle factors w = e^(-2 pi i p / L) for a power of two L, each computed directly:
// the angle is folded into [0, pi/4] by exact integer arithmetic, so cos and sin see an
// argument with one rounding and the result is within about one ulp.

#include <algorithm>
#include <cstddef>
#include <vector>

struct Twiddle {
    double re;
    double im;
};

// e^(-2 pi i p / L), 0 <= p < L, L a power of two.
Twiddle TwiddleOf(std::size_t p, std::size_t L);

// e^(-2 pi i p / L) for every p < L from two tables of about sqrt(L) entries each:
// w(p) = hi[p >> bits] * lo[p & mask], both factors computed directly (about two ulp).
class TwiddleTable {
public:
    TwiddleTable() = default;
    explicit TwiddleTable(std::size_t L);
    Twiddle At(std::size_t p) const
    {
        return Product(hi_[p >> bits_], lo_[p & mask_]);
    }

    // f(p, At(p)) for p = from .. to - 1 in order, the high factor taken once per run
    // of low ones (the same products as At).
    template <class F>
    void ForEach(std::size_t from, std::size_t to, const F& f) const
    {
        for (std::size_t p = from; p < to;) {
            const Twiddle a = hi_[p >> bits_];
            const std::size_t end = std::min(to, ((p >> bits_) + 1) << bits_);
            const Twiddle* b = lo_.data() + (p & mask_);
            for (const std::size_t first = p; p < end; ++p)
                f(p, Product(a, b[p - first]));
        }
    }

private:
    static Twiddle Product(const Twiddle& a, const Twiddle& b)
    {
        return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
    }

    unsigned bits_ = 0;
    std::size_t mask_ = 0;
    std::vector<Twiddle> hi_;
    std::vector<Twiddle> lo_;
};
