#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "widgets/rect_helpers.h"

namespace celestra {

// A real number between two bounds, set by dragging the thumb, clicking the arrows or the
// track, arrow and paging keys, or typing into the value box. It runs no loop of its own: the
// caller calls CheckForEvents and then Poll. Positions are screen pixels; callers may change
// Step after Init (the list box steps one entry, the dialogs a whole unit).
struct TSlider {
    bool HasFocus = true;  // arrow and paging keys act on this slider
    bool Changed = false;  // the last Poll changed the value
    double Step = 0;       // one arrow step: two pixels' worth
    bool Shown = false;    // a slider that is not shown ignores polls
    double Min = 0, Max = 0;
    double Value = 0;
    int16_t X = 0, Y = 0;  // top-left corner of the body (arrows and track)
    int16_t Length = 0;    // of the body along the slider
    int16_t Decimals = 0;  // shown in the value box; negative: no value box
    int16_t ValueBoxWidth = 0;
    int16_t ValueChars = 0;  // characters of the wider bound's text; the typing field's length
    bool Vertical = false;   // Max at the top; else Max at the right
    bool NoValueBox = false;
    std::string MinLabel, MaxLabel, Title;  // at most 20 characters each
    int16_t ValueX = 0, ValueY = 0;         // centre of the value text
    Rect Area{};                            // both arrow buttons and the track
    Rect Track{};                           // inside of the track between the arrows
    Rect ValueBox{};
    Rect Thumb{};  // recomputed at every thumb drawing

    // Bounds in either order; the value is pulled inside them. For a horizontal slider pos1 and
    // pos3 are the left and right ends of the whole control and pos2 the height of the body's
    // lower edge; for a vertical one pos1 is the left edge, pos2 the bottom of the whole control
    // and pos3 its top. Fractions of the screen, y upwards. Max must exceed Min and the body
    // must be longer than 45 pixels. Draws nothing.
    void Init(double min, double max, double value, double pos1, double pos2, double pos3, int16_t decimals,
              std::string_view minLabel, std::string_view maxLabel, std::string_view title, bool vertical);
    void Draw();
    // Track, value box and thumb; nothing while the slider is not shown.
    void DrawThumb();
    // Applies the user's action in Event (and a button held down); returns Value.
    double Poll();
    // Paints the body, the value box and the labels in the colour.
    void Erase(int16_t color);
};

}  // namespace celestra
