#pragma once
#include <cstdint>

#include "forms/toggle_field.h"

namespace celestra {

// A radio button: a disc with a black dot when selected. The buttons of a screen with the same
// group character form one group, in which the screen keeps one selected.
class TRadioButton : public TToggleField {
public:
    char Group = ' ';

    // Starts unselected.
    void Init(char group);
    // The width is not used: the disc fills a square box.
    void Place(int16_t Col, int16_t Line, int16_t Width) override;
    char GroupID() const override;
    void DrawColored(int16_t Color) override;
};

}  // namespace celestra
