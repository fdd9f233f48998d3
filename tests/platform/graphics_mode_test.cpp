// Starting and stopping graphics, pages, view port and the defaults of a fresh screen.
#include <functional>
#include <vector>

#include "platform/graphics_test_screen.h"

namespace celestra {
namespace {

// A headless device whose screen refuses to open, standing in for a machine without a display. It
// lets a test reach the failure path of InitGraph without real hardware.
class NoDisplayDevice : public HeadlessDevice {
public:
    bool OpenScreen(Screen&) override { return false; }
};

TEST_F(GraphicsTest, DetectionPicksVgaHighAndInitialisesIt) {
    // SetUp has already started graphics, so it is stopped first to make this a real start.
    CloseGraph();
    // InitGraph takes both by reference and writes back what it picked. With DetectDriver the mode
    // passed in does not matter: 0 is replaced here, though the same 0 is refused when VgaDriver
    // is asked for by name.
    int16_t driver = DetectDriver, mode = 0;
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), GrOk);
    EXPECT_EQ(driver, VgaDriver);
    EXPECT_EQ(mode, VgaHiMode);
    EXPECT_TRUE(GraphInitialised());
    EXPECT_EQ(GetGraphMode(), VgaHiMode);
    EXPECT_EQ(GetMaxX(), 639);
    EXPECT_EQ(GetMaxY(), 479);
    EXPECT_EQ(TheScreen().pages.size(), 1u);
}

TEST_F(GraphicsTest, RegistrationsGiveUsableNumbers) {
    EXPECT_GE(RegisterDriver(), 0);
    EXPECT_GE(RegisterStrokedFont(), 1);
}

TEST_F(GraphicsTest, FailedStartsReportAnErrorAndLeaveGraphicsOff) {
    struct Case {
        int16_t driver, mode, result;
    };
    // An unknown driver with a good mode, then the known driver with two modes it does not have,
    // so each error code comes from one cause.
    for (const Case c : std::vector<Case>{{1, VgaHiMode, GrInvalidDriver}, {VgaDriver, 0, GrInvalidMode},
                                          {VgaDriver, 3, GrInvalidMode}}) {
        SCOPED_TRACE(testing::Message() << "driver " << c.driver << " mode " << c.mode);
        CloseGraph();
        // Copies, because InitGraph needs variables it can write to and the case is const.
        int16_t driver = c.driver, mode = c.mode;
        InitGraph(driver, mode, "");
        // Kept in a variable because reading the result also resets it; a second GraphResult call
        // would return GrOk.
        const int16_t result = GraphResult();
        EXPECT_EQ(result, c.result);
        EXPECT_LT(result, 0);
        EXPECT_STRNE(GraphErrorMsg(result), GraphErrorMsg(GrOk));
        EXPECT_FALSE(GraphInitialised());
    }
}

TEST_F(GraphicsTest, NoDisplayMeansNotDetected) {
    CloseGraph();
    UseDevice(std::make_unique<NoDisplayDevice>());
    int16_t driver = DetectDriver, mode = 0;
    InitGraph(driver, mode, "");
    EXPECT_EQ(GraphResult(), GrNotDetected);
    EXPECT_FALSE(GraphInitialised());
    // Nothing is checked after this call: the test passes if it returns without touching the
    // missing pages.
    Bar(0, 0, 10, 10);  // drawing with graphics off is harmless
}

TEST_F(GraphicsTest, GraphResultIsReadOnce) {
    // 99 is no fill style, so the call leaves an error behind. The first read returns it and
    // clears it, the second finds GrOk.
    SetFillStyle(99, 1);
    EXPECT_EQ(GraphResult(), GrError);
    EXPECT_EQ(GraphResult(), GrOk);
}

TEST_F(GraphicsTest, ModeQueryWithGraphicsOffSetsNoInitGraph) {
    CloseGraph();
    // The returned mode is ignored on purpose; what counts is the error the call records.
    GetGraphMode();
    EXPECT_EQ(GraphResult(), GrNoInitGraph);
}

TEST_F(GraphicsTest, CloseGraphClosesTheDeviceScreen) {
    CloseGraph();
    auto device = std::make_unique<HeadlessDevice>();
    // Ownership moves to the graphics layer on the next line, so the raw pointer is taken first.
    // It is used again after CloseGraph, which therefore has to close the screen but keep the
    // device alive.
    HeadlessDevice* seen = device.get();
    UseDevice(std::move(device));
    int16_t driver = VgaDriver, mode = VgaHiMode;
    InitGraph(driver, mode, "");
    EXPECT_TRUE(seen->ScreenIsOpen());
    CloseGraph();
    EXPECT_FALSE(seen->ScreenIsOpen());
    EXPECT_FALSE(GraphInitialised());
    // With no pages left, At and Count must not be called after CloseGraph.
    EXPECT_TRUE(TheScreen().pages.empty());
}

TEST_F(GraphicsTest, FreshScreenHasTheDefaultState) {
    // Disturb everything first: a second start must put it all back.
    SetColor(3);
    SetViewPort(10, 10, 100, 100, false);
    SetLineStyle(DashedLn, 0x1234, ThickWidth);
    SetFillStyle(HatchFill, 4);
    SetTextStyle(RegisterStrokedFont(), VertDir, 4);
    SetTextJustify(CenterText, BottomText);
    SetUserCharSize(3, 2, 5, 4);
    MoveTo(7, 8);
    Bar(0, 0, 50, 50);
    SetPalette(1, 9);
    // Closes graphics and starts it again on a new device. The settings above live outside the
    // device, so it is the start itself that has to reset them.
    Open(VgaHiMode);

    EXPECT_EQ(GetColor(), 15);
    ViewPortType view;
    GetViewSettings(view);
    EXPECT_EQ(view.x1, 0);
    EXPECT_EQ(view.y1, 0);
    EXPECT_EQ(view.x2, 639);
    EXPECT_EQ(view.y2, 479);
    EXPECT_TRUE(view.clip);
    LineSettingsType line;
    GetLineSettings(line);
    EXPECT_EQ(line.lineStyle, SolidLn);
    EXPECT_EQ(line.pattern, 0xFFFF);
    EXPECT_EQ(line.thickness, NormWidth);
    FillSettingsType fill;
    GetFillSettings(fill);
    EXPECT_EQ(fill.pattern, SolidFill);
    EXPECT_EQ(fill.color, 15);
    TextSettingsType text;
    GetTextSettings(text);
    EXPECT_EQ(text.font, DefaultFont);
    EXPECT_EQ(text.direction, HorizDir);
    EXPECT_EQ(text.charSize, 1);
    EXPECT_EQ(text.horiz, LeftText);
    EXPECT_EQ(text.vert, TopText);
    EXPECT_EQ(GetX(), 0);
    EXPECT_EQ(GetY(), 0);
    EXPECT_EQ(GetActivePage(), 0);
    EXPECT_EQ(GetVisualPage(), 0);
    // The bar drawn before the restart is gone as well.
    EXPECT_EQ(CountAll(0), 640 * 480);
    PaletteType palette;
    GetPalette(palette);
    // Entry 1 was set to 9 above and is back at its default.
    EXPECT_EQ(palette.colors[1], 1);
    uint16_t xAsp, yAsp;
    GetAspectRatio(xAsp, yAsp);
    // Equal factors mean square pixels in the 640 x 480 mode.
    EXPECT_EQ(xAsp, yAsp);
}

TEST_F(GraphicsTest, TwoPageModeDrawsOnTheActivePageAndShowsTheVisualOne) {
    Open(VgaMedMode);
    EXPECT_EQ(GetMaxX(), 639);
    EXPECT_EQ(GetMaxY(), 349);
    ASSERT_EQ(TheScreen().pages.size(), 2u);
    // Drawing goes to page 1 while page 0 is still the one shown, so the bar must appear in the
    // first and not in the second.
    SetActivePage(1);
    Bar(0, 0, 9, 9);
    EXPECT_EQ(TheScreen().pages[1][0], 15);
    EXPECT_EQ(TheScreen().pages[0][0], 0);
    // Drawing sets this flag too, so it is cleared here to prove that switching the shown page
    // sets it by itself.
    TheScreen().changed = false;
    SetVisualPage(1);
    EXPECT_EQ(GetVisualPage(), 1);
    EXPECT_TRUE(TheScreen().changed);
    // Compares addresses, not contents: the shown pixels are the page's own storage and not a
    // copy.
    EXPECT_EQ(TheScreen().VisualPixels(), TheScreen().pages[1].data());
}

TEST_F(GraphicsTest, SecondPageIsIgnoredInOnePageMode) {
    SetActivePage(1);
    SetVisualPage(1);
    EXPECT_EQ(GetActivePage(), 0);
    EXPECT_EQ(GetVisualPage(), 0);
}

TEST_F(GraphicsTest, ClearingFillsWithZeroAndMovesThePenHome) {
    // Fills the screen with 15, so that a pixel of 0 afterwards can only come from clearing.
    Bar(0, 0, 639, 479);
    SetViewPort(100, 50, 199, 149, true);
    MoveTo(5, 5);
    ClearViewPort();
    EXPECT_EQ(Count(0, 100, 50, 199, 149), 100 * 100);
    // The same number as inside the view port, so ClearViewPort touched nothing outside it.
    EXPECT_EQ(CountAll(0), 100 * 100);
    EXPECT_EQ(GetX(), 0);
    EXPECT_EQ(GetY(), 0);

    MoveTo(5, 5);
    // The small view port is still set here, yet the whole screen must be cleared.
    ClearDevice();
    EXPECT_EQ(CountAll(0), 640 * 480);
    EXPECT_EQ(GetX(), 0);
    EXPECT_EQ(GetY(), 0);
}

TEST_F(GraphicsTest, ViewPortOutsideTheScreenIsRefused) {
    SetViewPort(10, 20, 30, 40, false);
    // One fault per case: left edge at -1, right edge one past 639, bottom edge one past 479, and
    // right before left. A refused call must change nothing, not even the clip flag, which is true
    // in each case here and false in the view port set before.
    for (const ViewPortType bad : std::vector<ViewPortType>{
             {-1, 0, 10, 10, true}, {0, 0, 640, 10, true}, {0, 0, 10, 480, true}, {20, 0, 10, 10, true}}) {
        SetViewPort(bad.x1, bad.y1, bad.x2, bad.y2, bad.clip);
        EXPECT_EQ(GraphResult(), GrError);
        ViewPortType view;
        GetViewSettings(view);
        EXPECT_EQ(view.x1, 10);
        EXPECT_EQ(view.y2, 40);
        EXPECT_FALSE(view.clip);
    }
}

TEST_F(GraphicsTest, EveryVisibleChangeMarksTheScreenChanged) {
    static const PointType triangle[] = {{0, 0}, {10, 0}, {5, 5}};
    // Ten pixels need two bytes per plane and row, so four planes and ten rows take 80 bytes after
    // a 6-byte header. It is static so that the lambdas below can use it without a capture.
    static uint8_t picture[6 + 4 * 2 * 10];
    GetImage(0, 0, 9, 9, picture);
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"PutPixel", [] { PutPixel(1, 1, 2); }},
        {"Line", [] { Line(0, 0, 5, 5); }},
        {"Rectangle", [] { Rectangle(0, 0, 5, 5); }},
        {"Bar", [] { Bar(0, 0, 5, 5); }},
        {"Bar3D", [] { Bar3D(5, 5, 20, 20, 3, true); }},
        {"FillPoly", [] { FillPoly(3, triangle); }},
        {"FillEllipse", [] { FillEllipse(20, 20, 5, 3); }},
        {"OutTextXY", [] { OutTextXY(0, 0, "A"); }},
        {"ClearDevice", [] { ClearDevice(); }},
        {"ClearViewPort", [] { ClearViewPort(); }},
        {"PutImage", [] { PutImage(30, 30, picture, CopyPut); }},
        {"SetPalette", [] { SetPalette(1, 9); }},
        {"SetAllPalette", [] { SetAllPalette(GetDefaultPalette()); }},
        {"SetRGBPalette", [] { SetRGBPalette(1, 1, 2, 3); }},
    };
    // The changes run in order on one screen. ClearViewPort follows ClearDevice directly and finds
    // a blank screen, yet must still set the flag: the flag reports the call, not a difference in
    // pixels.
    for (const auto& [name, change] : changes) {
        TheScreen().changed = false;
        change();
        EXPECT_TRUE(TheScreen().changed) << name;
    }
}

}  // namespace
}  // namespace celestra
