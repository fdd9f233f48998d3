#include "forms/line_edit.h"

#include "forms/blink_cursor.h"
#include "platform/graphics.h"
#include "platform/key_names.h"
#include "session/input.h"

namespace celestra {

void RedrawAndBlink(LineEdit& edit, int16_t width) {
    HideMouse();
    SetColor(15);
    OutTextXY(edit.Tx, edit.Ty, edit.Shown);
    SetColor(4);
    OutTextXY(edit.Tx, edit.Ty, edit.Working);
    ShowMouse();
    edit.Shown = edit.Working;
    BlinkCursor(edit.Tx, edit.Ty, width, edit.P);
}

bool MoveOrDelete(LineEdit& edit, int16_t width, uint8_t scanCode) {
    switch (scanCode) {
    case scan::Right:
        if (edit.P >= width) return true;
        ++edit.P;
        return false;
    case scan::Left:
        if (edit.P <= 1) return true;
        --edit.P;
        return false;
    case scan::Del:
        DeleteAtCursor(edit);
        return false;
    default:
        return true;
    }
}

void DeleteAtCursor(LineEdit& edit) {
    if (edit.P >= 1 && static_cast<size_t>(edit.P) <= edit.Working.size()) edit.Working.erase(edit.P - 1, 1);
}

void Backspace(LineEdit& edit) {
    if (edit.P <= 1) return;
    --edit.P;
    DeleteAtCursor(edit);
}

int16_t LimitCell(int cell, int16_t width) {
    if (cell > width) cell = width;
    if (cell < 1) cell = 1;
    return static_cast<int16_t>(cell);
}

bool EscPressed() { return Event.KeyPressed && !Event.ExtendedKey && Event.Key == 27; }

}  // namespace celestra
