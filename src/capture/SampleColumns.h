#pragma once
// Samples gathered as x and y columns, handed to the CaptureHost in one AddSamples call.

#include "capture/CaptureHost.h"

#include <cstddef>
#include <vector>

struct SampleColumns {
    std::vector<double> x;
    std::vector<double> y;

    void Clear()
    {
        x.clear();
        y.clear();
    }
    void Push(double vx, double vy)
    {
        x.push_back(vx);
        y.push_back(vy);
    }
    // The number the host stored.
    std::size_t AddTo(CaptureHost& host, bool slope) const { return host.AddSamples(x.data(), y.data(), x.size(), slope); }
};
