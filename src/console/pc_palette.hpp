#pragma once

#include <array>
#include <cstdint>

namespace mensurator {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

// The PC's sixteen text colours as the CGA showed them, by colour number (Colour): levels
// 00, 55, AA and FF, brown with its green halved. Every host that draws in these colours takes
// them from here: the terminal's direct and 256 colours, the Linux console's palette, the web
// page.
inline constexpr std::array<Rgb, 16> PcRgb = {{
    {0x00, 0x00, 0x00},  // black
    {0x00, 0x00, 0xAA},  // blue
    {0x00, 0xAA, 0x00},  // green
    {0x00, 0xAA, 0xAA},  // cyan
    {0xAA, 0x00, 0x00},  // red
    {0xAA, 0x00, 0xAA},  // magenta
    {0xAA, 0x55, 0x00},  // brown
    {0xAA, 0xAA, 0xAA},  // light grey
    {0x55, 0x55, 0x55},  // dark grey
    {0x55, 0x55, 0xFF},  // light blue
    {0x55, 0xFF, 0x55},  // light green
    {0x55, 0xFF, 0xFF},  // light cyan
    {0xFF, 0x55, 0x55},  // light red
    {0xFF, 0x55, 0xFF},  // light magenta
    {0xFF, 0xFF, 0x55},  // yellow
    {0xFF, 0xFF, 0xFF},  // white
}};
static_assert(sizeof(Rgb) == 3, "a host may read the palette as bytes, three a colour");

}  // namespace mensurator
