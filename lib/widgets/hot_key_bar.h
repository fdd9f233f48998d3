#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace celestra {

constexpr int kMaxHotKeys = 12;
constexpr size_t kHotKeyLabelChars = 16;

// The strip of key labels along the bottom of the screen, one row for up to six labels and two
// for more. Each label reads NAME-Description, NAME a key of the bar's key table in any letter
// case (F1..F10, UP, DOWN, LEFT, RIGHT, PGUP, PGDN, END, HOME, INS, DEL, TAB, ESC, RETURN). The
// bar runs no loop: after each CheckForEvents the program asks Pressed. Label k (1..Count) is
// Labels[k - 1], and likewise for Enabled and KeyIndex.
struct THotKey {
    std::array<std::string, kMaxHotKeys> Labels;  // Display cuts them to 16 characters
    std::array<bool, kMaxHotKeys> Enabled{};      // a disabled label is drawn dim and never reported
    int16_t FillColor = 1;
    int16_t TextColor = 15;     // the description of an enabled label
    int16_t KeyColor = 12;      // the key name of an enabled label
    int16_t DisabledColor = 9;  // both parts of a disabled label
    std::array<uint8_t, kMaxHotKeys> KeyIndex{};  // key-table row of each label, 0 until Display
    uint8_t Count = 0;

    // Count labels (at most 12), all enabled, the standard colours; Labels are left alone.
    void Init(uint8_t count);
    // Resolves every label's key name and draws the bar. A name missing from the table ends the
    // program.
    void Display();
    // After CheckForEvents: true when an enabled hot key was pressed or its label clicked, which
    // its number. which holds the computed number also on false; it means nothing then. Every
    // extended key also goes to the library's Alt commands.
    bool Pressed(uint8_t& which);
    // Paints the bar's area black; the fill style is left solid black.
    void Erase();
};

}  // namespace celestra
