#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace celestra {

// A view port in absolute screen pixels, corners inclusive.
struct ViewPortRect {
    int16_t X1, Y1, X2, Y2;
};
// A window in world coordinates; XMin may exceed XMax, which mirrors the axis.
struct ScaleWindow {
    double XMin, YMin, XMax, YMax;
};

constexpr int kViewPortCount = 21;
extern std::array<ViewPortRect, kViewPortCount> ViewPorts;
extern std::array<ScaleWindow, kViewPortCount> Scales;
extern int16_t CurrentViewPort;
extern int16_t CurrentScale;
extern int16_t ViewPortColor;

// View port 0 of the drawing layer is the whole screen, whatever entry 0 holds.
void SelectFullScreen();
void ClearFullScreen();
// Writes text at the reference point of text cell (Col, Row) of the current view port.
void WriteAtCell(int16_t col, int16_t row, std::string_view text);
// The reference point of a text cell, relative to the current view port.
int16_t CellX(int16_t col);
int16_t CellY(int16_t row);

}  // namespace celestra
