#pragma once
#include <cstdint>

#include "forms/toggle_field.h"

namespace celestra {

// A check box: a flat square, crossed when checked.
class TCheckBox : public TToggleField {
public:
    void Init(bool state);
    // The width is not used: the box is square.
    void Place(int16_t Col, int16_t Line, int16_t Width) override;
    void DrawColored(int16_t Color) override;
};

}  // namespace celestra
