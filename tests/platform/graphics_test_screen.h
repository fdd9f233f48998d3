#pragma once
// A fresh 640 x 480 screen on the headless device for the graphics layer's tests, and ways
// of looking at its pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>

#include "platform/graphics.h"
#include "platform/headless_device.h"

namespace celestra {

// A screen rectangle, edges included.
struct Box {
    int x1, y1, x2, y2;
    bool operator==(const Box&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Box& b) {
    return out << "(" << b.x1 << ", " << b.y1 << ")-(" << b.x2 << ", " << b.y2 << ")";
}

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override { Open(VgaHiMode); }
    void TearDown() override { CloseGraph(); }

public:
    // Screen pixel of the active page, whatever the view port.
    static int At(int x, int y) {
        const Screen& s = TheScreen();
        return s.pages[s.activePage][y * s.width + x];
    }

protected:
    void Open(int16_t mode) {
        CloseGraph();
        UseDevice(std::make_unique<HeadlessDevice>());
        int16_t driver = VgaDriver;
        InitGraph(driver, mode, "");
        ASSERT_EQ(GraphResult(), GrOk);
    }

    // Pixels of colour in the screen rectangle, edges included.
    static int Count(int colour, int x1, int y1, int x2, int y2) {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += At(x, y) == colour;
        return n;
    }
    static int CountAll(int colour) { return Count(colour, 0, 0, TheScreen().width - 1, TheScreen().height - 1); }

    // Smallest screen rectangle holding every pixel that is not 0; x1 > x2 when there is none.
    static Box Inked() {
        const Screen& s = TheScreen();
        Box b{s.width, s.height, -1, -1};
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if (At(x, y) != 0) {
                    b.x1 = std::min(b.x1, x);
                    b.y1 = std::min(b.y1, y);
                    b.x2 = std::max(b.x2, x);
                    b.y2 = std::max(b.y2, y);
                }
        return b;
    }

    // The rectangle as text, one character a pixel (. for 0), for failure messages.
    static std::string Picture(int x1, int y1, int x2, int y2) {
        std::string text = "\n";
        for (int y = y1; y <= y2; ++y) {
            for (int x = x1; x <= x2; ++x) text += At(x, y) ? "0123456789ABCDEF"[At(x, y)] : '.';
            text += '\n';
        }
        return text;
    }
};

}  // namespace celestra
