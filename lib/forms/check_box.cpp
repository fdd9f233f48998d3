#include "forms/check_box.h"

#include "forms/field_boxes.h"
#include "platform/graphics.h"
#include "session/input.h"

namespace celestra {

void TCheckBox::Init(bool state) {
    InitField(CheckBoxKind);
    State = state;
}

void TCheckBox::Place(int16_t Col, int16_t Line, int16_t) { PlaceSquare(Col, Line); }

void TCheckBox::DrawColored(int16_t Color) {
    DrawFlatBox(Bounds, Color);
    if (!State) return;
    HideMouse();
    SetColor(0);
    Line(Bounds.X1, Bounds.Y1, Bounds.X2, Bounds.Y2);
    Line(Bounds.X1, Bounds.Y2, Bounds.X2, Bounds.Y1);
    ShowMouse();
}

}  // namespace celestra
