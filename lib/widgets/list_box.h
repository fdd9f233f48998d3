#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace celestra {

constexpr int kListBoxEntries = 200;
constexpr size_t kListBoxChars = 12;  // the width of a row's text; longer entries are cut when drawn

// Entries past the count are left empty, so empty rows show nothing.
using ListEntries = std::array<std::string, kListBoxEntries>;

// A modal list of up to 200 entries in twelve rows in the middle of the screen, with a vertical
// slider on its right as the scroll bar. Up and Down move one entry, the mouse works on the
// slider, a click on a row picks it, Enter picks the highlighted entry. False on Esc. choice may
// exceed count when an empty row was clicked. The list stays on the screen; the drawing state
// is the caller's again on return.
bool ListBox(int16_t& choice, int16_t count, const ListEntries& entries);

}  // namespace celestra
