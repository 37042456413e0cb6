/*
 * Checks operations on four screen cells packed into one word by comparing each lane of the result
 * with a plain rule applied to that cell alone. Cells enter and leave the packed form through
 * lanesOf and cellsOf, so the other tests rely on load and store keeping the order. One test walks
 * through all glyph and attribute pairs, and another draws random words to check the masks, in
 * which bit i answers for lane i.
 */
#include "terminal/cell_lanes.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

namespace mensurator {
namespace {

using cell_lanes::Lanes;

// In colours, bits 0-3 are the foreground, bits 4-6 the background and bit 7 the blink flag.
struct TwoBytes {
    std::uint8_t glyph;
    std::uint8_t colours;
};
using FourCells = std::array<TwoBytes, cell_lanes::CellsPerWord>;

Lanes lanesOf(const FourCells& cells) {
    return cell_lanes::load(cells.data());
}

FourCells cellsOf(Lanes lanes) {
    FourCells cells{};
    cell_lanes::store(lanes, cells.data());
    return cells;
}

// The rules one cell at a time, as the renderer states them.
TwoBytes shownOne(TwoBytes cell, bool blinkOn) {
    // The blink bit goes in both phases: 'A' in 0x9E becomes a space in 0x1E with blink off and
    // stays 'A' in 0x1E with it on.
    const bool hidden = (cell.colours & 0x80) != 0 && !blinkOn;
    const bool blankLooking = cell.glyph == 0x00 || cell.glyph == 0xFF;
    return {hidden || blankLooking ? std::uint8_t{' '} : cell.glyph,
            static_cast<std::uint8_t>(cell.colours & 0x7F)};
}

bool looksSameOne(TwoBytes shown, TwoBytes target) {
    const bool sameBackground = ((shown.colours ^ target.colours) & 0x70) == 0;
    const bool sameForeground = ((shown.colours ^ target.colours) & 0x0F) == 0;
    // A space shows no foreground, so spaces in 0x17 and 0x10 look the same, while 'a' in those
    // colours does not.
    return shown.glyph == target.glyph && sameBackground && (target.glyph == ' ' || sameForeground);
}

TEST(CellLanes, LoadAndStoreKeepTheCellsInOrder) {
    const FourCells cells{{{'a', 1}, {'b', 2}, {'c', 3}, {'d', 4}}};
    const Lanes lanes = lanesOf(cells);
    EXPECT_EQ(lanes & 0xFFFF, 'a' + (1 << 8)) << "the first cell in the lowest lane";
    const FourCells back = cellsOf(lanes);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(back[i].glyph, cells[i].glyph);
        EXPECT_EQ(back[i].colours, cells[i].colours);
    }
}

// Every glyph with every attribute, in both phases, each beside other cells.
TEST(CellLanes, ShownOfMatchesTheRuleForEveryCell) {
    for (const bool blinkOn : {true, false}) {
        for (int value = 0; value < 0x10000; ++value) {
            const TwoBytes cell{static_cast<std::uint8_t>(value & 0xFF),
                                static_cast<std::uint8_t>(value >> 8)};
            // The fixed neighbours include blank-looking and blinking cells, so a carry or borrow
            // that crosses a lane boundary shows up in a lane that is checked too.
            const FourCells cells{{{0xFF, 0x80}, cell, {' ', 0x17}, {'x', 0xFF}}};
            const FourCells shown = cellsOf(cell_lanes::shownOf(lanesOf(cells), blinkOn));
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const TwoBytes expected = shownOne(cells[i], blinkOn);
                ASSERT_EQ(shown[i].glyph, expected.glyph) << "cell " << value << " lane " << i;
                ASSERT_EQ(shown[i].colours, expected.colours) << "cell " << value << " lane " << i;
            }
        }
    }
}

// Random shown cells, drawn from few glyphs and colours so that equal ones come up often.
TEST(CellLanes, DifferingAndRunEndsMatchTheRuleCellByCell) {
    std::mt19937 random(2024);
    auto cell = [&] {
        const std::uint8_t glyphs[] = {' ', 'a', 0xCD};
        // The colours are 0x00, 0x11 or 0x22, which keeps the blink bit clear as in cells that
        // shownOf has produced.
        return TwoBytes{glyphs[random() % 3], static_cast<std::uint8_t>(random() % 3 * 0x11)};
    };
    for (int round = 0; round < 100000; ++round) {
        FourCells shown{};
        FourCells target{};
        FourCells next{};
        for (std::size_t i = 0; i < shown.size(); ++i) {
            shown[i] = cell();
            target[i] = cell();
            next[i] = cell();
        }
        const Lanes targetLanes = lanesOf(target);
        const unsigned differing = cell_lanes::differing(lanesOf(shown), targetLanes);
        const unsigned ends =
            cell_lanes::runEnds(targetLanes, cell_lanes::following(targetLanes, lanesOf(next)));
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ((differing >> i & 1U) != 0, !looksSameOne(shown[i], target[i]))
                << "round " << round << " lane " << i;
            // The last lane has no neighbour in its own word, so its run continues, or ends, at
            // the first cell of the next word.
            const TwoBytes after = i + 1 < target.size() ? target[i + 1] : next[0];
            const bool runGoesOn =
                after.glyph == ' ' && ((after.colours ^ target[i].colours) & 0x70) == 0;
            EXPECT_EQ((ends >> i & 1U) != 0, !runGoesOn) << "round " << round << " lane " << i;
        }
    }
}

}  // namespace
}  // namespace mensurator
