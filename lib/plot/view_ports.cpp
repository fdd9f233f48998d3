#include "plot/view_ports.h"

#include <cmath>
#include <string>
#include <utility>

#include "platform/graphics.h"
#include "platform/program_end.h"
#include "plot/view_port_state.h"
#include "session/input.h"
#include "session/library_variables.h"
#include "session/notice.h"
#include "session/number_format.h"
#include "session/rounding.h"

namespace celestra {

namespace {

bool OutOfRange(int16_t n) { return n < 0 || n >= kViewPortCount; }

void CheckViewPortNumber(int16_t n) {
    if (OutOfRange(n)) SessionError("SelectViewPort: view port number out of range");
}

// NaN comes only from a scale or view port that was never defined; it lands on the origin
// instead of an undefined conversion.
int16_t ToPixel(double value) {
    if (std::fabs(value) < 32767.0) return Round(value);
    return value > 0 ? 32767 : (value < 0 ? -32767 : 0);
}

}  // namespace

void SessionError(std::string_view message) {
    ShowNotice(message.substr(0, kMaxTextLength));
    EndProgram(0);
}

void DefineViewPort(int16_t n, double xLo, double xHi, double yLo, double yHi) {
    if (xLo == xHi || yLo == yHi)
        SessionError("Error: view port #" + FormatReal(n, 2, 0) + " has the same min and max values");
    if (n > 20) SessionError("Error: Your are trying to define view port with number biger then 20.");
    if (n < 0) SessionError("Error: Your are trying to define view port with number smaller then 0.");
    if (xLo > xHi) std::swap(xLo, xHi);
    if (yLo > yHi) std::swap(yLo, yHi);
    const long double maxX = GetMaxX(), maxY = GetMaxY();
    ViewPorts[static_cast<size_t>(n)] = {Round(maxX * xLo), Round((1 - yHi) * maxY), Round(maxX * xHi),
                                         Round((1 - yLo) * maxY)};
}

void SelectViewPort(int16_t n) {
    CheckViewPortNumber(n);
    CurrentViewPort = n;
    const ViewPortRect& r = ViewPorts[static_cast<size_t>(n)];
    SetViewPort(r.X1, r.Y1, r.X2, r.Y2, true);
}

void FrameViewPort(int16_t n) {
    const int16_t color = GetColor();
    LineSettingsType line;
    FillSettingsType fill;
    GetLineSettings(line);
    GetFillSettings(fill);
    SetColor(15);
    SetLineStyle(SolidLn, 0, NormWidth);
    SetFillStyle(SolidFill, ViewPortColor);
    SelectViewPort(n);
    const ViewPortRect& r = ViewPorts[static_cast<size_t>(n)];
    const int16_t w = static_cast<int16_t>(r.X2 - r.X1), h = static_cast<int16_t>(r.Y2 - r.Y1);
    HideMouse();
    Bar(0, 0, w, h);
    Rectangle(0, 0, w, h);
    ShowMouse();
    SetColor(color);
    SetLineStyle(line.lineStyle, line.pattern, line.thickness);
    SetFillStyle(fill.pattern, fill.color);
}

void EraseViewPort(int16_t n) {
    SelectViewPort(n);
    HideMouse();
    ClearViewPort();
    ShowMouse();
    SelectViewPort(0);
}

void DefineScale(int16_t n, double xMin, double xMax, double yMin, double yMax) {
    if (xMin == xMax || yMin == yMax)
        SessionError("Error: Scale #" + FormatReal(n, 2, 0) + " has the same min and max values");
    if (n > 20) SessionError("Error: Your are trying to define Graph Scale with number biger then 20.");
    if (n < 0) SessionError("Error: Your are trying to define Graph Scale with number smaller then 0.");
    Scales[static_cast<size_t>(n)] = {xMin, yMin, xMax, yMax};
    CurrentScale = n;
}

void SelectScale(int16_t n) {
    if (OutOfRange(n)) SessionError("SelectScale: scale number out of range");
    CurrentScale = n;
}

int16_t WorldToPixelX(double x) {
    const ViewPortRect& v = ViewPorts[static_cast<size_t>(CurrentViewPort)];
    const ScaleWindow& s = Scales[static_cast<size_t>(CurrentScale)];
    return ToPixel((v.X2 - v.X1) / (s.XMax - s.XMin) * (x - s.XMin));
}

int16_t WorldToPixelY(double y) {
    const ViewPortRect& v = ViewPorts[static_cast<size_t>(CurrentViewPort)];
    const ScaleWindow& s = Scales[static_cast<size_t>(CurrentScale)];
    return ToPixel((v.Y2 - v.Y1) / (s.YMax - s.YMin) * (s.YMax - y));
}

void WorldToPixel(double x, double y, int16_t& px, int16_t& py) {
    px = WorldToPixelX(x);
    py = WorldToPixelY(y);
}

void PlotSymbol(double x, double y, char symbol) {
    int16_t px, py;
    WorldToPixel(x, y, px, py);
    TextSettingsType text;
    GetTextSettings(text);
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetTextJustify(CenterText, CenterText);
    HideMouse();
    OutTextXY(px, py, std::string_view(&symbol, 1));
    ShowMouse();
    SetTextStyle(text.font, text.direction, text.charSize);
    SetTextJustify(text.horiz, text.vert);
}

void PlotLine(double x1, double y1, double x2, double y2) {
    int16_t px1, py1, px2, py2;
    WorldToPixel(x1, y1, px1, py1);
    WorldToPixel(x2, y2, px2, py2);
    HideMouse();
    Line(px1, py1, px2, py2);
    ShowMouse();
}

void MousePosn(double& x, double& y, int16_t viewPort, int16_t scale, bool& inside) {
    if (OutOfRange(viewPort)) SessionError("MousePosn: view port number out of range");
    if (OutOfRange(scale)) SessionError("MousePosn: scale number out of range");
    int16_t mx = 0, my = 0, buttons = 0;
    MouseStatus(mx, my, buttons);
    const ViewPortRect& v = ViewPorts[static_cast<size_t>(viewPort)];
    const ScaleWindow& s = Scales[static_cast<size_t>(scale)];
    x = s.XMin + (mx - v.X1) * (s.XMax - s.XMin) / (v.X2 - v.X1);
    y = s.YMax - (my - v.Y1) * (s.YMax - s.YMin) / (v.Y2 - v.Y1);
    inside = v.X1 <= mx && mx <= v.X2 && v.Y1 <= my && my <= v.Y2;
}

}  // namespace celestra
