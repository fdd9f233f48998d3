#include "session/graph_state.h"

#include "plot/view_port_state.h"

namespace celestra {

void SaveGraphState(GraphState& state) {
    state.Color = GetColor();
    state.X = GetX();
    state.Y = GetY();
    GetViewSettings(state.ViewPort);
    GetLineSettings(state.Line);
    GetTextSettings(state.Text);
    GetFillSettings(state.Fill);
    state.ViewPortNumber = CurrentViewPort;
}

void SetDefaultGraphState() {
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    SetLineStyle(SolidLn, 0, NormWidth);
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetTextJustify(LeftText, TopText);
    SetColor(15);
    MoveTo(0, 0);
}

void RestoreGraphState(const GraphState& state) {
    SetColor(state.Color);
    SetViewPort(state.ViewPort.x1, state.ViewPort.y1, state.ViewPort.x2, state.ViewPort.y2, state.ViewPort.clip);
    SetLineStyle(state.Line.lineStyle, state.Line.pattern, state.Line.thickness);
    SetFillStyle(state.Fill.pattern, state.Fill.color);
    SetTextStyle(state.Text.font, state.Text.direction, state.Text.charSize);
    SetTextJustify(state.Text.horiz, state.Text.vert);
    MoveTo(state.X, state.Y);
    CurrentViewPort = state.ViewPortNumber;
}

}  // namespace celestra
