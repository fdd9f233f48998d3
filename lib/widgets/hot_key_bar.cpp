/*
 * Draws the strip of key labels at the bottom of the screen and works out which label a key press
 * or click belongs to. Display looks up each label's key name in a fixed table and keeps the table
 * row in KeyIndex; Pressed turns the current Event back into a table row, or a click into a slot,
 * and finds the label from that. Display therefore has to run before a key can match, and again
 * after a label gets another key name. Count fixes the bar's height, so Display, Pressed and Erase
 * must all see the same value.
 */
#include "widgets/hot_key_bar.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "config/global_hot_keys.h"
#include "platform/graphics.h"
#include "plot/view_port_state.h"
#include "session/graph_state.h"
#include "session/input.h"
#include "session/library_variables.h"
#include "widgets/fatal_paths.h"

namespace celestra {

namespace {

constexpr int kLabelsPerRow = 6;
constexpr int kSlotWidth = 104;      // pixels of one label's slot: 13 text cells
constexpr int kSlotCells = 13;
// RETURN, the longest name in the table, has six characters.
constexpr size_t kKeyNameChars = 6;
constexpr size_t kDashFrom = 2;      // a key name has at least two characters
constexpr uint8_t kNoRow = 24;       // past the table: matches no label, resolved or not
constexpr int kFirstCharacterRow = 21;

struct KeyRow {
    std::string_view name;
    uint8_t code;
    std::string_view shown;  // empty: the name as the label spells it
};

// Rows 1..20 are extended keys (scan codes), 21..23 ordinary characters.
constexpr std::array<KeyRow, 23> kKeyTable{{
    {"F1", 59, {}},  {"F2", 60, {}},  {"F3", 61, {}},    {"F4", 62, {}},          {"F5", 63, {}},
    {"F6", 64, {}},  {"F7", 65, {}},  {"F8", 66, {}},    {"F9", 67, {}},          {"F10", 68, {}},
    {"UP", 72, "\x18"}, {"DOWN", 80, "\x19"}, {"LEFT", 75, "\x1b"}, {"RIGHT", 77, "\x1a"},
    {"PGUP", 73, {}}, {"PGDN", 81, {}}, {"END", 79, {}}, {"HOME", 71, {}}, {"INS", 82, {}},
    {"DEL", 83, {}}, {"TAB", 9, {}}, {"ESC", 27, {}}, {"RETURN", 13, "\x1b\xd9"},
}};

int16_t I16(int v) { return static_cast<int16_t>(v); }

int Rows(uint8_t count) { return count <= kLabelsPerRow ? 1 : 2; }

int16_t BarTop(uint8_t count) { return I16(GetMaxY() - Rows(count) * RowHeight - 4); }

std::string UpperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// Count is a public field that can change after Init, so Display checks it again before it indexes
// the twelve-element arrays.
void CheckCount(std::string_view operation, uint8_t count) {
    if (count > kMaxHotKeys)
        WidgetError("THotKey." + std::string(operation) + ": " + std::to_string(count) + " is more than " +
                    std::to_string(kMaxHotKeys) + " hot keys");
}

// The first row in [first, last] whose code is the key's, kNoRow when none is.
uint8_t RowOfCode(uint8_t code, int first, int last) {
    // Rows count from 1, the array from 0. The limits keep the two kinds of key apart: HOME's scan
    // code 71 is also the character code of G, so a search of the whole table would take a typed G
    // for HOME.
    for (int row = first; row <= last; ++row)
        if (kKeyTable[row - 1].code == code) return static_cast<uint8_t>(row);
    return kNoRow;
}

}  // namespace

void THotKey::Init(uint8_t count) {
    CheckCount("Init", count);
    Count = count;
    FillColor = 1;
    TextColor = 15;
    KeyColor = 12;
    DisabledColor = 9;
    Enabled.fill(true);
    KeyIndex.fill(0);
}

void THotKey::Display() {
    CheckCount("Display", Count);
    // Every name is resolved before anything is drawn, so that a bad label ends the program
    // without a half-drawn bar and a hidden cursor under the message box.
    std::array<size_t, kMaxHotKeys> dashes{};
    for (int i = 0; i < Count; ++i) {
        std::string& label = Labels[i];
        // Cut before the search, so a dash beyond the sixteenth character counts as missing and
        // the position found also holds when the label is drawn.
        if (label.size() > kHotKeyLabelChars) label.resize(kHotKeyLabelChars);
        const size_t dash = label.find('-', kDashFrom);
        if (dash == std::string::npos)
            WidgetError("THotKey.Display: " + label + " has no dash after a key name");
        const std::string name = UpperCase(std::string_view(label).substr(0, std::min(dash, kKeyNameChars)));
        const auto row = std::find_if(kKeyTable.begin(), kKeyTable.end(),
                                      [&](const KeyRow& key) { return key.name == name; });
        if (row == kKeyTable.end()) WidgetError("THotKey.Display: " + name + " is an invalid hot-key name");
        // The row is stored counting from 1, since 0 stands for a label not yet resolved: ESC, at
        // array index 21, becomes 22.
        KeyIndex[i] = static_cast<uint8_t>(row - kKeyTable.begin() + 1);
        dashes[i] = dash;
    }

    GraphState state;
    SaveGraphState(state);
    SetDefaultGraphState();
    HideMouse();
    const int rows = Rows(Count);
    // From here on coordinates count from the bar's own top left corner.
    SetViewPort(0, BarTop(Count), GetMaxX(), GetMaxY(), true);
    SetFillStyle(SolidFill, FillColor);
    Bar3D(0, 4, I16(GetMaxX() - 4), I16(rows * RowHeight), 3, true);
    for (int i = 0; i < Count; ++i) {
        const std::string_view label = Labels[i];
        const KeyRow& key = kKeyTable[KeyIndex[i] - 1];
        // The upper-case name served the lookup alone; a key without a symbol of its own appears
        // in the letter case the label uses.
        std::string shown(key.shown.empty() ? label.substr(0, std::min(dashes[i], kKeyNameChars)) : key.shown);
        shown += '-';
        // The eighth label (i = 7) goes to column 1 * 13 + 2 = 15 of row 2. Thirteen cells must
        // stay equal to the 104 pixels by which Pressed divides MouseX.
        const int16_t column = I16((i % kLabelsPerRow) * kSlotCells + 2), row = I16(i / kLabelsPerRow + 1);
        SetColor(Enabled[i] ? KeyColor : DisabledColor);
        WriteAtCell(column, row, shown);
        SetColor(Enabled[i] ? TextColor : DisabledColor);
        WriteAtCell(I16(column + shown.size()), row, label.substr(dashes[i] + 1));
    }
    ShowMouse();
    RestoreGraphState(state);
}

bool THotKey::Pressed(uint8_t& which) {
    // Unlike Display, this does not end the program on a Count above twelve; the limit keeps the
    // array accesses in range.
    const int count = std::min<int>(Count, kMaxHotKeys);
    // The first label naming the row; count + 1 when none does.
    const auto labelOf = [&](uint8_t row) {
        for (int i = 0; i < count; ++i)
            if (KeyIndex[i] == row) return i + 1;
        return count + 1;
    };
    int hit = 0;
    if (Event.ExtendedKey) {
        hit = labelOf(RowOfCode(Event.Key, 1, kFirstCharacterRow - 1));
        GlobalHotKeys(Event.Key);
    } else if (Event.KeyPressed) {
        hit = labelOf(RowOfCode(Event.Key, kFirstCharacterRow, static_cast<int>(kKeyTable.size())));
    } else if (Event.MouseClicked) {
        // A click at x = 250 is in slot 2: label 3 in a single row or in the upper of two, label 9
        // in the lower of two.
        const int maxY = GetMaxY(), slot = Event.MouseX / kSlotWidth;
        if (Event.MouseY > maxY - RowHeight - 4) {
            hit = slot + (count > kLabelsPerRow ? kLabelsPerRow + 1 : 1);
        } else if (Event.MouseY > maxY - 2 * RowHeight - 4) {
            hit = count > kLabelsPerRow ? slot + 1 : 0;
        }
    }
    which = static_cast<uint8_t>(hit);
    const bool counts = hit >= 1 && hit <= count;
    // The input is cleared for a disabled label too, although the result is then false; a key or
    // click that matches no label is left alone.
    if (counts) ClearInput();
    return counts && Enabled[hit - 1];
}

void THotKey::Erase() {
    ViewPortType kept;
    GetViewSettings(kept);
    // BarTop is a screen coordinate, so the bar is painted in the full-screen view port and the
    // caller's view port is put back afterwards.
    SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    HideMouse();
    SetFillStyle(SolidFill, 0);
    Bar(0, BarTop(Count), GetMaxX(), GetMaxY());
    ShowMouse();
    SetViewPort(kept.x1, kept.y1, kept.x2, kept.y2, kept.clip);
}

}  // namespace celestra
