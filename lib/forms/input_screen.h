#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "forms/input_field.h"
#include "forms/push_button.h"
#include "session/help_screens.h"
#include "widgets/rect_helpers.h"

namespace celestra {

// One line of static text of a screen, at most 80 characters; the fields that stood in it are
// blanks here.
struct ScreenLine {
    std::unique_ptr<ScreenLine> Next;
    std::string Text;
};

// A form: lines of static text with fields in them, written with LoadLine as they will look,
// shown in the input port, filled in by the user and read back by the program.
//
// Layout lines open a field with a marker: "text" a text field, {number} a numeric field,
// [caption] a push button, #T and #F a check box (checked or not), # with any other character a
// radio button of that group. Any of " ] } closes a field. Fields are numbered from 1 in the
// order they were loaded. Misuse ends the program with a message naming the operation.
//
// Stage: 1 after Init, 2 after the first dialogue, 3 after Done; anything else means never
// initialised. The screen owns its fields, lines and implicit buttons; Done releases them.
class TInputScreen {
public:
    bool CancelPressed = false;
    bool OKPressed = false;
    TInputField* Fields = nullptr;
    // The standard buttons, found at every dialogue. A screen whose layout has no OK or no
    // Cancel button gets one of its own that is never drawn but pressed by Enter or Esc.
    TButton* OKButton = nullptr;
    TButton* CancelButton = nullptr;
    TButton* HelpButton = nullptr;
    std::unique_ptr<ScreenLine> Lines;
    Rect Port{0, 0, 0, 0};  // screen pixels
    int16_t LineCount = 0;
    bool Live = false;  // a dialogue runs and no button has ended it yet
    // Shown by the Help button when set; the program attaches it and keeps it alive.
    const HelpText* HelpScreen = nullptr;
    std::string HelpFile;   // used when HelpScreen is not set
    std::string HelpTopic;  // empty: no help file
    int16_t Stage = 0;

    TInputScreen() = default;
    TInputScreen(const TInputScreen&) = delete;
    TInputScreen& operator=(const TInputScreen&) = delete;
    ~TInputScreen();

    // An empty screen with the port 30 pixels inside the screen's edges. Whatever the screen
    // held before is released.
    void Init();
    void LoadLine(std::string_view line);
    // Fractions of the screen, y counted upwards from the bottom; either pair may be given in
    // either order.
    void DefineInputPort(double XLo, double XHi, double YLo, double YHi);
    void SetHelpFile(std::string_view fileName, std::string_view topic);

    // The dialogue, with the screen under the port put back afterwards.
    void Accept();
    // The dialogue; the form stays drawn. Cancel puts back the values of the dialogue's start.
    void AcceptScreen();
    bool Canceled();

    void SetNumberLimits(int16_t Index, double Min, double Max);
    // Stores the value as the field shows it; the limits are not checked.
    void SetNumber(int16_t Index, double value);
    void SetRadioButton(char Group, int16_t Number);
    // The value as the field shows it, not the full precision one.
    double GetNumber(int16_t Index);
    std::string GetString(int16_t Index);
    // For a button: whether it ended the last dialogue.
    bool GetBoolean(int16_t Index);
    // The number, from 1, of the selected button of the group; the group's count when none is.
    int16_t GetRadioButton(char Group);
    void ClearInputPort();
    // Releases fields, lines and implicit buttons. CancelPressed and OKPressed stay readable.
    void Done();

private:
    enum class Needs { Initialised, Lines, Dialogue };
    // Ends the program when the object is not in a stage that allows the operation.
    void CheckStage(Needs needs, std::string_view name) const;
    void AddField(int16_t column, int16_t width, char marker, std::string_view text);
    void AddLine(std::string_view text);
    TInputField* FieldByIndex(int16_t Index) const;
    TInputField* NumberFieldAt(int16_t Index) const;
    void Release();

    void DrawScreen();
    void NormalizeRadioGroups();
    void FindStandardButtons();
    void ReleaseButtons();
    void Activate(TInputField* field);
    void SelectRadio(TInputField* field);
    void ShowHelp();

    TInputField* lastField_ = nullptr;
    ScreenLine* lastLine_ = nullptr;
    // Buttons the screen made itself; they stay until Done even when a button of the layout
    // takes their place.
    std::unique_ptr<TButton> implicitOK_, implicitCancel_;
};

}  // namespace celestra
