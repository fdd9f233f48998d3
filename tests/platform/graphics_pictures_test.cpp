// Pictures: their size, and get/put round trips with view ports, clipping and the screen edge.
#include <cstdint>
#include <vector>

#include "platform/graphics_test_screen.h"

namespace celestra {
namespace {

// Writes pseudo-random pixels straight into the page, takes pictures through GetImage, and
// compares screen areas after PutImage. Scatter and SamePixels use screen coordinates, while Take
// goes through the graphics calls and so follows the view port.
class GraphicsPictures : public GraphicsTest {
protected:
    // Every pixel of the screen rectangle gets a colour 0..15 from a fixed sequence.
    static void Scatter(int x1, int y1, int x2, int y2, uint32_t seed) {
        // Goes round the drawing calls: no view port, no clipping and no changed flag. The
        // rectangle must lie on the screen.
        const Screen& s = TheScreen();
        uint8_t* page = const_cast<uint8_t*>(s.pages[s.activePage].data());
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) {
                // Unsigned arithmetic wraps by definition, so the same seed and rectangle give the
                // same pixels each time, and tests can scatter again to rebuild a picture they
                // have cleared. The shift keeps the top four bits, a value from 0 to 15.
                seed = seed * 1664525u + 1013904223u;
                page[y * s.width + x] = static_cast<uint8_t>(seed >> 28);
            }
    }

    static std::vector<uint8_t> Take(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
        // ImageSize returns 0 for pictures above 64K, which would leave no room for GetImage to
        // write to. Use this only for pictures below that limit.
        std::vector<uint8_t> picture(ImageSize(x1, y1, x2, y2));
        GetImage(x1, y1, x2, y2, picture.data());
        return picture;
    }

    // Same pixels in the two screen rectangles of size w x h at (ax, ay) and (bx, by).
    static ::testing::AssertionResult SamePixels(int ax, int ay, int bx, int by, int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (At(ax + x, ay + y) != At(bx + x, by + y))
                    return ::testing::AssertionFailure() << "differs at offset " << x << "," << y;
        return ::testing::AssertionSuccess();
    }
};

TEST_F(GraphicsPictures, ImageSizeIsThatOfFourBitPixelsAndZeroAbove64K) {
    struct Case {
        int16_t x1, y1, x2, y2;
        uint16_t size;
    };
    // The size is 6 + 4 * h * (w rounded up to whole bytes of 8 pixels). Nine pixels need two
    // bytes per plane: 6 + 4 * 2 = 14. At 16382 rows of one byte the size is 65534; one row more
    // gives 65538, which no longer fits 16 bits, so the result is 0.
    for (const Case c : std::vector<Case>{
             {0, 0, 0, 0, 10},
             {0, 0, 7, 0, 10},
             {0, 0, 8, 0, 14},
             {10, 10, 1, 1, 86},             // corners in either order
             {0, 0, 319, 349, 56006},        // half a two-page screen fits one block
             {0, 0, 7, 16381, 65534},
             {0, 0, 7, 16382, 0},
             {0, 0, 319, 479, 0},            // half a 480-line screen does not
             {0, 0, 639, 479, 0},
             {-32768, 0, 32767, 0, 32774},  // 65536 pixels wide
         }) {
        EXPECT_EQ(ImageSize(c.x1, c.y1, c.x2, c.y2), c.size) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    }
}

TEST_F(GraphicsPictures, PictureComesBackExactlyAtAnotherPosition) {
    // The widths lie on both sides of the 8-pixel byte boundary, where leftover bits in a row's
    // last byte could spill into the frame.
    for (const int w : {1, 7, 8, 9, 13, 64, 100})
        for (const int h : {1, 5}) {
            SCOPED_TRACE(testing::Message() << w << " x " << h);
            ClearDevice();
            Scatter(16, 20, 16 + w - 1, 20 + h - 1, w * 31 + h);
            // A frame of colour 9 around the destination must survive the put.
            SetFillStyle(SolidFill, 9);
            // One pixel larger than the destination on each side. The put covers the middle and
            // leaves a ring: w + 2 pixels above and below, h at either side.
            Bar(202, 36, 203 + w, 37 + h);
            // Exactly ImageSize bytes: the sanitizer catches any write or read past them.
            const std::vector<uint8_t> picture = Take(16, 20, 16 + w - 1, 20 + h - 1);
            PutImage(203, 37, picture.data(), CopyPut);
            EXPECT_TRUE(SamePixels(16, 20, 203, 37, w, h));
            EXPECT_EQ(Count(9, 202, 36, 203 + w, 36), w + 2);
            EXPECT_EQ(Count(9, 202, 37 + h, 203 + w, 37 + h), w + 2);
            EXPECT_EQ(Count(9, 202, 37, 202, 37 + h - 1), h);
            EXPECT_EQ(Count(9, 203 + w, 37, 203 + w, 37 + h - 1), h);
        }
}

TEST_F(GraphicsPictures, CoordinatesAreRelativeToTheViewPort) {
    Scatter(50, 60, 89, 79, 7);
    SetViewPort(50, 60, 300, 300, true);
    // Picks up the area scattered at screen (50, 60), since the view port's corner is (0, 0) here.
    // The put below lands at screen (150, 180) for the same reason.
    const std::vector<uint8_t> picture = Take(0, 0, 39, 19);
    PutImage(100, 120, picture.data(), CopyPut);
    EXPECT_TRUE(SamePixels(50, 60, 150, 180, 40, 20));
}

TEST_F(GraphicsPictures, PixelsOffTheScreenReadAsZero) {
    SetFillStyle(SolidFill, 7);
    Bar(0, 0, 639, 479);
    // The picture is 16 x 14 with five columns and three rows off the screen. Those must come back
    // as 0 and be written over the bar of colour 7.
    const std::vector<uint8_t> picture = Take(-5, -3, 10, 10);
    PutImage(100, 100, picture.data(), CopyPut);
    EXPECT_EQ(Count(0, 100, 100, 115, 102), 16 * 3);
    EXPECT_EQ(Count(0, 100, 103, 104, 113), 5 * 11);
    EXPECT_EQ(Count(7, 105, 103, 115, 113), 11 * 11);

    const std::vector<uint8_t> corner = Take(630, 470, 649, 489);
    PutImage(200, 200, corner.data(), CopyPut);
    EXPECT_EQ(Count(7, 200, 200, 209, 209), 100);
    EXPECT_EQ(Count(0, 210, 200, 219, 219), 200);
    EXPECT_EQ(Count(0, 200, 210, 209, 219), 100);
}

TEST_F(GraphicsPictures, PutImageClipsToTheViewPortOrToTheScreen) {
    Scatter(0, 0, 39, 39, 3);
    const std::vector<uint8_t> picture = Take(0, 0, 39, 39);
    ClearDevice();
    SetViewPort(100, 100, 150, 150, true);
    // The picture's corner falls on screen (80, 87), so it would reach to (119, 126). Clipping
    // leaves 20 x 27 pixels at (100, 100), taken from offset (20, 13) of the picture.
    PutImage(-20, -13, picture.data(), CopyPut);
    SetViewPort(0, 0, 639, 479, true);
    EXPECT_EQ(Count(0, 0, 0, 639, 99), 640 * 100);
    EXPECT_EQ(Count(0, 0, 0, 99, 479), 100 * 480);
    EXPECT_EQ(Count(0, 120, 0, 639, 479), 520 * 480);
    EXPECT_EQ(Count(0, 0, 127, 639, 479), 640 * 353);
    // Rebuilds the source for the comparison. It has to wait until the counts of 0 are done, as it
    // fills the corner they look at.
    Scatter(0, 0, 39, 39, 3);
    EXPECT_TRUE(SamePixels(20, 13, 100, 100, 20, 27));

    ClearDevice();
    SetViewPort(100, 100, 150, 150, false);
    PutImage(-20, -13, picture.data(), CopyPut);
    // Back to the full screen, because the puts below are given in screen coordinates.
    SetViewPort(0, 0, 639, 479, true);
    // Clip off: the whole picture at screen (80, 87).
    Scatter(0, 0, 39, 39, 3);
    EXPECT_TRUE(SamePixels(0, 0, 80, 87, 40, 40));

    // Hanging over the screen's edges.
    PutImage(620, 460, picture.data(), CopyPut);
    EXPECT_TRUE(SamePixels(0, 0, 620, 460, 20, 20));
    PutImage(-30, -30, picture.data(), CopyPut);
    // Only the picture's last 10 x 10 pixels are on the screen. They land at (0, 0), clear of the
    // source at (30, 30) they are compared with.
    EXPECT_TRUE(SamePixels(30, 30, 0, 0, 10, 10));
}

TEST_F(GraphicsPictures, WholeScreenPictureAbove64KRoundTrips) {
    Scatter(0, 0, 639, 479, 11);
    const std::vector<uint8_t> before(TheScreen().pages[0]);
    // ImageSize would return 0 here, so the buffer is sized by hand: 640 pixels are 80 bytes per
    // plane, 153606 bytes in all. GetImage and PutImage themselves are not bound to 64K.
    std::vector<uint8_t> picture(6 + 4 * 80 * 480);
    GetImage(0, 0, 639, 479, picture.data());
    ClearDevice();
    PutImage(0, 0, picture.data(), CopyPut);
    EXPECT_EQ(TheScreen().pages[0], before);
}

TEST_F(GraphicsPictures, HalfPageCopiesFromTheDrawingPageToTheShownPage) {
    Open(VgaMedMode);
    SetActivePage(1);
    Scatter(0, 0, 639, 349, 5);
    // A whole 640 x 350 page would need 112006 bytes, too many for ImageSize; each half takes
    // 56006.
    for (const int16_t left : {0, 320}) {
        // Needed in each round, because the round before ended with page 0 active.
        SetActivePage(1);
        std::vector<uint8_t> half(ImageSize(left, 0, left + 319, 349));
        ASSERT_FALSE(half.empty());
        GetImage(left, 0, left + 319, 349, half.data());
        SetActivePage(0);
        PutImage(left, 0, half.data(), CopyPut);
    }
    EXPECT_EQ(TheScreen().pages[0], TheScreen().pages[1]);
}

TEST_F(GraphicsPictures, OtherPutOperationsAreRefused) {
    // The picture is blank, so if the refused call were carried out as a copy, it would wipe out
    // the bar.
    const std::vector<uint8_t> picture = Take(0, 0, 9, 9);
    SetFillStyle(SolidFill, 3);
    Bar(100, 100, 109, 109);
    PutImage(100, 100, picture.data(), 1);
    EXPECT_EQ(GraphResult(), GrError);
    EXPECT_EQ(Count(3, 100, 100, 109, 109), 100);
}

}  // namespace
}  // namespace celestra
