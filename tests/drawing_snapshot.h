#pragma once
// The whole picture and drawing state, so a test can check that a box, a save or a tick left
// everything exactly as it found it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/graphics.h"
#include "plot/view_port_state.h"
#include "session/graph_state.h"

namespace celestra::testing {

struct DrawingSnapshot {
    std::vector<std::vector<uint8_t>> pages;
    int activePage = 0, visualPage = 0;
    GraphState state{};
    int16_t scale = 0;

    static DrawingSnapshot Take() {
        DrawingSnapshot s;
        const Screen& screen = TheScreen();
        s.pages = screen.pages;
        s.activePage = screen.activePage;
        s.visualPage = screen.visualPage;
        SaveGraphState(s.state);
        s.scale = CurrentScale;
        return s;
    }
};

inline void ExpectSamePixels(const DrawingSnapshot& before, const DrawingSnapshot& after) {
    ASSERT_EQ(before.pages.size(), after.pages.size());
    for (size_t p = 0; p < before.pages.size(); ++p) {
        const std::vector<uint8_t>& a = before.pages[p];
        const std::vector<uint8_t>& b = after.pages[p];
        size_t differing = 0, first = a.size();
        for (size_t i = 0; i < a.size(); ++i) {
            if (a[i] != b[i]) {
                ++differing;
                if (first == a.size()) first = i;
            }
        }
        const int width = TheScreen().width;
        EXPECT_EQ(differing, 0u) << "page " << p << ", first at (" << first % width << ", " << first / width << ")";
    }
}

inline void ExpectSameState(const DrawingSnapshot& before, const DrawingSnapshot& after) {
    EXPECT_EQ(before.activePage, after.activePage);
    EXPECT_EQ(before.visualPage, after.visualPage);
    const GraphState& s = before.state;
    const GraphState& t = after.state;
    EXPECT_EQ(s.Color, t.Color);
    EXPECT_EQ(s.X, t.X);
    EXPECT_EQ(s.Y, t.Y);
    EXPECT_EQ(s.Text.font, t.Text.font);
    EXPECT_EQ(s.Text.direction, t.Text.direction);
    EXPECT_EQ(s.Text.charSize, t.Text.charSize);
    EXPECT_EQ(s.Text.horiz, t.Text.horiz);
    EXPECT_EQ(s.Text.vert, t.Text.vert);
    EXPECT_EQ(s.Line.lineStyle, t.Line.lineStyle);
    EXPECT_EQ(s.Line.pattern, t.Line.pattern);
    EXPECT_EQ(s.Line.thickness, t.Line.thickness);
    EXPECT_EQ(s.Fill.pattern, t.Fill.pattern);
    EXPECT_EQ(s.Fill.color, t.Fill.color);
    EXPECT_EQ(s.ViewPort.x1, t.ViewPort.x1);
    EXPECT_EQ(s.ViewPort.y1, t.ViewPort.y1);
    EXPECT_EQ(s.ViewPort.x2, t.ViewPort.x2);
    EXPECT_EQ(s.ViewPort.y2, t.ViewPort.y2);
    EXPECT_EQ(s.ViewPort.clip, t.ViewPort.clip);
    EXPECT_EQ(s.ViewPortNumber, t.ViewPortNumber);
    EXPECT_EQ(before.scale, after.scale);
}

inline void ExpectSameDrawing(const DrawingSnapshot& before, const DrawingSnapshot& after) {
    ExpectSamePixels(before, after);
    ExpectSameState(before, after);
}

// A picture in which every pixel differs from its neighbours, so that a shifted, missing or
// doubled column shows, and a drawing state far from the library's defaults.
inline void PaintBusyScreen() {
    Screen& screen = TheScreen();
    for (auto& page : screen.pages)
        for (int y = 0; y < screen.height; ++y)
            for (int x = 0; x < screen.width; ++x)
                page[static_cast<size_t>(y) * screen.width + x] = static_cast<uint8_t>((x * 7 + y * 3 + x / 16) % 16);
}

inline void SetOddDrawingState() {
    SetViewPort(50, 40, 600, 400, false);
    SetColor(3);
    SetFillStyle(HatchFill, 5);
    SetLineStyle(DashedLn, 0, ThickWidth);
    SetTextStyle(DefaultFont, VertDir, 2);
    SetTextJustify(CenterText, BottomText);
    MoveTo(17, 23);
    CurrentViewPort = 4;
    CurrentScale = 7;
}

}  // namespace celestra::testing
