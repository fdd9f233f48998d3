#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "forms/check_box.h"
#include "forms/input_screen.h"
#include "forms/number_field.h"
#include "forms/parse_real.h"
#include "forms/radio_button.h"
#include "forms/text_field.h"
#include "platform/graphics.h"
#include "session/library_variables.h"
#include "session/rounding.h"
#include "widgets/fatal_paths.h"

namespace celestra {

namespace {

constexpr size_t kMaxLineText = 80;

char UpperCase(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Fractions are not limited to the screen, but a pixel must still fit a coordinate.
int16_t PortPixel(long double value) { return Round(std::clamp(value, -32768.0L, 32767.0L)); }

}  // namespace

TInputScreen::~TInputScreen() { Release(); }

void TInputScreen::Init() {
    Release();
    CancelPressed = OKPressed = Live = false;
    Stage = 1;
    LineCount = 0;
    HelpScreen = nullptr;
    HelpFile.clear();
    HelpTopic.clear();
    Port = {30, 30, static_cast<int16_t>(GetMaxX() - 30), static_cast<int16_t>(GetMaxY() - 30)};
}

void TInputScreen::SetHelpFile(std::string_view fileName, std::string_view topic) {
    HelpFile = fileName.substr(0, kMaxTextLength);
    HelpTopic = topic.substr(0, kMaxTextLength);
}

void TInputScreen::CheckStage(Needs needs, std::string_view name) const {
    const std::string operation = "TInputScreen." + std::string(name);
    if (Stage < 1 || Stage > 3) InputScreenError(operation + ": Object not Initialized.");
    if (Stage == 3) InputScreenError(operation + ": You can't call any object method after calling \"Done\".");
    if (needs == Needs::Lines && LineCount == 0) InputScreenError(operation + ": Input Screen not Defined yet.");
    if (needs == Needs::Dialogue && Stage == 1)
        InputScreenError(operation + ": You have to call \"Accept\" procedure first.");
}

void TInputScreen::LoadLine(std::string_view layout) {
    CheckStage(Needs::Initialised, "LoadLine");
    const std::string_view line = layout.substr(0, kMaxTextLength);
    ++LineCount;
    std::string text;
    size_t i = 0;
    while (i < line.size()) {
        size_t start = i;
        i = std::min(line.find_first_of("\"#[{", i), line.size());
        text.append(line.substr(start, i - start));
        if (i == line.size()) break;
        const char marker = line[i];
        start = ++i;
        std::string field;
        if (marker == '#') {
            if (i == line.size()) InputScreenError("TInputScreen.LoadLine: # at the end of a line has no letter");
            field.assign(1, UpperCase(line[i]));
        } else {
            i = line.find_first_of("\"]}", i);
            if (i == std::string_view::npos) InputScreenError("Field not closed with matching delimiter");
            field = line.substr(start, i - start);
        }
        ++i;
        // The marker, the field and its closing character become blanks, so the text keeps its columns.
        text.append(i - start + 1, ' ');
        AddField(static_cast<int16_t>(start + 1), static_cast<int16_t>(i - start - 1), marker, field);
    }
    AddLine(text);
}

void TInputScreen::AddField(int16_t column, int16_t width, char marker, std::string_view text) {
    std::unique_ptr<TInputField> field;
    if (marker == '"') {
        auto textField = std::make_unique<TTextField>();
        textField->Init(text);
        field = std::move(textField);
    } else if (marker == '{') {
        double value = 0.0;
        if (text.find_first_not_of(' ') != std::string_view::npos) {
            const ParsedReal parsed = ParseReal(text);
            if (parsed.ErrorPos != 0)
                InputScreenError("TInputScreen.LoadLine: " + std::string(text) + " can't be converted to a number");
            value = parsed.Value;
        }
        auto numberField = std::make_unique<TNumberField>();
        numberField->Init(value);
        field = std::move(numberField);
    } else if (marker == '[') {
        auto button = std::make_unique<TButton>();
        button->Init(text);
        field = std::move(button);
    } else if (text == "T" || text == "F") {
        auto checkBox = std::make_unique<TCheckBox>();
        checkBox->Init(text == "T");
        field = std::move(checkBox);
    } else {
        auto radio = std::make_unique<TRadioButton>();
        radio->Init(text.empty() ? ' ' : text[0]);
        field = std::move(radio);
    }
    field->Place(column, LineCount, width);
    TInputField* added = field.release();
    (lastField_ != nullptr ? lastField_->Next : Fields) = added;
    lastField_ = added;
}

void TInputScreen::AddLine(std::string_view text) {
    auto line = std::make_unique<ScreenLine>();
    line->Text = text.substr(0, kMaxLineText);
    ScreenLine* added = line.get();
    (lastLine_ != nullptr ? lastLine_->Next : Lines) = std::move(line);
    lastLine_ = added;
}

TInputField* TInputScreen::FieldByIndex(int16_t Index) const {
    if (Fields == nullptr) InputScreenError("This input screen does not have any input fields.");
    TInputField* field = Fields;
    for (int n = 1; n < Index && field != nullptr; ++n) field = field->Next;
    if (field == nullptr)
        InputScreenError("TInputScreen: There is no input field corresponding to index #" + std::to_string(Index) +
                         ".");
    return field;
}

void TInputScreen::DefineInputPort(double XLo, double XHi, double YLo, double YHi) {
    CheckStage(Needs::Initialised, "DefineInputPort");
    // A value that is not a number can give no port either.
    if (XLo == XHi || YLo == YHi || std::isnan(XLo) || std::isnan(XHi) || std::isnan(YLo) || std::isnan(YHi))
        InputScreenError("TInputScreen.DefineInputPort: Error in InputPort Values");
    if (XLo > XHi) std::swap(XLo, XHi);
    if (YLo > YHi) std::swap(YLo, YHi);
    const long double maxX = GetMaxX(), maxY = GetMaxY();
    Port = {PortPixel(maxX * XLo), PortPixel((1 - YHi) * maxY), PortPixel(maxX * XHi), PortPixel((1 - YLo) * maxY)};
}

void TInputScreen::Release() {
    while (Fields != nullptr) delete std::exchange(Fields, Fields->Next);
    lastField_ = nullptr;
    OKButton = CancelButton = HelpButton = nullptr;
    implicitOK_.reset();
    implicitCancel_.reset();
    // One by one, so a long list does not unwind recursively.
    while (Lines) Lines = std::move(Lines->Next);
    lastLine_ = nullptr;
}

void TInputScreen::Done() {
    const bool cancelPressed = CancelPressed, okPressed = OKPressed;
    Init();
    CancelPressed = cancelPressed;
    OKPressed = okPressed;
    Stage = 3;
}

}  // namespace celestra
