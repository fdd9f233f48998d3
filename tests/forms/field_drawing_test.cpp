/*
 * Draws single form fields on the headless screen and reads pixels back to check their shape, text
 * and colours. Each test opens a port with StartPort, then calls Init, Place and Show in that
 * order; some then repaint with DrawColored, two of them after changing State. Colour 2 marks
 * pixels the field left untouched, and 1 the blue it wiped around itself.
 */
#include <gtest/gtest.h>

#include <string>

#include "field_fixture.h"
#include "forms/check_box.h"
#include "forms/number_field.h"
#include "forms/push_button.h"
#include "forms/radio_button.h"
#include "forms/text_field.h"
#include "platform/graphics.h"

namespace celestra {
namespace {

using testing::FieldTest;
using testing::ShowsText;

class FieldDrawing : public FieldTest {
protected:
    // A raised box with a white face, wiped to blue around it, and nothing black on the face
    // except `ink` pixels.
    void ExpectRaisedBox(const Rect& r, int face, int ink) {
        for (int y = r.Y1; y <= r.Y2; ++y) {
            EXPECT_EQ(At(r.X1, y), 0) << "left edge at " << y;
            EXPECT_EQ(At(r.X2, y), 0) << "right edge at " << y;
        }
        EXPECT_EQ(At(r.X1 + 1, r.Y1 + 1), face);
        EXPECT_EQ(At(r.X2 + 3, r.Y1), 0);       // back edge of the depth
        EXPECT_EQ(At(r.X2 + 2, r.Y2 - 2), 0);   // its lower diagonal
        EXPECT_EQ(At(r.X2 + 1, r.Y1 + 5), 1);   // inside the depth
        EXPECT_EQ(At(r.X2 + 3, r.Y2), 1);       // wiped
        EXPECT_EQ(At(r.X1, r.Y1 - 3), 1);
        EXPECT_EQ(At(r.X1 - 1, r.Y1), 2);       // outside the wipe
        EXPECT_EQ(At(r.X2 + 4, r.Y2), 2);
        // Counts strictly inside the outline. Callers pass the black count of the text cells
        // alone, so a black pixel anywhere else on the face makes the two differ.
        EXPECT_EQ(Count(r.X1 + 1, r.Y1 + 1, r.X2 - 1, r.Y2 - 1, 0), ink);
    }
    // Drawing must leave the justification that StartPort set, or text drawn afterwards would be
    // placed from the wrong reference point.
    static void ExpectLeftTop() {
        TextSettingsType text;
        GetTextSettings(text);
        EXPECT_EQ(text.horiz, LeftText);
        EXPECT_EQ(text.vert, TopText);
    }
};

TEST_F(FieldDrawing, TextFieldShowsItsTextLeftAligned) {
    StartPort();
    TTextField field;
    field.Init("abc");
    field.Place(5, 2, 6);  // (34, 24)-(90, 40)
    field.Show();
    EXPECT_TRUE(ShowsText("abc", 37, 28, 0));
    ExpectRaisedBox(field.Bounds, 15, Count(37, 28, 60, 35, 0));
    EXPECT_GT(Count(37, 28, 60, 35, 0), 0);
    ExpectLeftTop();
}

TEST_F(FieldDrawing, NumberFieldShowsItsValueRightAligned) {
    StartPort();
    TNumberField field;
    field.Init(12.5);
    field.Place(5, 2, 6);
    field.Show();
    // The text ends 3 pixels short of the right edge: with X2 = 90 and four cells of 8 pixels it
    // starts at 90 - 3 - 32 = 55.
    EXPECT_TRUE(ShowsText("12.5", 55, 28, 0));
    ExpectRaisedBox(field.Bounds, 15, Count(55, 28, 86, 35, 0));
    EXPECT_EQ(field.Value, 12.5);
    ExpectLeftTop();
}

TEST_F(FieldDrawing, NumberTooWideForTheFieldIsShownAsZeroAndBecomesZero) {
    StartPort();
    TNumberField field;
    field.Init(123456.0);
    field.Place(5, 2, 2);  // X2 = 58; "1E5" does not fit two cells
    field.Show();
    EXPECT_TRUE(ShowsText("0", 47, 28, 0));
    ExpectRaisedBox(field.Bounds, 15, Count(47, 28, 54, 35, 0));
    // Show changes the field itself here: the value that does not fit is replaced, not just its
    // picture.
    EXPECT_EQ(field.Value, 0.0);
}

TEST_F(FieldDrawing, CheckBoxIsAFlatSquareCrossedWhenChecked) {
    StartPort();
    TCheckBox box;
    box.Init(true);
    box.Place(3, 1, 0);  // (18, 4)-(32, 18)
    box.Show();
    for (int k = 0; k <= 14; ++k) {
        EXPECT_EQ(At(18 + k, 4 + k), 0);
        EXPECT_EQ(At(18 + k, 18 - k), 0);
        EXPECT_EQ(At(18, 4 + k), 0);
        EXPECT_EQ(At(32, 4 + k), 0);
    }
    EXPECT_EQ(At(25, 8), 15);
    EXPECT_EQ(At(35, 18), 1);  // the wipe reaches 3 pixels right and up
    EXPECT_EQ(At(18, 1), 1);
    EXPECT_EQ(At(33, 6), 1);   // a flat box has no depth

    box.State = false;
    box.DrawColored(8);
    // The border lies on 18 and 32, leaving columns 19 to 31, so 13 by 13 pixels. All of them
    // being 8 proves that the repaint removed the cross.
    EXPECT_EQ(Count(19, 5, 31, 17, 8), 13 * 13);
    EXPECT_EQ(At(18, 10), 0);
    ExpectLeftTop();
}

TEST_F(FieldDrawing, RadioButtonIsADiscWithADotWhenSelected) {
    StartPort();
    TRadioButton radio;
    radio.Init('A');
    radio.Place(3, 1, 0);  // (18, 4)-(32, 18), centre (25, 11), radii 7
    radio.Show();
    EXPECT_EQ(At(25, 11), 15);
    EXPECT_EQ(At(18, 11), 0);
    EXPECT_EQ(At(32, 11), 0);
    EXPECT_EQ(At(25, 4), 0);
    EXPECT_EQ(At(25, 18), 0);
    EXPECT_EQ(At(19, 5), 2);  // the corners of the box are not wiped

    radio.State = true;
    radio.DrawColored(8);
    EXPECT_EQ(At(25, 11), 0);
    EXPECT_EQ(At(27, 11), 0);
    // The dot reaches 2 pixels from the centre but not 5, so the given colour shows between dot
    // and outline.
    EXPECT_EQ(At(30, 11), 8);
    EXPECT_EQ(At(25, 16), 8);
}

TEST_F(FieldDrawing, ButtonIsARaisedBoxWithItsCaptionAndOkHasAThickOutline) {
    StartPort();
    TButton ok;
    ok.Init("ok");
    ok.Place(17, 1, 0);  // (130, 4)-(186, 19), centre (158, 11)
    ok.Show();
    EXPECT_TRUE(ShowsText("  OK  ", 134, 7, 0));
    // The outline is three pixels wide around X1 = 130, so 129 to 131 are black. ExpectRaisedBox
    // would fail on this button because it wants 129 untouched.
    EXPECT_EQ(At(131, 16), 0);  // thick left edge
    EXPECT_EQ(At(132, 16), 7);
    EXPECT_EQ(At(129, 16), 0);
    LineSettingsType line;
    GetLineSettings(line);
    EXPECT_EQ(line.thickness, NormWidth);
    ExpectLeftTop();

    TButton save;
    save.Init("Save");
    save.Place(5, 3, 0);  // (34, 44)-(74, 59), centre (54, 51)
    save.Show();
    EXPECT_TRUE(ShowsText("Save", 38, 47, 0));
    ExpectRaisedBox(save.Bounds, 7, Count(38, 47, 69, 54, 0));
    // Given 8, the button turns its face from 7 to 15, whereas the check box and the radio button
    // show 8 itself.
    save.DrawColored(8);
    ExpectRaisedBox(save.Bounds, 15, Count(38, 47, 69, 54, 0));
    EXPECT_TRUE(ShowsText("Save", 38, 47, 0));
}

}  // namespace
}  // namespace celestra
