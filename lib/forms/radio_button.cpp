#include "forms/radio_button.h"

#include "platform/graphics.h"
#include "session/input.h"

namespace celestra {

void TRadioButton::Init(char group) {
    InitField(RadioButtonKind);
    Group = group;
    State = false;
}

void TRadioButton::Place(int16_t Col, int16_t Line, int16_t) { PlaceSquare(Col, Line); }

char TRadioButton::GroupID() const { return Group; }

// The disc covers its box, so it needs no wiping first.
void TRadioButton::DrawColored(int16_t Color) {
    const int16_t cx = static_cast<int16_t>((Bounds.X1 + Bounds.X2) / 2);
    const int16_t cy = static_cast<int16_t>((Bounds.Y1 + Bounds.Y2) / 2);
    const int16_t rx = static_cast<int16_t>(cx - Bounds.X1), ry = static_cast<int16_t>(cy - Bounds.Y1);
    HideMouse();
    SetFillStyle(SolidFill, Color);
    SetColor(0);
    FillEllipse(cx, cy, rx, ry);
    if (State) {
        SetFillStyle(SolidFill, 0);
        FillEllipse(cx, cy, static_cast<int16_t>(rx / 2), static_cast<int16_t>(ry / 2));
    }
    ShowMouse();
}

}  // namespace celestra
