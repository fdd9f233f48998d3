#include "forms/text_field.h"

#include "forms/field_boxes.h"
#include "forms/line_edit.h"
#include "platform/graphics.h"
#include "session/input.h"
#include "session/library_variables.h"
#include "widgets/message_box.h"

namespace celestra {

void TTextField::Init(std::string_view text) {
    InitField(TextFieldKind);
    Text = TrimRight(text).substr(0, kMaxTextLength);
}

void TTextField::Place(int16_t Col, int16_t Line, int16_t Width) { PlaceText(Col, Line, Width); }

void TTextField::Show() {
    DrawRaisedBox(Bounds, 15);
    HideMouse();
    SetTextJustify(LeftText, CenterText);
    SetColor(0);
    OutTextXY(static_cast<int16_t>(Bounds.X1 + 3), static_cast<int16_t>((Bounds.Y1 + Bounds.Y2) / 2), Text);
    SetTextJustify(LeftText, TopText);
    ShowMouse();
}

void TTextField::Edit() {
    TextSettingsType kept;
    GetTextSettings(kept);
    ViewPortType view;
    GetViewSettings(view);
    SetTextJustify(LeftText, CenterText);
    LineEdit edit{Text, {}, 0, static_cast<int16_t>(Bounds.X1 + 5), static_cast<int16_t>((Bounds.Y1 + Bounds.Y2) / 2)};
    DrawActiveBox(Bounds, 15);
    const int length = static_cast<int>(edit.Working.size());
    edit.P = static_cast<int16_t>(length == Width ? Width : length + 1);

    bool done = false;
    while (!done) {
        RedrawAndBlink(edit, Width);
        if (Event.KeyPressed) {
            const uint8_t c = Event.Key;
            if (Event.ExtendedKey) {
                done = MoveOrDelete(edit, Width, c);
            } else if (c >= 32 && c <= 125) {
                if (static_cast<int>(edit.Working.size()) < Width) {
                    const size_t at = static_cast<size_t>(edit.P - 1);
                    edit.Working.insert(at < edit.Working.size() ? at : edit.Working.size(), 1, static_cast<char>(c));
                    if (edit.P < Width) ++edit.P;
                } else {
                    MessageBox("  No more space!  ");
                }
            } else if (c == 13 || c == 27 || c == 9) {
                done = true;
            } else if (c == 8) {
                Backspace(edit);
            }
        }
        if (Event.MouseClicked) {
            if (ClickInRect(Bounds))
                edit.P = LimitCell((Event.MouseX - view.x1 - Bounds.X1 - 3) / CharWidth + 1, Width);
            else
                done = true;
        }
    }
    if (!EscPressed()) Text = edit.Working;
    SetTextJustify(kept.horiz, kept.vert);
    Show();
}

void TTextField::SetText(std::string_view text) {
    Text = std::string(text.substr(0, Width > 0 ? static_cast<size_t>(Width) : 0)).substr(0, kMaxTextLength);
}

std::string TTextField::GetText() const { return Text; }

void TTextField::SaveValue() { SavedText = Text; }

void TTextField::RestoreValue() { Text = SavedText; }

}  // namespace celestra
