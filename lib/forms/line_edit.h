#pragma once
#include <cstdint>
#include <string>

namespace celestra {

// What a text or numeric field holds while it is being edited.
struct LineEdit {
    std::string Working;  // the text as edited so far
    std::string Shown;    // the text drawn in the box now
    int16_t P;            // cursor cell, from 1
    int16_t Tx, Ty;       // where the text is drawn, left / centre justified
};

// Draws the working text in red over the shown one, then blinks the cursor until a key or a
// click arrives in Event.
void RedrawAndBlink(LineEdit& edit, int16_t width);
// Right, Left and Del move or delete within the text; true when the extended key ends the edit
// instead (Right in the last cell, Left in the first, any other key).
bool MoveOrDelete(LineEdit& edit, int16_t width, uint8_t scanCode);
void DeleteAtCursor(LineEdit& edit);
void Backspace(LineEdit& edit);
// The cursor cell limited to the field's cells.
int16_t LimitCell(int cell, int16_t width);
// Whether the event that ended the edit is the Esc key.
bool EscPressed();

}  // namespace celestra
