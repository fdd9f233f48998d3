// Pictures of screen rectangles. A picture is 6 header bytes (width - 1 and height - 1, 16 bits
// each, little-endian, then two zero bytes) followed, row by row, by four bit planes of
// ceil(width / 8) bytes, bit 7 the leftmost pixel: the size 4-bit pixels take when packed.
// Rows are converted eight pixels at a time, since every box the library opens and closes
// goes through here.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/graphics_state.h"

namespace celestra {

static_assert(std::endian::native == std::endian::little, "pixels are packed eight to a 64-bit word");

namespace {

constexpr int HeaderSize = 6;
constexpr uint64_t LowBits = 0x0101010101010101ULL;

// Spread[b]: byte k holds bit 7 - k of b.
constexpr std::array<uint64_t, 256> MakeSpread() {
    std::array<uint64_t, 256> table{};
    for (int b = 0; b < 256; ++b)
        for (int k = 0; k < 8; ++k)
            if (b & (0x80 >> k)) table[b] |= uint64_t{1} << (8 * k);
    return table;
}
constexpr std::array<uint64_t, 256> Spread = MakeSpread();

// The plane byte of bit `plane` of eight pixels: the multiplication gathers bit 0 of byte k
// into bit 63 - k without carries.
inline uint8_t PlaneByte(uint64_t pixels, int plane) {
    return static_cast<uint8_t>((((pixels >> plane) & LowBits) * 0x8040201008040201ULL) >> 56);
}

inline uint64_t Unpack(const uint8_t* planes, int bytesPerPlane) {
    return Spread[planes[0]] | Spread[planes[bytesPerPlane]] << 1 | Spread[planes[2 * bytesPerPlane]] << 2 |
           Spread[planes[3 * bytesPerPlane]] << 3;
}

int64_t PictureBytes(int width, int height) { return HeaderSize + int64_t{4} * ((width + 7) / 8) * height; }

}  // namespace

uint16_t ImageSize(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    const int64_t bytes = PictureBytes(std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
    return bytes > 65535 ? 0 : static_cast<uint16_t>(bytes);
}

void GetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, void* bitmap) {
    const GraphicsState& g = Graphics();
    if (!g.open || bitmap == nullptr) return;
    const Screen& screen = TheScreen();
    const uint8_t* page = screen.pages[screen.activePage].data();
    const int left = std::min(x1, x2) + g.view.x1, top = std::min(y1, y2) + g.view.y1;
    const int width = std::abs(x2 - x1) + 1, height = std::abs(y2 - y1) + 1;
    const int bytesPerPlane = (width + 7) / 8;

    uint8_t* out = static_cast<uint8_t*>(bitmap);
    const uint16_t lastX = static_cast<uint16_t>(width - 1), lastY = static_cast<uint16_t>(height - 1);
    const uint8_t header[HeaderSize] = {static_cast<uint8_t>(lastX), static_cast<uint8_t>(lastX >> 8),
                                        static_cast<uint8_t>(lastY), static_cast<uint8_t>(lastY >> 8), 0, 0};
    std::memcpy(out, header, HeaderSize);
    out += HeaderSize;

    for (int r = 0; r < height; ++r, out += 4 * bytesPerPlane) {
        const int y = top + r;
        if (y < 0 || y >= screen.height) {
            std::memset(out, 0, 4 * bytesPerPlane);
            continue;
        }
        const uint8_t* row = page + y * screen.width;
        for (int b = 0; b < bytesPerPlane; ++b) {
            const int x = left + 8 * b;
            const int count = std::min(8, width - 8 * b);
            uint64_t pixels = 0;
            if (count == 8 && x >= 0 && x + 8 <= screen.width) {
                std::memcpy(&pixels, row + x, 8);
            } else {
                // Off-screen pixels and the padding past the right edge read as 0.
                uint8_t part[8] = {};
                const int from = std::max(0, -x), to = std::min(count, screen.width - x);
                for (int k = from; k < to; ++k) part[k] = row[x + k];
                std::memcpy(&pixels, part, 8);
            }
            for (int p = 0; p < 4; ++p) out[p * bytesPerPlane + b] = PlaneByte(pixels, p);
        }
    }
}

void PutImage(int16_t x, int16_t y, const void* bitmap, int16_t op) {
    const GraphicsState& g = Graphics();
    if (!g.open || bitmap == nullptr) return;
    if (op != CopyPut) return Fail(GrError);
    const uint8_t* in = static_cast<const uint8_t*>(bitmap);
    const int width = (in[0] | in[1] << 8) + 1, height = (in[2] | in[3] << 8) + 1;
    const int bytesPerPlane = (width + 7) / 8;
    in += HeaderSize;

    Screen& screen = TheScreen();
    uint8_t* page = screen.pages[screen.activePage].data();
    const ClipBox clip = DrawingClip();
    const int left = x + g.view.x1, top = y + g.view.y1;
    // Only the blocks of eight that meet the clip box are unpacked.
    if (clip.Empty() || left + width - 1 < clip.x1 || left > clip.x2) return;
    const int firstBlock = std::max(0, (clip.x1 - left) / 8);
    const int lastBlock = std::min(bytesPerPlane - 1, (clip.x2 - left) / 8);

    for (int r = std::max(0, clip.y1 - top); r < height && top + r <= clip.y2; ++r) {
        const uint8_t* planes = in + static_cast<size_t>(r) * 4 * bytesPerPlane;
        uint8_t* row = page + (top + r) * screen.width;
        for (int b = firstBlock; b <= lastBlock; ++b) {
            const uint64_t pixels = Unpack(planes + b, bytesPerPlane);
            const int dx = left + 8 * b;
            const int count = std::min(8, width - 8 * b);
            if (count == 8 && dx >= clip.x1 && dx + 7 <= clip.x2) {
                std::memcpy(row + dx, &pixels, 8);
            } else {
                uint8_t part[8];
                std::memcpy(part, &pixels, 8);
                const int from = std::max(0, clip.x1 - dx), to = std::min(count, clip.x2 - dx + 1);
                for (int k = from; k < to; ++k) row[dx + k] = part[k];
            }
        }
    }
    screen.changed = true;
}

}  // namespace celestra
