#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace celestra {

constexpr int kMenuColumns = 7;
constexpr size_t kMenuTextChars = 35;

// A title or an item of a menu column.
struct TMenuNode {
    std::string Text;  // at most 35 characters
    bool Enabled = false;
    bool Ticked = false;  // on a title node: the column is a tick column
    TMenuNode* Next = nullptr;
};

// The menu bar across the top of the screen: up to seven column buttons, each with a pull-down
// list of items. F10 or a click on the bar opens it; Select runs it until an item is chosen or
// the user leaves. Disabled items cannot be chosen; in a tick column the chosen item becomes the
// only ticked one. Column c (1..7) is the entry c - 1 of Heads, CurrentRow, ItemCount and Width;
// each column is a list of its title node (row 0) and items 1, 2, ... ending at the shared
// EndNode. The menu owns its nodes: Done releases them, and Init must come before any use.
struct TMenu {
    uint8_t Column = 0;  // the last choice
    uint8_t Row = 0;
    int16_t Background = 1;     // face of buttons and pull-downs, text under the highlight
    int16_t Foreground = 15;    // outlines, text, the highlight bar
    int16_t DisabledText = 9;   // a disabled item on the face
    int16_t DisabledOnBar = 11; // a disabled item under the highlight
    std::array<TMenuNode*, kMenuColumns> Heads{};
    TMenuNode* EndNode = nullptr;  // its Next is itself
    bool Shown = false;
    uint8_t CurrentColumn = 1;
    std::array<uint8_t, kMenuColumns> CurrentRow{};
    uint8_t ColumnCount = 0;
    std::array<uint8_t, kMenuColumns> ItemCount{};
    std::array<uint8_t, kMenuColumns> Width{};  // characters, set by Display

    TMenu() = default;
    TMenu(const TMenu&) = delete;
    TMenu& operator=(const TMenu&) = delete;
    ~TMenu() { Done(); }

    // An empty menu with the standard colours; whatever the menu held before is released.
    void Init();
    // Columns 1..7; earlier columns without a title get an empty one. Other columns are ignored.
    void SetTitle(uint8_t column, std::string_view text);
    // Rows skipped over become empty disabled items; row 0 is the title. A column without a
    // title gets an empty one, as SetTitle gives.
    void SetItem(uint8_t column, uint8_t row, std::string_view text);
    // Rows that do not exist are ignored.
    void SetEnabled(uint8_t column, uint8_t row, bool flag);
    void SetTicked(uint8_t column, uint8_t row, bool flag);
    // Makes the column a tick column and ticks the item.
    void TickItem(uint8_t column, uint8_t row);
    // Widths, the highlight back on column 1 and row 1 everywhere, the bar drawn.
    void Display();
    // Modal: true on a choice, with Column and Row set; on leaving they hold the highlight.
    bool Select();
    // After CheckForEvents: runs Select on F10 or a click on the bar, and gives the event's
    // extended key to the library's Alt commands.
    bool Chosen();
    void Done();

private:
    void Ready(const char* operation) const;  // ends the program when Init has not run
    TMenuNode* NewNode();
    void MakeTitles(uint8_t column);
    // The node of the row (0: the title); null when the column or the row does not exist.
    TMenuNode* Node(uint8_t column, uint8_t row) const;
    void DrawBar(uint8_t highlighted);
    // The pull-down of CurrentColumn: in full when previous is 0, else only rows previous and
    // current. A pending pick stands only on an enabled item.
    void DrawPullDown(uint8_t previous, bool& pick);
    void DrawLine(const TMenuNode& item, int row, bool highlighted);
    // One column left (-1) or right (1), wrapping round.
    void StepColumn(int step);
    // The pull-downs, one column after another as the user moves, until a pick or leave.
    void RunPullDowns(bool& leave);
};

}  // namespace celestra
