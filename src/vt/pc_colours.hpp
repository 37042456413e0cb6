#pragma once

#include <cstdint>
#include <string>

#include "vt/capabilities.hpp"

namespace mensurator {

// The PC's sixteen text colours as the CGA showed them: levels 00, 55, AA and FF, brown with
// its green halved.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};
Rgb pcRgb(int pc);
// The entry of the 256-colour palette nearest to a PC colour (cube or grey ramp).
int nearestPaletteEntry(int pc);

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
