#pragma once
#include <string>
#include <string_view>

#include "forms/input_field.h"

namespace celestra {

// A text field: the text left-aligned in a raised white box, edited in insert mode.
class TTextField : public TInputField {
public:
    std::string Text;       // at most 255 characters
    std::string SavedText;

    // The text loses its trailing blanks; it is cut to the field's width only by SetText.
    void Init(std::string_view text);

    void Place(int16_t Col, int16_t Line, int16_t Width) override;
    void Show() override;
    // Esc drops the edit; Enter, Tab, an extended key other than the cursor keys, Left in the
    // first cell, Right in the last or a click outside keep it.
    void Edit() override;
    void SetText(std::string_view text) override;
    std::string GetText() const override;
    void SaveValue() override;
    void RestoreValue() override;
};

}  // namespace celestra
