#include "analysis/RealFft.h"

#include <bit>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/ParallelTasks.h"
#include "analysis/Twiddle.h"

namespace {

constexpr std::size_t kBlock = 8;
// Batches of rows per task of the row pass.
constexpr std::size_t kRowGroup = 4;

// The batch loops' rows never overlap: lets the compiler vectorise them without checks.
#if defined(__GNUC__) && !defined(__clang__)
#define FFT_NO_OVERLAP _Pragma("GCC ivdep")
#else
#define FFT_NO_OVERLAP
#endif

// Rows the column gather asks for ahead of the one it reads: the rows lie a power of
// two apart, which the hardware does not fetch ahead by itself.
constexpr std::size_t kAhead = 16;

// The B doubles of from to to. A full, aligned cache line goes past the caches: the
// passes write far more than the caches hold and read it back only in the next pass.
template <std::size_t B>
inline void StoreLine(double* to, const double* from)
{
#if defined(__SSE2__)
    if constexpr (B == 8) {
        if ((reinterpret_cast<std::uintptr_t>(to) & 63) == 0) {
            for (std::size_t q = 0; q < 8; q += 2)
                _mm_stream_pd(to + q, _mm_loadu_pd(from + q));
            return;
        }
    }
#endif
    for (std::size_t q = 0; q < B; ++q)
        to[q] = from[q];
}

// Orders the streaming stores before what this thread writes next (its task's end).
inline void StoresDone()
{
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

template <class Task>
bool RunTasks(std::size_t count, unsigned threads, const StopTest& stop, const Task& task)
{
    return platform::RunTasks(count, threads, [&] { return ShouldStop(stop); }, task);
}

// One L-point transform size: bit-reversal permutation and the twiddles W_L^j, j < L/2.
struct SmallSize {
    explicit SmallSize(std::size_t l) : L(l), rev(l), wr(l / 2), wi(l / 2)
    {
        const unsigned bits = unsigned(std::bit_width(l)) - 1;
        for (std::size_t i = 0; i < l; ++i) {
            std::size_t r = 0;
            for (unsigned b = 0; b < bits; ++b)
                r |= ((i >> b) & 1) << (bits - 1 - b);
            rev[i] = std::uint32_t(r);
        }
        for (std::size_t j = 0; j < l / 2; ++j) {
            const Twiddle w = TwiddleOf(j, l);
            wr[j] = w.re;
            wi[j] = w.im;
        }
    }
    std::size_t L;
    std::vector<std::uint32_t> rev;
    std::vector<double> wr, wi;
};

// B transforms of L points side by side: point p of transform b at sr/si[p * B + b],
// the points in bit-reversed order on entry and in natural order on return. Two
// radix-2 stages at a time (the same arithmetic as one by one: the second stage's odd
// twiddle is -i times its even one), after a first stage of twiddle 1 for odd log2 L.
template <std::size_t B>
inline void BatchTransform(double* sr, double* si, const SmallSize& size)
{
    const std::size_t L = size.L;
    std::size_t half = 1;
    if (std::bit_width(L) % 2 == 0) {   // log2 L odd
        for (std::size_t g = 0; g < L; g += 2) {
            double* ar = sr + g * B;
            double* ai = si + g * B;
            FFT_NO_OVERLAP
            for (std::size_t q = 0; q < B; ++q) {
                const double tr = ar[B + q], ti = ai[B + q];
                ar[B + q] = ar[q] - tr;
                ai[B + q] = ai[q] - ti;
                ar[q] += tr;
                ai[q] += ti;
            }
        }
        half = 2;
    }
    for (; half < L; half *= 4) {
        const std::size_t step1 = L / (2 * half), step2 = step1 / 2;
        for (std::size_t g = 0; g < L; g += 4 * half) {
            for (std::size_t j = 0; j < half; ++j) {
                const double ur = size.wr[j * step1], ui = size.wi[j * step1];
                const double vr = size.wr[j * step2], vi = size.wi[j * step2];
                double* r0 = sr + (g + j) * B;
                double* i0 = si + (g + j) * B;
                double* r1 = r0 + half * B;
                double* i1 = i0 + half * B;
                double* r2 = r1 + half * B;
                double* i2 = i1 + half * B;
                double* r3 = r2 + half * B;
                double* i3 = i2 + half * B;
                FFT_NO_OVERLAP
                for (std::size_t q = 0; q < B; ++q) {
                    // first stage: (0, 1) and (2, 3) with u
                    const double t1r = ur * r1[q] - ui * i1[q], t1i = ur * i1[q] + ui * r1[q];
                    const double t3r = ur * r3[q] - ui * i3[q], t3i = ur * i3[q] + ui * r3[q];
                    const double b0r = r0[q] + t1r, b0i = i0[q] + t1i;
                    const double b1r = r0[q] - t1r, b1i = i0[q] - t1i;
                    const double b2r = r2[q] + t3r, b2i = i2[q] + t3i;
                    const double b3r = r2[q] - t3r, b3i = i2[q] - t3i;
                    // second stage: (0, 2) with v, (1, 3) with -i v
                    const double s2r = vr * b2r - vi * b2i, s2i = vr * b2i + vi * b2r;
                    const double s3r = vr * b3i + vi * b3r, s3i = -(vr * b3r - vi * b3i);
                    r0[q] = b0r + s2r;
                    i0[q] = b0i + s2i;
                    r2[q] = b0r - s2r;
                    i2[q] = b0i - s2i;
                    r1[q] = b1r + s3r;
                    i1[q] = b1i + s3i;
                    r3[q] = b1r - s3r;
                    i3[q] = b1i - s3i;
                }
            }
        }
    }
}

// The full-width batch, also built for AVX2 and taken where the CPU has it (a runtime
// check rather than an ifunc, whose resolver runs before the sanitizers' runtime).
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2"), flatten)) void BatchTransformAvx2(double* sr, double* si, const SmallSize& size)
{
    BatchTransform<kBlock>(sr, si, size);
}
#endif

void BatchTransformWide(double* sr, double* si, const SmallSize& size)
{
#if defined(__x86_64__) && defined(__GNUC__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        BatchTransformAvx2(sr, si, size);
        return;
    }
#endif
    BatchTransform<kBlock>(sr, si, size);
}

template <std::size_t B>
void Batch(double* sr, double* si, const SmallSize& size)
{
    if constexpr (B == kBlock)
        BatchTransformWide(sr, si, size);
    else
        BatchTransform<B>(sr, si, size);
}

struct Plan {
    std::size_t M, R, C;
    const SmallSize& rows;   // R points
    const SmallSize& cols;   // C points
    const TwiddleTable& middle;   // W_M
};

// Columns c0 .. c0 + B - 1: z_n = x_2n + i x_2n+1 at n = C n1 + n2, R-point transforms
// over n1, times W_M^(n2 k1), into im (real parts below M, imaginary parts above).
template <std::size_t B>
void ColumnBlock(const double* x, double* out, const Plan& p, std::size_t c0, std::vector<double>& scratch)
{
    scratch.resize(2 * p.R * B);
    double* sr = scratch.data();
    double* si = sr + p.R * B;
    for (std::size_t n1 = 0; n1 < p.R; ++n1) {
        const double* src = x + 2 * (p.C * n1 + c0);
        if (n1 + kAhead < p.R)
            for (std::size_t line = 0; line < 2 * B; line += 8)
                __builtin_prefetch(src + 2 * p.C * kAhead + line);
        const std::size_t at = std::size_t(p.rows.rev[n1]) * B;
        for (std::size_t b = 0; b < B; ++b) {
            sr[at + b] = src[2 * b];
            si[at + b] = src[2 * b + 1];
        }
    }
    Batch<B>(sr, si, p.rows);
    for (std::size_t k1 = 0; k1 < p.R; ++k1) {
        double* dr = out + p.C * k1 + c0;
        alignas(64) double lr[B], li[B];
        for (std::size_t b = 0; b < B; ++b) {
            const Twiddle w = p.middle.At((c0 + b) * k1);
            const double yr = sr[k1 * B + b], yi = si[k1 * B + b];
            lr[b] = yr * w.re - yi * w.im;
            li[b] = yr * w.im + yi * w.re;
        }
        StoreLine<B>(dr, lr);
        StoreLine<B>(dr + p.M, li);
    }
    StoresDone();
}

// Rows r0 .. r0 + G B - 1 of in: C-point transforms, B rows at a time, written
// transposed to out (point k1 + R k2 at k2 R + k1), G lines side by side per point (long runs
// write faster than single lines a power of two apart).
template <std::size_t B>
void RowBlock(const double* in, double* out, const Plan& p, std::size_t r0, std::size_t G,
              std::vector<double>& scratch)
{
    scratch.resize(2 * p.C * B * G);
    for (std::size_t g = 0; g < G; ++g) {
        double* sr = scratch.data() + 2 * p.C * B * g;
        double* si = sr + p.C * B;
        // Tiles of B points of the B rows: the rows lie a power of two apart, so each
        // row's line is read whole at once, before the rows' lines evict each other.
        const double* srcR = in + p.C * (r0 + g * B);
        const double* srcI = srcR + p.M;
        for (std::size_t n2 = 0; n2 < p.C; n2 += B) {
            double tr[B][B], ti[B][B];
            for (std::size_t b = 0; b < B; ++b)
                for (std::size_t q = 0; q < B; ++q) {
                    tr[b][q] = srcR[p.C * b + n2 + q];
                    ti[b][q] = srcI[p.C * b + n2 + q];
                }
            for (std::size_t q = 0; q < B; ++q) {
                const std::size_t at = std::size_t(p.cols.rev[n2 + q]) * B;
                for (std::size_t b = 0; b < B; ++b) {
                    sr[at + b] = tr[b][q];
                    si[at + b] = ti[b][q];
                }
            }
        }
        Batch<B>(sr, si, p.cols);
    }
    for (std::size_t k2 = 0; k2 < p.C; ++k2) {
        double* dr = out + k2 * p.R + r0;
        for (std::size_t g = 0; g < G; ++g) {
            const double* sr = scratch.data() + 2 * p.C * B * g;
            StoreLine<B>(dr + g * B, sr + k2 * B);
            StoreLine<B>(dr + p.M + g * B, sr + p.C * B + k2 * B);
        }
    }
    StoresDone();
}

template <class F>
void WithWidth(std::size_t width, const F& f)
{
    switch (width) {
    case 1: f.template operator()<1>(); break;
    case 2: f.template operator()<2>(); break;
    case 4: f.template operator()<4>(); break;
    default: f.template operator()<kBlock>(); break;
    }
}

// The even/odd split: with Z in re (real parts below M, imaginary above), X_k and
// X_(M+k) from Z_k and Z_(M-k), for the pair k, M - k, 1 <= k <= M/2, in place.
void SplitPair(double* re, double* im, std::size_t M, std::size_t k, const TwiddleTable& wN)
{
    const std::size_t k2 = M - k;
    const double ar = re[k], ai = re[M + k], br = re[k2], bi = re[M + k2];
    const double er = 0.5 * (ar + br), ei = 0.5 * (ai - bi);
    const double orr = 0.5 * (ai + bi), oi = -0.5 * (ar - br);
    const Twiddle w = wN.At(k);
    const double tr = w.re * orr - w.im * oi, ti = w.re * oi + w.im * orr;
    // X_k, X_(M+k); X_(M-k) = conj X_(M+k), X_(N-k) = X_(M+k2) = conj X_k.
    re[k] = er + tr;
    im[k] = ei + ti;
    re[M + k] = er - tr;
    im[M + k] = ei - ti;
    re[k2] = er - tr;
    im[k2] = -(ei - ti);
    re[M + k2] = er + tr;
    im[M + k2] = -(ei + ti);
}

} // namespace

bool RealTransform(double* re, double* im, std::size_t n, const StopTest& stop, unsigned threads)
{
    if (n < 2)
        return !ShouldStop(stop);
    const std::size_t M = n / 2;
    const unsigned mBits = unsigned(std::bit_width(M)) - 1;
    const std::size_t R = std::size_t(1) << (mBits / 2);
    const std::size_t C = M / R;
    const SmallSize rows(R), cols(C);
    const TwiddleTable middle(M), wN(n);
    const Plan plan{M, R, C, rows, cols, middle};

    const std::size_t colWidth = std::min(C, kBlock), rowWidth = std::min(R, kBlock);
    const std::size_t rowGroup = std::min(kRowGroup, R / rowWidth);
    const bool ok = RunTasks(C / colWidth, threads, stop, [&](std::size_t t) {
        thread_local std::vector<double> scratch;
        WithWidth(colWidth, [&]<std::size_t B>() { ColumnBlock<B>(re, im, plan, t * B, scratch); });
    }) && RunTasks(R / rowWidth / rowGroup, threads, stop, [&](std::size_t t) {
        thread_local std::vector<double> scratch;
        WithWidth(rowWidth, [&]<std::size_t B>() { RowBlock<B>(im, re, plan, t * B * rowGroup, rowGroup, scratch); });
    });
    if (!ok)
        return false;

    // Pairs k, M - k in chunks; k = 0 gives X_0 and X_M.
    const double z0r = re[0], z0i = re[M];
    const std::size_t pairs = M / 2;   // k = 1 .. M/2
    constexpr std::size_t kChunk = 1 << 14;
    const std::size_t chunks = (pairs + kChunk - 1) / kChunk;
    if (!RunTasks(chunks, threads, stop, [&](std::size_t c) {
            const std::size_t end = std::min(pairs, (c + 1) * kChunk);
            for (std::size_t k = c * kChunk + 1; k <= end; ++k)
                SplitPair(re, im, M, k, wN);
        }))
        return false;
    re[0] = z0r + z0i;
    im[0] = 0;
    re[M] = z0r - z0i;
    im[M] = 0;
    return true;
}
