#pragma once
#include <cstdint>
#include <string>

namespace celestra {

// Settings and state shared by the whole library; they live for the run and are never saved.
extern int16_t GraphDriver;   // 0 means detect; 9 after detection
extern int16_t GraphMode;     // 2: 640 x 480, one page; 1: 640 x 350, two pages
extern bool GraphicsOpen;
extern bool SkipVgaCheck;
extern double MachineEpsilon;
extern std::string TempDir;   // at most 255 characters
extern int16_t CharWidth;     // pixels of one text cell of the default font
extern int16_t RowHeight;     // pixels of one widget row
extern uint8_t TempFileCount; // temporary screen files that exist now

extern bool MousePresent;
extern int16_t DelayTime;        // milliseconds waited by every poll
extern int16_t DoubleClickTime;  // ticks (18.2 a second)
extern int32_t LastClickTime;    // tick count of the last press seen by a poll

constexpr size_t kMaxTextLength = 255;

}  // namespace celestra
