#pragma once
#include <cstdint>

#include "widgets/rect_helpers.h"

namespace celestra {

// The boxes fields are drawn in, on the blue face of an input screen. Each first wipes the box
// and its 3-pixel depth to blue, so a box can be redrawn in another look; the colour and fill
// style are left as the box was drawn.
void DrawFlatBox(const Rect& r, int16_t fillColor);
// The flat box moved 2 pixels right and 1 up: the look of a field being edited.
void DrawActiveBox(const Rect& r, int16_t fillColor);
// A box with a 3-pixel depth drawn to the top right.
void DrawRaisedBox(const Rect& r, int16_t fillColor);

}  // namespace celestra
