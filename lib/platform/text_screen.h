#pragma once
// The text screen a window shows while graphics mode is off: 80 columns and 30 rows of the
// 8 x 8 font, each font row drawn twice (cells of 8 x 16 pixels), light grey on black, on a
// 640 x 480 picture of colour numbers.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace celestra {

class TextScreen {
public:
    static constexpr int kColumns = 80;
    static constexpr int kRows = 30;
    static constexpr int kCellWidth = 8;
    static constexpr int kCellHeight = 16;

    TextScreen();

    // Writes at the cursor: a line end goes to the start of the next row, a carriage return
    // to the start of the row, a tab to the next multiple of 8 columns; a full row goes on in
    // the next, and the rows move up past the last one.
    void Write(std::string_view text);
    // One key of a line being typed at the cursor: a printable character is added while the
    // line is shorter than maxLength, Backspace takes the last one back, Enter ends the line
    // and the row (true).
    bool TypeKey(std::string& line, uint8_t code, size_t maxLength);
    // A whole typed line, its keys from readKey; extended keys (0 and a scan code) are skipped.
    void ReadLine(const std::function<uint8_t()>& readKey, std::string& line, size_t maxLength);

    // The picture, always up to date; its changed flag is set by every change.
    Screen& Picture() { return picture_; }
    // The text of a row 0..29, blanks included.
    std::string_view Row(int row) const { return {cells_[row].data(), kColumns}; }

private:
    void Put(char c);
    void NewLine();
    void DrawCell(int row, int column);
    void MoveCursor(int row, int column);

    std::array<std::array<char, kColumns>, kRows> cells_{};
    int row_ = 0;
    int column_ = 0;
    Screen picture_;
};

}  // namespace celestra
