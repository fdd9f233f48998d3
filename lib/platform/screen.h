#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace celestra {

// The picture memory shared by the graphics layer (which draws into it) and the
// device (which shows the visual page). One byte per pixel holds a colour number 0..15.
struct Screen {
    int width = 0;
    int height = 0;
    std::vector<std::vector<uint8_t>> pages;
    int activePage = 0;
    int visualPage = 0;
    // Colour number -> colour-table index, and the 64-entry table of red, green, blue (0..63).
    std::array<uint8_t, 16> palette{};
    std::array<std::array<uint8_t, 3>, 64> colourTable{};
    // Set by every change the device must show (pixels of the visual page, palette, page switch).
    bool changed = false;

    const uint8_t* VisualPixels() const { return pages[visualPage].data(); }
};

}  // namespace celestra
