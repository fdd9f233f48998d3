#pragma once
#include <string>
#include <string_view>

#include "forms/input_field.h"

namespace celestra {

// A numeric field: the value right-aligned in a raised white box, edited as text in overwrite
// mode and checked when the user leaves it.
class TNumberField : public TInputField {
public:
    double Value = 0.0;
    double SavedValue = 0.0;  // taken when a dialogue starts, put back when it is cancelled
    double MaxValue = 0.0;    // the limits mean something only when HasLimits
    double MinValue = 0.0;
    bool HasLimits = false;

    void Init(double value);

    // Pulls Value inside the limits; with Min above Max it ends at Min.
    void SetLimits(double Min, double Max) override;
    void Place(int16_t Col, int16_t Line, int16_t Width) override;
    // A value whose text does not fit the width is shown as "0" and becomes 0.
    void Show() override;
    // Leaving by anything but Esc stores the parsed text in Value at once; a text that does not
    // parse or lies outside the limits is reported and keeps the user in the field. Esc leaves
    // Value as it is.
    void Edit() override;
    // A text that does not parse gives 0, without a message.
    void SetText(std::string_view text) override;
    // The value as the field shows it.
    std::string GetText() const override;
    void SaveValue() override;
    void RestoreValue() override;

private:
    bool AcceptLeave(const std::string& text);
};

}  // namespace celestra
