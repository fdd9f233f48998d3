#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "forms/toggle_field.h"

namespace celestra {

// The captions by which an input screen knows its standard buttons.
inline constexpr std::string_view OKCaption = "  OK  ", CancelCaption = "Cancel", HelpCaption = " Help ";

// A push button: a raised box with its caption. Its state tells whether it closed the last
// dialogue, and a cancelled dialogue does not put it back.
class TButton : public TToggleField {
public:
    std::string Caption;  // at most 255 characters

    // A caption reading OK, Cancel or Help, whatever its case and blanks, becomes the standard
    // caption of that button; Width is the caption's length.
    void Init(std::string_view caption);
    // The button's own Width is used, not the one given.
    void Place(int16_t Col, int16_t Line, int16_t Width) override;
    std::string GetCaption() const override;
    void RestoreValue() override;
    // The face is light grey for the colour 15 and white for any other; the OK button has a
    // thick outline.
    void DrawColored(int16_t Color) override;
};

}  // namespace celestra
