#include "forms/toggle_field.h"

#include "platform/device.h"
#include "platform/graphics.h"
#include "session/input.h"
#include "session/library_variables.h"
#include "session/rounding.h"

namespace celestra {

void TToggleField::Show() { DrawColored(15); }

void TToggleField::Edit() {
    SetColor(0);
    // The face first turns dark, one phase after the field was drawn at rest.
    int counter = 0;
    bool dark = false;
    do {
        CheckForEvents();
        if (counter > 60) {
            dark = !dark;
            DrawColored(dark ? 8 : 15);
            counter = 0;
        } else {
            TheDevice().Delay(5);
            ++counter;
        }
    } while (!Event.KeyPressed && !Event.MouseClicked);
    DrawColored(15);
}

void TToggleField::SetText(std::string_view text) { State = text == "T"; }

std::string TToggleField::GetText() const { return State ? "T" : "F"; }

void TToggleField::SaveValue() { SavedState = State; }

void TToggleField::RestoreValue() { State = SavedState; }

void TToggleField::PlaceSquare(int16_t col, int16_t line) {
    uint16_t xAsp = 0, yAsp = 0;
    GetAspectRatio(xAsp, yAsp);
    const long double left = (col - 0.7L) * CharWidth;
    Bounds.X1 = Round(left);
    Bounds.Y1 = static_cast<int16_t>((line - 1) * RowHeight + 4);
    Bounds.X2 = Round(left + static_cast<long double>(RowHeight - 6) * xAsp / yAsp);
    Bounds.Y2 = static_cast<int16_t>(line * RowHeight - 2);
}

}  // namespace celestra
