// A long seeded stream of random keys through the whole program: it must neither stop nor
// break, the amount never exceeds its field, and the last Esc presses end the program on the
// main screen as it was painted.

#include <gtest/gtest.h>

#include <random>

#include "app_harness.hpp"
#include "support/attributes.hpp"
#include "support/case_names.hpp"
#include "support/screen_text.hpp"

namespace mensurator::testing {
namespace {

constexpr int RandomEventCount = 3000;

// Passes the script's keys on, but while the random part runs it drops an Esc that would
// end the program on the main screen, so the stream reaches the lists and fields throughout.
// Watches the amount field at every poll: its text never runs past its 15 cells.
class GuardedKeyboard final : public Keyboard {
  public:
    GuardedKeyboard(ScriptedKeyboard& script, const TextScreen& screen, int randomKeys)
        : script_(script), screen_(screen), randomKeys_(randomKeys) {}

    KeyPress pollKey() override {
        fieldOverran_ = fieldOverran_ || fieldRunsOver();
        KeyPress key = script_.pollKey();
        if (key.empty()) {
            return key;
        }
        ++delivered_;
        if (delivered_ <= randomKeys_ && key == KeyPress(1, EscKey) && mainScreenShows()) {
            return {};
        }
        return key;
    }
    bool isAltHeld() override { return script_.isAltHeld(); }

    bool fieldOverran() const { return fieldOverran_; }

  private:
    // Row 25 reads "Press F1" on the main screen and under a result window; a result window
    // has its corner at row 5, column 11.
    bool mainScreenShows() const {
        return rowText(screen_, 25, 9, 10) == "F1" && screen_.cell(5, 11).ch != 201;
    }

    // The cell right of the field (row 6, column 59) in the field's colours, under a result
    // window.
    bool fieldRunsOver() const {
        const std::uint8_t attr = screen_.cell(6, 59).attr;
        return screen_.cell(5, 11).ch == 201 &&
               (attr == attributes::BlackOnGrey || attr == attributes::BlinkingBlackOnGrey);
    }

    ScriptedKeyboard& script_;
    const TextScreen& screen_;
    int randomKeys_;
    int delivered_ = 0;
    bool fieldOverran_ = false;
};

// Adds one random event to the script; returns the number of keys among it (Alt changes and
// idle polls are no keys).
int addRandomEvent(ScriptedKeyboard& keyboard, std::mt19937& random) {
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    const auto ch = [](int code) { return KeyPress(1, static_cast<char>(code)); };
    constexpr std::array<unsigned char, 9> Hotkeys{38, 30, 47, 46, 17, 20, 31, 49, 50};
    constexpr std::array<unsigned char, 12> Extended{72, 80, 75, 77, 59, 60,
                                                     71, 73, 79, 81, 83, 45};
    const int roll = pick(100);
    if (roll < 25) {
        keyboard.key(ch('0' + pick(10)));
    } else if (roll < 30) {
        keyboard.key(".");
    } else if (roll < 40) {
        keyboard.key(ch((pick(2) == 0 ? 'a' : 'A') + pick(26)));
    } else if (roll < 50) {
        keyboard.key(ch(1 + pick(255)));
    } else if (roll < 65) {
        keyboard.key(extendedKey(Extended[static_cast<std::size_t>(pick(12))]));
    } else if (roll < 72) {
        keyboard.altDown().key(extendedKey(Hotkeys[static_cast<std::size_t>(pick(9))])).altUp();
    } else if (roll < 82) {
        keyboard.key(KeyPress(1, EnterKey));
    } else if (roll < 89) {
        keyboard.key(KeyPress(1, EscKey));
    } else if (roll < 92) {
        keyboard.key(KeyPress(1, BackspaceKey));
    } else if (roll < 94) {
        keyboard.keyAtOnce(ch('0' + pick(10)));
    } else if (roll < 96) {
        pick(2) == 0 ? keyboard.altDown() : keyboard.altUp();
        return 0;
    } else if (roll < 98) {
        keyboard.key(";");
    } else {
        keyboard.idle(1 + pick(30));
        return 0;
    }
    return 1;
}

// Where the info text area shows the same lines as a plain start scrolled `scrolls` times,
// every cell outside it is the same, and the area's colours are those of text or panel.
void expectMainScreenAtScrollPosition(const TextScreen& screen, int scrolls) {
    ProgramRun fresh;
    for (int i = 0; i < scrolls; ++i) {
        fresh.keyboard.key(extendedKey(scan::Down));
    }
    fresh.keyboard.idle(20);
    fresh.run(fixturePath("golden_info.dat"));
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        for (int column = 1; column <= TextScreen::Columns; ++column) {
            const Cell& cell = screen.cell(row, column);
            const Cell& expected = fresh.screen.cell(row, column);
            const bool inArea = row >= 4 && row <= 21 && column >= 5 && column <= 49;
            if (inArea && cell.ch == expected.ch && (cell.attr == 0x34 || cell.attr == 0x31)) {
                continue;
            }
            EXPECT_EQ(cell, expected) << "row " << row << ", column " << column;
        }
    }
}

class RandomKeyStream : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomKeyStream, TheProgramSurvivesAndEndsOnThePaintedMainScreen) {
    ProgramRun run;
    std::mt19937 random(GetParam());
    int randomKeys = 0;
    for (int i = 0; i < RandomEventCount; ++i) {
        randomKeys += addRandomEvent(run.keyboard, random);
    }
    // Out of a field, out of its list, then off the main screen; spare presses stay unread.
    run.keyboard.altUp();
    for (int i = 0; i < 4; ++i) {
        run.keyboard.key(KeyPress(1, EscKey));
    }
    GuardedKeyboard guarded(run.keyboard, run.screen, randomKeys);
    Console console{run.screen, guarded};
    ASSERT_NO_THROW(runProgram(console, run.state, fixturePath("golden_info.dat")));
    EXPECT_FALSE(guarded.fieldOverran());
    EXPECT_GE(run.state.nextInfoLine, 19);
    EXPECT_LE(run.state.nextInfoLine, 113);
    expectMainScreenAtScrollPosition(run.screen, run.state.nextInfoLine - 19);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomKeyStream, ::testing::Values(1u, 7u, 1998u, 20240601u),
                         namedBy([](unsigned seed) { return "seed " + std::to_string(seed); }));

}  // namespace
}  // namespace mensurator::testing
