// The step rule of the screens: each call on a StepScreen is one step.

#include "console/step_screen.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_text.hpp"

namespace mensurator::testing {
namespace {

TEST(StepScreen, ARefusedCallAbandonsOnlyItselfAndTheNextRuns) {
    TextScreen screen;
    StepScreen out(screen);
    out.moveCursor(3, 5);
    out.setColours(Colour::Yellow, Colour::Magenta);
    out.moveCursor(26, 1);  // off the screen: the cursor stays
    out.putText("ab");
    // The refused move left the cursor at (3,5), so the text lands there, in the colours set
    // before it.
    EXPECT_EQ(textAt(screen, 3, 5, 2), "ab");
    EXPECT_EQ(attrAt(screen, 3, 5), attributeOf(Colour::Yellow, Colour::Magenta));
}

TEST(StepScreen, AWriteAtAPlaceOffTheScreenIsDroppedNotWrittenAtTheCursor) {
    TextScreen screen;
    StepScreen out(screen);
    out.moveCursor(2, 1);
    out.putLineAt(30, 13, "dropped");
    out.putLineAt(4, 13, "kept");
    // The cursor stood on row 2 when the place was refused, so a blank row 2 shows that the text
    // did not fall back to it.
    EXPECT_EQ(rowText(screen, 2), std::string(80, ' '));
    EXPECT_EQ(textAt(screen, 4, 13, 4), "kept");
}

TEST(StepScreen, ANumberIsFormedAndWrittenInOneStep) {
    TextScreen screen;
    StepScreen out(screen);
    out.putNumberAt(8, 44, 12.5, "###.##");
    EXPECT_EQ(textAt(screen, 8, 44, 6), " 12.50");
    out.putNumberAt(0, 44, 1, "###.##");
    // Writing a number also ends the line, which had taken the cursor from row 8 to row 9.
    EXPECT_EQ(screen.cursorRow(), 9) << "the refused place left the cursor where it was";
}

TEST(StepScreen, BlinkIsAFlagOnTheForeground) {
    TextScreen screen;
    StepScreen out(screen);
    out.setColours(Colour::Black, Colour::Grey, Blink::On);
    // Blink adds 16 to the colour, so black 0 becomes 16. In the attribute it is bit 0x80, joined
    // to grey 7 as background: 0x80 + 0x70 = 0xF0.
    EXPECT_EQ(screen.foreground(), 16);
    EXPECT_EQ(screen.attribute(), 0xF0);
}

}  // namespace
}  // namespace mensurator::testing
