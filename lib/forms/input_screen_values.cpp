#include <string>

#include "forms/input_screen.h"
#include "forms/parse_real.h"
#include "forms/text_field.h"
#include "platform/graphics.h"
#include "session/graph_state.h"
#include "session/input.h"
#include "session/number_format.h"
#include "widgets/fatal_paths.h"

namespace celestra {

namespace {

[[noreturn]] void WrongKind(int16_t index, std::string_view what) {
    InputScreenError("Input Field #" + std::to_string(index) + " is not " + std::string(what));
}

[[noreturn]] void NoSuchGroup(char group) {
    InputScreenError("There are no radio-buttons with ID " + std::string(1, group));
}

bool InGroup(const TInputField* p, char group) { return p->Kind == RadioButtonKind && p->GroupID() == group; }

}  // namespace

TInputField* TInputScreen::NumberFieldAt(int16_t Index) const {
    TInputField* field = FieldByIndex(Index);
    if (field->Kind != NumberFieldKind) WrongKind(Index, "numeric.");
    return field;
}

void TInputScreen::SetNumberLimits(int16_t Index, double Min, double Max) {
    CheckStage(Needs::Lines, "SetNumberLimits");
    NumberFieldAt(Index)->SetLimits(Min, Max);
}

void TInputScreen::SetNumber(int16_t Index, double value) {
    CheckStage(Needs::Lines, "SetNumber");
    TInputField* field = NumberFieldAt(Index);
    field->SetText(FitReal(value, field->Width));
}

void TInputScreen::SetRadioButton(char Group, int16_t Number) {
    CheckStage(Needs::Lines, "SetRadioButton");
    TInputField* chosen = nullptr;
    int count = 0;
    for (TInputField* p = Fields; p != nullptr && count < Number; p = p->Next)
        if (InGroup(p, Group) && ++count == Number) chosen = p;
    if (chosen == nullptr) {
        bool any = false;
        for (TInputField* p = Fields; p != nullptr && !any; p = p->Next) any = InGroup(p, Group);
        if (!any) NoSuchGroup(Group);
        std::string number = std::to_string(Number);
        if (number.size() < 2) number.insert(0, 2 - number.size(), ' ');
        InputScreenError("In group \"" + std::string(1, Group) + "\" there is no radio button #" + number);
    }
    SelectRadio(chosen);
}

double TInputScreen::GetNumber(int16_t Index) {
    CheckStage(Needs::Dialogue, "GetNumber");
    return ParseReal(NumberFieldAt(Index)->GetText()).Value;
}

std::string TInputScreen::GetString(int16_t Index) {
    CheckStage(Needs::Dialogue, "GetString");
    TInputField* field = FieldByIndex(Index);
    if (field->Kind != TextFieldKind) WrongKind(Index, "text field.");
    return static_cast<TTextField*>(field)->Text;
}

bool TInputScreen::GetBoolean(int16_t Index) {
    CheckStage(Needs::Dialogue, "GetBoolean");
    TInputField* field = FieldByIndex(Index);
    if (field->Kind == NumberFieldKind || field->Kind == TextFieldKind) WrongKind(Index, "boolean field.");
    return field->GetText() == "T";
}

int16_t TInputScreen::GetRadioButton(char Group) {
    CheckStage(Needs::Dialogue, "GetRadioButton");
    int16_t count = 0;
    for (TInputField* p = Fields; p != nullptr; p = p->Next) {
        if (!InGroup(p, Group)) continue;
        ++count;
        if (p->GetText() == "T") break;
    }
    if (count == 0) NoSuchGroup(Group);
    return count;
}

bool TInputScreen::Canceled() {
    CheckStage(Needs::Dialogue, "Canceled");
    return CancelButton != nullptr && CancelButton->State;
}

void TInputScreen::ClearInputPort() {
    CheckStage(Needs::Initialised, "ClearInputPort");
    GraphState state;
    SaveGraphState(state);
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    SetFillStyle(SolidFill, 0);
    HideMouse();
    Bar(Port.X1, Port.Y1, Port.X2, Port.Y2);
    ShowMouse();
    RestoreGraphState(state);
}

}  // namespace celestra
