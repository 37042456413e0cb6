// The screen as the page reads it from the cells: the menu titles, an open list, a result
// window with its field and results, on the screens the program draws.

#include "web/screen_view.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_harness.hpp"

namespace mensurator::testing {
namespace {

// Enter is a character key, while the arrows are extended keys made from scan codes.
const KeyPress Enter(1, EnterKey);
const KeyPress Down = extendedKey(scan::Down);
const KeyPress Left = extendedKey(scan::Left);

// The program's screen after the script.
ScreenView viewAfter(const std::function<void(ScriptedKeyboard&)>& script) {
    // The script only queues keys; they are read once run starts. The idle polls after the last
    // key give the program time to draw its effect, so the view is taken from a screen at rest.
    ProgramRun run;
    script(run.keyboard);
    run.keyboard.idle(40);
    run.run(fixturePath("golden_info.dat"));
    return viewOf(run.screen.page(0));
}

// Alt is held around the letter, and the letter goes in as its scan code, not as a character,
// because that is how Alt with a letter reaches the program.
void altKey(ScriptedKeyboard& keyboard, char letter) {
    keyboard.altDown().key(extendedKey(scan::ofLetter(letter))).altUp();
}

// A title cut down to what the test compares. Both columns are inclusive: "Length" has six letters
// and covers 3 to 8.
struct TitleCase {
    std::string text;
    int first;
    int last;
};

std::vector<TitleCase> titleCases(const ScreenView& view) {
    std::vector<TitleCase> titles;
    for (const MenuTitle& title : view.titles) {
        titles.push_back({title.text, title.cells.first, title.cells.last});
    }
    return titles;
}

// This and PrintTo must stay in the namespace of TitleCase: the vector comparison and GoogleTest
// find them by argument-dependent lookup.
bool operator==(const TitleCase& a, const TitleCase& b) {
    return a.text == b.text && a.first == b.first && a.last == b.last;
}

void PrintTo(const TitleCase& title, std::ostream* out) {
    *out << title.text << " " << title.first << "-" << title.last;
}

// With no keys pressed there is neither a list nor a result window, and the info panel can scroll.
// The status line comes without the blanks that stand before it on the screen.
TEST(ScreenView, TheMainScreenShowsTheNineTitlesAndThePanelThatScrolls) {
    const ScreenView view = viewAfter([](ScriptedKeyboard&) {});
    EXPECT_EQ(titleCases(view), (std::vector<TitleCase>{{"Length", 3, 8},
                                                        {"Area", 12, 15},
                                                        {"Volume", 19, 24},
                                                        {"Cubic", 28, 32},
                                                        {"Weight", 36, 41},
                                                        {"Time", 45, 48},
                                                        {"Speed", 52, 56},
                                                        {"Numbers", 60, 66},
                                                        {"Misc", 74, 77}}));
    EXPECT_TRUE(view.onMainScreen());
    EXPECT_FALSE(view.list);
    EXPECT_FALSE(view.result);
    // ASSERT leaves the test here if the panel is missing, since the next line reads the
    // optional's value.
    ASSERT_TRUE(view.scrollPanel);
    EXPECT_EQ(*view.scrollPanel, (FrameBox{3, 3, 22, 51}));
    EXPECT_EQ(view.statusLine, "Press F1 or ALT for Menu");
}

// The bar starts on the first entry, so two Downs put it on the third. Opening the list also takes
// the scrolling panel out of the view.
TEST(ScreenView, AnOpenListShowsItsEntriesAndTheBar) {
    const ScreenView view = viewAfter([](ScriptedKeyboard& keys) {
        altKey(keys, 'L');
        keys.key(Down).key(Down);
    });
    EXPECT_EQ(view.openTitle, 1);
    EXPECT_EQ(view.openTitleText(), "Length");
    ASSERT_TRUE(view.list);
    EXPECT_EQ(view.list->frame, (FrameBox{2, 3, 15, 16}));
    EXPECT_EQ(
        view.list->entries,
        (std::vector<std::string>{"Millimetre", "Centimetre", "Decimetre", "Metre", "Kilometre",
                                  "Inch", "Feet", "Yard", "Fathom", "Chain", "Furlong", "Mile"}));
    EXPECT_EQ(view.list->highlighted, 3);
    // Entries count from 1 and start on the row below the top border: row 5 less the frame's row 2
    // gives entry 3. Rows 2 and 15 are the borders, and 0 stands for no entry.
    EXPECT_EQ(view.list->entryOnRow(5), 3);
    EXPECT_EQ(view.list->entryOnRow(2), 0);
    EXPECT_EQ(view.list->entryOnRow(15), 0);
    EXPECT_FALSE(view.scrollPanel);
    // The view keeps the screen's own character codes for the four arrows; they are not turned
    // into UTF-8 at this stage.
    EXPECT_EQ(view.statusLine, "Press \x1b\x18\x19\x1a to Select");
}

// Left from the first title wraps round to the ninth, and the bar is on the first entry of the new
// list. The highlighted Misc title starts in column 73, one to the left of its place on the main
// screen, so a fixed column would miss it.
TEST(ScreenView, MiscsTitleIsFoundWhereItsHighlightPutsIt) {
    const ScreenView view = viewAfter([](ScriptedKeyboard& keys) {
        altKey(keys, 'L');
        keys.key(Left);
    });
    EXPECT_EQ(view.openTitle, 9);
    // The titles vector counts from 0 while openTitle counts from 1, so title 9 is at index 8.
    EXPECT_EQ(view.titles.at(8).cells.first, 73);
    ASSERT_TRUE(view.list);
    EXPECT_EQ(view.list->frame, (FrameBox{2, 50, 11, 76}));
    EXPECT_EQ(view.list->entries.size(), 8u);
    EXPECT_EQ(view.list->highlighted, 1);
}

// Five Downs from the first entry reach Inch, the sixth. The first run stops with the amount typed
// but not entered, so the field holds text and there are no results yet.
TEST(ScreenView, AResultWindowShowsItsTitleFieldCaptionAndResults) {
    const ScreenView typing = viewAfter([](ScriptedKeyboard& keys) {
        altKey(keys, 'L');
        keys.key(Down).key(Down).key(Down).key(Down).key(Down).key(Enter).type("12");
    });
    ASSERT_TRUE(typing.result);
    const ResultWindow& window = *typing.result;
    EXPECT_EQ(window.frame, (FrameBox{5, 11, 20, 68}));
    EXPECT_EQ(window.title, "Inch Conversion");
    ASSERT_TRUE(window.caption);
    // A span is a row with its first and last column. The caption's span covers its ten characters
    // without the blanks on either side.
    EXPECT_EQ(*window.caption, (CellSpan{20, 35, 44}));
    ASSERT_TRUE(window.field);
    EXPECT_EQ(*window.field, (CellSpan{6, 44, 58}));
    EXPECT_EQ(window.prompt, "Enter amount to convert:");
    EXPECT_EQ(window.fieldText, "12");
    EXPECT_TRUE(window.resultRows.empty());

    // A second run from the start, with one more Enter: the field is emptied for the next amount
    // and the results appear.
    const ScreenView converted = viewAfter([](ScriptedKeyboard& keys) {
        altKey(keys, 'L');
        keys.key(Down).key(Down).key(Down).key(Down).key(Down).key(Enter).type("12").key(Enter);
    });
    ASSERT_TRUE(converted.result);
    EXPECT_EQ(converted.result->fieldText, "");
    const std::vector<std::string>& rows = converted.result->resultRows;
    // The size is asserted first because front, back and at(5) below need the rows to be there.
    // Each row is a name, one blank and the value, as 12 inches give 304.8 millimetres.
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows.front(), "Millimetre 304.8000");
    EXPECT_EQ(rows.at(5), "Inch 12.0000");
    EXPECT_EQ(rows.back(), "Mile 0.0002");
}

// Enter takes the first entry of the Numbers list, and all fourteen typed digits must come back
// with none lost and nothing added at the end.
TEST(ScreenView, AFullFieldHasNoMark) {
    const ScreenView view = viewAfter([](ScriptedKeyboard& keys) {
        altKey(keys, 'N');
        keys.key(Enter).type("12345678901234");
    });
    ASSERT_TRUE(view.result);
    EXPECT_EQ(view.result->fieldText, "12345678901234");
    EXPECT_EQ(view.result->title, "Decimal Conversion");
}

}  // namespace
}  // namespace mensurator::testing
