#pragma once
#include <cstdint>

namespace celestra {

// Pixel rectangles and points of the widgets, in the current view port's coordinates.
struct Rect {
    int16_t X1, Y1, X2, Y2;
};
struct Point {
    int16_t X, Y;
};

void SetRect(Rect& r, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void SetPoint(Point& p, int16_t x, int16_t y);
// The border lies outside: a click on a frame line belongs to neither side.
bool PtInRect(const Point& p, const Rect& r);
// A solid bar in the colour, without an outline; the fill style stays solid in that colour.
void FillRect(const Rect& r, int16_t color);
void SwapReals(double& a, double& b);

}  // namespace celestra
