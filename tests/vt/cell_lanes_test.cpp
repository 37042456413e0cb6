/*
 * Checks the operations that work on a whole vector of cells against the same rules written out
 * plainly for one cell. Cells go in through lanesOf, pass through an operation from cell_lanes,
 * and come back through cellsOf, as a bit mask or as a count. The tests then compare each lane
 * with what shownOne, looksSameOne or a simple loop gives for that cell. Inputs are either
 * exhaustive or drawn from a generator with a fixed seed, so a failing round comes up again on the
 * next run.
 */
#include "vt/cell_lanes.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

namespace mensurator {
namespace {

using cell_lanes::Lanes;

// load and store are handed pointers to these, so the order of the members matters: the pair {'a',
// 1} has to become the lane laneOf('a', 1).
struct TwoBytes {
    std::uint8_t glyph;
    std::uint8_t colours;
};
using EightCells = std::array<TwoBytes, cell_lanes::CellsPerVector>;

Lanes lanesOf(const EightCells& cells) {
    return cell_lanes::load(cells.data());
}

EightCells cellsOf(Lanes lanes) {
    EightCells cells{};
    cell_lanes::store(lanes, cells.data());
    return cells;
}

// The rules one cell at a time, as the renderer states them.
TwoBytes shownOne(TwoBytes cell, bool blinkOn) {
    // Bit 7 of the colours is the blink bit, and it hides the glyph only in the off phase. The
    // cell {'x', 0x8F} with blinkOn false comes out as a blank with colours 0x0F.
    const bool hidden = (cell.colours & 0x80) != 0 && !blinkOn;
    const bool blankLooking = cell.glyph == 0x00 || cell.glyph == 0xFF;
    // The blink bit is dropped here, so a shown cell compares equal whether or not its source was
    // blinking.
    return {hidden || blankLooking ? std::uint8_t{' '} : cell.glyph,
            static_cast<std::uint8_t>(cell.colours & 0x7F)};
}

bool looksSameOne(TwoBytes shown, TwoBytes target) {
    // A blank shows no foreground, so only its background counts: {' ', 0x17} and {' ', 0x10} look
    // the same, while {'a', 0x17} and {'a', 0x10} do not.
    const bool sameBackground = ((shown.colours ^ target.colours) & 0x70) == 0;
    const bool sameForeground = ((shown.colours ^ target.colours) & 0x0F) == 0;
    return shown.glyph == target.glyph && sameBackground && (target.glyph == ' ' || sameForeground);
}

// The mask selects the bits that hide a cell: none in the on phase, the blink bit of each lane in
// the off phase.
Lanes hiddenIn(bool blinkOn) {
    return blinkOn ? cell_lanes::NoLanes : cell_lanes::BlinkBits;
}

TEST(CellLanes, LoadAndStoreKeepTheCellsInOrder) {
    const EightCells cells{
        {{'a', 1}, {'b', 2}, {'c', 3}, {'d', 4}, {'e', 5}, {'f', 6}, {'g', 7}, {'h', 8}}};
    const Lanes lanes = lanesOf(cells);
    // The round trip below would also pass if load and store both reversed the cells, so the first
    // lane is pinned on its own.
    EXPECT_EQ(lanes[0], cell_lanes::laneOf('a', 1)) << "the first cell in the first lane";
    const EightCells back = cellsOf(lanes);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(back[i].glyph, cells[i].glyph);
        EXPECT_EQ(back[i].colours, cells[i].colours);
    }
}

// Every glyph with every attribute, in both phases, each beside other cells.
TEST(CellLanes, ShownOfMatchesTheRuleForEveryCell) {
    for (const bool blinkOn : {true, false}) {
        // The low byte is the glyph and the high byte the colours, so 0x8041 is a blinking 'A'
        // with colours 0x80.
        for (int value = 0; value < 0x10000; ++value) {
            const TwoBytes cell{static_cast<std::uint8_t>(value & 0xFF),
                                static_cast<std::uint8_t>(value >> 8)};
            // The cell under test sits in lanes 1 and 7, among blank-looking, blinking and
            // ordinary cells. 0xFE stands there because it is one off 0xFF and must stay a glyph.
            const EightCells cells{{{0xFF, 0x80},
                                    cell,
                                    {' ', 0x17},
                                    {'x', 0xFF},
                                    {0x00, 0x8F},
                                    {'y', 0x70},
                                    {0xFE, 0x81},
                                    cell}};
            const EightCells shown =
                cellsOf(cell_lanes::shownOf(lanesOf(cells), hiddenIn(blinkOn)));
            for (std::size_t i = 0; i < cells.size(); ++i) {
                const TwoBytes expected = shownOne(cells[i], blinkOn);
                ASSERT_EQ(shown[i].glyph, expected.glyph) << "cell " << value << " lane " << i;
                ASSERT_EQ(shown[i].colours, expected.colours) << "cell " << value << " lane " << i;
            }
        }
    }
}

// Random shown cells, drawn from few glyphs and colours so that equal ones come up often, and
// cells that differ in the foreground alone or the background alone.
TEST(CellLanes, DifferingAndRunEndsMatchTheRuleCellByCell) {
    std::mt19937 random(2024);
    auto cell = [&] {
        const std::uint8_t glyphs[] = {' ', 'a', 0xCD};
        const std::uint8_t colours[] = {0x00, 0x0F, 0x70, 0x7F};
        return TwoBytes{glyphs[random() % 3], colours[random() % 4]};
    };
    for (int round = 0; round < 100000; ++round) {
        EightCells shown{};
        EightCells target{};
        EightCells next{};
        for (std::size_t i = 0; i < shown.size(); ++i) {
            shown[i] = cell();
            target[i] = cell();
            next[i] = cell();
        }
        const Lanes targetLanes = lanesOf(target);
        const Lanes following = cell_lanes::following(targetLanes, lanesOf(next));
        // Both answers through one bitsOf, the differing cells in the low eight bits.
        const unsigned bits =
            cell_lanes::bitsOf(cell_lanes::differingIn(lanesOf(shown), targetLanes),
                               cell_lanes::endingRunsIn(targetLanes, following));
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ((bits >> i & 1U) != 0, !looksSameOne(shown[i], target[i]))
                << "round " << round << " lane " << i;
            // The last lane has no neighbour in its own vector, so its successor is the first cell
            // of the next one.
            const TwoBytes after = i + 1 < target.size() ? target[i + 1] : next[0];
            // A run goes on when the next cell is a blank on the same background, whatever this
            // cell's own glyph is: {'a', 0x70} followed by {' ', 0x7F} goes on.
            const bool runGoesOn =
                after.glyph == ' ' && ((after.colours ^ target[i].colours) & 0x70) == 0;
            // Lane i answers in bit i for a difference and in bit i + 8 for a run's end, so lane 2
            // uses bits 2 and 10.
            EXPECT_EQ((bits >> (i + 8) & 1U) != 0, !runGoesOn)
                << "round " << round << " lane " << i;
        }
        ASSERT_EQ(bits >> 16, 0U) << "round " << round;
    }
}

// Sparse and dense random masks, so that every column is seen set and clear beside either.
TEST(CellLanes, ColumnsOfARowsMasksAreTheirSetLanes) {
    std::mt19937 random(2024);
    for (int round = 0; round < 10000; ++round) {
        // Between one and three chances in four for a lane to be set.
        const unsigned density = 1 + random() % 3;
        cell_lanes::RowMasks masks{};
        for (Lanes& mask : masks) {
            for (int lane = 0; lane < cell_lanes::CellsPerVector; ++lane) {
                mask[lane] = random() % 4 < density ? 0xFFFF : 0;
            }
        }
        const ColumnSet columns = cell_lanes::columnsOf(masks);
        for (int column = 1; column <= ColumnSet::Columns; ++column) {
            // Columns count from 1 and cells from 0: with eight cells to a vector, column 9 is
            // lane 0 of the second mask.
            const int cell = column - 1;
            const bool set = masks[static_cast<std::size_t>(cell / cell_lanes::CellsPerVector)]
                                  [cell % cell_lanes::CellsPerVector] != 0;
            ASSERT_EQ(columns.contains(column), set) << "round " << round << " column " << column;
        }
    }
}

TEST(CellLanes, BlinkingInCountsTheCellsWithTheBlinkBit) {
    std::mt19937 random(2024);
    for (int round = 0; round < 10000; ++round) {
        EightCells cells{};
        int blinking = 0;
        for (TwoBytes& cell : cells) {
            cell = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random())};
            blinking += cell.colours >> 7;
        }
        ASSERT_EQ(cell_lanes::blinkingIn(lanesOf(cells)), blinking) << "round " << round;
    }
}

}  // namespace
}  // namespace mensurator
