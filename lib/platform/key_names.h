#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace celestra {

// BIOS key codes of the named keys of the input scripts: a character code, or 0 and a scan code.
struct KeyCode {
    uint8_t code;
    bool extended;
};

// Scan codes of the extended keys the suite reacts to.
namespace scan {
constexpr uint8_t F1 = 59, F10 = 68, Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79,
                  Down = 80, PgDn = 81, Ins = 82, Del = 83;
}

// A single printable character, or Enter Esc Tab Backspace Space F1..F10 Up Down Left Right
// Home End PgUp PgDn Ins Del Alt-A..Alt-Z. False for an unknown name.
bool KeyFromName(std::string_view name, KeyCode& key);
// The script name of a key; empty when the script language has none for it.
std::string KeyName(KeyCode key);
// The scan code of Alt with a letter, 0 when the character is no letter.
uint8_t AltScanCode(char letter);

}  // namespace celestra
