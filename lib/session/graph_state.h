#pragma once
#include <cstdint>

#include "platform/graphics.h"

namespace celestra {

// A snapshot of the drawing state, so that a widget can draw anywhere and leave the caller's
// state as it found it.
struct GraphState {
    int16_t Color;
    int16_t X, Y;
    TextSettingsType Text;
    LineSettingsType Line;
    FillSettingsType Fill;
    ViewPortType ViewPort;
    int16_t ViewPortNumber;
};

void SaveGraphState(GraphState& state);
// The library's default drawing state; fill settings and the current view port number stay.
void SetDefaultGraphState();
void RestoreGraphState(const GraphState& state);

}  // namespace celestra
