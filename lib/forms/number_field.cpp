#include "forms/number_field.h"

#include "forms/field_boxes.h"
#include "forms/line_edit.h"
#include "forms/parse_real.h"
#include "platform/graphics.h"
#include "session/input.h"
#include "session/library_variables.h"
#include "session/number_format.h"
#include "widgets/message_box.h"

namespace celestra {

namespace {

bool NumberCharacter(uint8_t c) { return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'e' || c == 'E'; }

// Typing overwrites; at the end of the text it appends until the field is full and from then
// on replaces the last character.
void Overwrite(std::string& text, int16_t& p, int16_t width, char c) {
    const size_t at = static_cast<size_t>(p - 1);
    if (at < text.size())
        text[at] = c;
    else if (static_cast<int>(text.size()) < width)
        text.push_back(c);
    else if (!text.empty())
        text.back() = c;
    if (p < width) ++p;
}

}  // namespace

void TNumberField::Init(double value) {
    InitField(NumberFieldKind);
    Value = value;
    HasLimits = false;
}

void TNumberField::SetLimits(double Min, double Max) {
    HasLimits = true;
    MinValue = Min;
    MaxValue = Max;
    if (Value > MaxValue) Value = MaxValue;
    if (Value < MinValue) Value = MinValue;
}

void TNumberField::Place(int16_t Col, int16_t Line, int16_t Width) { PlaceText(Col, Line, Width); }

void TNumberField::Show() {
    std::string text = FitReal(Value, Width);
    if (static_cast<int>(text.size()) > Width) {
        text.assign(1, '0');
        Value = 0.0;
    }
    DrawRaisedBox(Bounds, 15);
    HideMouse();
    SetTextJustify(RightText, CenterText);
    SetColor(0);
    OutTextXY(static_cast<int16_t>(Bounds.X2 - 3), static_cast<int16_t>((Bounds.Y1 + Bounds.Y2) / 2), text);
    SetTextJustify(LeftText, TopText);
    ShowMouse();
}

bool TNumberField::AcceptLeave(const std::string& text) {
    const ParsedReal parsed = ParseReal(text);
    Value = parsed.Value;
    if (parsed.ErrorPos != 0) {
        MessageBox("Syntax error: Try again.");
        return false;
    }
    if (HasLimits && (Value > MaxValue || Value < MinValue)) {
        MessageBox("Number out of limits: Try again");
        return false;
    }
    return true;
}

void TNumberField::Edit() {
    TextSettingsType kept;
    GetTextSettings(kept);
    ViewPortType view;
    GetViewSettings(view);
    SetTextJustify(LeftText, CenterText);
    LineEdit edit{FitReal(Value, Width), {}, 1, static_cast<int16_t>(Bounds.X1 + 5),
                  static_cast<int16_t>((Bounds.Y1 + Bounds.Y2) / 2)};
    DrawActiveBox(Bounds, 15);

    bool done = false;
    while (!done) {
        edit.Working = TrimRight(edit.Working);
        RedrawAndBlink(edit, Width);
        if (Event.KeyPressed) {
            const uint8_t c = Event.Key;
            if (Event.ExtendedKey) {
                done = MoveOrDelete(edit, Width, c);
            } else if (NumberCharacter(c)) {
                Overwrite(edit.Working, edit.P, Width, static_cast<char>(c));
            } else if (c == ' ') {
                DeleteAtCursor(edit);
            } else if (c == 13 || c == 27 || c == 9) {
                done = true;
            } else if (c == 8) {
                Backspace(edit);
            } else {
                MessageBox("  Number was expected!  ");
            }
        }
        if (Event.MouseClicked) {
            if (ClickInRect(Bounds))
                edit.P = LimitCell((Event.MouseX - view.x1 - Bounds.X1 + 4) / CharWidth, Width);
            else
                done = true;
        }
        if (done && !EscPressed()) done = AcceptLeave(edit.Working);
    }
    Show();
    SetTextJustify(kept.horiz, kept.vert);
}

void TNumberField::SetText(std::string_view text) { Value = ParseReal(text).Value; }

std::string TNumberField::GetText() const { return FitReal(Value, Width); }

void TNumberField::SaveValue() { SavedValue = Value; }

void TNumberField::RestoreValue() { Value = SavedValue; }

}  // namespace celestra
