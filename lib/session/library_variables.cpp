#include "session/library_variables.h"

namespace celestra {

int16_t GraphDriver = 0;
int16_t GraphMode = 2;
bool GraphicsOpen = false;
bool SkipVgaCheck = false;
double MachineEpsilon = 0.0;
std::string TempDir;
int16_t CharWidth = 8;
int16_t RowHeight = 20;
uint8_t TempFileCount = 0;

bool MousePresent = false;
int16_t DelayTime = 0;
int16_t DoubleClickTime = 10;
int32_t LastClickTime = 0;

}  // namespace celestra
