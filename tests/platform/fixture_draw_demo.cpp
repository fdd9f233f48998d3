// A small program for the end-to-end test: draws with each kind of primitive, then waits for
// Enter the way every screen of the suite waits, by polling.
#include "platform/graphics.h"
#include "plot/view_port_state.h"
#include "session/graphics_session.h"
#include "session/input.h"

using namespace celestra;

int main() {
    InitLibrary();
    OpenGraphics();
    SetFillStyle(SolidFill, 1);
    Bar3D(40, 60, 300, 200, 8, true);
    SetColor(14);
    WriteAtCell(7, 4, "Celestra headless");
    SetLineStyle(DashedLn, 0, ThickWidth);
    Line(20, 300, 620, 460);
    SetLineStyle(SolidLn, 0, NormWidth);
    SetFillStyle(HatchFill, 12);
    FillEllipse(480, 150, 100, 60);
    int16_t font = RegisterStrokedFont();
    SetTextStyle(font, HorizDir, 4);
    SetColor(10);
    OutTextXY(330, 250, "Stars");
    SetTextStyle(DefaultFont, VertDir, 2);
    OutTextXY(20, 280, "UP");
    do {
        CheckForEvents();
    } while (Event.Key != 13);
    CloseGraphics();
    return 0;
}
