#include "platform/key_names.h"

#include <array>
#include <cctype>

namespace celestra {

namespace {

struct NamedKey {
    std::string_view name;
    KeyCode key;
};

constexpr std::array<NamedKey, 15> kNamedKeys{{
    {"Enter", {13, false}},      {"Esc", {27, false}},        {"Tab", {9, false}},
    {"Backspace", {8, false}},   {"Space", {32, false}},      {"Up", {scan::Up, true}},
    {"Down", {scan::Down, true}}, {"Left", {scan::Left, true}}, {"Right", {scan::Right, true}},
    {"Home", {scan::Home, true}}, {"End", {scan::End, true}},   {"PgUp", {scan::PgUp, true}},
    {"PgDn", {scan::PgDn, true}}, {"Ins", {scan::Ins, true}},   {"Del", {scan::Del, true}},
}};

// Scan codes of the letter keys A..Z on the PC keyboard.
constexpr std::array<uint8_t, 26> kLetterScanCodes{30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                   49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

}  // namespace

uint8_t AltScanCode(char letter) {
    unsigned char c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(letter)));
    return (c >= 'A' && c <= 'Z') ? kLetterScanCodes[c - 'A'] : 0;
}

bool KeyFromName(std::string_view name, KeyCode& key) {
    if (name.size() == 1 && name[0] > 32 && name[0] < 127) {
        key = {static_cast<uint8_t>(name[0]), false};
        return true;
    }
    for (const NamedKey& named : kNamedKeys) {
        if (named.name == name) {
            key = named.key;
            return true;
        }
    }
    if (name.size() >= 2 && name[0] == 'F' && name.size() <= 3) {
        int n = 0;
        for (char c : name.substr(1)) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            n = n * 10 + (c - '0');
        }
        if (n >= 1 && n <= 10 && !(name.size() == 3 && name[1] == '0')) {
            key = {static_cast<uint8_t>(scan::F1 + n - 1), true};
            return true;
        }
        return false;
    }
    if (name.size() == 5 && name.substr(0, 4) == "Alt-" && name[4] >= 'A' && name[4] <= 'Z') {
        key = {AltScanCode(name[4]), true};
        return true;
    }
    return false;
}

std::string KeyName(KeyCode key) {
    for (const NamedKey& named : kNamedKeys) {
        if (named.key.code == key.code && named.key.extended == key.extended) {
            return std::string(named.name);
        }
    }
    if (!key.extended) {
        if (key.code > 32 && key.code < 127) return std::string(1, static_cast<char>(key.code));
        return {};
    }
    if (key.code >= scan::F1 && key.code <= scan::F10) return std::string("F").append(std::to_string(key.code - scan::F1 + 1));
    for (int i = 0; i < 26; ++i) {
        if (kLetterScanCodes[i] == key.code) return std::string("Alt-").append(1, static_cast<char>('A' + i));
    }
    return {};
}

}  // namespace celestra
