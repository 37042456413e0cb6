// Category visits: from a category's list to its results and back, driven key by key.

#include <gtest/gtest.h>

#include <array>
#include <string_view>

#include "app/category_layout.hpp"
#include "app_harness.hpp"
#include "support/screen_text.hpp"

namespace mensurator::testing {
namespace {

const KeyPress Enter(1, EnterKey);
const KeyPress Esc(1, EscKey);
const KeyPress Down = extendedKey(scan::Down);
const KeyPress Left = extendedKey(scan::Left);
const KeyPress Right = extendedKey(scan::Right);
const KeyPress F1 = extendedKey(scan::F1);

// Alt held down while a letter key is pressed, as the keyboard reports it.
void altKey(ScriptedKeyboard& keyboard, unsigned char scanCode) {
    // The letter is sent as an extended key, by scan code alone, and Alt is let go only after it.
    keyboard.altDown().key(extendedKey(scanCode)).altUp();
}

constexpr unsigned char AltL = scan::ofLetter('L'), AltA = scan::ofLetter('A'),
                        AltN = scan::ofLetter('N'), AltM = scan::ofLetter('M');

// The tests count on a list opening at entry 1, so n presses of Down reach entry n + 1.
void press(ScriptedKeyboard& keyboard, const KeyPress& key, int times) {
    for (int i = 0; i < times; ++i) {
        keyboard.key(key);
    }
}

// The main screen of the golden fixture after some idle passes.
TextScreen idleMainScreen() {
    // The script has no Esc, so the run ends by running out of keys and its result, false, is of
    // no interest; the screen stays as the idle passes left it.
    ProgramRun idle;
    idle.keyboard.idle(20);
    idle.run(fixturePath("golden_info.dat"));
    return idle.screen;
}

// The screen after Alt+L, Inch, 12 and Enter, with the field waiting for the next amount.
constexpr std::array<std::string_view, 25> RoadText{{
    "  Length   Area   Volume   Cubic   Weight   Time   Speed   Numbers       Misc   ",
    "                                                                                ",
    "  ┌───────────────────────────────────────────────┐     ┌──────────────────┐    ",
    "  │ MENSURATOR test text, line 1                  │     │    MENSURATOR    │    ",
    "  │ line  ╔═══════════════════ Inch Conversion ════════════════════╗ e     │    ",
    "  │       ║        Enter amount to convert:_                       ║       │    ",
    "  │ line  ║                                                        ║ ik    │    ",
    "  │ line  ║ Millimetre                                   304.8000  ║ e.org)│    ",
    "  │ line  ║ Centimetre                                    30.4800  ║ ──────┘    ",
    "  │ line  ║ Decimetre                                      3.0480  ║            ",
    "  │ line  ║ Metre                                          0.3048  ║            ",
    "  │ line  ║ Kilometre                                      0.0003  ║ ──────┐    ",
    "  │ line  ║ Inch                                          12.0000  ║ ation │    ",
    "  │ line  ║ Feet                                           1.0000  ║  the  │    ",
    "  │ line  ║ Yard                                           0.3333  ║ III.  │    ",
    "  │ line  ║ Fathom                                         0.1667  ║       │    ",
    "  │ line  ║ Chain                                          0.0152  ║ e it  │    ",
    "  │ line  ║ Furlong                                        0.0015  ║  you  │    ",
    "  │ line  ║ Mile                                           0.0002  ║ tever │    ",
    "  │ line  ╚══════════════════════ ESC to end ══════════════════════╝ like. │    ",
    "  │ line 18 is the last one shown                 │     │ 'cos it's FREE!  │    ",
    "  └────────── Use cursor keys to scroll ──────────┘     └──────────────────┘    ",
    "                                                                                ",
    "                                                                                ",
    "  Press F1 or ALT for Menu                                                      ",
}};
// One letter for the colours of one cell, row by row beside RoadText. In row 6 the prompt is the
// p's in columns 20 to 43, and the field follows in columns 44 to 58.
constexpr std::array<std::string_view, 25> RoadAttributes{{
    "gttttttttkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkggg",
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
    "bfffffffffffffffffffffffffffffffffffffffffffffffffffbbbffffffffffffffffffffffbbb",
    "bfffrrrrrrrrrrrrrrrrrrrrrrrrrrrrffffffffffffffffffffssbffffffyyyyyyyyyyffffffssb",
    "bfffrrrrrwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwwmfffffffssb",
    "bffffffffwwwwwwwwwwpppppppppppppppppppppppp__kkkkkkkkkkkkkwwwwwwwwwwwssffffffssb",
    "bfffrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwnnffffffssb",
    "bfffrrrrrwwwvvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvwwwwnnmmmmffssb",
    "bfffrrrrrwwwvvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvwwwwssffffffssb",
    "bfffrrrrrwwwvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvwwwwssssssssssb",
    "bfffrrrrrwwwvvvvvwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvwwwwssbbbbbbbbb",
    "bfffrrrrrwwwvvvvvvvvvwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvwwwwssffffffbbb",
    "bfffrrrrrwwwvvvvwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvwwwwnnmmmfffssb",
    "bfffrrrrrwwwvvvvwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvwwwwnnmmffffssb",
    "bfffrrrrrwwwvvvvwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvwwwwnnmmffffssb",
    "bfffrrrrrwwwvvvvvvwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvwwwwssffffffssb",
    "bfffrrrrrwwwvvvvvwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvwwwwnnmmffffssb",
    "bfffrrrrrwwwvvvvvvvwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvwwwwnnmmffffssb",
    "bfffrrrrrwwwvvvvwwwwwwwwwwwwwwwwwwwwwwwwwwwvvvvvvvvvvvvvvvvvvvvvvwwwwnnmmmfffssb",
    "bfffrrrrrwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwnnmmmfffssb",
    "bfffrrrrrrroooooooooooooooooooooosssssssssssssssssssssssssnnnnnnnnnnnnnmmffffssb",
    "bfffffffffffffffffffffffffffffffffffffffffffffffffffssbffffffffffffffffffffffssb",
    "bbbsssssssssssssssssssssssssssssssssssssssssssssssssssbbbssssssssssssssssssssssb",
    "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb",
    "kkkkkkkkkkkkkkkkkkkkkkkkkkgggggggggggggggggggggggggggggggggggggggggggggggggggggg",
}};

// Compares the whole screen, text and colours, so that a stray cell anywhere in the window, its
// shadow, the bar or the info panel fails the test.
TEST(CategoryVisit, TheRoadOfOneConversionCellForCell) {
    ProgramRun run;
    altKey(run.keyboard, AltL);
    // Five steps from Millimetre: Centimetre, Decimetre, Metre, Kilometre, Inch.
    press(run.keyboard, Down, 5);
    // The first Enter chooses Inch, the second converts: 12 inches are 304.8 millimetres and 1
    // foot. The script then runs out in the amount field, hence the false below.
    run.keyboard.key(Enter).type("12").key(Enter).idle(20);
    EXPECT_FALSE(run.run(fixturePath("golden_info.dat")));
    expectScreen(run.screen, RoadText, RoadAttributes);
    EXPECT_EQ(run.state.activeCategory, 1);
}

// Two runs of the same opening: the first stops with the list open to show that F1 did something,
// the second adds Esc and must match the untouched main screen.
TEST(CategoryVisit, F1ThenEscLeavesTheMainScreenUnchanged) {
    const TextScreen before = idleMainScreen();

    ProgramRun open;
    open.keyboard.key(F1);
    open.run(fixturePath("golden_info.dat"));
    EXPECT_EQ(rowText(open.screen, 1, 2, 9), " Length ");
    // The high digit of an attribute is the background and the low one the text: 0x07 is grey on
    // black, the highlight, and 0x70 black on grey.
    EXPECT_TRUE(spanHasAttr(open.screen, 1, 2, 9, 0x07));
    // The text takes 22 columns, so 58 blanks fill the row of 80. The arrows count as one cell
    // each, though they are several bytes in UTF-8.
    EXPECT_EQ(glyphRow(open.screen, 25), "  Press ←↑↓→ to Select" + std::string(58, ' '));
    EXPECT_EQ(glyphRow(open.screen, 2, 2, 4), " ┌─");
    // Entry 1 lies in row 3, under the frame's top in row 2, so entry n is in row n + 2. It is
    // highlighted as soon as the list opens.
    EXPECT_EQ(rowText(open.screen, 3, 4, 15), " Millimetre ");
    EXPECT_TRUE(spanHasAttr(open.screen, 3, 4, 15, 0x07));

    ProgramRun closed;
    closed.keyboard.key(F1).key(Esc).idle(2);
    EXPECT_FALSE(closed.run(fixturePath("golden_info.dat")));
    // The whole page is compared, so anything left of the list, its shadow or the changed bottom
    // line shows up; the dump then prints the screen.
    EXPECT_TRUE(samePage(closed.screen, before)) << screenDump(closed.screen);
    EXPECT_EQ(closed.state.activeCategory, 1);
}

// Misc's list opens at column 49, its title one column left of the bar's word.
void expectMiscListOpen(const TextScreen& screen) {
    EXPECT_EQ(rowText(screen, 1, 72, 77), " Misc ");
    EXPECT_TRUE(spanHasAttr(screen, 1, 72, 77, 0x07));
    // The column before the title keeps the bar's colours, so the highlight begins at column 72
    // and not earlier.
    EXPECT_EQ(attrAt(screen, 1, 71), 0x70);
    EXPECT_EQ(glyphRow(screen, 2, 49, 51), " ┌─");
    EXPECT_EQ(glyphRow(screen, 3, 51, 69), " US Mpg → Km/litre ");
    // The right corner and the blank after it put the end of the list at column 77, the same
    // column as the end of the title.
    EXPECT_EQ(glyphRow(screen, 2, 76, 77), "┐ ");
}

void expectLengthListOpen(const TextScreen& screen) {
    EXPECT_EQ(rowText(screen, 1, 2, 9), " Length ");
    EXPECT_EQ(glyphRow(screen, 2, 2, 4), " ┌─");
    EXPECT_EQ(rowText(screen, 3, 4, 15), " Millimetre ");
    // In the resting bar the word Misc stands one column further right than in its highlighted
    // title, so this fails if Misc's title was not put back.
    EXPECT_EQ(rowText(screen, 1, 72, 77), "  Misc");
}

// F1 must not reopen the last category: Misc is opened and closed first, so that a remembered 9
// would show here.
TEST(CategoryVisit, AltMOpensMiscAndF1AlwaysOpensLength) {
    ProgramRun misc;
    altKey(misc.keyboard, AltM);
    misc.run(fixturePath("golden_info.dat"));
    expectMiscListOpen(misc.screen);
    EXPECT_EQ(misc.state.activeCategory, 9);

    ProgramRun length;
    altKey(length.keyboard, AltM);
    length.keyboard.key(Esc).key(F1);
    length.run(fixturePath("golden_info.dat"));
    expectLengthListOpen(length.screen);
}

// The categories form a ring: Left from the first, 1, goes to the last, 9, and Right from 9 goes
// back to 1.
TEST(CategoryVisit, LeftAndRightStepBetweenLengthAndMisc) {
    ProgramRun left;
    left.keyboard.key(F1).key(Left);
    left.run(fixturePath("golden_info.dat"));
    expectMiscListOpen(left.screen);
    EXPECT_EQ(left.state.activeCategory, 9);
    // Nothing of the Length list is left under the Misc list.
    EXPECT_EQ(rowText(left.screen, 1, 2, 9), " Length ");
    // The title's leading blank is grey on grey in the resting bar, where the open list had made
    // it 0x07. The text alone cannot tell the two apart, as it reads the same in both states.
    EXPECT_EQ(attrAt(left.screen, 1, 2), 0x77);
    EXPECT_EQ(glyphRow(left.screen, 2, 2, 4), "   ");

    ProgramRun right;
    right.keyboard.key(F1).key(Left).key(Right);
    right.run(fixturePath("golden_info.dat"));
    expectLengthListOpen(right.screen);
    EXPECT_EQ(right.state.activeCategory, 1);
}

// Between the ends the neighbours are the categories either side.
TEST(CategoryVisit, LeftAndRightFromWeightOpenCubicAndTime) {
    // Weight is category 5, so Left gives 4, Cubic, and Right gives 6, Time. It has a neighbour on
    // both sides, so no wrapping is involved.
    ProgramRun left;
    altKey(left.keyboard, scan::ofLetter('W'));
    left.keyboard.key(Left);
    left.run(fixturePath("golden_info.dat"));
    EXPECT_EQ(left.state.activeCategory, category::Cubic);
    EXPECT_EQ(rowText(left.screen, 1, 27, 33), " Cubic ");
    EXPECT_TRUE(spanHasAttr(left.screen, 1, 27, 33, attributes::GreyOnBlack));

    ProgramRun right;
    altKey(right.keyboard, scan::ofLetter('W'));
    right.keyboard.key(Right);
    right.run(fixturePath("golden_info.dat"));
    EXPECT_EQ(right.state.activeCategory, category::Time);
    EXPECT_EQ(rowText(right.screen, 1, 44, 49), " Time ");
    EXPECT_TRUE(spanHasAttr(right.screen, 1, 44, 49, attributes::GreyOnBlack));
}

// Esc in the field closes only the result window, not the visit: the list comes back, with its
// highlight at the top and not on the entry chosen before.
TEST(CategoryVisit, EscInTheAmountFieldReopensTheSameListAtEntryOne) {
    ProgramRun run;
    run.keyboard.key(F1);
    // Three steps from Millimetre reach Metre, entry 4, in row 6.
    press(run.keyboard, Down, 3);
    run.keyboard.key(Enter).type("5").key(Esc);
    run.run(fixturePath("golden_info.dat"));
    expectLengthListOpen(run.screen);
    EXPECT_TRUE(spanHasAttr(run.screen, 3, 4, 15, 0x07));  // " Millimetre "
    EXPECT_EQ(rowText(run.screen, 6, 4, 10), " Metre ");
    // Metre is back in the list's plain colours; had the choice been remembered, it would have
    // 0x07 here.
    EXPECT_TRUE(spanHasAttr(run.screen, 6, 4, 10, 0x70));
    // The result window went with the restore.
    EXPECT_EQ(glyphRow(run.screen, 20, 10, 12), "17 ");
    // Length's result window reached down to row 20, so its bottom edge lay on this cell. The info
    // text has its own colours again, 0x34, where a shadow would leave 0x04.
    EXPECT_EQ(attrAt(run.screen, 20, 12), 0x34);
}

// The same two scroll steps are made with and without visits in between; the pages must then be
// equal, which shows that the visits neither lose nor move the scroll position.
TEST(CategoryVisit, AfterVisitsTheMainScreenIsBackAtItsScrollPosition) {
    ProgramRun scrolled;
    press(scrolled.keyboard, Down, 2);
    scrolled.keyboard.idle(20);
    scrolled.run(fixturePath("golden_info.dat"));

    ProgramRun run;
    press(run.keyboard, Down, 2);
    // Length, entry 1, takes two amounts before Esc returns to its list.
    run.keyboard.key(F1).key(Enter).type("7").key(Enter).type("8").key(Enter).key(Esc);
    // Right twice goes through Area to Volume, where entry 2 takes one amount.
    run.keyboard.key(Right).key(Right).key(Down).key(Enter).type("12").key(Enter).key(Esc);
    // Left goes back to Area, so the visit is left from another category than the one it began in
    // or the last one converted.
    run.keyboard.key(Left).key(Esc).idle(2);
    EXPECT_FALSE(run.run(fixturePath("golden_info.dat")));
    EXPECT_TRUE(samePage(run.screen, scrolled.screen)) << screenDump(run.screen);
    EXPECT_EQ(run.state.nextInfoLine, 21);
    EXPECT_EQ(textAt(run.screen, 5, 5, 6), "line 4");
}

// Each category's hotkey opens its list under its highlighted title; Enter on entry 1 opens
// a result window as tall as the category needs.
TEST(CategoryVisit, EveryCategoryPlacesItsTitleListAndResultWindow) {
    // Where a category's parts must lie, with columns counted from 1. The title and the list share
    // a column except for Misc, whose list opens further left, at 49.
    struct Case {
        unsigned char hotkey;
        std::string_view title;
        int titleColumn;
        int listColumn;
        int entries;
        int resultHeight;
    };
    // The result window is 4 rows taller than the list has entries, as in 12 and 16 for Length.
    // Misc is the exception, with 8 entries and 16 rows.
    const std::array<Case, 9> cases{{
        {scan::ofLetter('L'), " Length ", 2, 2, 12, 16},
        {scan::ofLetter('A'), " Area ", 11, 11, 11, 15},
        {scan::ofLetter('V'), " Volume ", 18, 18, 14, 18},
        {scan::ofLetter('C'), " Cubic ", 27, 27, 7, 11},
        {scan::ofLetter('W'), " Weight ", 35, 35, 9, 13},
        {scan::ofLetter('T'), " Time ", 44, 44, 6, 10},
        {scan::ofLetter('S'), " Speed ", 51, 51, 6, 10},
        {scan::ofLetter('N'), " Numbers ", 59, 59, 4, 8},
        {scan::ofLetter('M'), " Misc ", 72, 49, 8, 16},
    }};
    for (const Case& c : cases) {
        // The last column is included: " Length " has 8 characters from column 2, so it ends at 9.
        const int titleEnd = c.titleColumn + static_cast<int>(c.title.size()) - 1;
        ProgramRun list;
        altKey(list.keyboard, c.hotkey);
        list.run(fixturePath("golden_info.dat"));
        EXPECT_EQ(rowText(list.screen, 1, c.titleColumn, titleEnd), c.title);
        EXPECT_TRUE(spanHasAttr(list.screen, 1, c.titleColumn, titleEnd, 0x07)) << c.title;
        EXPECT_EQ(glyphRow(list.screen, 2, c.listColumn, c.listColumn + 1), " ┌") << c.title;
        // The frame's top is in row 2 and the entries begin in row 3, so the bottom edge is in row
        // entries + 3: row 15 for the 12 of Length.
        EXPECT_EQ(glyphRow(list.screen, c.entries + 3, c.listColumn, c.listColumn + 1), " └")
            << c.title;

        // A second run, since the list had to be looked at before Enter put the result window over
        // the screen.
        ProgramRun result;
        altKey(result.keyboard, c.hotkey);
        result.keyboard.key(Enter);
        result.run(fixturePath("golden_info.dat"));
        // The window's top edge is row 5 and counts as part of its height: 16 rows end at row 20.
        const int bottom = 5 + c.resultHeight - 1;
        EXPECT_EQ(rowText(result.screen, 1, c.titleColumn, titleEnd), c.title);
        EXPECT_EQ(glyphRow(result.screen, 5, 10, 11), " ╔") << c.title;
        // The side of the frame just above the bottom edge rules out a window that ends early and
        // has a second edge below.
        EXPECT_EQ(glyphRow(result.screen, bottom - 1, 10, 11), " ║") << c.title;
        EXPECT_EQ(glyphRow(result.screen, bottom, 10, 11), " ╚") << c.title;
        EXPECT_EQ(glyphRow(result.screen, bottom, 34, 45), " ESC to end ") << c.title;
    }
}

// Area's window is 15 rows tall, from 5 to 19, one row less than Length's. Row 20 therefore shows
// the info text, under the shadow.
TEST(CategoryVisit, TheAreaResultWindowCoversRows5To19) {
    ProgramRun run;
    altKey(run.keyboard, AltA);
    run.keyboard.key(Enter);
    run.run(fixturePath("golden_info.dat"));
    EXPECT_EQ(rowText(run.screen, 1, 11, 16), " Area ");
    EXPECT_EQ(glyphRow(run.screen, 5, 10, 12), " ╔═");
    EXPECT_EQ(glyphRow(run.screen, 18, 10, 12), " ║ ");
    EXPECT_EQ(glyphRow(run.screen, 19, 10, 12), " ╚═");
    EXPECT_EQ(glyphRow(run.screen, 19, 67, 69), "═╝ ");
    EXPECT_EQ(attrAt(run.screen, 19, 11), 0x57);
    EXPECT_EQ(attrAt(run.screen, 20, 12), 0x04);  // the shadow, over the info text
    // The shadow changes colours only: the characters stay, and 0x34 becomes 0x04, the text colour
    // kept on a black background.
    EXPECT_EQ(glyphRow(run.screen, 20, 10, 12), "17 ");
}

// An amount that fills all 15 cells of the field is followed by a small one. Only a field that was
// cleared and still takes keys can give the second result.
TEST(CategoryVisit, AHugeAmountLeavesTheFieldReadyForTheNextOne) {
    ProgramRun run;
    altKey(run.keyboard, AltA);
    // Four steps from Area's first entry reach Kilometre squared, as the title below confirms.
    press(run.keyboard, Down, 4);
    run.keyboard.key(Enter).type("999999999999999").key(Enter).type("1").key(Enter).idle(20);
    EXPECT_FALSE(run.run(fixturePath("golden_info.dat")));
    // 1 Kilometre squared: exactly the 22 characters of the picture in the first row.
    EXPECT_EQ(textAt(run.screen, 8, 44, 22), "1,000,000,000,000.0000");
    // \xFD is the raised 2 in the PC's code page 437; rowText gives the screen's own bytes,
    // glyphRow the characters in UTF-8.
    EXPECT_EQ(rowText(run.screen, 5, 28, 50), " Kilometre\xFD Conversion ");
    EXPECT_EQ(run.state.activeCategory, 2);

    ProgramRun numbers;
    altKey(numbers.keyboard, AltN);
    numbers.keyboard.key(Enter).type("999999999999999").key(Enter).type("8").key(Enter).idle(20);
    EXPECT_FALSE(numbers.run(fixturePath("golden_info.dat")));
    // 8 in octal is 10, set to the right in 17 columns, so nothing of the huge amount's digits may
    // remain in the 15 before it.
    EXPECT_EQ(textAt(numbers.screen, 9, 44, 17), std::string(15, ' ') + "10");
    EXPECT_EQ(numbers.state.activeCategory, 8);
}

// First the table of modes by itself, then three runs that stop before Enter, to see which letters
// the field really takes while typing.
TEST(CategoryVisit, TheEntryModeFollowsTheChosenEntry) {
    struct Case {
        int category;
        int entry;
        EntryMode mode;
    };
    constexpr EntryMode Decimal = EntryMode::Decimal;
    // Letters are let in by two entries here, Numbers 4 and Misc 8; the rest, Misc 7 beside it
    // included, stay with decimal keys.
    const std::array<Case, 9> cases{{
        {category::Numbers, 1, Decimal},
        {category::Numbers, 2, Decimal},
        {category::Numbers, 3, Decimal},
        {category::Numbers, 4, EntryMode::Hexadecimal},
        {category::Misc, 1, Decimal},
        {category::Misc, 7, Decimal},
        {category::Misc, 8, EntryMode::RomanLetters},
        {category::Length, 6, Decimal},
        {category::Volume, 14, Decimal},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(entryModeFor(c.category, c.entry), c.mode) << c.category << "/" << c.entry;
    }

    ProgramRun hex;
    altKey(hex.keyboard, AltN);
    press(hex.keyboard, Down, 3);
    // x is no hexadecimal digit but is a letter, so the field shows it; the digits are checked by
    // the entry's rule at Enter, which this script never presses.
    hex.keyboard.key(Enter).type("fx");
    hex.run(fixturePath("golden_info.dat"));
    // The underscore is the cursor, in the cell after the two letters.
    EXPECT_EQ(textAt(hex.screen, 6, 44, 3), "fx_") << "the field takes letters";
    EXPECT_EQ(rowText(hex.screen, 1, 59, 67), " Numbers ");

    ProgramRun roman;
    altKey(roman.keyboard, AltM);
    // Seven steps down from entry 1 reach entry 8, Roman to English.
    press(roman.keyboard, Down, 7);
    roman.keyboard.key(Enter).type("xiv");
    roman.run(fixturePath("golden_info.dat"));
    EXPECT_EQ(textAt(roman.screen, 6, 44, 4), "xiv_") << "the field takes letters";
    // \x1A is the right arrow in code page 437. The blank after it also ends the escape, which
    // would otherwise take in the E as a further hexadecimal digit.
    EXPECT_EQ(rowText(roman.screen, 5, 22, 57), " Roman Numbers \x1A English Conversion ");

    ProgramRun decimal;
    altKey(decimal.keyboard, AltM);
    // One step fewer than above, for entry 7, the opposite direction.
    press(decimal.keyboard, Down, 6);
    decimal.keyboard.key(Enter).type("xiv");
    decimal.run(fixturePath("golden_info.dat"));
    // The cursor is still in the first cell, so none of the three letters was taken.
    EXPECT_EQ(textAt(decimal.screen, 6, 44, 2), "_ ") << "English to Roman takes no letters";
}

}  // namespace
}  // namespace mensurator::testing
