#include "plot/pages.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "drawing_snapshot.h"
#include "headless_fixture.h"
#include "plot/view_port_state.h"
#include "session/library_variables.h"

namespace celestra {
namespace {

class PagesTest : public testing::HeadlessTest {
protected:
    // The two-page mode, as a module asks for it before graphics start.
    bool StartTwoPages() {
        StartLibrary();
        bool flag = false;
        UseTwoPages(flag);
        EXPECT_TRUE(flag);
        EXPECT_EQ(GraphDriver, 9);
        EXPECT_EQ(GraphMode, 1);
        OpenGraphics();
        return flag;
    }
    static std::vector<uint8_t>& Page(int p) { return TheScreen().pages[static_cast<size_t>(p)]; }
    static void FillPage(int p, uint8_t c) { std::fill(Page(p).begin(), Page(p).end(), c); }
    static bool PageIs(int p, uint8_t c) {
        return std::all_of(Page(p).begin(), Page(p).end(), [c](uint8_t v) { return v == c; });
    }
};

TEST_F(PagesTest, TwoPageModeIs640By350WithTwoPages) {
    StartTwoPages();
    EXPECT_EQ(GetMaxX(), 639);
    EXPECT_EQ(GetMaxY(), 349);
    EXPECT_EQ(TheScreen().pages.size(), 2u);
    CloseGraphics();
    EXPECT_EQ(GraphDriver, 0);
    EXPECT_EQ(GraphMode, 2);
}

TEST_F(PagesTest, FlipAndClearShowsThePageDrawnAndClearsTheOther) {
    bool flag = StartTwoPages();
    FillPage(0, 5);
    FillPage(1, 6);
    FlipPagesAndClear(flag);
    EXPECT_FALSE(flag);
    EXPECT_EQ(GetVisualPage(), 0);
    EXPECT_EQ(GetActivePage(), 1);
    EXPECT_TRUE(PageIs(0, 5));
    EXPECT_TRUE(PageIs(1, 0));
    FillPage(1, 6);
    FlipPagesAndClear(flag);
    EXPECT_TRUE(flag);
    EXPECT_EQ(GetVisualPage(), 1);
    EXPECT_EQ(GetActivePage(), 0);
    EXPECT_TRUE(PageIs(0, 0));
    EXPECT_TRUE(PageIs(1, 6));
}

TEST_F(PagesTest, PageChoicesFollowTheFlag) {
    bool flag = StartTwoPages();
    struct Case {
        void (*op)(bool&);
        bool flagBefore, flagAfter;
        int visual, active;
    } cases[] = {
        {[](bool& f) { SetPages(f); }, true, true, 1, 0},
        {[](bool& f) { SetPages(f); }, false, false, 0, 1},
        {[](bool& f) { FlipPages(f); }, true, false, 0, 1},
        {[](bool& f) { UsePage(f); }, true, true, 1, 1},
        {[](bool& f) { UsePage(f); }, false, false, 0, 0},
        {[](bool& f) { ResetPages(f); }, false, true, 0, 0},
    };
    for (const Case& c : cases) {
        SetVisualPage(1 - static_cast<int16_t>(c.visual));
        SetActivePage(1 - static_cast<int16_t>(c.active));
        flag = c.flagBefore;
        c.op(flag);
        EXPECT_EQ(flag, c.flagAfter);
        EXPECT_EQ(GetVisualPage(), c.visual);
        EXPECT_EQ(GetActivePage(), c.active);
    }
}

TEST_F(PagesTest, CopyActivePageCopiesEveryColumnAndKeepsTheDrawingSide) {
    for (bool flag : {true, false}) {
        StartTwoPages();
        SetPages(flag);
        const int drawing = flag ? 0 : 1, shown = flag ? 1 : 0;
        testing::PaintBusyScreen();
        FillPage(shown, 0);
        ViewPorts[2] = {100, 50, 300, 150};
        CurrentViewPort = 5;
        CopyActivePage(2, flag);
        EXPECT_EQ(Page(shown), Page(drawing)) << "flag " << flag;
        EXPECT_EQ(GetActivePage(), drawing);
        EXPECT_EQ(GetVisualPage(), shown);
        EXPECT_EQ(CurrentViewPort, 5);
        ViewPortType v;
        GetViewSettings(v);
        EXPECT_EQ(v.x1, 100);
        EXPECT_EQ(v.y1, 50);
        EXPECT_EQ(v.x2, 300);
        EXPECT_EQ(v.y2, 150);
        EXPECT_EQ(TempFileCount, 0);
        CloseGraphics();
    }
}

// With one page the drawing page is the shown page; each half then goes through a strip file.
TEST_F(PagesTest, CopyActivePageWithOnePageLeavesThePictureAndNoFiles) {
    StartGraphics();
    testing::PaintBusyScreen();
    const std::vector<uint8_t> before = Page(0);
    CopyActivePage(0, true);
    EXPECT_EQ(Page(0), before);
    EXPECT_EQ(TempFileCount, 0);
    for (const auto& entry : std::filesystem::directory_iterator(TempDir))
        EXPECT_NE(entry.path().filename().string().rfind("Temp", 0), 0u) << entry.path();
}

}  // namespace
}  // namespace celestra
