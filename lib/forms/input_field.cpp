#include "forms/input_field.h"

#include "platform/graphics.h"
#include "session/input.h"
#include "session/library_variables.h"
#include "session/rounding.h"

namespace celestra {

void TInputField::SetLimits(double, double) {}

char TInputField::GroupID() const { return ' '; }

std::string TInputField::GetCaption() const { return {}; }

void TInputField::InitField(uint8_t kind) {
    Kind = kind;
    Next = nullptr;
}

void TInputField::PlaceText(int16_t col, int16_t line, int16_t width) {
    Width = width;
    Bounds.X1 = Round((col - 0.7L) * CharWidth);
    Bounds.Y1 = static_cast<int16_t>((line - 1) * RowHeight + 4);
    Bounds.X2 = Round((col + 0.3L + width) * CharWidth);
    Bounds.Y2 = static_cast<int16_t>(line * RowHeight);
}

bool ClickInRect(const Rect& r) {
    ViewPortType view;
    GetViewSettings(view);
    return r.X1 + view.x1 < Event.MouseX && Event.MouseX < r.X2 + view.x1 && r.Y1 + view.y1 < Event.MouseY &&
           Event.MouseY < r.Y2 + view.y1;
}

std::string TrimRight(std::string_view text) {
    const size_t end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

}  // namespace celestra
