#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "widgets/rect_helpers.h"

namespace celestra {

// Kind numbers of the field types; the input screen tells its fields apart by them.
constexpr uint8_t NumberFieldKind = 0, TextFieldKind = 1, ButtonKind = 2, CheckBoxKind = 3, RadioButtonKind = 4;

// One field of an input screen. The screen owns its fields through the Next list, places them,
// decides which has the focus and acts on the event that ends an Edit; a field edits only its
// own value and draws itself. Coordinates are pixels of the input port, the view port the
// screen sets while it is shown. Init of each concrete type sets the field up; the virtual
// destructor is its Done, so the screen deletes its fields through this type.
class TInputField {
public:
    uint8_t Kind = 0;
    TInputField* Next = nullptr;
    int16_t Width = 0;  // characters shown, or a button's caption length
    Rect Bounds{0, 0, 0, 0};

    virtual ~TInputField() = default;

    virtual void SetLimits(double Min, double Max);
    // Col is the column, from 1, of the first character after the field's opening marker in
    // its layout line, Line the line number from 1.
    virtual void Place(int16_t Col, int16_t Line, int16_t Width) = 0;
    virtual void Show() = 0;
    // Runs while the field has the focus and returns on the event that ends it; Event still
    // holds that event for the screen.
    virtual void Edit() = 0;
    virtual void SetText(std::string_view text) = 0;
    virtual std::string GetText() const = 0;
    virtual char GroupID() const;
    // Asked of buttons only; the other kinds have no caption and give an empty text.
    virtual std::string GetCaption() const;
    virtual void SaveValue() = 0;
    virtual void RestoreValue() = 0;

protected:
    TInputField() = default;
    TInputField(const TInputField&) = default;
    TInputField& operator=(const TInputField&) = default;
    void InitField(uint8_t kind);
    // The box of a text or numeric field, also storing Width.
    void PlaceText(int16_t col, int16_t line, int16_t width);
};

// Whether the last click (Event, screen pixels) lies strictly inside r moved by the current
// view port's top-left corner; the border is outside.
bool ClickInRect(const Rect& r);
std::string TrimRight(std::string_view text);

}  // namespace celestra
