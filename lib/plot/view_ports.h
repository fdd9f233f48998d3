#pragma once
#include <cstdint>
#include <string_view>

namespace celestra {

// View ports are given as screen fractions with y counted upwards from the bottom edge.
void DefineViewPort(int16_t n, double xLo, double xHi, double yLo, double yHi);
void SelectViewPort(int16_t n);
// Fills view port n with ViewPortColor inside a white border and leaves it selected.
void FrameViewPort(int16_t n);
// Clears view port n to the background, then selects view port 0.
void EraseViewPort(int16_t n);

// Defining a scale makes it current; the bounds are kept as given, so a reversed pair mirrors.
void DefineScale(int16_t n, double xMin, double xMax, double yMin, double yMax);
void SelectScale(int16_t n);

// World point through the current scale into pixels relative to the current view port,
// clamped to +-32767. The per-point step of all plotting: no allocation, no drawing call.
void WorldToPixel(double x, double y, int16_t& px, int16_t& py);
int16_t WorldToPixelX(double x);
int16_t WorldToPixelY(double y);

void PlotSymbol(double x, double y, char symbol);
void PlotLine(double x1, double y1, double x2, double y2);

// The mouse in the world units of the given scale on the given view port; the current view
// port and scale are not touched. Inside includes the view port's edges.
void MousePosn(double& x, double& y, int16_t viewPort, int16_t scale, bool& inside);

// Fatal path of the plotting layer: the message in the notice box, then the program ends with
// exit code 0.
[[noreturn]] void SessionError(std::string_view message);

}  // namespace celestra
