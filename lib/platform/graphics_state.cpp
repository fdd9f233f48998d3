// The drawing state: colour, line, fill and text settings, pen position.
#include "platform/graphics_state.h"

#include <algorithm>

namespace celestra {

namespace {
constexpr int16_t MaxColor = 15;
constexpr int16_t MaxCharSize = 10;
}  // namespace

GraphicsState& Graphics() {
    static GraphicsState state;
    return state;
}

Screen& TheScreen() {
    static Screen screen;
    return screen;
}

void ResetDrawingState(GraphicsState& state, const Screen& screen) {
    state.color = MaxColor;
    state.view = {0, 0, static_cast<int16_t>(screen.width - 1), static_cast<int16_t>(screen.height - 1), true};
    state.line = {SolidLn, 0xFFFF, NormWidth};
    state.fill = {SolidFill, MaxColor};
    state.text = {DefaultFont, HorizDir, 1, LeftText, TopText};
    state.multX = state.divX = state.multY = state.divY = 1;
    state.penX = state.penY = 0;
}

ClipBox DrawingClip() {
    const GraphicsState& g = Graphics();
    const Screen& screen = TheScreen();
    ClipBox box{0, 0, screen.width - 1, screen.height - 1};
    if (g.view.clip) {
        box.x1 = std::max(box.x1, static_cast<int>(g.view.x1));
        box.y1 = std::max(box.y1, static_cast<int>(g.view.y1));
        box.x2 = std::min(box.x2, static_cast<int>(g.view.x2));
        box.y2 = std::min(box.y2, static_cast<int>(g.view.y2));
    }
    return box;
}

void SetColor(int16_t color) { Graphics().color = color & MaxColor; }

int16_t GetColor() { return Graphics().color; }

int16_t GetMaxColor() { return MaxColor; }

void SetFillStyle(int16_t pattern, int16_t color) {
    if (pattern < EmptyFill || pattern > CloseDotFill) return Fail(GrError);
    Graphics().fill = {pattern, static_cast<int16_t>(color & MaxColor)};
}

void GetFillSettings(FillSettingsType& fill) { fill = Graphics().fill; }

void SetLineStyle(int16_t lineStyle, uint16_t pattern, int16_t thickness) {
    if (lineStyle < SolidLn || lineStyle > UserBitLn || (thickness != NormWidth && thickness != ThickWidth))
        return Fail(GrError);
    Graphics().line = {lineStyle, pattern, thickness};
}

void GetLineSettings(LineSettingsType& line) { line = Graphics().line; }

void SetTextStyle(int16_t font, int16_t direction, int16_t charSize) {
    GraphicsState& g = Graphics();
    const bool known = font == DefaultFont || (font == 1 && g.strokedFontRegistered);
    if (!known) return Fail(GrInvalidFont);
    if (direction != HorizDir && direction != VertDir) return Fail(GrError);
    g.text.font = font;
    g.text.direction = direction;
    g.text.charSize = std::clamp<int16_t>(charSize, UserCharSize, MaxCharSize);
}

void SetTextJustify(int16_t horiz, int16_t vert) {
    if (horiz < LeftText || horiz > RightText || vert < BottomText || vert > TopText) return Fail(GrError);
    Graphics().text.horiz = horiz;
    Graphics().text.vert = vert;
}

void GetTextSettings(TextSettingsType& text) { text = Graphics().text; }

void SetUserCharSize(int16_t multX, int16_t divX, int16_t multY, int16_t divY) {
    if (multX <= 0 || divX <= 0 || multY <= 0 || divY <= 0) return Fail(GrError);
    GraphicsState& g = Graphics();
    g.multX = multX;
    g.divX = divX;
    g.multY = multY;
    g.divY = divY;
    g.text.charSize = UserCharSize;
}

void MoveTo(int16_t x, int16_t y) {
    Graphics().penX = x;
    Graphics().penY = y;
}

int16_t GetX() { return Graphics().penX; }

int16_t GetY() { return Graphics().penY; }

void GetAspectRatio(uint16_t& xAsp, uint16_t& yAsp) {
    // Square pixels in every mode the driver offers.
    xAsp = 10000;
    yAsp = 10000;
}

}  // namespace celestra
