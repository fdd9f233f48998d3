#include "plot/pages.h"

#include "platform/graphics.h"
#include "plot/view_port_state.h"
#include "plot/view_ports.h"
#include "session/area_store.h"
#include "session/input.h"
#include "session/library_variables.h"
#include "session/rounding.h"

namespace celestra {

void UseTwoPages(bool& flag) {
    flag = true;
    GraphDriver = VgaDriver;
    GraphMode = VgaMedMode;
}

void SetPages(bool flag) {
    SetVisualPage(flag ? 1 : 0);
    SetActivePage(flag ? 0 : 1);
}

void FlipPages(bool& flag) {
    flag = !flag;
    SetPages(flag);
}

void FlipPagesAndClear(bool& flag) {
    FlipPages(flag);
    HideMouse();
    ClearViewPort();
    ShowMouse();
}

void UsePage(bool flag) {
    const int16_t page = flag ? 1 : 0;
    SetVisualPage(page);
    SetActivePage(page);
}

void ResetPages(bool& flag) {
    SetActivePage(0);
    SetVisualPage(0);
    flag = true;
}

void CopyActivePage(int16_t viewPort, bool flag) {
    if (viewPort < 0 || viewPort >= kViewPortCount) SessionError("SelectViewPort: view port number out of range");
    const int16_t maxX = GetMaxX(), maxY = GetMaxY();
    const int16_t shown = flag ? 1 : 0, drawing = flag ? 0 : 1;
    SetViewPort(0, 0, maxX, maxY, true);
    const int16_t half = Round((maxX + 1) / 2.0L);
    const int16_t lefts[2] = {0, half}, rights[2] = {static_cast<int16_t>(half - 1), maxX};
    for (int i = 0; i < 2; ++i) {
        AreaStore store;
        SaveArea(lefts[i], 0, rights[i], maxY, store);
        SetActivePage(shown);
        RestoreArea(lefts[i], 0, store);
        SetActivePage(drawing);
    }
    const ViewPortRect& r = ViewPorts[static_cast<size_t>(viewPort)];
    SetViewPort(r.X1, r.Y1, r.X2, r.Y2, true);
}

}  // namespace celestra
