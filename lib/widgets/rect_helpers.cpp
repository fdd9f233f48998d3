#include "widgets/rect_helpers.h"

#include <utility>

#include "platform/graphics.h"

namespace celestra {

void SetRect(Rect& r, int16_t x1, int16_t y1, int16_t x2, int16_t y2) { r = {x1, y1, x2, y2}; }

void SetPoint(Point& p, int16_t x, int16_t y) { p = {x, y}; }

bool PtInRect(const Point& p, const Rect& r) { return r.X1 < p.X && p.X < r.X2 && r.Y1 < p.Y && p.Y < r.Y2; }

void FillRect(const Rect& r, int16_t color) {
    SetFillStyle(SolidFill, color);
    Bar(r.X1, r.Y1, r.X2, r.Y2);
}

void SwapReals(double& a, double& b) { std::swap(a, b); }

}  // namespace celestra
