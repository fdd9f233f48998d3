#include "plot/view_ports.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "headless_fixture.h"
#include "notice_capture.h"
#include "plot/pages.h"
#include "plot/view_port_state.h"

namespace celestra {
namespace {

using testing::CapturedNotices;

class ViewPortsTest : public testing::HeadlessTest {
protected:
    void SetUp() override { StartGraphics(); }
    static void ExpectGraphicsViewPort(int x1, int y1, int x2, int y2) {
        ViewPortType v;
        GetViewSettings(v);
        EXPECT_EQ(v.x1, x1);
        EXPECT_EQ(v.y1, y1);
        EXPECT_EQ(v.x2, x2);
        EXPECT_EQ(v.y2, y2);
        EXPECT_TRUE(v.clip);
    }
    static void ExpectEntry(int n, int x1, int y1, int x2, int y2) {
        const ViewPortRect& r = ViewPorts[static_cast<size_t>(n)];
        EXPECT_EQ(r.X1, x1);
        EXPECT_EQ(r.Y1, y1);
        EXPECT_EQ(r.X2, x2);
        EXPECT_EQ(r.Y2, y2);
    }
    testing::NoticeCapture notices_;
};

TEST_F(ViewPortsTest, DefiningStoresRoundedPixelsInEitherOrderAndSelectsNothing) {
    SelectFullScreen();
    CurrentViewPort = 3;
    DefineViewPort(1, 0.05, 0.95, 0.05, 0.95);
    ExpectEntry(1, 32, 24, 607, 455);
    DefineViewPort(1, 0.95, 0.05, 0.95, 0.05);
    ExpectEntry(1, 32, 24, 607, 455);
    DefineViewPort(20, 0, 1, 0, 0.5);
    ExpectEntry(20, 0, 240, 639, 479);  // Round(239.5) goes to the even neighbour
    DefineViewPort(0, 0, 0.5, 0, 1);
    ExpectEntry(0, 0, 0, 320, 479);
    EXPECT_EQ(CurrentViewPort, 3);
    ExpectGraphicsViewPort(0, 0, 639, 479);
    EXPECT_TRUE(CapturedNotices.empty());
}

TEST_F(ViewPortsTest, MisuseShowsItsMessageAndEndsTheProgram) {
    struct Case {
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {[] { DefineViewPort(25, 0.2, 0.2, 0, 1); }, "Error: view port #25 has the same min and max values"},
        {[] { DefineViewPort(5, 0.2, 0.2, 0, 1); }, "Error: view port # 5 has the same min and max values"},
        {[] { DefineViewPort(-3, 0, 1, 0.4, 0.4); }, "Error: view port #-3 has the same min and max values"},
        {[] { DefineViewPort(21, 0, 1, 0, 1); }, "Error: Your are trying to define view port with number biger then 20."},
        {[] { DefineViewPort(-1, 0, 1, 0, 1); }, "Error: Your are trying to define view port with number smaller then 0."},
        {[] { SelectViewPort(21); }, "SelectViewPort: view port number out of range"},
        {[] { SelectViewPort(-1); }, "SelectViewPort: view port number out of range"},
        {[] { FrameViewPort(21); }, "SelectViewPort: view port number out of range"},
        {[] { EraseViewPort(-1); }, "SelectViewPort: view port number out of range"},
        {[] { DefineScale(5, 1, 1, 0, 1); }, "Error: Scale # 5 has the same min and max values"},
        {[] { DefineScale(30, 0, 1, 2, 2); }, "Error: Scale #30 has the same min and max values"},
        {[] { DefineScale(21, 0, 1, 0, 1); }, "Error: Your are trying to define Graph Scale with number biger then 20."},
        {[] { DefineScale(-1, 0, 1, 0, 1); }, "Error: Your are trying to define Graph Scale with number smaller then 0."},
        {[] { SelectScale(21); }, "SelectScale: scale number out of range"},
        {[] { SelectScale(-1); }, "SelectScale: scale number out of range"},
        {[] {
             double x, y;
             bool inside;
             MousePosn(x, y, -1, 21, inside);
         },
         "MousePosn: view port number out of range"},
        {[] {
             double x, y;
             bool inside;
             MousePosn(x, y, 0, 21, inside);
         },
         "MousePosn: scale number out of range"},
        {[] { CopyActivePage(21, true); }, "SelectViewPort: view port number out of range"},
    };
    for (const Case& c : cases) {
        CapturedNotices.clear();
        EXPECT_EQ(ExitCodeOf(c.call), 0) << c.message;
        ASSERT_EQ(CapturedNotices.size(), 1u) << c.message;
        EXPECT_EQ(CapturedNotices[0], c.message);
    }
}

TEST_F(ViewPortsTest, WithGraphicsOffTheMessageGoesToTheTerminal) {
    CloseGraphics();
    SetNoticeHandler(nullptr);
    EXPECT_EQ(ExitCodeOf([] { SelectScale(40); }), 0);
    EXPECT_NE(device_->ConsoleText().find("SelectScale: scale number out of range\n"), std::string::npos);
}

TEST_F(ViewPortsTest, DefiningAScaleSelectsIt) {
    DefineScale(4, 10, 0, -1, 1);
    EXPECT_EQ(CurrentScale, 4);
    EXPECT_EQ(Scales[4].XMin, 10);
    EXPECT_EQ(Scales[4].YMin, -1);
    EXPECT_EQ(Scales[4].XMax, 0);
    EXPECT_EQ(Scales[4].YMax, 1);
    SelectScale(0);
    EXPECT_EQ(CurrentScale, 0);
}

TEST_F(ViewPortsTest, WorldPointsMapIntoTheCurrentViewPort) {
    ViewPorts[2] = {100, 50, 300, 150};
    ViewPorts[3] = {0, 0, 200, 100};
    Scales[1] = {0, 0, 10, 5};
    Scales[2] = {10, 0, 0, 5};   // mirrored x
    Scales[3] = {0, 0, 200, 100};  // one world unit a pixel: fx and fy are exact
    Scales[4] = {0, 0, 0, 0};    // never defined
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        int viewPort, scale;
        double x, y;
        int px, py;
    } cases[] = {
        {2, 1, 0, 0, 0, 100},
        {2, 1, 10, 5, 200, 0},
        {2, 1, 5, 2.5, 100, 50},
        {2, 2, 10, 5, 0, 0},
        {2, 2, 0, 0, 200, 100},
        {3, 3, 2.5, 97.5, 2, 2},  // halves to the even neighbour
        {3, 3, 3.5, 96.5, 4, 4},
        {3, 3, 40000, -39900, 32767, 32767},
        {3, 3, -40000, 40100, -32767, -32767},
        {3, 3, 32766.4, 100, 32766, 0},
        {3, 3, 32767.0, 100, 32767, 0},
        {3, 3, -32767.5, 100, -32767, 0},  // never -32768
        {3, 4, 1, 1, 32767, -32767},      // an undefined scale divides by zero
        {3, 4, 0, 0, 0, 0},
        {3, 3, nan, nan, 0, 0},
    };
    for (const Case& c : cases) {
        CurrentViewPort = static_cast<int16_t>(c.viewPort);
        CurrentScale = static_cast<int16_t>(c.scale);
        int16_t px = 1, py = 1;
        WorldToPixel(c.x, c.y, px, py);
        EXPECT_EQ(px, c.px) << "scale " << c.scale << " x " << c.x;
        EXPECT_EQ(py, c.py) << "scale " << c.scale << " y " << c.y;
        EXPECT_EQ(WorldToPixelX(c.x), c.px);
        EXPECT_EQ(WorldToPixelY(c.y), c.py);
    }
}

TEST_F(ViewPortsTest, FrameFillsBordersAndStaysSelected) {
    ViewPortColor = 8;
    ViewPorts[3] = {100, 50, 300, 150};
    SetColor(2);
    SetLineStyle(DashedLn, 0, ThickWidth);
    SetFillStyle(HatchFill, 6);
    FrameViewPort(3);
    EXPECT_EQ(CountColour(101, 51, 299, 149, 8), 199 * 99);
    EXPECT_EQ(CountColour(100, 50, 300, 150, 15), 2 * 201 + 2 * 99);
    EXPECT_EQ(CountColour(0, 0, 639, 479, 0), 640 * 480 - 201 * 101);
    EXPECT_EQ(CurrentViewPort, 3);
    ExpectGraphicsViewPort(100, 50, 300, 150);
    EXPECT_EQ(GetColor(), 2);
    LineSettingsType line;
    GetLineSettings(line);
    EXPECT_EQ(line.lineStyle, DashedLn);
    EXPECT_EQ(line.thickness, ThickWidth);
    FillSettingsType fill;
    GetFillSettings(fill);
    EXPECT_EQ(fill.pattern, HatchFill);
    EXPECT_EQ(fill.color, 6);

    ViewPorts[0] = {0, 0, 639, 479};
    EraseViewPort(3);
    EXPECT_EQ(CountColour(0, 0, 639, 479, 0), 640 * 480);
    EXPECT_EQ(CurrentViewPort, 0);
    ExpectGraphicsViewPort(0, 0, 639, 479);
}

TEST_F(ViewPortsTest, PlotsInWorldUnits) {
    ViewPorts[2] = {100, 50, 300, 150};
    Scales[1] = {0, 0, 10, 5};
    SelectViewPort(2);
    SelectScale(1);
    SetColor(14);
    SetTextJustify(RightText, BottomText);
    PlotLine(0, 0, 10, 5);
    EXPECT_EQ(Pixel(100, 150), 14);
    EXPECT_EQ(Pixel(300, 50), 14);
    EXPECT_EQ(Pixel(200, 100), 14);

    ClearDevice();
    PlotSymbol(5, 2.5, 'M');  // centred on (200, 100)
    EXPECT_GT(CountColour(196, 96, 203, 103, 14), 0);
    EXPECT_EQ(CountColour(0, 0, 639, 95, 14) + CountColour(0, 104, 639, 479, 14), 0);
    TextSettingsType text;
    GetTextSettings(text);
    EXPECT_EQ(text.horiz, RightText);
    EXPECT_EQ(text.vert, BottomText);
}

class MousePosnTest : public testing::HeadlessTest {};

TEST_F(MousePosnTest, MouseInWorldUnitsOfAnyScaleAndViewPort) {
    struct Case {
        int mx, my;
        double x, y;
        bool inside;
    } cases[] = {
        {100, 50, 0, 5, true},      // top-left corner: (XMin, YMax)
        {99, 50, -0.05, 5, false},  // one pixel left of it
        {300, 150, 10, 0, true},    // bottom-right corner, inclusive
        {200, 151, 5, -0.05, false},
    };
    for (const Case& c : cases) {
        StartGraphics("move " + std::to_string(c.mx) + " " + std::to_string(c.my) + "\nwait 50\n");
        ViewPorts[2] = {100, 50, 300, 150};
        Scales[1] = {0, 0, 10, 5};
        CurrentViewPort = 7;
        CurrentScale = 9;
        double x = 0, y = 0;
        bool inside = !c.inside;
        MousePosn(x, y, 2, 1, inside);
        EXPECT_NEAR(x, c.x, 1e-12) << c.mx;
        EXPECT_NEAR(y, c.y, 1e-12) << c.my;
        EXPECT_EQ(inside, c.inside) << c.mx << "," << c.my;
        EXPECT_EQ(CurrentViewPort, 7);
        EXPECT_EQ(CurrentScale, 9);
        CloseGraphics();
    }
}

}  // namespace
}  // namespace celestra
