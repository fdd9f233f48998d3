#include "forms/blink_cursor.h"

#include <string>

#include "platform/device.h"
#include "platform/graphics.h"
#include "session/input.h"

namespace celestra {

namespace {

void DrawUnderscores(int16_t x, int16_t y, const std::string& text, int16_t color) {
    HideMouse();
    SetColor(color);
    OutTextXY(x, static_cast<int16_t>(y + 1), text);
    ShowMouse();
}

}  // namespace

void BlinkCursor(int16_t x, int16_t y, int16_t width, int16_t position) {
    const size_t cells = width > 0 ? static_cast<size_t>(width) : 0;
    const std::string underscores(cells, '_');
    std::string cursor(cells > 0 ? cells - 1 : 0, ' ');
    const size_t at = position > 1 ? static_cast<size_t>(position - 1) : 0;
    cursor.insert(at < cursor.size() ? at : cursor.size(), 1, '_');

    // The cursor shows first, after one phase of the white row the field was drawn with.
    int counter = 0;
    bool cursorShown = false;
    do {
        CheckForEvents();
        if (counter > 40) {
            if (cursorShown)
                DrawUnderscores(x, y, underscores, 15);
            else
                DrawUnderscores(x, y, cursor, 0);
            counter = 0;
            cursorShown = !cursorShown;
        } else {
            TheDevice().Delay(5);
            ++counter;
        }
    } while (!Event.KeyPressed && !Event.MouseClicked);
    DrawUnderscores(x, y, underscores, 15);
}

}  // namespace celestra
