#include "forms/field_boxes.h"

#include "platform/graphics.h"
#include "session/input.h"

namespace celestra {

namespace {

void ClearBox(const Rect& r) {
    SetColor(1);
    SetFillStyle(SolidFill, 1);
    Bar(r.X1, static_cast<int16_t>(r.Y1 - 3), static_cast<int16_t>(r.X2 + 3), r.Y2);
}

void FlatBoxAt(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t fillColor) {
    SetColor(0);
    SetFillStyle(SolidFill, fillColor);
    Bar(x1, y1, x2, y2);
    Rectangle(x1, y1, x2, y2);
}

}  // namespace

void DrawFlatBox(const Rect& r, int16_t fillColor) {
    HideMouse();
    ClearBox(r);
    FlatBoxAt(r.X1, r.Y1, r.X2, r.Y2, fillColor);
    ShowMouse();
}

void DrawActiveBox(const Rect& r, int16_t fillColor) {
    HideMouse();
    ClearBox(r);
    FlatBoxAt(static_cast<int16_t>(r.X1 + 2), static_cast<int16_t>(r.Y1 - 1), static_cast<int16_t>(r.X2 + 2),
              static_cast<int16_t>(r.Y2 - 1), fillColor);
    ShowMouse();
}

void DrawRaisedBox(const Rect& r, int16_t fillColor) {
    HideMouse();
    ClearBox(r);
    SetColor(0);
    SetFillStyle(SolidFill, fillColor);
    Bar3D(r.X1, r.Y1, r.X2, r.Y2, 3, true);
    ShowMouse();
}

}  // namespace celestra
