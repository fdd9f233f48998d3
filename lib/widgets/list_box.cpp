/*
 * Runs a modal list in the middle of the screen and returns the number of the entry picked. The
 * slider holds the position: each pass of the loop polls it, converts its value to an entry number
 * and lets Rows repaint when that number has changed. A click on a row bypasses the slider and
 * takes the entry from the row's place on the screen. The saved drawing state is restored at the
 * end, while the picture of the list stays.
 */
#include "widgets/list_box.h"

#include <algorithm>
#include <string_view>

#include "platform/device.h"
#include "platform/graphics.h"
#include "session/graph_state.h"
#include "session/input.h"
#include "session/library_variables.h"
#include "session/rounding.h"
#include "widgets/rect_helpers.h"
#include "widgets/slider.h"

namespace celestra {

namespace {

constexpr int16_t kRows = 12;
constexpr int16_t kBoxColor = 8, kTextColor = 15;
constexpr uint8_t kEnter = 13, kEsc = 27;
constexpr uint32_t kPickedMs = 500;

int16_t I16(int v) { return static_cast<int16_t>(v); }

// A window of twelve rows onto the entries, top_ being the entry in the first row. It keeps a
// reference to the entries, so they must outlive it.
class Rows {
public:
    Rows(const Rect& box, int16_t count, const ListEntries& entries) : box_(box), count_(count), entries_(entries) {}

    // Repaints only the two rows that change while the list does not scroll.
    void Draw(int16_t choice, int16_t previous) {
        SetViewPort(box_.X1, box_.Y1, box_.X2, box_.Y2, true);
        const int16_t oldTop = top_;
        if (choice < top_) top_ = choice;
        // Scrolls just far enough to put the choice in the last row: with top_ 1, choice 13 gives
        // 13 - 12 + 1 = 2.
        if (choice >= top_ + kRows) top_ = I16(choice - kRows + 1);
        HideMouse();
        if (top_ == oldTop) {
            // The old row is painted first, so when both are the same row, as after a click on the
            // current entry, it ends up highlighted.
            Row(I16(previous - top_ + 1), false);
            Row(I16(choice - top_ + 1), true);
        } else {
            for (int16_t r = 1; r <= kRows; ++r) Row(r, top_ + r - 1 == choice);
        }
        ShowMouse();
        SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
    }
    int16_t Top() const { return top_; }

private:
    void Row(int16_t r, bool selected) {
        if (r < 1 || r > kRows) return;
        const int entry = top_ + r - 1;
        SetFillStyle(SolidFill, selected ? kTextColor : kBoxColor);
        Bar(3, I16((r - 1) * RowHeight + 2), I16(box_.X2 - box_.X1 - 3), I16(r * RowHeight - 2));
        // The bar is painted before this test, so a row past the count is blank but can still show
        // the highlight.
        if (entry > count_) return;
        SetColor(selected ? kBoxColor : kTextColor);
        OutTextXY(3, I16((r - 1) * RowHeight + 8), std::string_view(entries_[entry - 1]).substr(0, kListBoxChars));
    }

    Rect box_;
    int16_t count_;
    const ListEntries& entries_;
    int16_t top_ = 2;  // past entry 1, so that the first drawing is a full one
};

}  // namespace

bool ListBox(int16_t& choice, int16_t count, const ListEntries& entries) {
    // Keeps the entry numbers that Row looks up within the 200 elements of the array.
    count = std::clamp<int16_t>(count, 0, kListBoxEntries);
    GraphState state;
    SaveGraphState(state);
    SetDefaultGraphState();
    const int16_t width = I16(14 * CharWidth), height = I16(kRows * RowHeight);
    const int16_t right = I16((GetMaxX() + width) / 2 - 1), top = I16((GetMaxY() - height) / 2);
    const Rect box{I16(right - width), top, right, I16(top + height)};
    HideMouse();
    SetFillStyle(SolidFill, kBoxColor);
    Bar(box.X1, box.Y1, box.X2, box.Y2);
    Rectangle(box.X1, box.Y1, box.X2, box.Y2);
    ShowMouse();

    // An empty list still gets a working slider; Enter on it gives a choice past the count.
    const int16_t span = std::max<int16_t>(count, 1);
    const double maxX = GetMaxX(), maxY = GetMaxY();
    TSlider slider;
    // The extra 0.01 keeps the upper bound above the lower one when there is a single entry.
    slider.Init(1, span + 0.01, span, (box.X2 + 1) / maxX, 1 - box.Y2 / maxY, 1 - box.Y1 / maxY, -1, "", "", "",
                true);
    slider.Step = 1;
    slider.Draw();
    choice = 1;
    CheckForEvents();

    Rows rows(box, count, entries);
    int16_t drawn = 0;
    bool picked = false, cancelled = false;
    do {
        if (choice != drawn) rows.Draw(choice, drawn);
        CheckForEvents();
        drawn = choice;
        // The slider's scale runs against the list: of 30 entries, value 30 is entry 1 and value
        // 28 is entry 30 - 28 + 1 = 3.
        choice = I16(span - Round(slider.Poll()) + 1);
        if (Event.MouseClicked && PtInRect({Event.MouseX, Event.MouseY}, box)) {
            // Top() is the first entry of the list as last drawn, which is what the user clicked
            // on. With Top() 5, a click in the third row gives 5 + 2 = 7.
            choice = I16(rows.Top() + (Event.MouseY - box.Y1) * kRows / height);
            picked = true;
            // The loop ends after this pass, so the clicked row is highlighted here and held for
            // half a second to be seen.
            rows.Draw(choice, drawn);
            TheDevice().Delay(kPickedMs);
        } else if (Event.KeyPressed && !Event.ExtendedKey) {
            cancelled = Event.Key == kEsc;
            picked = Event.Key == kEnter;
        }
    } while (!picked && !cancelled);
    RestoreGraphState(state);
    return !cancelled;
}

}  // namespace celestra
