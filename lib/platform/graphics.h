#pragma once
// The graphics layer: 16-colour pages in memory, the drawing state and the drawing
// operations every screen of the suite is made with. Coordinates of drawing calls are
// relative to the current view port and clipped to it when its clip flag is on.
#include <cstdint>
#include <string_view>

#include "platform/screen.h"

namespace celestra {

// Drivers and modes.
constexpr int16_t DetectDriver = 0;
constexpr int16_t VgaDriver = 9;
constexpr int16_t VgaMedMode = 1;  // 640 x 350, two pages
constexpr int16_t VgaHiMode = 2;   // 640 x 480, one page

// Graphics results (0 is success).
constexpr int16_t GrOk = 0;
constexpr int16_t GrNoInitGraph = -1;
constexpr int16_t GrNotDetected = -2;
constexpr int16_t GrInvalidDriver = -4;
constexpr int16_t GrInvalidMode = -10;
constexpr int16_t GrError = -11;
constexpr int16_t GrInvalidFont = -13;

// Line styles and thickness.
constexpr int16_t SolidLn = 0, DottedLn = 1, CenterLn = 2, DashedLn = 3, UserBitLn = 4;
constexpr int16_t NormWidth = 1, ThickWidth = 3;

// Fill patterns.
constexpr int16_t EmptyFill = 0, SolidFill = 1, LineFill = 2, LtSlashFill = 3, SlashFill = 4,
                  BkSlashFill = 5, LtBkSlashFill = 6, HatchFill = 7, XHatchFill = 8,
                  InterleaveFill = 9, WideDotFill = 10, CloseDotFill = 11;

// Fonts, directions, justification.
constexpr int16_t DefaultFont = 0;  // 8 x 8 bitmap font; the stroked font gets the number RegisterStrokedFont returns
constexpr int16_t HorizDir = 0, VertDir = 1;
constexpr int16_t UserCharSize = 0;
constexpr int16_t LeftText = 0, CenterText = 1, RightText = 2;
constexpr int16_t BottomText = 0, TopText = 2;

// Put operations of PutImage.
constexpr int16_t CopyPut = 0;

struct ViewPortType {
    int16_t x1, y1, x2, y2;
    bool clip;
};
struct LineSettingsType {
    int16_t lineStyle;
    uint16_t pattern;
    int16_t thickness;
};
struct FillSettingsType {
    int16_t pattern;
    int16_t color;
};
struct TextSettingsType {
    int16_t font, direction, charSize, horiz, vert;
};
struct PointType {
    int16_t x, y;
};
struct PaletteType {
    uint8_t size;
    int8_t colors[16];
};

// Start and stop.
int16_t RegisterDriver();       // the built-in VGA driver; the driver number (>= 0), or a negative result
int16_t RegisterStrokedFont();  // the built-in stroked font; its font number (>= 1), or a negative result
void DetectGraph(int16_t& driver, int16_t& mode);
// Opens the device's screen in the given mode; the graphics result tells whether it worked.
void InitGraph(int16_t& driver, int16_t& mode, std::string_view path);
int16_t GraphResult();  // the result of the last operation that sets one; reading it resets it to 0
const char* GraphErrorMsg(int16_t result);
int16_t GetGraphMode();  // sets GrNoInitGraph when graphics mode is off
void CloseGraph();       // closes the screen and returns to text mode
bool GraphInitialised();

// Screen.
int16_t GetMaxX();
int16_t GetMaxY();
void ClearDevice();
void SetViewPort(int16_t x1, int16_t y1, int16_t x2, int16_t y2, bool clip);
void GetViewSettings(ViewPortType& viewPort);
void ClearViewPort();
void SetActivePage(int16_t page);
void SetVisualPage(int16_t page);
int16_t GetActivePage();
int16_t GetVisualPage();
Screen& TheScreen();

// Drawing state.
void SetColor(int16_t color);
int16_t GetColor();
int16_t GetMaxColor();
void SetFillStyle(int16_t pattern, int16_t color);
void GetFillSettings(FillSettingsType& fill);
void SetLineStyle(int16_t lineStyle, uint16_t pattern, int16_t thickness);
void GetLineSettings(LineSettingsType& line);
void SetTextStyle(int16_t font, int16_t direction, int16_t charSize);
void SetTextJustify(int16_t horiz, int16_t vert);
void GetTextSettings(TextSettingsType& text);
void SetUserCharSize(int16_t multX, int16_t divX, int16_t multY, int16_t divY);
void MoveTo(int16_t x, int16_t y);
int16_t GetX();
int16_t GetY();
void GetAspectRatio(uint16_t& xAsp, uint16_t& yAsp);

// Drawing.
void PutPixel(int16_t x, int16_t y, int16_t color);
int16_t GetPixel(int16_t x, int16_t y);
void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void LineTo(int16_t x, int16_t y);
void Rectangle(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void Bar(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void Bar3D(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t depth, bool top);
void FillPoly(int16_t count, const PointType* points);
void FillEllipse(int16_t x, int16_t y, int16_t xRadius, int16_t yRadius);
void OutTextXY(int16_t x, int16_t y, std::string_view text);
void OutText(std::string_view text);
int16_t TextWidth(std::string_view text);
int16_t TextHeight(std::string_view text);

// Pictures.
uint16_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, void* bitmap);
void PutImage(int16_t x, int16_t y, const void* bitmap, int16_t op);

// Palette.
const PaletteType& GetDefaultPalette();
void GetPalette(PaletteType& palette);
void SetAllPalette(const PaletteType& palette);
void SetPalette(int16_t colorNum, int16_t color);
void SetRGBPalette(int16_t colorNum, int16_t red, int16_t green, int16_t blue);

}  // namespace celestra
