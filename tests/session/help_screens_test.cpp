#include "session/help_screens.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "drawing_snapshot.h"
#include "headless_fixture.h"
#include "message_box_shot.h"
#include "notice_capture.h"
#include "platform/png_writer.h"
#include "png_reader.h"
#include "session/help_file.h"
#include "session/input.h"
#include "session/library_variables.h"

namespace celestra {
namespace {

using testing::CapturedNotices;
using testing::DrawingSnapshot;
using testing::ShotPath;

constexpr int kBoxW = 409, kBoxH = 307;

// A page whose every line can be told apart from the others on the screen.
HelpText NumberedPage(const std::string& tag) {
    HelpText page;
    for (size_t i = 0; i < page.size(); ++i) page[i] = tag + " line " + std::to_string(i + 1);
    return page;
}

class HelpScreensTest : public testing::HeadlessTest {
protected:
    void SetUp() override {
        dir_ = std::filesystem::path(::testing::TempDir()) / ("celestra-help-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        home_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        std::filesystem::current_path(home_);
        std::filesystem::remove_all(dir_);
        HeadlessTest::TearDown();
    }

    // A script that shoots the page while it waits and then closes it with the closer.
    static std::string ShootAndClose(std::string_view closer = "key Enter") {
        return "wait 300\nshot " + ShotPath("page.png") + "\n" + std::string(closer) + "\n";
    }
    void StartOnBusyScreen(std::string_view script) {
        StartGraphics(script);
        testing::PaintBusyScreen();
        testing::SetOddDrawingState();
    }

    // The shot must show the screen as it was with the page drawn over it at (left, top), the
    // box face in the help page's green.
    static void ExpectPageInShot(int left, int top, const HelpText& page) {
        const Screen saved = TheScreen();
        GraphState state;
        SaveGraphState(state);
        SetDefaultGraphState();
        SetViewPort(static_cast<int16_t>(left), static_cast<int16_t>(top), static_cast<int16_t>(left + kBoxW),
                    static_cast<int16_t>(top + kBoxH), true);
        SetFillStyle(SolidFill, 2);
        Bar(0, 0, kBoxW, kBoxH);
        SetLineStyle(SolidLn, 0, ThickWidth);
        Rectangle(1, 1, kBoxW - 1, kBoxH - 1);
        for (size_t i = 0; i < page.size(); ++i)
            OutTextXY(5, static_cast<int16_t>(5 + 12 * i), std::string_view(page[i]).substr(0, 50));
        RestoreGraphState(state);
        SetRGBPalette(2, 0, 24, 7);
        const std::string shot = ShotPath("page.png"), expectedPath = ShotPath("expected-page.png");
        std::string error;
        ASSERT_TRUE(WritePng(expectedPath, TheScreen(), error)) << error;
        TheScreen() = saved;

        testing::RgbPicture seen, expected;
        ASSERT_TRUE(testing::ReadPng(shot, seen)) << shot;
        ASSERT_TRUE(testing::ReadPng(expectedPath, expected));
        ASSERT_EQ(seen.rgb.size(), expected.rgb.size());
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < seen.rgb.size(); ++i)
            if (seen.rgb[i] != expected.rgb[i] && differing++ == 0) first = i / 3;
        EXPECT_EQ(differing, 0u) << "first at (" << first % 640 << ", " << first / 640 << ")";
        std::remove(shot.c_str());
        std::remove(expectedPath.c_str());
    }

    // Everything as before the page, with palette entry 2 at the colour a page leaves.
    void ExpectAllGiveBack(const DrawingSnapshot& before) {
        testing::ExpectSameDrawing(before, DrawingSnapshot::Take());
        const auto& entry = TheScreen().colourTable[2];
        EXPECT_EQ(entry[0], 0);
        EXPECT_EQ(entry[1], 36);
        EXPECT_EQ(entry[2], 0);
        EXPECT_TRUE(device_->ScriptUsedUp());
        EXPECT_FALSE(device_->KeyWaiting());
        int16_t x = 0, y = 0;
        EXPECT_FALSE(MousePressed(x, y));
    }

    static void WriteFile(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    // Lines as a DOS editor writes them.
    static std::string Dos(const std::vector<std::string>& lines) {
        std::string text;
        for (const std::string& line : lines) text += line + "\r\n";
        return text;
    }
    // A topic block of a help file: the topic line, the position line when given, the page.
    static std::vector<std::string> Block(const std::string& topicLine, const HelpText& page,
                                          const std::string& position = {}) {
        std::vector<std::string> lines{topicLine};
        if (!position.empty()) lines.push_back(position);
        lines.insert(lines.end(), page.begin(), page.end());
        return lines;
    }
    static std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
        std::vector<std::string> lines;
        for (const auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
        return lines;
    }

    std::filesystem::path dir_, home_;
    testing::NoticeCapture notices_;
};

TEST_F(HelpScreensTest, PageShowsInTheStandardBoxAndEverythingComesBack) {
    HelpText page = NumberedPage("Standard");
    page[3] = std::string(49, 'x') + "yz";  // the z is the 51st character
    page[7].clear();
    HelpText shown = page;
    shown[3].resize(50);
    // Each closer is used up: an ordinary key, an extended key (two codes), either button.
    for (const char* closer : {"key Enter", "key F1", "click 300 300", "rclick 20 20"}) {
        SCOPED_TRACE(closer);
        StartOnBusyScreen(ShootAndClose(closer));
        const DrawingSnapshot before = DrawingSnapshot::Take();
        ShowHelpScreen(page);
        ExpectPageInShot(115, 86, shown);
        ExpectAllGiveBack(before);
        CloseGraphics();
    }
}

TEST_F(HelpScreensTest, BoxIsCentredAlongAnAxisWhereItWouldNotFit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x, y;
        int left, top;
    };
    const Case cases[] = {
        {0.5, 0.1, 115, 48},     // 320 + 409 passes the right edge
        {0.0, 0.0, 0, 0},
        {0.36, 0.36, 230, 172},  // touches the right and bottom edges exactly
        {0.37, 0.37, 115, 86},
        {-0.01, 0.2, 115, 96},
        {1e300, nan, 115, 86},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        StartOnBusyScreen(ShootAndClose());
        const DrawingSnapshot before = DrawingSnapshot::Take();
        ShowTextScreen(c.x, c.y, NumberedPage("Placed"));
        ExpectPageInShot(c.left, c.top, NumberedPage("Placed"));
        ExpectAllGiveBack(before);
        CloseGraphics();
    }
}

TEST_F(HelpScreensTest, TwoPageModeKeepsTheBoxSizeAndSitsHigher) {
    StartLibrary(ShootAndClose());
    GraphDriver = VgaDriver;
    GraphMode = VgaMedMode;
    OpenGraphics();
    ASSERT_EQ(GetMaxY(), 349);
    testing::PaintBusyScreen();
    const DrawingSnapshot before = DrawingSnapshot::Take();
    ShowHelpScreen(NumberedPage("Medium"));
    // 349 x 0.88 rounds to 307 too; the top is 349 x 0.06 = 20.94.
    ExpectPageInShot(115, 21, NumberedPage("Medium"));
    ExpectAllGiveBack(before);
}

TEST_F(HelpScreensTest, AboutScreenHasTheCreditsLayout) {
    StartOnBusyScreen("wait 300\nshot " + ShotPath("page.png") + "\nkey Esc\n");
    const DrawingSnapshot before = DrawingSnapshot::Take();
    ShowAbout();
    ExpectAllGiveBack(before);

    testing::RgbPicture seen;
    ASSERT_TRUE(testing::ReadPng(ShotPath("page.png"), seen));
    std::remove(ShotPath("page.png").c_str());
    // Columns of white text in the band of line i, inside the frame.
    auto whiteColumns = [&](int line, int& first, int& last) {
        first = 10000, last = -1;
        for (int y = 86 + 5 + 12 * line; y < 86 + 13 + 12 * line; ++y)
            for (int x = 115 + 5; x < 115 + 405; ++x)
                if (seen.At(x, y)[0] == 255 && seen.At(x, y)[1] == 255 && seen.At(x, y)[2] == 255) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        return last >= 0;
    };
    const std::vector<int> blank = {0, 3, 12, 18, 23, 24};
    for (int line = 0; line < 25; ++line) {
        int first = 0, last = 0;
        const bool isBlank = std::find(blank.begin(), blank.end(), line) != blank.end();
        EXPECT_EQ(whiteColumns(line, first, last), !isBlank) << "line " << line + 1;
    }
    // The suite's name, eight characters, in the middle of the 50.
    int first = 0, last = 0;
    ASSERT_TRUE(whiteColumns(1, first, last));
    EXPECT_GE(first, 115 + 5 + 21 * 8);
    EXPECT_LT(last, 115 + 5 + 29 * 8);
}

// Topic blocks the search must find, each file holding other blocks around the one asked for.
TEST_F(HelpScreensTest, FindsTheTopicsBlockAndShowsItsPage) {
    const HelpText about = NumberedPage("About"), other = NumberedPage("Other");
    HelpText withBlanks = NumberedPage("Blanks");
    withBlanks[0].clear();
    withBlanks[1] = "   ";
    withBlanks[24].clear();
    HelpText shortPage;
    for (size_t i = 0; i < 20; ++i) shortPage[i] = "Short line " + std::to_string(i + 1);
    HelpText longLines = NumberedPage("Long");
    longLines[0] = std::string(60, 'A') + "cut";
    longLines[5] = std::string(100000, 'B');
    HelpText longShown = longLines;
    longShown[0].resize(50);
    longShown[5].resize(50);
    HelpText binary = NumberedPage("Binary");
    binary[2] = std::string("nul\0here", 8) + "\x01\x7f\x80\xff";
    binary[3] = "tab\there";
    // Only the first 50 characters of a topic line count.
    const std::string longTopic = "About this program" + std::string(32, ' ') + "and more";

    struct Case {
        const char* name;
        std::string bytes;
        HelpText shown;
        int left, top;
    };
    std::vector<std::string> shortFile = Block("OTHER", other);
    shortFile.push_back("ABOUT THIS PROGRAM");
    shortFile.insert(shortFile.end(), shortPage.begin(), shortPage.begin() + 20);
    const Case cases[] = {
        {"topic line in words", Dos(Join({Block("OTHER", other), Block("ABOUT THIS PROGRAM", about)})), about, 115, 86},
        {"topic line run together", Dos(Join({Block("OTHER", other), Block("AboutThisProgram", about)})), about, 115,
         86},
        {"tabs and blanks in the topic line", Dos(Join({Block(" \tAbout  this\tprogram ", about)})), about, 115, 86},
        {"blank lines between blocks", Dos(Join({{"", "   ", ""}, Block("OTHER", other), {"", "  "},
                                                 Block("ABOUT THIS PROGRAM", about), {""}})),
         about, 115, 86},
        {"a page's own blank lines", Dos(Join({Block("ABOUT THIS PROGRAM", withBlanks), Block("OTHER", other)})),
         withBlanks, 115, 86},
        {"the first of two blocks", Dos(Join({Block("About this program", about), Block("ABOUT THIS PROGRAM", other)})),
         about, 115, 86},
        {"with a position", Dos(Join({Block("OTHER", other, "coordinates 0.01 0.02"),
                                      Block("ABOUT THIS PROGRAM", about, "COORDINATES  0.5\t0.1 tail")})),
         about, 115, 48},
        {"cut short at the end of the file", Dos(shortFile), shortPage, 115, 86},
        {"topic line compared on 50 characters", Dos(Join({Block(longTopic, about)})), about, 115, 86},
        {"long lines", Dos(Join({Block("OTHER", longLines), Block("ABOUT THIS PROGRAM", longLines)})), longShown, 115,
         86},
        {"binary bytes", Dos(Join({Block("OTHER", binary), Block("ABOUT THIS PROGRAM", binary)})), binary, 115, 86},
        {"lines ended by LF only", [&] {
             std::string text;
             for (const std::string& line : Join({Block("OTHER", other), Block("ABOUT THIS PROGRAM", about)}))
                 text += line + "\n";
             return text;
         }(),
         about, 115, 86},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("Forge.Hlp", c.bytes);
        StartOnBusyScreen(ShootAndClose());
        const DrawingSnapshot before = DrawingSnapshot::Take();
        CapturedNotices.clear();
        ShowHelpTopic("Forge.Hlp", "about this program");
        EXPECT_TRUE(CapturedNotices.empty()) << CapturedNotices.front();
        ExpectPageInShot(c.left, c.top, c.shown);
        ExpectAllGiveBack(before);
        CloseGraphics();
    }
}

TEST_F(HelpScreensTest, EveryFailureIsReportedAndNothingElseChanges) {
    const HelpText page = NumberedPage("Page");
    const std::string notAvailable = "Help file is not available in current directory";
    const std::string noHelp = "No Help available on this topic";
    const std::string readError = "Error occured while reading a file";
    HelpText coordinatesText = page;
    coordinatesText[0] = "Coordinates are given in light years";
    std::filesystem::create_directory("Folder.Hlp");
    struct Case {
        const char* name;
        std::string file, bytes, topic, message;
    };
    const Case cases[] = {
        {"no such file", "Missing.Hlp", {}, "ABOUT", notAvailable},
        {"a folder by that name", "Folder.Hlp", {}, "ABOUT", notAvailable},
        {"topic not in the file", "Forge.Hlp", Dos(Join({Block("ABOUT", page), Block("OTHER", page)})), "Index", noHelp},
        {"an empty file", "Forge.Hlp", {}, "ABOUT", noHelp},
        {"no topic asked for", "Forge.Hlp", Dos(Join({Block("ABOUT", page), {"", ""}})), " \t ", noHelp},
        {"topic only after the end-of-file mark", "Forge.Hlp",
         Dos(Block("OTHER", page)) + "\x1a" + Dos(Block("ABOUT", page)), "ABOUT", noHelp},
        {"position line without numbers", "Forge.Hlp", Dos(Block("ABOUT", page, "COORDINATES 0.5")), "ABOUT",
         readError},
        {"position line with a word", "Forge.Hlp", Dos(Block("ABOUT", page, "Coordinates 0.5 y")), "ABOUT", readError},
        {"first text line that reads as a position line", "Forge.Hlp", Dos(Block("ABOUT", coordinatesText)), "ABOUT",
         readError},
        {"a read that fails while searching", "/proc/self/mem", {}, "ABOUT", readError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.file == "Forge.Hlp") WriteFile(c.file, c.bytes);
        StartOnBusyScreen({});
        const DrawingSnapshot before = DrawingSnapshot::Take();
        CapturedNotices.clear();
        ShowHelpTopic(c.file, c.topic);
        ASSERT_EQ(CapturedNotices.size(), 1u);
        EXPECT_EQ(CapturedNotices[0], c.message);
        testing::ExpectSameDrawing(before, DrawingSnapshot::Take());
        EXPECT_EQ(TempFileCount, 0);
        CloseGraphics();
    }
}

// A sparse file of a gigabyte with one page at its start: the page is found without reading
// the rest, and a search for anything else stops at the reader's limit.
TEST_F(HelpScreensTest, HugeFileIsReadOnlyAsFarAsNeeded) {
    const HelpText page = NumberedPage("Huge");
    WriteFile("Huge.Hlp", Dos(Block("ABOUT", page)));
    std::filesystem::resize_file("Huge.Hlp", std::uintmax_t{1} << 30);

    StartOnBusyScreen(ShootAndClose());
    ShowHelpTopic("Huge.Hlp", "ABOUT");
    ExpectPageInShot(115, 86, page);
    CloseGraphics();

    StartOnBusyScreen({});
    ShowHelpTopic("Huge.Hlp", "OTHER");
    ASSERT_EQ(CapturedNotices.size(), 1u);
    EXPECT_EQ(CapturedNotices[0], "Error occured while reading a file");
}

TEST(HelpFileSearchTest, TicksOnceForEveryBlockPassedAndReadsThePosition) {
    std::string bytes;
    for (const char* topic : {"ONE", "TWO", "THREE"}) {
        bytes += std::string(topic) + "\r\n";
        if (std::string(topic) == "TWO") bytes += "Coordinates 0.25 -1e-1\r\n";
        for (int i = 0; i < 25; ++i) bytes += std::string(topic) + " text\r\n";
        bytes += "\r\n";
    }
    struct Case {
        const char* topic;
        int ticks;
        HelpSearch result;
        bool placed;
        const char* lastLine;
    };
    for (const Case& c : {Case{"one", 1, HelpSearch::Found, false, "ONE text"},
                          Case{"Two", 2, HelpSearch::Found, true, "TWO text"},
                          Case{"THREE", 3, HelpSearch::Found, false, "THREE text"},
                          Case{"FOUR", 4, HelpSearch::NoTopic, false, ""}}) {
        SCOPED_TRACE(c.topic);
        std::FILE* file = fmemopen(bytes.data(), bytes.size(), "r");
        ASSERT_NE(file, nullptr);
        HelpPage page;
        int ticks = 0;
        EXPECT_EQ(FindHelpTopic(file, c.topic, page, [&ticks] { ++ticks; }), c.result);
        std::fclose(file);
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(page.Placed, c.placed);
        if (c.placed) {
            EXPECT_EQ(page.X, 0.25);
            EXPECT_EQ(page.Y, -0.1);
        }
        EXPECT_EQ(page.Text[24], c.lastLine);
    }
}

}  // namespace
}  // namespace celestra
