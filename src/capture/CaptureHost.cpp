#include "capture/CaptureHost.h"

CaptureHost* CaptureHost::Current()
{
    // The current MessageLine is the host CaptureHost::SetCurrent set (or another line).
    return dynamic_cast<CaptureHost*>(MessageLine::Current());
}

std::size_t CaptureHost::AddSamples(const double* x, const double* y, std::size_t n, bool slope)
{
    std::size_t stored = 0;
    for (std::size_t i = 0; i < n; ++i)
        stored += AddSample(x[i], y[i], slope) ? 1 : 0;
    return stored;
}

void CaptureHost::SetCurrent(CaptureHost* host)
{
    MessageLine::SetCurrent(host);
}
