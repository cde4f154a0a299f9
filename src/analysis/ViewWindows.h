#pragma once
// The windows of the views a data set tells about its data, recorded by the frame when a
// pass begins (0: none). Read from the measuring thread, hence atomic.

#include "platform/Messages.h"

#include <atomic>

struct ViewWindows {
    std::atomic<WindowHandle> infoPane{0};
    std::atomic<WindowHandle> source{0};
    std::atomic<WindowHandle> smooth{0};
    std::atomic<WindowHandle> spectrum{0};
    std::atomic<WindowHandle> histogram{0};
    std::atomic<WindowHandle> stability{0};
};
