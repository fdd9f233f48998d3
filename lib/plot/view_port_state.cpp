#include "plot/view_port_state.h"

#include "platform/graphics.h"
#include "session/input.h"
#include "session/library_variables.h"
#include "session/rounding.h"

namespace celestra {

std::array<ViewPortRect, kViewPortCount> ViewPorts{};
std::array<ScaleWindow, kViewPortCount> Scales{};
int16_t CurrentViewPort = 0;
int16_t CurrentScale = 0;
int16_t ViewPortColor = 8;

void SelectFullScreen() {
    CurrentViewPort = 0;
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
}

void ClearFullScreen() {
    SelectFullScreen();
    HideMouse();
    ClearDevice();
    ShowMouse();
}

int16_t CellX(int16_t col) { return Round((col - 0.6L) * CharWidth); }

int16_t CellY(int16_t row) { return Round((row - 0.6L) * RowHeight); }

void WriteAtCell(int16_t col, int16_t row, std::string_view text) {
    int16_t x = CellX(col), y = CellY(row);
    HideMouse();
    OutTextXY(x, y, text);
    ShowMouse();
}

}  // namespace celestra
