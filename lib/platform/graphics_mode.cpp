// Starting and stopping graphics mode, the screen's pages and the view port.
#include <algorithm>

#include "platform/device.h"
#include "platform/graphics_state.h"

namespace celestra {

namespace {

constexpr int16_t StrokedFontNumber = 1;

struct ModeShape {
    int width, height, pages;
};

ModeShape ShapeOf(int16_t mode) {
    return mode == VgaMedMode ? ModeShape{640, 350, 2} : ModeShape{640, 480, 1};
}

void FillPixels(int x1, int y1, int x2, int y2) {
    uint8_t* pixels = ActivePixels();
    const int width = TheScreen().width;
    for (int y = y1; y <= y2; ++y) std::fill(pixels + y * width + x1, pixels + y * width + x2 + 1, uint8_t{0});
    TheScreen().changed = true;
}

}  // namespace

int16_t RegisterDriver() { return VgaDriver; }

int16_t RegisterStrokedFont() {
    Graphics().strokedFontRegistered = true;
    return StrokedFontNumber;
}

void DetectGraph(int16_t& driver, int16_t& mode) {
    driver = VgaDriver;
    mode = VgaHiMode;
}

void InitGraph(int16_t& driver, int16_t& mode, std::string_view) {
    GraphicsState& g = Graphics();
    if (g.open) CloseGraph();
    if (driver == DetectDriver) DetectGraph(driver, mode);
    if (driver != VgaDriver) return Fail(GrInvalidDriver);
    if (mode != VgaMedMode && mode != VgaHiMode) return Fail(GrInvalidMode);

    const ModeShape shape = ShapeOf(mode);
    Screen& screen = TheScreen();
    screen.width = shape.width;
    screen.height = shape.height;
    screen.pages.assign(shape.pages, std::vector<uint8_t>(static_cast<size_t>(shape.width) * shape.height, 0));
    screen.activePage = screen.visualPage = 0;
    ResetColours(screen);
    screen.changed = true;
    if (!TheDevice().OpenScreen(screen)) {
        screen.pages.clear();
        return Fail(GrNotDetected);
    }
    g.open = true;
    g.mode = mode;
    g.result = GrOk;
    ResetDrawingState(g, screen);
}

int16_t GraphResult() {
    const int16_t result = Graphics().result;
    Graphics().result = GrOk;
    return result;
}

const char* GraphErrorMsg(int16_t result) {
    switch (result) {
        case GrOk: return "No error";
        case GrNoInitGraph: return "Graphics not initialized";
        case GrNotDetected: return "No graphics display available";
        case GrInvalidDriver: return "Invalid graphics driver";
        case GrInvalidMode: return "Invalid graphics mode for this driver";
        case GrError: return "Graphics error";
        case GrInvalidFont: return "Invalid font number";
        default: return "Unknown graphics error";
    }
}

int16_t GetGraphMode() {
    if (!Graphics().open) {
        Fail(GrNoInitGraph);
        return GrNoInitGraph;
    }
    return Graphics().mode;
}

void CloseGraph() {
    GraphicsState& g = Graphics();
    if (!g.open) return;
    TheDevice().CloseScreen();
    Screen& screen = TheScreen();
    screen.pages.clear();
    screen.pages.shrink_to_fit();
    g.open = false;
}

bool GraphInitialised() { return Graphics().open; }

// Without a screen the values of the mode that detection picks, for callers laying out
// before graphics start.
int16_t GetMaxX() {
    return static_cast<int16_t>((Graphics().open ? TheScreen().width : ShapeOf(VgaHiMode).width) - 1);
}

int16_t GetMaxY() {
    return static_cast<int16_t>((Graphics().open ? TheScreen().height : ShapeOf(VgaHiMode).height) - 1);
}

void ClearDevice() {
    if (!Graphics().open) return;
    FillPixels(0, 0, TheScreen().width - 1, TheScreen().height - 1);
    MoveTo(0, 0);
}

void SetViewPort(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool clip) {
    if (x1 < 0 || y1 < 0 || x1 > x2 || y1 > y2 || x2 > GetMaxX() || y2 > GetMaxY()) return Fail(GrError);
    Graphics().view = {x1, y1, x2, y2, clip};
    MoveTo(0, 0);
}

void GetViewSettings(ViewPortType& viewPort) { viewPort = Graphics().view; }

void ClearViewPort() {
    if (!Graphics().open) return;
    const ViewPortType& v = Graphics().view;
    FillPixels(v.x1, v.y1, v.x2, v.y2);
    MoveTo(0, 0);
}

void SetActivePage(int16_t page) {
    Screen& screen = TheScreen();
    if (page < 0 || page >= static_cast<int>(screen.pages.size())) return;
    screen.activePage = page;
}

void SetVisualPage(int16_t page) {
    Screen& screen = TheScreen();
    if (page < 0 || page >= static_cast<int>(screen.pages.size())) return;
    screen.visualPage = page;
    screen.changed = true;
}

int16_t GetActivePage() { return static_cast<int16_t>(TheScreen().activePage); }

int16_t GetVisualPage() { return static_cast<int16_t>(TheScreen().visualPage); }

}  // namespace celestra
