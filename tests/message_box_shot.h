#pragma once
// Checks what a shot taken while a message box was up shows in the box's place, against the
// box drawn by hand with the layout the box must have.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/graphics.h"
#include "platform/png_writer.h"
#include "png_reader.h"
#include "session/graph_state.h"

namespace celestra::testing {

// Scripts are written before the library has chosen its TempDir, so shots go to the test
// runner's own temporary directory.
inline std::string ShotPath(std::string_view name) {
    return ::testing::TempDir() + "celestra-" + std::to_string(getpid()) + "-" + std::string(name);
}

// The screen under the box must be as it was when the shot was taken.
inline void ExpectMessageBoxInShot(const std::string& shot, std::string_view text) {
    const int w = 8 * static_cast<int>(text.size()) + 13, h = 23;
    const int x = (639 - w) / 2, y = 228;
    GraphState state;
    SaveGraphState(state);
    SetDefaultGraphState();
    SetFillStyle(SolidFill, 4);
    Bar3D(static_cast<int16_t>(x), static_cast<int16_t>(y + 3), static_cast<int16_t>(x + w - 3),
          static_cast<int16_t>(y + h), 3, true);
    OutTextXY(static_cast<int16_t>(x + 6), static_cast<int16_t>(y + 8), text);
    RestoreGraphState(state);
    const std::string expectedPath = ShotPath("expected-box.png");
    std::string error;
    ASSERT_TRUE(WritePng(expectedPath, TheScreen(), error)) << error;

    RgbPicture seen, expected;
    ASSERT_TRUE(ReadPng(shot, seen)) << shot;
    ASSERT_TRUE(ReadPng(expectedPath, expected));
    int differing = 0;
    for (int py = y; py <= y + h; ++py)
        for (int px = x; px <= x + w; ++px)
            for (int c = 0; c < 3; ++c) differing += seen.At(px, py)[c] != expected.At(px, py)[c];
    EXPECT_EQ(differing, 0) << "box of \"" << text << "\"";
    std::remove(shot.c_str());
    std::remove(expectedPath.c_str());
}

}  // namespace celestra::testing
