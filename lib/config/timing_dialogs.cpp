#include "config/timing_dialogs.h"

#include <string_view>

#include "platform/graphics.h"
#include "plot/screen_text.h"
#include "plot/view_port_state.h"
#include "session/area_store.h"
#include "session/graph_state.h"
#include "session/input.h"
#include "session/library_variables.h"
#include "session/rounding.h"
#include "widgets/rect_helpers.h"
#include "widgets/slider.h"

namespace celestra {

namespace {

constexpr int16_t kBoxColor = 1;
constexpr int16_t kOkColor = 7;
constexpr uint8_t kEnter = 13, kEsc = 27;

struct WhiteText {
    double fx, fy;
    std::string_view text;
};

struct SliderDialog {
    WhiteText texts[2];
    double min, max, pos2;
    std::string_view minLabel, maxLabel, title;
    double step;
    int16_t& setting;
};

bool ClosesDialog(const Rect& ok) {
    if (Event.KeyPressed && !Event.ExtendedKey && (Event.Key == kEnter || Event.Key == kEsc)) return true;
    return Event.MouseClicked && PtInRect(Point{Event.MouseX, Event.MouseY}, ok);
}

template <typename PerPass>
void RunSliderDialog(const SliderDialog& d, PerPass perPass) {
    GraphState state;
    SaveGraphState(state);
    SetDefaultGraphState();
    const long double maxX = GetMaxX(), maxY = GetMaxY();
    const Rect outer{Round(maxX * 0.25L), Round(maxY * 0.35L), Round(maxX * 0.75L), Round(maxY * 0.65L)};
    const int16_t okX = Round(maxX * 0.5L), okY = Round(maxY * 0.6L);
    const Rect ok{static_cast<int16_t>(okX - 4 * CharWidth), static_cast<int16_t>(okY - RowHeight / 2),
                  static_cast<int16_t>(okX + 4 * CharWidth), static_cast<int16_t>(okY + RowHeight / 2)};

    AreaStore under;
    SaveArea(outer.X1, outer.Y1, outer.X2, outer.Y2, under);
    HideMouse();
    FillRect(outer, kBoxColor);
    FillRect(ok, kOkColor);
    SetColor(15);
    Rectangle(static_cast<int16_t>(outer.X1 + 1), static_cast<int16_t>(outer.Y1 + 1),
              static_cast<int16_t>(outer.X2 - 1), static_cast<int16_t>(outer.Y2 - 1));
    SetColor(0);
    SetLineStyle(SolidLn, 0, ThickWidth);
    Rectangle(ok.X1, ok.Y1, ok.X2, ok.Y2);
    SetLineStyle(SolidLn, 0, NormWidth);
    ShowMouse();

    SetTextJustify(CenterText, CenterText);
    WriteAtFraction(0.5, 0.4, "Ok");
    SetColor(15);
    for (const WhiteText& t : d.texts)
        if (!t.text.empty()) WriteAtFraction(t.fx, t.fy, t.text);

    TSlider slider;
    slider.Init(d.min, d.max, d.setting, 0.35, d.pos2, 0.69, 0, d.minLabel, d.maxLabel, d.title, false);
    slider.Step = d.step;
    slider.Draw();

    do {
        CheckForEvents();
        perPass();
        d.setting = Round(slider.Poll());
    } while (!ClosesDialog(ok));

    SelectFullScreen();
    // The key or click that closed the dialog belongs to it, not to the widgets the caller
    // polls next. No further poll: with a long delay it would swallow the user's next key.
    ClearInput();
    Event.KeyPressed = Event.ExtendedKey = Event.MouseClicked = Event.DoubleClicked = false;
    Event.Key = 1;
    RestoreArea(outer.X1, outer.Y1, under);
    RestoreGraphState(state);
}

}  // namespace

void DoubleClickDialog() {
    const SliderDialog d{{{0.5, 0.61, "Set Double Click Time."}, {0.5, 0.58, "Double Click to hear the beep."}},
                         2, 20, 0.5, "fast", "slow", "", 1, DoubleClickTime};
    RunSliderDialog(d, [] {
        if (Event.DoubleClicked) Beep();
    });
}

void DelayDialog() {
    const SliderDialog d{{{0.5, 0.6, "Set Delay Time."}, {}}, 0, 500, 0.53, "0", "500", "Delay Time (ms)", 25,
                         DelayTime};
    static constexpr char kSpinner[] = {'\\', '|', '/', '-'};
    const int16_t x = Round(GetMaxX() * 0.5L), y = Round(GetMaxY() * 0.52L);
    int pass = 0;
    RunSliderDialog(d, [&] {
        // Drawn in the full-screen state the dialog set up; only colour and justification change.
        const int16_t color = GetColor();
        TextSettingsType text;
        GetTextSettings(text);
        SetTextJustify(LeftText, TopText);
        HideMouse();
        SetColor(kBoxColor);
        OutTextXY(x, y, std::string_view(&kSpinner[pass % 4], 1));
        pass = pass % 100 + 1;
        SetColor(15);
        OutTextXY(x, y, std::string_view(&kSpinner[pass % 4], 1));
        ShowMouse();
        SetTextJustify(text.horiz, text.vert);
        SetColor(color);
    });
}

}  // namespace celestra
