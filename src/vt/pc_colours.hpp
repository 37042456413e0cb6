#pragma once

#include <cstdint>
#include <string>

#include "vt/capabilities.hpp"

namespace mensurator {

// PC colour numbers are IRGB (1 blue, 4 red), ANSI's the other way round (1 red, 4 blue):
// the ANSI number of a PC colour swaps bits 0 and 2 and keeps the intensity. The same swap
// takes an ANSI number back to its PC colour.
constexpr int ansiColour(int pc) {
    return (pc & 0b1010) | ((pc & 1) << 2) | ((pc & 4) >> 2);
}

// The colours the terminal draws with, as PC colour numbers (foreground 0-15, background
// 0-7). Unknown after SGR 0: the terminal's own default colours, bold off.
struct SgrColours {
    static constexpr int Unknown = -1;
    // A blank shows no foreground: whatever the terminal has will do.
    static constexpr int AnyForeground = -2;
    int foreground = Unknown;
    int background = Unknown;
    friend bool operator==(const SgrColours&, const SgrColours&) = default;
};

// Appends the shortest SGR sequence (nothing when nothing changes) that takes the terminal
// from `from` to `to` in the given depth, and returns the colours in force after it.
//   Sixteen:    30-37 and 90-97, 40-47 (the terminal's own palette);
//   Eight:      30-37 with bold for the bright foregrounds;
//   Palette256: 38;5 and 48;5 with the nearest entries;
//   Direct:     38;2 and 48;2 with the exact RGB values.
SgrColours appendColourChange(std::string& out, ColourDepth depth, SgrColours from, SgrColours to);

// Whether appendColourChange would append anything: a check cheap enough for every cell.
constexpr bool changesColours(SgrColours from, SgrColours to) {
    return (to.foreground != SgrColours::AnyForeground && to.foreground != from.foreground) ||
           to.background != from.background;
}

}  // namespace mensurator
