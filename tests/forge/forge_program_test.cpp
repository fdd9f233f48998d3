// The catalogue program run whole, in-process on the headless device, driven through its menus.
#include "forge/forge_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "forge/star_catalogue.h"
#include "headless_fixture.h"
#include "png_reader.h"

namespace celestra {
namespace {

namespace fs = std::filesystem;
using testing::HeadlessTest;

// Opens menu `column` and picks item `row`, whatever the menu bar remembers from before, with a
// moment between the keys as a user takes.
std::string Pick(int column, int row) {
    std::string keys = "F10 Home";
    for (int c = 1; c < column; ++c) keys += " Right";
    keys += " Down Home";
    for (int r = 1; r < row; ++r) keys += " Down";
    std::string script = "wait 50\n";
    std::istringstream names(keys + " Enter");
    for (std::string name; names >> name;) script += "key " + name + "\nwait 20\n";
    return script + "wait 50\n";
}

// "Next" with the key that ends the pause after six stars (a spare key does nothing).
std::string Next() { return Pick(2, 2) + "key Space\nwait 50\n"; }

class ForgeProgramTest : public HeadlessTest {
protected:
    void SetUp() override {
        dir_ = fs::path(::testing::TempDir()) / ("forge-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        old_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        fs::current_path(old_);
        HeadlessTest::TearDown();
    }
    // Runs the program to its end by the script and returns its exit code.
    int Run(const std::string& script) {
        StartDevice(script);
        return ExitCodeOf([] { EndProgram(ForgeMain()); });
    }
    testing::RgbPicture Shot(const char* name) {
        testing::RgbPicture picture;
        EXPECT_TRUE(testing::ReadPng((dir_ / name).string(), picture)) << name;
        return picture;
    }
    static bool BandIsBlue(const testing::RgbPicture& shot) {
        const unsigned char* p = shot.At(300, 2);
        return p[0] == 0 && p[1] == 0 && p[2] == 170;
    }

    fs::path dir_, old_;
};

TEST_F(ForgeProgramTest, NextWalksThroughTheConstellationsAndWraps) {
    EXPECT_EQ(Run(Next() + "shot one.png\n" + Next() + Next() + Next() + Next() + Next() + Pick(1, 8)), 0);
    EXPECT_EQ(CurrentConstellation, 1);  // the sixth Next wrapped to Orion
    EXPECT_FALSE(GraphicsOpen);
    EXPECT_EQ(NumConstellations, 5);
}

TEST_F(ForgeProgramTest, ListingPausesAfterSixStars) {
    // Scorpio has 10 stars: the first page ends with "Hit any key for more" in the title band.
    EXPECT_EQ(Run(Next() + Pick(2, 2) + "shot pause.png\nkey Space\nwait 50\nshot second.png\nkey Alt-X\n"), 0);
    EXPECT_EQ(CurrentConstellation, 2);
    EXPECT_TRUE(BandIsBlue(Shot("pause.png")));
    // The second page: the band is covered by the menu bar again, stars 7 to 10 on rows 1 to 12.
    testing::RgbPicture second = Shot("second.png");
    EXPECT_FALSE(BandIsBlue(second));
    auto inkInRow = [&](int row) {
        int ink = 0;
        for (int y = 24 + 8 + 20 * (row - 1); y < 24 + 16 + 20 * (row - 1); ++y)
            for (int x = 40; x < 600; ++x) ink += second.At(x, y)[0] == 255;
        return ink;
    };
    EXPECT_GT(inkInRow(12), 0);
    EXPECT_EQ(inkInRow(13), 0);
}

TEST_F(ForgeProgramTest, SaveAsTextWritesTheBuiltInCatalogue) {
    EXPECT_EQ(Run(Pick(1, 5) + Pick(1, 8)), 0);
    std::ifstream written(dir_ / "STARDATA.pas", std::ios::binary), expected(CELESTRA_SOURCE_DIR
                                                                           "/tests/forge/data/builtin_catalogue.txt",
                                                                           std::ios::binary);
    std::stringstream a, b;
    a << written.rdbuf();
    b << expected.rdbuf();
    // The expected file is kept with plain line ends; the catalogue is written with CR LF.
    std::string withCrLf;
    for (char c : b.str()) withCrLf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_FALSE(a.str().empty());
    EXPECT_EQ(a.str(), withCrLf);
}

TEST_F(ForgeProgramTest, EmptyRecordFileLeavesNoDataToList) {
    std::ofstream(dir_ / "STARDATA.rec").close();
    EXPECT_EQ(Run(Pick(1, 4) + Pick(2, 1) + "shot first.png\nkey Space\n" + Pick(2, 2) +
                  "shot next.png\nkey Space\nwait 50\nkey Alt-X\n"),
              0);
    EXPECT_EQ(NumConstellations, 0);
    EXPECT_EQ(CurrentConstellation, 0);
    EXPECT_TRUE(BandIsBlue(Shot("first.png")));
    EXPECT_TRUE(BandIsBlue(Shot("next.png")));
}

TEST_F(ForgeProgramTest, FailedLoadIsToldInABoxAndTheCatalogueStays) {
    // No STARDATA.PAS here: the box comes, is answered, and the built-in data are still listed.
    EXPECT_EQ(Run(Pick(1, 3) + "wait 400\nshot box.png\nkey Space\n" + Next() + Pick(1, 8)), 0);
    testing::RgbPicture box = Shot("box.png");
    const unsigned char* centre = box.At(320, 233);  // above the flashing text
    EXPECT_EQ(centre[0], 170);  // the red face of the message box
    EXPECT_EQ(NumConstellations, 5);
    EXPECT_EQ(CurrentConstellation, 1);
}

}  // namespace
}  // namespace celestra
