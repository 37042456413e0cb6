/*
 * Runs the selection list with scripted keys and checks what it draws and how it is left. The list
 * hangs from row 2: entry n stands on row n + 2, the bottom border on row count + 3 and the lower
 * part of the shadow one row further. After a drawing the list flushes the keyboard and waits for
 * a key, which moves the bar, is ignored or ends the list with a ListOutcome. Tests of the picture
 * let the script run out at a wait, while tests of the keys compare the outcome. The last test
 * measures the flush by itself.
 */
#include "ui/selection_list.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console/scripted_keyboard.hpp"
#include "support/attributes.hpp"
#include "support/case_names.hpp"
#include "support/entry_names.hpp"
#include "support/screen_text.hpp"
#include "ui/keyboard_flush.hpp"

namespace mensurator {
namespace {

using namespace testing::attributes;

using testing::attrAt;
using testing::EntryNames;
using testing::rowText;
using testing::screenDump;
using testing::spanHasAttr;
using testing::textAt;

const KeyPress Up = extendedKey(scan::Up);
const KeyPress Down = extendedKey(scan::Down);
const KeyPress Left = extendedKey(scan::Left);
const KeyPress Right = extendedKey(scan::Right);
const KeyPress Enter(1, EnterKey);
const KeyPress Esc(1, EscKey);

class SelectionListTest : public ::testing::Test {
  protected:
    SelectionListTest() {
        screen.setColours(Colour::Blue, Colour::Blue);
        screen.clearScreen();
    }

    // The first `count` of the names, as a visit hands them over.
    ListOutcome choose(int column, const EntryNames& names, int count) {
        // The qualified name is needed because plain EntryNames means the type from testing here.
        // The count must lie between 0 and the number of names, as the cast would turn a negative
        // one into a huge size.
        const auto shown = mensurator::EntryNames(names).first(static_cast<std::size_t>(count));
        return chooseFromList(console, column, shown, Colour::Black, Colour::Grey);
    }

    // Draws the list and stops at the first wait for a key, or after the scripted keys.
    void showUntilScriptEnds(int column, const EntryNames& names, int count) {
        // A list that returned instead of waiting would fail here, so the pictures checked
        // afterwards are those of a list still open.
        EXPECT_THROW(choose(column, names, count), ScriptEnded);
    }

    TextScreen screen;
    ScriptedKeyboard keys;
    // Built from the two members above and so to be declared after them: members are initialised
    // in the order of their declaration.
    Console console{screen, keys};
};

// Entries are numbered from 1, starting at the top of the list.
ListOutcome chosen(int entry) {
    return {ListOutcome::Kind::Chosen, entry};
}

TEST_F(SelectionListTest, MiscIsTheWidestList) {
    // The longest name has 23 characters, so the frame is 27 wide, with borders at columns 50 and
    // 76 and outer blanks at 49 and 77. Eight entries put the bottom border on row 11.
    showUntilScriptEnds(49, testing::miscNames(), 8);

    EXPECT_EQ(rowText(screen, 2, 49, 77), " \xDA" + std::string(25, '\xC4') + "\xBF ");
    EXPECT_EQ(rowText(screen, 11, 49, 77), " \xC0" + std::string(25, '\xC4') + "\xD9 ");
    for (int row = 2; row <= 11; ++row) {
        EXPECT_EQ(attrAt(screen, row, 49), BlackOnGrey) << "row " << row;
        EXPECT_EQ(attrAt(screen, row, 77), BlackOnGrey) << "row " << row;
    }
    // The shadow begins one row below the top, so row 2 stays blue beside the window.
    EXPECT_TRUE(spanHasAttr(screen, 2, 78, 80, BlueOnBlue));
    for (int row = 3; row <= 12; ++row) {
        EXPECT_TRUE(spanHasAttr(screen, row, 78, 79, ShadowedBlue)) << "row " << row;
        EXPECT_EQ(attrAt(screen, row, 80), BlueOnBlue) << "row " << row;
    }
    EXPECT_TRUE(spanHasAttr(screen, 12, 51, 79, ShadowedBlue));
    EXPECT_TRUE(spanHasAttr(screen, 12, 49, 50, BlueOnBlue));
    EXPECT_TRUE(spanHasAttr(screen, 13, 49, 80, BlueOnBlue));

    // Entries from column 52; the bar on entry 1 is the name with a blank on each side.
    EXPECT_EQ(rowText(screen, 3, 49, 77), " \xB3 US Mpg \x1A Km/litre       \xB3 ");
    EXPECT_EQ(rowText(screen, 9, 49, 77), " \xB3 English Numbers \x1A Roman \xB3 ");
    // The bar spans 19 columns, the 17 characters of the name and its two blanks, and not the
    // width of the frame.
    EXPECT_TRUE(spanHasAttr(screen, 3, 51, 69, GreyOnBlack));
    EXPECT_TRUE(spanHasAttr(screen, 3, 70, 77, BlackOnGrey));
    for (int row = 4; row <= 10; ++row) {
        EXPECT_TRUE(spanHasAttr(screen, row, 49, 77, BlackOnGrey)) << "row " << row;
    }
}

TEST_F(SelectionListTest, VolumeIsTheTallestList) {
    // Fourteen entries fill rows 3 to 16, so the bottom border is on row 17, the shadow on row 18,
    // and row 19 has to be untouched.
    showUntilScriptEnds(18, testing::volumeNames(), 14);

    EXPECT_EQ(textAt(screen, 2, 19, 1), "\xDA");
    EXPECT_EQ(textAt(screen, 2, 36, 1), "\xBF");
    EXPECT_EQ(textAt(screen, 17, 19, 1), "\xC0");
    EXPECT_EQ(textAt(screen, 17, 36, 1), "\xD9");
    EXPECT_EQ(rowText(screen, 16, 18, 37), " \xB3 Bushel         \xB3 ");
    EXPECT_TRUE(spanHasAttr(screen, 18, 20, 39, ShadowedBlue));
    EXPECT_TRUE(spanHasAttr(screen, 3, 38, 39, ShadowedBlue));
    EXPECT_TRUE(spanHasAttr(screen, 2, 38, 39, BlueOnBlue));
    EXPECT_TRUE(spanHasAttr(screen, 19, 18, 40, BlueOnBlue)) << screenDump(screen);
}

TEST_F(SelectionListTest, ListLeavesNoCaptionOnItsBottomBorder) {
    showUntilScriptEnds(2, testing::lengthNames(), 12);
    // Twelve entries end on row 14, so this is the border row. A framed window carries its ESC
    // caption here, and the unbroken line shows that none is left in a list.
    EXPECT_EQ(rowText(screen, 15, 2, 17), " \xC0" + std::string(12, '\xC4') + "\xD9 ");
}

struct WidthCase {
    const char* name;
    EntryNames names;
    int column, count, width;
    friend void PrintTo(const WidthCase& c, std::ostream* os) { *os << c.name; }
};

class ListWidthTest : public SelectionListTest, public ::testing::WithParamInterface<WidthCase> {};

// The frame is the longest entry plus 4 wide: its right border stands at column + width.
TEST_P(ListWidthTest, FrameFitsTheLongestEntry) {
    const WidthCase& c = GetParam();
    showUntilScriptEnds(c.column, c.names, c.count);
    // For Length this is 2 + 14 = 16, so the outer blank is at 17, the shadow at 18 and 19, and
    // column 20 is the first one untouched.
    const int right = c.column + c.width;
    EXPECT_EQ(textAt(screen, 2, c.column + 1, 1), "\xDA");
    EXPECT_EQ(textAt(screen, 2, right, 1), "\xBF");
    EXPECT_EQ(textAt(screen, c.count + 3, right, 1), "\xD9");
    EXPECT_EQ(attrAt(screen, 2, right + 1), BlackOnGrey);
    EXPECT_TRUE(spanHasAttr(screen, c.count + 4, c.column + 2, right + 3, ShadowedBlue));
    EXPECT_EQ(attrAt(screen, 3, right + 4), BlueOnBlue);
}

INSTANTIATE_TEST_SUITE_P(Categories, ListWidthTest,
                         ::testing::Values(WidthCase{"Length", testing::lengthNames(), 2, 12, 14},
                                           WidthCase{"Area", testing::areaNames(), 11, 11, 15},
                                           WidthCase{"Volume", testing::volumeNames(), 18, 14, 18},
                                           WidthCase{"Cubic", testing::cubicNames(), 27, 7, 20},
                                           WidthCase{"Weight", testing::weightNames(), 35, 9, 16},
                                           WidthCase{"Time", testing::timeNames(), 44, 6, 10},
                                           WidthCase{"Speed", testing::speedNames(), 51, 6, 16},
                                           WidthCase{"Numbers", testing::numbersNames(), 59, 4, 15},
                                           WidthCase{"Misc", testing::miscNames(), 49, 8, 27}),
                         testing::NameOfCase{});

TEST_F(SelectionListTest, BarFollowsTheChosenEntry) {
    // Up from entry 1 wraps to entry 12 on row 14, so the test sees both halves of a move: the old
    // bar is gone from row 3, and the new one is as wide as its own name with two blanks, columns
    // 4 to 9.
    keys.key(Up);
    showUntilScriptEnds(2, testing::lengthNames(), 12);
    EXPECT_TRUE(spanHasAttr(screen, 3, 3, 16, BlackOnGrey));
    EXPECT_TRUE(spanHasAttr(screen, 14, 4, 9, GreyOnBlack));
    EXPECT_TRUE(spanHasAttr(screen, 14, 10, 16, BlackOnGrey));
    EXPECT_EQ(rowText(screen, 14, 4, 9), " Mile ");
}

struct MoveCase {
    const char* name;
    int count;
    std::vector<KeyPress> keys;
    int chosen;
    friend void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }
};

class BarMoveTest : public SelectionListTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(BarMoveTest, EnterReturnsTheHighlightedEntry) {
    const MoveCase& c = GetParam();
    // The keys are given with key, so that they arrive at a wait; with keyAtOnce they would fall
    // to the flush.
    for (const KeyPress& key : c.keys) {
        keys.key(key);
    }
    keys.key(Enter);
    EXPECT_EQ(choose(2, testing::lengthNames(), c.count), chosen(c.chosen));
}

// Up and then Down runs from entry 1 to 12 and back to 1, which covers the wrap at both ends. In a
// list of one entry either key comes back to the same entry.
INSTANTIATE_TEST_SUITE_P(Keys, BarMoveTest,
                         ::testing::Values(MoveCase{"EnterAtOnce", 12, {}, 1},
                                           MoveCase{"UpFromFirstWrapsToLast", 12, {Up}, 12},
                                           MoveCase{"DownFromLastWrapsToFirst", 12, {Up, Down}, 1},
                                           MoveCase{"DownTwice", 12, {Down, Down}, 3},
                                           MoveCase{"UpOnASingleEntry", 1, {Up}, 1},
                                           MoveCase{"DownOnASingleEntry", 1, {Down}, 1},
                                           // Only the last character counts for the cursor keys.
                                           MoveCase{"TypedCapitalP", 12, {"P"}, 2},
                                           MoveCase{"TypedCapitalH", 12, {"H"}, 12}),
                         testing::NameOfCase{});

struct StepCase {
    const char* name;
    KeyPress key;
    ListOutcome::Kind outcome;
    friend void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }
};

class LeaveTest : public SelectionListTest, public ::testing::WithParamInterface<StepCase> {};

// Wherever the bar stands, these keys leave the list without an entry.
TEST_P(LeaveTest, LeftRightAndEscLeaveWithoutAnEntry) {
    const StepCase& c = GetParam();
    // The bar is moved to entry 2 first. The expected outcome names only a kind and leaves the
    // entry at its default, so an outcome that carried the bar's position along would not compare
    // equal.
    keys.keys({Down, c.key});
    EXPECT_EQ(choose(2, testing::lengthNames(), 12), ListOutcome{c.outcome});
}

using Kind = ListOutcome::Kind;

// A typed capital K or M does the same as Left or Right, because here too the list goes by the
// last character of the key.
INSTANTIATE_TEST_SUITE_P(Keys, LeaveTest,
                         ::testing::Values(StepCase{"Left", Left, Kind::StepLeft},
                                           StepCase{"Right", Right, Kind::StepRight},
                                           StepCase{"TypedCapitalK", "K", Kind::StepLeft},
                                           StepCase{"TypedCapitalM", "M", Kind::StepRight},
                                           StepCase{"Esc", Esc, Kind::Closed}),
                         testing::NameOfCase{});

struct IgnoredCase {
    const char* name;
    KeyPress key;
    friend void PrintTo(const IgnoredCase& c, std::ostream* os) { *os << c.name; }
};

class IgnoredKeyTest : public SelectionListTest,
                       public ::testing::WithParamInterface<IgnoredCase> {};

TEST_P(IgnoredKeyTest, OnlyRedraws) {
    // Entry 2 at the end shows that the key in the middle neither moved the bar nor sent it back
    // to the first entry.
    keys.keys({Down, GetParam().key, Enter});
    EXPECT_EQ(choose(2, testing::lengthNames(), 12), chosen(2));
}

// Small letters do not match the capitals that act as arrows. Alt+M is an extended key made from a
// scan code, not the letter itself, and so does not step right as a typed capital M does.
INSTANTIATE_TEST_SUITE_P(
    Keys, IgnoredKeyTest,
    ::testing::Values(IgnoredCase{"SmallH", "h"}, IgnoredCase{"SmallP", "p"},
                      IgnoredCase{"SmallK", "k"}, IgnoredCase{"SmallM", "m"},
                      IgnoredCase{"Digit", "7"}, IgnoredCase{"F1", extendedKey(scan::F1)},
                      IgnoredCase{"F2", extendedKey(scan::ofFunctionKey(2))},
                      IgnoredCase{"F10", extendedKey(scan::ofFunctionKey(10))},
                      IgnoredCase{"AltL", extendedKey(scan::ofLetter('L'))},
                      IgnoredCase{"AltM", extendedKey(scan::ofLetter('M'))},
                      IgnoredCase{"Home", extendedKey(scan::Home)},
                      IgnoredCase{"ShiftF1",
                                  extendedKey(scan::ofFunctionKey(1, scan::With::Shift))}),
    testing::NameOfCase{});

TEST_F(SelectionListTest, KeyTypedWhileDrawingIsDiscarded) {
    // Down is waiting before the list first asks for a key and falls to the flush, so Enter finds
    // the bar still on entry 1.
    keys.keyAtOnce(Down).key(Enter);
    EXPECT_EQ(choose(2, testing::lengthNames(), 12), chosen(1));
}

TEST_F(SelectionListTest, KeyTypedWhileRedrawingIsDiscarded) {
    // The second Down is there while the bar is being redrawn on entry 2. The list flushes after a
    // redraw as well, so entry 2 is chosen and not 3. The amount field differs in this: it flushes
    // only when the editing starts.
    keys.key(Down).keyAtOnce(Down).key(Enter);
    EXPECT_EQ(choose(2, testing::lengthNames(), 12), chosen(2));
}

TEST(FlushKeyboardTest, DropsWhatWaitsWithFourteenPolls) {
    ScriptedKeyboard keys;
    keys.keyAtOnce("a").key("b");
    flushKeyboard(keys);
    // The flush makes 14 polls here, with a key read on the way. The b is scripted to come later,
    // so it outlasts the flush and must still be there for waitForKey.
    EXPECT_EQ(keys.pollCount(), 14);
    EXPECT_EQ(waitForKey(keys), "b");
}

}  // namespace
}  // namespace mensurator
