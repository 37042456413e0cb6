// The info panel on the main screen: its first filling, its scroll bounds and how the lines
// of unusual files are shown.

#include "app/info_panel.hpp"

#include <gtest/gtest.h>

#include <string>

#include "app_harness.hpp"
#include "support/attributes.hpp"
#include "support/screen_text.hpp"

namespace mensurator::testing {
namespace {

constexpr std::uint8_t InfoAttr = attributes::RedOnCyan;
constexpr std::uint8_t PanelAttr = attributes::BlueOnCyan;

std::string numberedLines(int count) {
    std::string text;
    for (int k = 1; k <= count; ++k) {
        text += "Line " + std::to_string(k) + "\r\n";
    }
    return text;
}

// The 45 columns of the text area on a row, with the trailing blanks removed.
std::string areaText(const TextScreen& screen, int row) {
    std::string text = rowText(screen, row, 5, 49);
    return text.erase(text.find_last_not_of(' ') + 1);
}

// Checks that rows 4 to 21 show the lines first to first + 17 of the numbered file (blank for
// numbers beyond `lineCount`).
void expectLinesFrom(const TextScreen& screen, int first, int lineCount) {
    for (int row = 4; row <= 21; ++row) {
        const int number = first + row - 4;
        const std::string expected = number <= lineCount ? "Line " + std::to_string(number) : "";
        EXPECT_EQ(areaText(screen, row), expected) << "row " << row;
    }
}

// Every cell outside rows 4 to 21, columns 5 to 49 is the same on both screens.
void expectSameOutsideTheArea(const TextScreen& screen, const TextScreen& other) {
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        for (int column = 1; column <= TextScreen::Columns; ++column) {
            const bool inArea = row >= 4 && row <= 21 && column >= 5 && column <= 49;
            if (!inArea) {
                EXPECT_EQ(screen.cell(row, column), other.cell(row, column))
                    << "row " << row << ", column " << column;
            }
        }
    }
}

struct PanelRun : ProgramRun {
    TempDir dir;
    bool runWith(std::string_view bytes) { return run(dir.write("data.dat", bytes)); }
};

void press(ScriptedKeyboard& keyboard, const KeyPress& key, int times) {
    for (int i = 0; i < times; ++i) {
        keyboard.key(key);
    }
}

TEST(InfoPanel, ScrollsForwardTo112AndBackTo1AndNoFurther) {
    const std::string file = numberedLines(113);
    PanelRun start;
    start.keyboard.idle(1);
    start.runWith(file);
    expectLinesFrom(start.screen, 1, 112);
    EXPECT_EQ(start.state.nextInfoLine, 19);

    PanelRun forward;
    press(forward.keyboard, extendedKey(scan::Down), 94);
    forward.runWith(file);
    expectLinesFrom(forward.screen, 95, 112);
    EXPECT_EQ(forward.state.nextInfoLine, 113);
    EXPECT_TRUE(spanHasAttr(forward.screen, 21, 5, 10, InfoAttr));

    PanelRun beyond;
    press(beyond.keyboard, extendedKey(scan::Down), 95);
    beyond.runWith(file);
    EXPECT_TRUE(samePage(beyond.screen, forward.screen)) << screenDump(beyond.screen);
    EXPECT_EQ(beyond.state.nextInfoLine, 113);

    // Back at the top the lines stand as at the start, but every row has been blanked by a
    // scroll in the text colours, so the whole area is red on cyan now.
    PanelRun back;
    press(back.keyboard, extendedKey(scan::Down), 95);
    press(back.keyboard, extendedKey(scan::Up), 94);
    back.runWith(file);
    expectLinesFrom(back.screen, 1, 112);
    EXPECT_EQ(back.state.nextInfoLine, 19);
    expectSameOutsideTheArea(back.screen, start.screen);
    for (int row = 4; row <= 21; ++row) {
        EXPECT_TRUE(spanHasAttr(back.screen, row, 5, 49, InfoAttr)) << row;
    }

    PanelRun beforeStart;
    press(beforeStart.keyboard, extendedKey(scan::Down), 95);
    press(beforeStart.keyboard, extendedKey(scan::Up), 96);
    beforeStart.runWith(file);
    EXPECT_TRUE(samePage(beforeStart.screen, back.screen)) << screenDump(beforeStart.screen);
    EXPECT_EQ(beforeStart.state.nextInfoLine, 19);
}

TEST(InfoPanel, CapitalPAndHScrollButSmallOnesDoNot) {
    const std::string file = numberedLines(40);
    PanelRun run;
    run.keyboard.type("PPPHpph");
    run.runWith(file);
    expectLinesFrom(run.screen, 3, 40);
    EXPECT_EQ(run.state.nextInfoLine, 21);
}

TEST(InfoPanel, ATenLineFileLeavesBlankRowsAndStillScrollsTo112) {
    PanelRun run;
    press(run.keyboard, extendedKey(scan::Down), 95);
    run.runWith(numberedLines(10));
    EXPECT_EQ(run.state.nextInfoLine, 113);
    expectLinesFrom(run.screen, 95, 10);
    for (int row = 4; row <= 21; ++row) {
        EXPECT_TRUE(spanHasAttr(run.screen, row, 5, 49, InfoAttr)) << row;
    }

    PanelRun start;
    start.runWith(numberedLines(10));
    expectLinesFrom(start.screen, 1, 10);
    EXPECT_TRUE(spanHasAttr(start.screen, 14, 4, 50, PanelAttr));
}

TEST(InfoPanel, AMissingFileShowsTheMessageInRedOnCyan) {
    PanelRun run;
    run.run(run.dir.path() / "data.dat");
    EXPECT_EQ(areaText(run.screen, 4), "Data.dat file is missing!");
    EXPECT_TRUE(spanHasAttr(run.screen, 4, 5, 29, InfoAttr));
    for (int row = 5; row <= 21; ++row) {
        EXPECT_EQ(areaText(run.screen, row), "") << row;
    }
}

TEST(InfoPanel, LineFeedsInsideALineActAsLineEnds) {
    PanelRun run;
    run.runWith("first\nsecond\r\nthird\r\n");
    // "first", then the line feed moves the write to column 1 of row 5, where "second"
    // stands until line 2 is written over it from column 5.
    EXPECT_EQ(rowText(run.screen, 4, 4, 11), " first  ");
    EXPECT_EQ(rowText(run.screen, 5, 1, 12), "secothird   ");
    EXPECT_TRUE(spanHasAttr(run.screen, 5, 1, 4, InfoAttr));
    EXPECT_EQ(run.screen.cell(5, 1).attr, InfoAttr);
}

TEST(InfoPanel, WideLinesRunOverTheFrameAndStayThereWhenTheAreaScrolls) {
    const std::string sixty(60, 'x');
    PanelRun run;
    run.keyboard.key(extendedKey(scan::Down));
    run.runWith(crlfLines({sixty, "Line 2"}));
    // The part beyond column 49 was written over frame, margin and shadow; the about panel
    // painted afterwards covers it from column 56.
    EXPECT_EQ(areaText(run.screen, 4), "Line 2");
    EXPECT_EQ(rowText(run.screen, 4, 50, 55), "xxxxxx");
    EXPECT_TRUE(spanHasAttr(run.screen, 4, 50, 55, InfoAttr));
    EXPECT_EQ(run.screen.cell(4, 56).attr, PanelAttr);
}

TEST(InfoPanel, ALineOf77CharactersStartsOnTheNextRowAndWraps) {
    const std::string line(77, 'y');
    PanelRun run;
    run.runWith(crlfLines({line, "", "Line 3"}));
    // Too long for the rest of row 4, so written from column 1 of row 5; line 2 (empty)
    // adds nothing and line 3 stands on row 6 as usual.
    EXPECT_EQ(areaText(run.screen, 4), "");
    EXPECT_EQ(rowText(run.screen, 5, 1, 55), std::string(55, 'y'));
    EXPECT_TRUE(spanHasAttr(run.screen, 5, 1, 55, InfoAttr));
    EXPECT_EQ(areaText(run.screen, 6), "Line 3");

    const std::string longer(200, 'z');
    PanelRun wrapped;
    wrapped.runWith(crlfLines({longer}));
    // 200 characters from column 1 of row 5: rows 5 and 6 full, 40 on row 7.
    EXPECT_EQ(rowText(wrapped.screen, 5, 1, 2), "zz");
    EXPECT_EQ(rowText(wrapped.screen, 6, 1, 2), "zz");
    EXPECT_EQ(rowText(wrapped.screen, 7, 1, 40), std::string(40, 'z'));
    EXPECT_EQ(wrapped.screen.cell(7, 41).attr, PanelAttr);
}

}  // namespace
}  // namespace mensurator::testing
