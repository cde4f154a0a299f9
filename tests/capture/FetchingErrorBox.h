#pragma once
// What a capture stopped by a fetch fault shows: one "Fetching error" box with the
// samples fetched and expected, and the status text that tells the fault.

#include "capture/RecordingHost.h"
#include "platform/MessageBox.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>

inline void ExpectFetchingError(const platform::ScriptedMessageBoxes& boxes, const RecordingHost& host,
                                std::size_t fetched, std::size_t expected)
{
    char text[256];
    std::snprintf(text, sizeof text,
                  "Fetching has unexpected results, the measurement will stop.\n"
                  "(%zu samples have been fetched, %zu samples was expected)",
                  fetched, expected);
    const auto shown = boxes.Boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, "Moduscan: Fetching error");
    EXPECT_EQ(shown[0].icon, platform::BoxIcon::Error);
    EXPECT_EQ(shown[0].text, text);
    ASSERT_FALSE(host.Texts().empty());
    EXPECT_EQ(host.Texts().back(), "Capturing stopped by a fetching error");
}
