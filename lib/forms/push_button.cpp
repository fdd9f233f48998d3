#include "forms/push_button.h"

#include "forms/field_boxes.h"
#include "platform/graphics.h"
#include "session/input.h"
#include "session/library_variables.h"
#include "session/rounding.h"

namespace celestra {

namespace {

std::string StandardCaption(std::string_view caption) {
    std::string key;
    for (char c : caption) {
        if (c == ' ') continue;
        key.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    }
    if (key == "OK") return std::string(OKCaption);
    if (key == "CANCEL") return std::string(CancelCaption);
    if (key == "HELP") return std::string(HelpCaption);
    return std::string(caption);
}

}  // namespace

void TButton::Init(std::string_view caption) {
    InitField(ButtonKind);
    State = false;
    Caption = StandardCaption(caption.substr(0, kMaxTextLength));
    Width = static_cast<int16_t>(Caption.size());
}

void TButton::Place(int16_t Col, int16_t Line, int16_t) {
    Bounds.X1 = Round((Col - 0.7L) * CharWidth);
    Bounds.Y1 = static_cast<int16_t>((Line - 1) * RowHeight + 4);
    Bounds.X2 = Round((Col + 0.3L + Width) * CharWidth);
    Bounds.Y2 = static_cast<int16_t>(Line * RowHeight - 1);
}

std::string TButton::GetCaption() const { return Caption; }

void TButton::RestoreValue() {}

void TButton::DrawColored(int16_t Color) {
    const int16_t face = Color == 15 ? 7 : 15;
    const bool ok = Caption == OKCaption;
    LineSettingsType line;
    GetLineSettings(line);
    if (ok) SetLineStyle(line.lineStyle, line.pattern, ThickWidth);
    DrawRaisedBox(Bounds, face);
    if (ok) SetLineStyle(line.lineStyle, line.pattern, NormWidth);
    HideMouse();
    SetTextJustify(CenterText, CenterText);
    SetColor(0);
    OutTextXY(static_cast<int16_t>((Bounds.X1 + Bounds.X2) / 2), static_cast<int16_t>((Bounds.Y1 + Bounds.Y2) / 2),
              Caption);
    SetTextJustify(LeftText, TopText);
    ShowMouse();
}

}  // namespace celestra
