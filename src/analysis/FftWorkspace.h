#pragma once
// The arrays of one spectrum calculation: the view series' analysis interval resampled
// onto an equally spaced grid of N = 2^k points, optionally windowed, transformed in
// place by a real-input FFT (RealTransform: X_k = sum x_n e^(-2 pi i kn/N)), and turned into a
// single-sided amplitude spectrum.
//
// Every step tests the stop test now and then; a stopped step returns false and the
// caller discards the result. Large arrays are worked on by several threads.

#include <cstddef>

#include "analysis/PageArray.h"
#include "analysis/StopTest.h"

class SourceData;

class FftWorkspace {
public:
    enum Window { Rectangular = 0, Hamming = 1, Hanning = 2 };
    // Bounds of the transform size exponent.
    static constexpr unsigned kMinExponent = 1;
    static constexpr unsigned kMaxExponent = 24;

    explicit FftWorkspace(StopTest stop = {});

    using Array = PageArray;

    // Fills re with the samples [from, to) of the parent (read lock held by the
    // caller); im is the transform's, its contents unset until Transform. autoSize: N is the largest power of two not above the
    // count; otherwise N = 2^exponent (clamped to the bounds above). When the count is
    // N the samples are used as they are and dt is their spacing, span / (N - 1);
    // otherwise they are linearly interpolated at x0 + k * dt with dt = span / N.
    // False (arrays absent) for fewer than two samples, a time that does not increase
    // (TimeIncreases), or a stop.
    bool Resample(const SourceData& parent, std::size_t from, std::size_t to, bool autoSize,
                  unsigned exponent);
    // Whether x grows from sample from to sample to - 1 by a finite span.
    static bool TimeIncreases(const SourceData& parent, std::size_t from, std::size_t to);
    // Windows the data around its mean (the mean passes unwindowed). False on a stop.
    bool ApplyWindow(int window);
    // The transform in place: re and im hold X_0 .. X_(N-1). False on a stop.
    bool Transform();
    // Appends the N/2 points (f_k, a_k) to out: a_k = |X_k| / (N/2), a_0 = |X_0| / N
    // (the mean); f_k = k / (dt N). Returns the index of the strongest non-zero
    // frequency (0 when none is above the smallest normal double). Uses re and im
    // for the amplitudes and frequencies.
    std::size_t FillSpectrum(SourceData& out);

    bool HasArrays() const { return n_ != 0; }
    // Releases the arrays' memory (Resample keeps it for the next calculation).
    void Free();
    std::size_t Size() const { return n_; }
    double Dt() const { return dt_; }
    const Array& Re() const { return re_; }
    const Array& Im() const { return im_; }

private:
    bool Stopped() const { return ShouldStop(stop_); }
    void Clear();

    StopTest stop_;
    Array re_;
    Array im_;
    std::size_t n_ = 0;
    double dt_ = 0;
    // The sum of re, while re holds the grid as Resample left it.
    double sum_ = 0;
    bool sumKnown_ = false;
};
