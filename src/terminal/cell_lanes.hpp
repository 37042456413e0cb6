#pragma once

#include <cstdint>
#include <cstring>

// Four cells at a time in one 64-bit word, for the renderer's per-row comparison: a scroll
// step compares some 1500 cells, which one by one cost more than drawing the changed ones.
// Each cell is a 16-bit lane, its glyph byte in the low half and its attribute (or shown
// colours) in the high half, whatever the machine's byte order.
namespace mensurator::cell_lanes {

using Lanes = std::uint64_t;

inline constexpr int CellsPerWord = 4;

// The same 16-bit value in every lane.
constexpr Lanes everyLane(std::uint16_t value) {
    return Lanes{value} * 0x0001'0001'0001'0001U;
}

inline constexpr Lanes Glyphs = everyLane(0x00FF);
inline constexpr Lanes Foregrounds = everyLane(0x0F00);
inline constexpr Lanes Backgrounds = everyLane(0x7000);
inline constexpr Lanes ShownColours = Foregrounds | Backgrounds;
inline constexpr Lanes BlinkBits = everyLane(0x8000);
inline constexpr Lanes Blanks = everyLane(' ');
// A lane's top bit, where the tests below leave their answers.
inline constexpr Lanes TopBits = everyLane(0x8000);

// Four cells of two bytes each (glyph first) from memory; compilers make this one load.
inline Lanes load(const void* fourCells) {
    unsigned char bytes[2 * CellsPerWord];
    std::memcpy(bytes, fourCells, sizeof bytes);
    Lanes lanes = 0;
    for (int i = 2 * CellsPerWord - 1; i >= 0; --i) {
        lanes = (lanes << 8) | bytes[i];
    }
    return lanes;
}

inline void store(Lanes lanes, void* fourCells) {
    unsigned char bytes[2 * CellsPerWord];
    for (unsigned char& byte : bytes) {
        byte = static_cast<unsigned char>(lanes & 0xFF);
        lanes >>= 8;
    }
    std::memcpy(fourCells, bytes, sizeof bytes);
}

// The top bit of each lane in which `lanes & field` is not zero (the field must leave the top
// bit out, so no sum carries into the next lane).
constexpr Lanes nonZero(Lanes lanes, Lanes field) {
    return ((lanes & field) + everyLane(0x7FFF)) & TopBits;
}

// Every bit of each lane whose top bit is set.
constexpr Lanes wholeLanes(Lanes topBits) {
    return (topBits >> 15) * 0xFFFF;
}

// The lanes' top bits as four bits, the first cell's lowest: each moves to bit 48 + its lane
// number, where no other product of the multiplication lands.
constexpr unsigned packTopBits(Lanes topBits) {
    constexpr Lanes Gather =
        (Lanes{1} << 48) | (Lanes{1} << 33) | (Lanes{1} << 18) | (Lanes{1} << 3);
    return static_cast<unsigned>((((topBits >> 15) * Gather) >> 48) & 0xF);
}

// How many of four cells blink: the lanes' blink bits summed into the top lane.
constexpr int blinkingIn(Lanes cells) {
    return static_cast<int>((((cells & BlinkBits) >> 15) * everyLane(1)) >> 48);
}

// Cells as the terminal must show them: the glyph bytes that look blank (0 and 255) and,
// in the blink's off phase, blinking cells as a space; the colours without the blink bit.
constexpr Lanes shownOf(Lanes cells, bool blinkOn) {
    const Lanes glyphs = cells & Glyphs;
    const Lanes blankLooking =
        ~(nonZero(glyphs, Glyphs) & nonZero(glyphs ^ Glyphs, Glyphs)) & TopBits;
    const Lanes hidden = blinkOn ? 0 : cells & BlinkBits;
    const Lanes asBlank = wholeLanes(blankLooking | hidden) & Glyphs;
    return (glyphs & ~asBlank) | (Blanks & asBlank) | (cells & ShownColours);
}

// Which of four shown cells (bits, the first cell's lowest) the target changes: another glyph
// or background, or another foreground where the target is no blank.
constexpr unsigned differing(Lanes shown, Lanes target) {
    const Lanes changed = shown ^ target;
    const Lanes targetBlank = ~nonZero(target ^ Blanks, Glyphs) & TopBits;
    return packTopBits(nonZero(changed, Glyphs) | nonZero(changed, Backgrounds) |
                       (nonZero(changed, Foregrounds) & ~targetBlank));
}

// Which of four shown cells end a run of blanks in one background: those after which comes
// no blank, or one in another background. `following` holds the cell after each.
constexpr unsigned runEnds(Lanes cells, Lanes following) {
    return packTopBits(nonZero(following ^ Blanks, Glyphs) |
                       nonZero(following ^ cells, Backgrounds));
}

// The cells one to the right: each lane takes its right neighbour's cell, the last the first
// cell of the next word.
constexpr Lanes following(Lanes cells, Lanes nextWord) {
    return (cells >> 16) | (nextWord << 48);
}

}  // namespace mensurator::cell_lanes
