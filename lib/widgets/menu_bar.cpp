/*
 * Keeps a menu of titled columns as linked lists, draws its bar and pull-downs and runs the choice
 * by keyboard or mouse. Init comes first, then SetTitle and SetItem build the lists; Chosen, asked
 * after an event, calls Select when F10 or a click on the bar asks for the menu. Select handles
 * the bar and passes an opened column to RunPullDowns, which works until an enabled item is picked
 * or the user leaves. Both share CurrentColumn and CurrentRow, from which Select fills Column and
 * Row. Done frees every node.
 */
#include "widgets/menu_bar.h"

#include <algorithm>
#include <string>

#include "config/global_hot_keys.h"
#include "platform/device.h"
#include "platform/graphics.h"
#include "platform/key_names.h"
#include "plot/screen_text.h"
#include "plot/view_port_state.h"
#include "session/area_store.h"
#include "session/graph_state.h"
#include "session/input.h"
#include "session/library_variables.h"
#include "widgets/fatal_paths.h"

namespace celestra {

namespace {

constexpr int kColumnSpacing = 90;  // pixels from one column's button to the next
constexpr int kBarRowEnd = 22;      // clicks above this row are on the bar
constexpr int kPullDownTop = 26;
constexpr int kItemHeight = 14;
constexpr uint8_t kMinWidth = 8, kWidthMargin = 4;
constexpr uint8_t kEnter = 13, kEsc = 27;
constexpr uint32_t kClickShownMs = 50;
constexpr char kTickMark = static_cast<char>(251);

int16_t I16(int v) { return static_cast<int16_t>(v); }

// Column 3 starts at x = 180. BarColumn divides by the same spacing, so a click at x = 200 gives
// 200 / 90 + 1 = 3.
int ColumnLeft(int column) { return (column - 1) * kColumnSpacing; }

// The column under a click on the bar, 0 when the click is beside the bar or past its buttons.
uint8_t BarColumn(int x, int y, uint8_t columnCount) {
    if (y >= kBarRowEnd || x / kColumnSpacing >= columnCount) return 0;
    return static_cast<uint8_t>(x / kColumnSpacing + 1);
}

}  // namespace

// The new node ends its list by pointing to the shared EndNode, not to null, so EndNode must exist
// before this is called.
TMenuNode* TMenu::NewNode() {
    TMenuNode* node = new TMenuNode;
    node->Next = EndNode;
    return node;
}

void TMenu::Init() {
    // Frees the lists of an earlier Init, which would be lost once EndNode and Heads are
    // overwritten.
    Done();
    EndNode = new TMenuNode;
    // The end node points to itself, so following Next never yields null. A head equal to EndNode
    // marks a column that has not been made.
    EndNode->Next = EndNode;
    Heads.fill(EndNode);
    Column = 0;
    Row = 0;
    Background = 1;
    Foreground = 15;
    DisabledText = 9;
    DisabledOnBar = 11;
    Shown = false;
    CurrentColumn = 1;
    CurrentRow.fill(1);
    ColumnCount = 0;
    ItemCount.fill(0);
    Width.fill(0);
}

void TMenu::Ready(const char* operation) const {
    if (EndNode == nullptr) WidgetError(std::string("TMenu.") + operation + ": the menu has not been initialised");
}

// Fills gaps as well: a title for column 3 in an empty menu also makes blank titles for columns 1
// and 2, so each column up to ColumnCount has a node of its own.
void TMenu::MakeTitles(uint8_t column) {
    for (int i = 0; i < column; ++i)
        if (Heads[i] == EndNode) Heads[i] = NewNode();
    ColumnCount = std::max(ColumnCount, column);
}

void TMenu::SetTitle(uint8_t column, std::string_view text) {
    Ready("SetTitle");
    if (column < 1 || column > kMenuColumns) return;
    MakeTitles(column);
    TMenuNode* title = Heads[column - 1];
    title->Text = text.substr(0, kMenuTextChars);
    title->Enabled = true;
}

// Row 0 is the title node and items start at row 1. Rows skipped on the way are created blank, so
// SetItem(2, 3, ...) on an empty column makes three items and ItemCount stays equal to the length
// of the list.
void TMenu::SetItem(uint8_t column, uint8_t row, std::string_view text) {
    Ready("SetItem");
    if (column < 1 || column > kMenuColumns) return;
    if (Heads[column - 1] == EndNode) MakeTitles(column);
    TMenuNode* node = Heads[column - 1];
    for (int k = 0; k < row; ++k) {
        if (node->Next == EndNode) node->Next = NewNode();
        node = node->Next;
    }
    node->Text = text.substr(0, kMenuTextChars);
    node->Enabled = true;
    ItemCount[column - 1] = std::max(ItemCount[column - 1], row);
}

// Finds a node without creating it, with row 0 as the title. The null for a column or row that
// does not exist is what makes SetEnabled and SetTicked ignore such calls.
TMenuNode* TMenu::Node(uint8_t column, uint8_t row) const {
    if (EndNode == nullptr || column < 1 || column > kMenuColumns || Heads[column - 1] == EndNode) return nullptr;
    TMenuNode* node = Heads[column - 1];
    for (int k = 0; k < row; ++k) {
        if (node->Next == EndNode) return nullptr;
        node = node->Next;
    }
    return node;
}

void TMenu::SetEnabled(uint8_t column, uint8_t row, bool flag) {
    if (TMenuNode* node = Node(column, row)) node->Enabled = flag;
}

void TMenu::SetTicked(uint8_t column, uint8_t row, bool flag) {
    if (TMenuNode* node = Node(column, row)) node->Ticked = flag;
}

// A tick on the title shows nowhere on the bar; it marks the column as a one-of-many group, in
// which Select moves the tick to the item chosen.
void TMenu::TickItem(uint8_t column, uint8_t row) {
    SetTicked(column, 0, true);
    SetTicked(column, row, true);
}

void TMenu::Display() {
    Ready("Display");
    GraphState state;
    SaveGraphState(state);
    SetDefaultGraphState();
    Shown = true;
    CurrentColumn = 1;
    CurrentRow.fill(1);
    for (int c = 0; c < ColumnCount; ++c) {
        size_t longest = kMinWidth;
        for (const TMenuNode* item = Heads[c]->Next; item != EndNode; item = item->Next)
            longest = std::max(longest, item->Text.size());
        // Widths are in characters of eight pixels: a longest item of 12 characters gives 12 + 4 =
        // 16, or 128 pixels. The margin includes the two characters DrawLine puts before the text.
        // Since widths are worked out here alone, a longer item added later needs another Display.
        Width[c] = static_cast<uint8_t>(longest + kWidthMargin);
    }
    DrawBar(0);
    RestoreGraphState(state);
}

// Draws every button again and lights the one given; 0 matches no column and leaves them all
// unlit.
void TMenu::DrawBar(uint8_t highlighted) {
    ShowTitle("");
    SelectFullScreen();
    HideMouse();
    SetTextJustify(CenterText, CenterText);
    for (int c = 1; c <= ColumnCount; ++c) {
        const int centre = kColumnSpacing * c - 50;
        const bool lit = c == highlighted;
        SetColor(Foreground);
        SetFillStyle(SolidFill, lit ? Foreground : Background);
        Bar3D(I16(centre - 5 * CharWidth), 4, I16(centre + 5 * CharWidth), 20, 3, true);
        SetColor(lit ? Background : Foreground);
        OutTextXY(I16(centre), 12, Heads[c - 1]->Text);
    }
    // DrawLine places its text by the top left corner, so the centring must not outlast the
    // titles.
    SetTextJustify(LeftText, TopText);
    ShowMouse();
}

void TMenu::DrawLine(const TMenuNode& item, int row, bool highlighted) {
    if (highlighted) {
        SetColor(item.Enabled ? Background : DisabledOnBar);
    } else {
        SetColor(item.Enabled ? Foreground : DisabledText);
    }
    std::string line(item.Ticked ? std::string{kTickMark, ' '} : std::string("  "));
    line += item.Text;
    OutTextXY(3, I16((row - 1) * kItemHeight + 4), line);
}

// A previous of 0 draws the whole pull-down; any other value repaints just that row and the
// current one. pick goes in as the wish to choose and comes back false when the current item is
// disabled, which keeps the menu open.
void TMenu::DrawPullDown(uint8_t previous, bool& pick) {
    const uint8_t c = CurrentColumn;
    const int items = ItemCount[c - 1];
    // Leaves pick untouched, so Enter on a column that has no items still chooses it.
    if (items == 0) return;
    const int width = Width[c - 1] * 8, current = CurrentRow[c - 1];
    const auto strip = [&](int row, int16_t color) {
        SetFillStyle(SolidFill, color);
        Bar(3, I16((row - 1) * kItemHeight + 2), I16(width - 3), I16(row * kItemHeight - 2));
    };
    HideMouse();
    SetViewPort(I16(ColumnLeft(c)), kPullDownTop, I16(ColumnLeft(c) + width), I16(items * kItemHeight + kPullDownTop),
                true);
    if (previous == 0) {
        SetFillStyle(SolidFill, Background);
        SetColor(Foreground);
        Bar3D(0, 0, I16(width), I16(items * kItemHeight), 3, true);
        strip(current, Foreground);
        int row = 1;
        for (const TMenuNode* item = Heads[c - 1]->Next; item != EndNode; item = item->Next, ++row)
            DrawLine(*item, row, row == current);
    } else {
        // The old strip goes first: on Enter both rows are the same, and the highlight has to be
        // painted last.
        strip(previous, Background);
        strip(current, Foreground);
        if (const TMenuNode* item = Node(c, previous)) DrawLine(*item, previous, previous == current);
        if (const TMenuNode* item = Node(c, static_cast<uint8_t>(current))) DrawLine(*item, current, true);
    }
    SelectFullScreen();
    ShowMouse();
    if (pick) {
        const TMenuNode* item = current >= 1 ? Node(c, static_cast<uint8_t>(current)) : nullptr;
        pick = item != nullptr && item->Enabled;
    }
}

// Wraps round at both ends: with four columns, a step of -1 from column 1 gives (0 - 1 + 4) % 4 +
// 1 = 4. ColumnCount must not be 0 here, which Select makes sure of by returning early.
void TMenu::StepColumn(int step) {
    CurrentColumn = static_cast<uint8_t>((CurrentColumn - 1 + step + ColumnCount) % ColumnCount + 1);
}

// Each outer pass opens one column, and the inner loop runs until a pick, an exit or a move to
// another column. leave is set by Esc or by a click outside both the bar and the pull-down.
void TMenu::RunPullDowns(bool& leave) {
    Device& device = TheDevice();
    bool pick = false;
    do {
        const uint8_t c = CurrentColumn;
        const int left = ColumnLeft(c);
        AreaStore under;
        // The area reaches three pixels beyond the pull-down above and to the right, for the
        // raised edge that Bar3D draws with depth 3.
        SaveArea(I16(left), 23, I16(left + Width[c - 1] * 8 + 3), I16(ItemCount[c - 1] * kItemHeight + kPullDownTop),
                 under);
        DrawPullDown(0, pick);
        // A column without items has no last row: moving up or to the end keeps it on row 1.
        const auto lastRow = [&] { return std::max<uint8_t>(ItemCount[c - 1], 1); };
        // Refers to the column opened in this pass even after CurrentColumn has moved on, so each
        // column remembers its own row.
        uint8_t& row = CurrentRow[c - 1];
        do {
            int16_t x = 0, y = 0;
            if (device.KeyWaiting()) {
                const uint8_t previous = row;
                const uint8_t key = device.ReadKey();
                if (key == kEsc) {
                    leave = true;
                } else if (key == kEnter) {
                    // Only a wish so far; the DrawPullDown call below withdraws it if the item is
                    // disabled.
                    pick = true;
                } else if (key == 0) {
                    // An extended key arrives as two reads, a 0 and then its scan code.
                    const uint8_t code = device.ReadKey();
                    switch (code) {
                        case scan::Left: StepColumn(-1); break;
                        case scan::Right: StepColumn(1); break;
                        case scan::Up: row = row <= 1 ? lastRow() : row - 1; break;
                        case scan::Down: row = row >= ItemCount[c - 1] ? 1 : row + 1; break;
                        case scan::Home:
                        case scan::PgUp: row = 1; break;
                        case scan::End:
                        case scan::PgDn: row = lastRow(); break;
                        default: break;
                    }
                    GlobalHotKeys(code);
                }
                // After a move to another column there is nothing to repaint, since this pull-down
                // is about to be removed.
                if (CurrentColumn == c) DrawPullDown(previous, pick);
            } else if (MousePressed(x, y)) {
                if (const uint8_t column = BarColumn(x, y, ColumnCount)) {
                    CurrentColumn = column;
                    // A clicked title without items is itself the command, so it counts as picked
                    // at once.
                    pick = ItemCount[column - 1] == 0;
                } else if (left < x && x < left + Width[c - 1] * 8 && kPullDownTop < y &&
                           y < ItemCount[c - 1] * kItemHeight + kPullDownTop) {
                    // A click at y = 60 gives (60 - 26) / 14 + 1 = 3. The bounds tested above keep
                    // the result between 1 and ItemCount.
                    row = static_cast<uint8_t>((y - kPullDownTop) / kItemHeight + 1);
                    pick = true;
                    // A full drawing, because the old row number has just been overwritten. On a
                    // disabled item the highlight moves there but pick becomes false again.
                    DrawPullDown(0, pick);
                    device.Delay(kClickShownMs);
                } else {
                    leave = true;
                }
            }
        } while (!pick && !leave && CurrentColumn == c);
        DrawBar(CurrentColumn);
        RestoreArea(I16(left), 23, under);
    } while (!pick && !leave);
}

bool TMenu::Select() {
    Ready("Select");
    if (ColumnCount == 0) return false;  // nothing to highlight or choose
    GraphState state;
    SaveGraphState(state);
    SetDefaultGraphState();
    ShowMouse();
    bool leave = false;
    // Display sets the current column and rows back to 1, so it runs only when the menu is not yet
    // shown; later calls start where the last one ended.
    if (!Shown) Display();
    bool open = false;
    DrawBar(CurrentColumn);
    // A click on the bar that brought the menu here is its first event.
    if (Event.MouseY > kBarRowEnd) CheckForEvents();
    do {
        if (Event.ExtendedKey) {
            switch (Event.Key) {
                case scan::Left: StepColumn(-1); break;
                case scan::Right: StepColumn(1); break;
                case scan::Home:
                case scan::PgUp: CurrentColumn = 1; break;
                case scan::End:
                case scan::PgDn: CurrentColumn = ColumnCount; break;
                case scan::Down: open = true; break;
                default: break;
            }
            GlobalHotKeys(Event.Key);
            DrawBar(CurrentColumn);
        } else if (Event.KeyPressed) {
            leave = Event.Key == kEsc;
            open = Event.Key == kEnter;
            DrawBar(CurrentColumn);
        } else if (Event.MouseClicked) {
            if (const uint8_t column = BarColumn(Event.MouseX, Event.MouseY, ColumnCount)) {
                CurrentColumn = column;
                DrawBar(CurrentColumn);
                open = true;
            } else {
                leave = true;
            }
        }
        CheckForEvents();
    } while (!open && !leave);

    // A column with a title and no items works as a command: opened from the bar, it is chosen.
    if (ItemCount[CurrentColumn - 1] > 0 && !leave) RunPullDowns(leave);

    DrawBar(0);
    // Column and Row are set after Esc as well, so they mean a choice only when the result is
    // true. A column without items reports row 1.
    Column = CurrentColumn;
    Row = CurrentRow[Column - 1];
    // In a group marked by TickItem the tick follows the choice: picking row 3 ticks the third
    // item and clears the others.
    if (!leave && Heads[Column - 1]->Ticked) {
        int r = 1;
        for (TMenuNode* item = Heads[Column - 1]->Next; item != EndNode; item = item->Next, ++r)
            item->Ticked = r == Row;
    }
    RestoreGraphState(state);
    return !leave;
}

bool TMenu::Chosen() {
    // Worked out before Select runs, because Select polls for events and so replaces Event.
    const bool asked = (Event.ExtendedKey && Event.Key == scan::F10) || (Event.MouseClicked && Event.MouseY < kBarRowEnd);
    const bool result = asked && Select();
    if (Event.ExtendedKey) GlobalHotKeys(Event.Key);
    return result;
}

void TMenu::Done() {
    // Lets Init call this on a menu that has no lists, and makes a second Done do nothing.
    if (EndNode == nullptr) return;
    for (TMenuNode* head : Heads) {
        TMenuNode* node = head;
        while (node != EndNode) {
            TMenuNode* next = node->Next;
            delete node;
            node = next;
        }
    }
    // Deleted last, since the loops above compare against it to find the end of each list. The
    // null then makes Ready stop any later use until Init runs again.
    delete EndNode;
    EndNode = nullptr;
    Heads.fill(nullptr);
    ColumnCount = 0;
    ItemCount.fill(0);
    Shown = false;
}

}  // namespace celestra
