#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "forms/input_field.h"

namespace celestra {

// The fields that are only on or off: check boxes, radio buttons and push buttons. They cross
// to the screen as the texts "T" and "F".
class TToggleField : public TInputField {
public:
    bool State = false;  // checked, selected or pressed
    bool SavedState = false;

    // At rest: the face colour 15.
    void Show() override;
    // Blinks the face until a key or a click arrives; the screen decides what the event does.
    void Edit() override;
    // Only "T" exactly sets the state.
    void SetText(std::string_view text) override;
    std::string GetText() const override;
    void SaveValue() override;
    void RestoreValue() override;

    virtual void DrawColored(int16_t Color) = 0;

protected:
    // The square box of check boxes and radio buttons, 6 pixels less than a row high.
    void PlaceSquare(int16_t col, int16_t line);
};

}  // namespace celestra
