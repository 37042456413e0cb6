// The main screen as start-up paints it, cell for cell, and the keys that leave it alone.

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "app_harness.hpp"
#include "runtime/fault.hpp"
#include "support/screen_text.hpp"

namespace mensurator::testing {
namespace {

// The screen after start-up with the fixture golden_info.dat and one pass of the main loop.
constexpr std::array<std::string_view, 25> GoldenText{{
    "  Length   Area   Volume   Cubic   Weight   Time   Speed   Numbers       Misc   ",
    "                                                                                ",
    "  ┌───────────────────────────────────────────────┐     ┌──────────────────┐    ",
    "  │ MENSURATOR test text, line 1                  │     │    MENSURATOR    │    ",
    "  │ line 2                                        │     │     Freeware     │    ",
    "  │                                               │     │        by        │    ",
    "  │ line 4: the rows below count up               │     │     Zandorvik    │    ",
    "  │ line 5                                        │     │(zand@example.org)│    ",
    "  │ line 6                                        │     └──────────────────┘    ",
    "  │ line 7                                        │                             ",
    "  │ line 8                                        │                             ",
    "  │ line 9                                        │     ┌──────────────────┐    ",
    "  │ line 10                                       │     │ This abomination │    ",
    "  │ line 11                                       │     │ was born in the  │    ",
    "  │ line 12                                       │     │ year MCMXCVIII.  │    ",
    "  │ line 13                                       │     │                  │    ",
    "  │ line 14                                       │     │  Please give it  │    ",
    "  │ line 15                                       │     │ to whomever you  │    ",
    "  │ line 16                                       │     │like for whatever │    ",
    "  │ line 17 fills the area: 45 characters ....... │     │purpose you like. │    ",
    "  │ line 18 is the last one shown                 │     │ 'cos it's FREE!  │    ",
    "  └────────── Use cursor keys to scroll ──────────┘     └──────────────────┘    ",
    "                                                                                ",
    "                                                                                ",
    "  Press F1 or ALT for Menu                                                      ",
}};
constexpr std::array<std::string_view, 25> GoldenAttributes{{
    "ggkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkggg",
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
    "bfffffffffffffffffffffffffffffffffffffffffffffffffffbbbffffffffffffffffffffffbbb",
    "bfffrrrrrrrrrrrrrrrrrrrrrrrrrrrrffffffffffffffffffffssbffffffyyyyyyyyyyffffffssb",
    "bfffrrrrrrffffffffffffffffffffffffffffffffffffffffffssbfffffffmmmmmmmmfffffffssb",
    "bfffffffffffffffffffffffffffffffffffffffffffffffffffssbffffffffffmmffffffffffssb",
    "bfffrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrfffffffffffffffffssbfffffffmmmmmmmmmffffffssb",
    "bfffrrrrrrffffffffffffffffffffffffffffffffffffffffffssbffmmmmmmmmmmmmmmmmmmffssb",
    "bfffrrrrrrffffffffffffffffffffffffffffffffffffffffffssbffffffffffffffffffffffssb",
    "bfffrrrrrrffffffffffffffffffffffffffffffffffffffffffssbbbssssssssssssssssssssssb",
    "bfffrrrrrrffffffffffffffffffffffffffffffffffffffffffssbbbbbbbbbbbbbbbbbbbbbbbbbb",
    "bfffrrrrrrffffffffffffffffffffffffffffffffffffffffffssbffffffffffffffffffffffbbb",
    "bfffrrrrrrrfffffffffffffffffffffffffffffffffffffffffssbfffmmmmmmmmmmmmmmmmfffssb",
    "bfffrrrrrrrfffffffffffffffffffffffffffffffffffffffffssbfffmmmmmmmmmmmmmmmffffssb",
    "bfffrrrrrrrfffffffffffffffffffffffffffffffffffffffffssbfffmmmmmmmmmmmmmmmffffssb",
    "bfffrrrrrrrfffffffffffffffffffffffffffffffffffffffffssbffffffffffffffffffffffssb",
    "bfffrrrrrrrfffffffffffffffffffffffffffffffffffffffffssbffffmmmmmmmmmmmmmmffffssb",
    "bfffrrrrrrrfffffffffffffffffffffffffffffffffffffffffssbfffmmmmmmmmmmmmmmmffffssb",
    "bfffrrrrrrrfffffffffffffffffffffffffffffffffffffffffssbffmmmmmmmmmmmmmmmmmfffssb",
    "bfffrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrrfffssbffmmmmmmmmmmmmmmmmmfffssb",
    "bfffrrrrrrrrrrrrrrrrrrrrrrrrrrrrrfffffffffffffffffffssbfffmmmmmmmmmmmmmmmffffssb",
    "bfffffffffffffffffffffffffffffffffffffffffffffffffffssbffffffffffffffffffffffssb",
    "bbbsssssssssssssssssssssssssssssssssssssssssssssssssssbbbssssssssssssssssssssssb",
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkgggggggggggggggggggggggggggggggggggggggggggggggggggggg",
}};

// Compares characters and colours in one go, so a shift of a frame, a shadow or a menu word by a
// single cell fails here. A deliberate change to the start-up screen has to be made in both golden
// arrays, or in golden_info.dat if only the info lines change.
TEST(MainScreen, StartUpPaintsEveryCellOfTheGolden) {
    ProgramRun run;
    run.keyboard.idle(2);
    // The script holds only idle polls, so the run ends without an Esc and reports false; the Esc
    // test below gets true from the same call.
    EXPECT_FALSE(run.run(fixturePath("golden_info.dat")));
    expectScreen(run.screen, GoldenText, GoldenAttributes);
    EXPECT_EQ(run.state.nextInfoLine, 19);
}

TEST(MainScreen, StartUpReadsTheInfoText) {
    ProgramRun run;
    run.keyboard.idle(1);
    run.run(fixturePath("golden_info.dat"));
    EXPECT_EQ(itemAt(run.state.InfoText, 20), "line 20 as well");
    // Entries past the file's last line are empty strings, which the panel shows as blank rows.
    EXPECT_EQ(itemAt(run.state.InfoText, 21), "");
}

// The idle run supplies the reference screen: it gets no key at all, so any cell in which the two
// runs differ was changed by the Esc.
TEST(MainScreen, EscEndsTheProgramAndLeavesTheScreenAsItStood) {
    ProgramRun idle;
    idle.keyboard.idle(20);
    idle.run(fixturePath("golden_info.dat"));

    ProgramRun run;
    // The five idle polls after the Esc are there to be left over. They let the check on
    // exhausted() tell an end caused by the key from one caused by the script running out.
    run.keyboard.key(KeyPress(1, EscKey)).idle(5);
    EXPECT_TRUE(run.run(fixturePath("golden_info.dat")));
    EXPECT_FALSE(run.keyboard.exhausted());
    EXPECT_TRUE(samePage(run.screen, idle.screen)) << screenDump(run.screen);
}

// Sends keys that look like handled ones but are not, and expects the same page as a run that was
// only idle.
TEST(MainScreen, KeysThatNoStepHandlesChangeNothing) {
    ProgramRun idle;
    idle.keyboard.idle(20);
    idle.run(fixturePath("golden_info.dat"));

    ProgramRun run;
    // The small h and p matter most here. Capital H and P have the codes 72 and 80, which are also
    // the scan codes of Up and Down, and they do scroll; the small letters have 104 and 112 and
    // must not. F2 is the neighbour of F1, which asks for the menu.
    run.keyboard.type("ahpqz1.")
        .key(KeyPress(1, EnterKey))
        .key(extendedKey(scan::ofFunctionKey(2)));
    run.keyboard.key(extendedKey(scan::Home)).key(extendedKey(scan::Left));
    run.keyboard.key(extendedKey(scan::Right)).key(KeyPress(1, BackspaceKey)).idle(2);
    // False means that none of these keys was taken for an Esc.
    EXPECT_FALSE(run.run(fixturePath("golden_info.dat")));
    EXPECT_TRUE(samePage(run.screen, idle.screen)) << screenDump(run.screen);
    // A key mistaken for Down would leave 20 here.
    EXPECT_EQ(run.state.nextInfoLine, 19);
}

}  // namespace
}  // namespace mensurator::testing
