#pragma once
#include <cstdint>
#include <string>

#include "session/area_store.h"

namespace celestra {

// A centred "Calculating - please wait" notice whose dash turns while a long operation ticks it.
struct PleaseWait {
    AreaStore Store;
    std::string Spinner;
    int16_t CounterX = 0, CounterY = 0;
    int16_t Width = 0, Height = 0;
    int16_t Count = 0;
};

void OpenPleaseWait(PleaseWait& box);
void TickPleaseWait(PleaseWait& box);
void ClosePleaseWait(PleaseWait& box);

}  // namespace celestra
