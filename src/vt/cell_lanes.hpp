#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "console/text_screen.hpp"
#include "vt/column_set.hpp"

// Eight cells at a time in one 128-bit vector, for the renderer's per-row comparison: a scroll
// step compares some 1500 cells, which one by one cost more than drawing the changed ones.
// The compilers' vector extensions make the operations SSE2 or NEON instructions (or plain
// code where there are none). Each cell is a 16-bit lane holding its two bytes as they lie in
// memory, glyph first, then attribute (or shown colours); the constants are built the same way,
// so nothing depends on the machine's byte order.
namespace mensurator::cell_lanes {

using Lanes = std::uint16_t __attribute__((vector_size(16)));
// The same 128 bits as two 64-bit numbers.
using Halves = std::uint64_t __attribute__((vector_size(16)));

inline constexpr int CellsPerVector = 8;
inline constexpr int VectorsPerRow = ColumnSet::Columns / CellsPerVector;
static_assert(ColumnSet::Columns % CellsPerVector == 0, "a row is whole vectors");

// One answer per cell of a row: every bit of a cell's lane set, or none.
using RowMasks = std::array<Lanes, VectorsPerRow>;

// The lane of a cell with these bytes.
constexpr std::uint16_t laneOf(std::uint8_t glyph, std::uint8_t colours) {
    constexpr int Byte = 8;
    return static_cast<std::uint16_t>(std::endian::native == std::endian::little
                                          ? glyph | colours << Byte
                                          : glyph << Byte | colours);
}

constexpr Lanes everyLane(std::uint16_t value) {
    return Lanes{value, value, value, value, value, value, value, value};
}

inline constexpr Lanes Glyphs = everyLane(laneOf(0xFF, 0));
inline constexpr Lanes Foregrounds = everyLane(laneOf(0, AttributeForegroundBits));
inline constexpr Lanes Backgrounds = everyLane(laneOf(0, AttributeBackgroundBits));
inline constexpr Lanes ShownColours = Foregrounds | Backgrounds;
inline constexpr Lanes BlinkBits = everyLane(laneOf(0, AttributeBlinkBit));
inline constexpr Lanes Blanks = everyLane(laneOf(' ', 0));
inline constexpr Lanes NoLanes{};

// Eight cells of two bytes each from memory, in one load.
inline Lanes load(const void* eightCells) {
    Lanes lanes;
    std::memcpy(&lanes, eightCells, sizeof lanes);
    return lanes;
}

inline void store(Lanes lanes, void* eightCells) {
    std::memcpy(eightCells, &lanes, sizeof lanes);
}

// Every bit of the lanes where a and b are equal; none elsewhere.
inline Lanes equalIn(Lanes a, Lanes b) {
    return std::bit_cast<Lanes>(a == b);
}

inline bool allZero(Lanes lanes) {
    const Halves halves = std::bit_cast<Halves>(lanes);
    return (halves[0] | halves[1]) == 0;
}

// The sum of the lanes, none of whose partial sums may pass 0xFFFF: the two halves added lane
// by lane, then the four lanes of that summed into the top one by a multiplication.
inline unsigned sumOfLanes(Lanes lanes) {
    const Halves halves = std::bit_cast<Halves>(lanes);
    constexpr std::uint64_t EveryLaneOnce = 0x0001'0001'0001'0001U;
    constexpr int TopLane = 48;
    return static_cast<unsigned>(((halves[0] + halves[1]) * EveryLaneOnce) >> TopLane);
}

// Two masks (all of a lane's bits or none) in one: a lane's bit i stands for the first mask's
// lane i, its bit 8 + i for the second's.
inline Lanes pairBits(Lanes first, Lanes second) {
    constexpr Lanes FirstBits = {1, 2, 4, 8, 16, 32, 64, 128};
    constexpr Lanes SecondBits = FirstBits << 8;
    return (first & FirstBits) | (second & SecondBits);
}

// The lanes set in two masks (all of a lane's bits or none) as sixteen bits, the first
// mask's first cell lowest, the second's in the upper eight.
inline unsigned bitsOf(Lanes first, Lanes second) {
    return sumOfLanes(pairBits(first, second));
}

// The columns whose lanes are set in a row's masks. Each pair of masks becomes a vector of
// sixteen-bit lanes whose bits (one per cell) are the pair's columns. The first four pairs
// are interleaved and ORed until each pair's lanes are ORed into one lane, the four side by
// side in 64 bits, which are the first 64 columns; the last pair is summed as bitsOf does.
inline ColumnSet columnsOf(const RowMasks& masks) {
    static_assert(VectorsPerRow == 10, "four pairs of masks make the first 64 columns");
    const Lanes pair0 = pairBits(masks[0], masks[1]);
    const Lanes pair1 = pairBits(masks[2], masks[3]);
    const Lanes pair2 = pairBits(masks[4], masks[5]);
    const Lanes pair3 = pairBits(masks[6], masks[7]);
    // Lanes i and i + 4 of two pairs, ORed: the first pair's in the even lanes.
    auto foldTwo = [](Lanes first, Lanes second) {
        return __builtin_shufflevector(first, second, 0, 8, 1, 9, 2, 10, 3, 11) |
               __builtin_shufflevector(first, second, 4, 12, 5, 13, 6, 14, 7, 15);
    };
    using Quarters = std::uint32_t __attribute__((vector_size(16)));
    const Quarters folded01 = std::bit_cast<Quarters>(foldTwo(pair0, pair1));
    const Quarters folded23 = std::bit_cast<Quarters>(foldTwo(pair2, pair3));
    const Halves folded =
        std::bit_cast<Halves>(__builtin_shufflevector(folded01, folded23, 0, 4, 1, 5) |
                              __builtin_shufflevector(folded01, folded23, 2, 6, 3, 7));
    // The lanes of these 64 bits, in memory order, are the four pairs' columns.
    std::uint64_t columns1To64 = folded[0] | folded[1];
    if constexpr (std::endian::native == std::endian::big) {
        const Lanes sums = std::bit_cast<Lanes>(Halves{columns1To64, 0});
        columns1To64 = 0;
        for (int pair = 0; pair < 4; ++pair) {
            columns1To64 |= std::uint64_t{sums[pair]} << (16 * pair);
        }
    }
    return ColumnSet::ofBits(columns1To64, static_cast<std::uint16_t>(bitsOf(masks[8], masks[9])));
}

// How many of eight cells blink.
inline int blinkingIn(Lanes cells) {
    return static_cast<int>(sumOfLanes(equalIn(cells & BlinkBits, BlinkBits) & everyLane(1)));
}

// Cells as the terminal must show them: the glyph bytes that look blank (0 and 255) and the
// blinking cells, when `hidden` is BlinkBits (the blink's off phase), as a space; the colours
// without the blink bit.
inline Lanes shownOf(Lanes cells, Lanes hidden) {
    // One added to the glyph byte leaves 1 and 0 there for 0 and 255 (what it carries into
    // the colours is not looked at).
    const Lanes nextGlyph = cells + everyLane(laneOf(1, 0));
    const Lanes blankLooking = equalIn(nextGlyph & everyLane(laneOf(0xFE, 0)), NoLanes);
    const Lanes visible = equalIn(cells & hidden, NoLanes);
    const Lanes keepsGlyph = visible & ~blankLooking;
    return ((cells & ShownColours) | Blanks) ^ (((cells & Glyphs) ^ Blanks) & keepsGlyph);
}

// The shown cells the target changes (every bit of their lanes): another glyph or
// background, or another foreground where the target is no blank.
inline Lanes differingIn(Lanes shown, Lanes target) {
    const Lanes targetBlank = equalIn(target & Glyphs, Blanks);
    const Lanes compared = (Glyphs | ShownColours) ^ (targetBlank & Foregrounds);
    return ~equalIn((shown ^ target) & compared, NoLanes);
}

// The shown cells that end a run of blanks in one background: those after which comes no
// blank, or one in another background. `following` holds the cell after each.
inline Lanes endingRunsIn(Lanes cells, Lanes following) {
    const Lanes goesOn = (cells & Backgrounds) | Blanks;
    return ~equalIn((following ^ goesOn) & (Glyphs | Backgrounds), NoLanes);
}

// The cells one to the right: each lane takes its right neighbour's cell, the last the first
// of the next eight. Done on the two 64-bit halves, which compilers handle better than a
// shuffle of the lanes.
inline Lanes following(Lanes cells, Lanes next) {
    const Halves here = std::bit_cast<Halves>(cells);
    const Halves across = __builtin_shufflevector(here, std::bit_cast<Halves>(next), 1, 2);
    constexpr int Lane = 16;
    constexpr int OtherLanes = 48;
    if constexpr (std::endian::native == std::endian::little) {
        return std::bit_cast<Lanes>((here >> Lane) | (across << OtherLanes));
    } else {
        return std::bit_cast<Lanes>((here << Lane) | (across >> OtherLanes));
    }
}

}  // namespace mensurator::cell_lanes
