#pragma once
// Fields drawn in an input port on a green screen (so the blue wipe of each box shows), with
// helpers to read the port's pixels, the messages shown and the colours of shots.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "headless_fixture.h"
#include "message_box_shot.h"
#include "platform/graphics.h"
#include "png_reader.h"
#include "session/graph_state.h"

namespace celestra::testing {

constexpr int kPortX = 30, kPortY = 30;

class FieldTest : public HeadlessTest {
protected:
    void StartPort(std::string_view script = {}) {
        StartGraphics(script);
        SetFillStyle(SolidFill, 2);
        Bar(0, 0, 639, 479);
        SetViewPort(kPortX, kPortY, 609, 449, true);
        SetTextJustify(LeftText, TopText);
    }
    // Pixels and counts in input-port coordinates.
    static int At(int x, int y) { return Pixel(kPortX + x, kPortY + y); }
    static int Count(int x1, int y1, int x2, int y2, int c) {
        return CountColour(kPortX + x1, kPortY + y1, kPortX + x2, kPortY + y2, c);
    }
    // Every message box beeps once.
    int Messages() const {
        int n = 0;
        for (const auto& tone : device_->Tones()) n += tone.hz == 220;
        return n;
    }
};

// Whether the port shows exactly Text in colour C in the character cells whose top-left is
// (x, y), port coordinates: the text is drawn again off the port and the two inks compared.
inline ::testing::AssertionResult ShowsText(std::string_view text, int x, int y, int c) {
    GraphState state;
    SaveGraphState(state);
    SetViewPort(0, 0, 639, 479, true);
    const int w = 8 * static_cast<int>(text.size());
    SetFillStyle(SolidFill, 0);
    Bar(0, 460, static_cast<int16_t>(w + 1), 470);
    SetColor(15);
    SetTextJustify(LeftText, TopText);
    OutTextXY(0, 461, text);
    RestoreGraphState(state);
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < w; ++i) {
            const bool ink = HeadlessTest::Pixel(i, 461 + j) == 15;
            const bool seen = HeadlessTest::Pixel(kPortX + x + i, kPortY + y + j) == c;
            if (ink != seen)
                return ::testing::AssertionFailure() << "\"" << text << "\" differs at cell pixel (" << i << ", " << j << ")";
        }
    return ::testing::AssertionSuccess();
}

// The colour number a shot shows at a port pixel, through the palette and the colour table.
inline int ShotColour(const RgbPicture& shot, int x, int y) {
    const Screen& screen = TheScreen();
    const unsigned char* rgb = shot.At(kPortX + x, kPortY + y);
    for (int c = 0; c < 16; ++c) {
        const auto& entry = screen.colourTable[screen.palette[c] & 63];
        bool same = true;
        for (int k = 0; k < 3; ++k) same = same && rgb[k] == entry[k] * 255 / 63;
        if (same) return c;
    }
    return -1;
}

inline RgbPicture ReadShot(const std::string& path) {
    RgbPicture shot;
    EXPECT_TRUE(ReadPng(path, shot)) << path;
    std::remove(path.c_str());
    return shot;
}

}  // namespace celestra::testing
