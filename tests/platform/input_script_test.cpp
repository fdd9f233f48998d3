#include "platform/input_script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "node_limits.h"
#include "platform/key_names.h"

namespace celestra {
namespace {

using Kind = ScriptStep::Kind;

TEST(InputScript, ParsesEveryStep) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(ParseScript("# a comment\n"
                            "key F1\n"
                            "  key Alt-X   # trailing comment\n"
                            "type a b\n"
                            "click 10 20\r\n"
                            "rclick 1 2\n"
                            "dclick 3 4\n"
                            "press 5 6\n"
                            "move 7 8\n"
                            "release\n"
                            "\n"
                            "wait 250\n"
                            "shot out dir/pic.png\n",
                            "s", steps, error))
        << error;
    ASSERT_EQ(steps.size(), 15u);
    EXPECT_EQ(steps[0].key.code, 59);
    EXPECT_TRUE(steps[0].key.extended);
    EXPECT_EQ(steps[1].key.code, 45);
    EXPECT_EQ(steps[1].line, 3);
    // "type a b" types three keys, the blank included.
    EXPECT_EQ(steps[2].key.code, 'a');
    EXPECT_EQ(steps[3].key.code, ' ');
    EXPECT_EQ(steps[4].key.code, 'b');
    EXPECT_EQ(steps[5].kind, Kind::Click);
    EXPECT_EQ(steps[5].x, 10);
    EXPECT_EQ(steps[5].y, 20);
    EXPECT_EQ(steps[6].kind, Kind::RightClick);
    // A double click is two clicks two ticks apart.
    EXPECT_EQ(steps[7].kind, Kind::Click);
    EXPECT_EQ(steps[8].kind, Kind::Wait);
    EXPECT_EQ(steps[8].ms, kDoubleClickGapMs);
    EXPECT_EQ(steps[9].kind, Kind::Click);
    EXPECT_EQ(steps[10].kind, Kind::Press);
    EXPECT_EQ(steps[11].kind, Kind::Move);
    EXPECT_EQ(steps[12].kind, Kind::Release);
    EXPECT_EQ(steps[13].ms, 250u);
    EXPECT_EQ(steps[14].file, "out dir/pic.png");
}

TEST(InputScript, BadLinesNameTheScriptTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"key Enter\njump 1 2\n", "s:2: unknown step 'jump'"},
        {"key Return\n", "s:1: unknown key name 'Return'"},
        {"key\n", "s:1: key needs a key name"},
        {"key F11\n", "s:1: unknown key name 'F11'"},
        {"key Alt-1\n", "s:1: unknown key name 'Alt-1'"},
        {"click 10\n", "s:1: click needs two pixel coordinates X Y"},
        {"click 10 -2\n", "s:1: click needs two pixel coordinates X Y"},
        {"move x 2\n", "s:1: move needs two pixel coordinates X Y"},
        {"wait soon\n", "s:1: wait needs a number of milliseconds"},
        {"wait 10 20\n", "s:1: unexpected text after the milliseconds"},
        {"release now\n", "s:1: release takes no arguments"},
        {"shot   \n", "s:1: shot needs a file name"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(ParseScript(c.text, "s", steps, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
    }
}

TEST(InputScript, ALineOfMoreThan1000CharactersIsRefused) {
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(ParseScript("type " + std::string(995, 'x') + "\r\n", "s", steps, error)) << error;
    EXPECT_FALSE(ParseScript("key a\ntype " + std::string(996, 'x') + "\n", "s", steps, error));
    EXPECT_EQ(error, "s:2: the line is longer than 1000 characters");
}

TEST(InputScript, OnlyARegularFileIsReadAsAScript) {
    CELESTRA_SKIP_UNDER_NODE("FIFOs");
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / "script_files";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string fifo = (dir / "fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& name : {dir.string(), std::string("/dev/zero"), fifo}) {
        std::string text, error;
        EXPECT_FALSE(ReadScriptFile(name, text, error)) << name;
        EXPECT_EQ(error, name + ": the script is not a regular file");
    }
    std::string text, error;
    EXPECT_FALSE(ReadScriptFile((dir / "missing").string(), text, error));
    EXPECT_EQ(error, (dir / "missing").string() + ": the script cannot be read: No such file or directory");

    // Reading stops in the first overlong line; a CR before a line end does not count.
    const std::string fullLine = "type " + std::string(995, 'y');
    const fs::path file = dir / "long.script";
    std::ofstream(file, std::ios::binary) << fullLine << "\r\nkey a\n" << std::string(1 << 20, 'z') << "\nkey b\n";
    ASSERT_TRUE(ReadScriptFile(file.string(), text, error)) << error;
    EXPECT_EQ(text.size(), fullLine.size() + 8 + 1002);
    std::vector<ScriptStep> steps;
    EXPECT_FALSE(ParseScript(text, "long.script", steps, error));
    EXPECT_EQ(error, "long.script:3: the line is longer than 1000 characters");
}

TEST(KeyNames, NamesAndCodesGoBothWays) {
    for (const char* name : {"Enter", "Esc", "Tab", "Backspace", "Space", "F1", "F10", "Up", "Down", "Left",
                             "Right", "Home", "End", "PgUp", "PgDn", "Ins", "Del", "Alt-A", "Alt-Z", "q", "~"}) {
        KeyCode key{};
        ASSERT_TRUE(KeyFromName(name, key)) << name;
        EXPECT_EQ(KeyName(key), name);
    }
    struct Case {
        const char* name;
        uint8_t code;
    } scanCodes[] = {{"Up", 72}, {"Down", 80}, {"Left", 75}, {"Right", 77}, {"Home", 71}, {"End", 79},
                     {"PgUp", 73}, {"PgDn", 81}, {"F1", 59}, {"Alt-D", 32}, {"Alt-X", 45}, {"Alt-Q", 16}};
    for (const Case& c : scanCodes) {
        KeyCode key{};
        ASSERT_TRUE(KeyFromName(c.name, key));
        EXPECT_TRUE(key.extended);
        EXPECT_EQ(key.code, c.code) << c.name;
    }
}

}  // namespace
}  // namespace celestra
