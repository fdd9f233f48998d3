#include "session/please_wait.h"

#include <string_view>

#include "platform/graphics.h"
#include "session/graph_state.h"
#include "session/input.h"
#include "session/library_variables.h"

namespace celestra {

namespace {

constexpr std::string_view kText = "Calculating - please wait";

std::string_view SpinnerAt(const PleaseWait& box) {
    return std::string_view(box.Spinner).substr(static_cast<size_t>(box.Count % 4), 1);
}

// Ticks come from inside long computations that may be drawing anywhere: the tick draws on the
// whole screen and gives back the caller's view port, colour, text settings and position.
class WholeScreen {
public:
    WholeScreen() : color_(GetColor()), x_(GetX()), y_(GetY()) {
        GetViewSettings(view_);
        SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    }
    ~WholeScreen() {
        SetViewPort(view_.x1, view_.y1, view_.x2, view_.y2, view_.clip);
        SetColor(color_);
        MoveTo(x_, y_);
    }

private:
    ViewPortType view_{};
    int16_t color_, x_, y_;
};

}  // namespace

void OpenPleaseWait(PleaseWait& box) {
    GraphState state;
    SaveGraphState(state);
    SetDefaultGraphState();
    SetFillStyle(SolidFill, 1);
    box.Width = static_cast<int16_t>(TextWidth(kText) + 13);
    box.Height = static_cast<int16_t>(RowHeight + 3);
    const int16_t maxX = GetMaxX(), maxY = GetMaxY();
    const int16_t x1 = static_cast<int16_t>((maxX - box.Width) / 2), y1 = static_cast<int16_t>((maxY - box.Height) / 2);
    const int16_t x2 = static_cast<int16_t>((maxX + box.Width) / 2), y2 = static_cast<int16_t>((maxY + box.Height) / 2);
    SaveArea(x1, y1, x2, y2, box.Store);
    HideMouse();
    Bar3D(x1, static_cast<int16_t>(y1 + 3), static_cast<int16_t>(x2 - 3), y2, 3, true);
    OutTextXY(static_cast<int16_t>(x1 + 6), static_cast<int16_t>(y1 + 8), kText);
    ShowMouse();
    box.Spinner = "\\|/-";
    box.CounterX = static_cast<int16_t>(x1 + 6 + 12 * CharWidth);
    box.CounterY = static_cast<int16_t>(y1 + 8);
    box.Count = 2;
    RestoreGraphState(state);
}

void TickPleaseWait(PleaseWait& box) {
    WholeScreen screen;
    TextSettingsType text;
    GetTextSettings(text);
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetTextJustify(LeftText, TopText);
    SetColor(1);
    OutTextXY(box.CounterX, box.CounterY, SpinnerAt(box));
    box.Count = box.Count >= 100 ? 1 : static_cast<int16_t>(box.Count + 1);
    SetColor(15);
    OutTextXY(box.CounterX, box.CounterY, SpinnerAt(box));
    SetTextStyle(text.font, text.direction, text.charSize);
    SetTextJustify(text.horiz, text.vert);
}

void ClosePleaseWait(PleaseWait& box) {
    WholeScreen screen;
    RestoreArea(static_cast<int16_t>((GetMaxX() - box.Width) / 2), static_cast<int16_t>((GetMaxY() - box.Height) / 2),
                box.Store);
}

}  // namespace celestra
