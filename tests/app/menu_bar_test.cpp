// The menu bar on row 1: the plain words, the white hotkey letters while Alt is held, and
// which keys the hotkey table turns into a menu request.

#include "app/menu_bar.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "app_harness.hpp"
#include "support/attributes.hpp"
#include "support/screen_text.hpp"

namespace mensurator::testing {
namespace {

constexpr std::uint8_t BarAttr = attributes::BlackOnGrey;
constexpr std::uint8_t LetterAttr = attributes::WhiteOnGrey;
// The 1-based columns of the first letters of the nine words, in category order: "Length" fills
// columns 3 to 8, three blanks follow, and "Area" starts at 12. They must move together with the
// words of PlainBar.
constexpr std::array<int, 9> LetterColumns{3, 12, 19, 28, 36, 45, 52, 60, 74};

bool isLetterColumn(int column) {
    return std::find(LetterColumns.begin(), LetterColumns.end(), column) != LetterColumns.end();
}

const std::string PlainBar =
    "  Length   Area   Volume   Cubic   Weight   Time   Speed   Numbers       Misc   ";

TEST(MenuBar, HoldingAltShowsTheHotkeyLettersInWhiteAndReleasingItRestoresThem) {
    ProgramRun held;
    // Alt is never released in this script, so the run ends with the letters still highlighted;
    // the idle polls after altDown let the loop notice the change.
    held.keyboard.idle(2).altDown().idle(2);
    held.run(fixturePath("golden_info.dat"));
    EXPECT_EQ(rowText(held.screen, 1), PlainBar);
    for (int column = 3; column <= 77; ++column) {
        EXPECT_EQ(attrAt(held.screen, 1, column), isLetterColumn(column) ? LetterAttr : BarAttr)
            << "column " << column;
    }
    // Reads the characters under the white cells, which ties the columns to the right letters and
    // not just to the right colours.
    std::string letters;
    for (int column : LetterColumns) {
        letters += static_cast<char>(held.screen.cell(1, column).ch);
    }
    EXPECT_EQ(letters, "LAVCWTSNM");

    ProgramRun released;
    released.keyboard.idle(2).altDown().idle(2).altUp().idle(2);
    released.run(fixturePath("golden_info.dat"));
    EXPECT_TRUE(spanHasAttr(released.screen, 1, 3, 77, BarAttr));
    EXPECT_EQ(rowText(released.screen, 1), PlainBar);
}

TEST(MenuBar, AltWithALetterThatIsNoHotkeyDoesNothing) {
    ProgramRun idle;
    idle.keyboard.idle(20);
    idle.run(fixturePath("golden_info.dat"));

    ProgramRun run;
    run.keyboard.altDown().key(extendedKey(scan::ofLetter('X'))).altUp().idle(2);
    EXPECT_FALSE(run.run(fixturePath("golden_info.dat")));
    EXPECT_TRUE(samePage(run.screen, idle.screen)) << screenDump(run.screen);
    // Category 1 is Length, the one active from the start, so the unknown letter has not moved the
    // choice.
    EXPECT_EQ(run.state.activeCategory, 1);
}

TEST(MenuBar, TheHotkeyTableMapsAltLettersToTheirCategories) {
    const std::string_view letters = "LAVCWTSNM";
    for (std::size_t i = 0; i < letters.size(); ++i) {
        int activeCategory = category::Length;
        KeyPress key = extendedKey(scan::ofLetter(letters[i]));
        mapHotkey(key, activeCategory);
        EXPECT_EQ(activeCategory, static_cast<int>(i) + 1) << letters[i];
        // A mapped hotkey is replaced by this two-character key. Its ";" has the code 59, which is
        // also the scan code of F1, and menuRequest accepts it just as it accepts F1 and a typed
        // ";".
        EXPECT_EQ(key, " ;");
        EXPECT_TRUE(menuRequest(key));
    }
    // The same code typed as an ordinary character is no hotkey; F1 and ";" ask for the menu.
    EXPECT_EQ(hotkeyCategoryOf(KeyPress(1, static_cast<char>(scan::ofLetter('L')))), std::nullopt);
    // X has a scan code like any letter but no entry in the table, so the result is empty and not
    // some default category.
    EXPECT_EQ(hotkeyCategoryOf(extendedKey(scan::ofLetter('X'))), std::nullopt);
    EXPECT_TRUE(menuRequest(extendedKey(scan::F1)));
    EXPECT_TRUE(menuRequest(";"));
    // An empty key is what a poll returns when nothing was pressed; it must not open the menu.
    EXPECT_FALSE(menuRequest(""));
    // F2 has the code 60, one above F1, and so marks the upper edge of what counts as a request.
    EXPECT_FALSE(menuRequest(extendedKey(scan::ofFunctionKey(2))));
}

}  // namespace
}  // namespace mensurator::testing
