#include "platform/text_screen.h"

#include <algorithm>
#include <cstring>

#include "platform/font_data.h"
#include "platform/graphics_state.h"

namespace celestra {

namespace {
constexpr uint8_t kText = 7;  // light grey, as a PC's text screen
constexpr uint8_t kBackground = 0;
constexpr int kWidth = TextScreen::kColumns * TextScreen::kCellWidth;
constexpr int kHeight = TextScreen::kRows * TextScreen::kCellHeight;
}  // namespace

TextScreen::TextScreen() {
    for (auto& row : cells_) row.fill(' ');
    picture_.width = kWidth;
    picture_.height = kHeight;
    picture_.pages.assign(1, std::vector<uint8_t>(static_cast<size_t>(kWidth) * kHeight, kBackground));
    ResetColours(picture_);
    DrawCell(0, 0);
    picture_.changed = true;
}

void TextScreen::DrawCell(int row, int column) {
    const uint8_t* glyph = BitmapFont[static_cast<uint8_t>(cells_[row][column])];
    uint8_t* pixels = picture_.pages[0].data();
    for (int y = 0; y < kCellHeight; ++y) {
        uint8_t bits = glyph[y / 2];
        // The cursor is a line under the cell, as on a PC.
        if (row == row_ && column == column_ && y >= kCellHeight - 2) bits = 0xFF;
        uint8_t* out = pixels + static_cast<size_t>(row * kCellHeight + y) * kWidth + column * kCellWidth;
        for (int x = 0; x < kCellWidth; ++x) out[x] = (bits & (0x80 >> x)) != 0 ? kText : kBackground;
    }
    picture_.changed = true;
}

void TextScreen::MoveCursor(int row, int column) {
    const int oldRow = row_, oldColumn = column_;
    row_ = row;
    column_ = column;
    DrawCell(oldRow, oldColumn);
    DrawCell(row_, column_);
}

void TextScreen::NewLine() {
    if (row_ + 1 < kRows) {
        MoveCursor(row_ + 1, 0);
        return;
    }
    std::move(cells_.begin() + 1, cells_.end(), cells_.begin());
    cells_.back().fill(' ');
    uint8_t* pixels = picture_.pages[0].data();
    const size_t rowBytes = static_cast<size_t>(kCellHeight) * kWidth;
    std::memmove(pixels, pixels + rowBytes, rowBytes * (kRows - 1));
    std::memset(pixels + rowBytes * (kRows - 1), kBackground, rowBytes);
    column_ = 0;
    DrawCell(row_, 0);
}

void TextScreen::Put(char c) {
    cells_[row_][column_] = c;
    if (column_ + 1 < kColumns) {
        MoveCursor(row_, column_ + 1);
    } else {
        DrawCell(row_, column_);
        NewLine();
    }
}

void TextScreen::Write(std::string_view text) {
    for (char c : text) {
        if (c == '\n') {
            NewLine();
        } else if (c == '\r') {
            MoveCursor(row_, 0);
        } else if (c == '\t') {
            do Put(' ');
            while (column_ % 8 != 0);
        } else {
            Put(c);
        }
    }
}

bool TextScreen::TypeKey(std::string& line, uint8_t code, size_t maxLength) {
    if (code == 13) {
        NewLine();
        return true;
    }
    if (code == 8) {
        if (line.empty()) return false;
        line.pop_back();
        // A line longer than a row went on at the start of the next one.
        const int row = column_ > 0 ? row_ : std::max(row_ - 1, 0);
        const int column = column_ > 0 ? column_ - 1 : kColumns - 1;
        cells_[row][column] = ' ';
        MoveCursor(row, column);
        return false;
    }
    if (code >= 32 && line.size() < maxLength) {
        line.push_back(static_cast<char>(code));
        Put(static_cast<char>(code));
    }
    return false;
}

void TextScreen::ReadLine(const std::function<uint8_t()>& readKey, std::string& line, size_t maxLength) {
    line.clear();
    for (;;) {
        const uint8_t code = readKey();
        if (code == 0) {
            readKey();  // extended keys mean nothing in a typed line
            continue;
        }
        if (TypeKey(line, code, maxLength)) return;
    }
}

}  // namespace celestra
