/*
 * Builds screen attribute bytes at compile time, foreground first and background second, for tests
 * to compare with the attributes read back from cells. The assertion at the end pins some of them
 * to literal bytes, so a change in how attributeOf packs those colours stops the build.
 */
#pragma once

// Cell attributes that the screen tests compare against, named by their colours.

#include <cstdint>

#include "console/text_screen.hpp"

namespace mensurator::testing::attributes {

inline constexpr std::uint8_t BlueOnBlue = attributeOf(Colour::Blue, Colour::Blue);
inline constexpr std::uint8_t BlackOnGrey = attributeOf(Colour::Black, Colour::Grey);
inline constexpr std::uint8_t GreyOnGrey = attributeOf(Colour::Grey, Colour::Grey);
inline constexpr std::uint8_t WhiteOnGrey = attributeOf(Colour::White, Colour::Grey);
inline constexpr std::uint8_t GreyOnBlack = attributeOf(Colour::Grey, Colour::Black);
inline constexpr std::uint8_t BlueOnCyan = attributeOf(Colour::Blue, Colour::Cyan);
inline constexpr std::uint8_t RedOnCyan = attributeOf(Colour::Red, Colour::Cyan);
inline constexpr std::uint8_t YellowOnCyan = attributeOf(Colour::Yellow, Colour::Cyan);
inline constexpr std::uint8_t MagentaOnCyan = attributeOf(Colour::Magenta, Colour::Cyan);
inline constexpr std::uint8_t GreyOnMagenta = attributeOf(Colour::Grey, Colour::Magenta);
inline constexpr std::uint8_t YellowOnMagenta = attributeOf(Colour::Yellow, Colour::Magenta);
inline constexpr std::uint8_t WhiteOnMagenta = attributeOf(Colour::White, Colour::Magenta);
// Blink sets the top bit: black on grey is 0x70, and with 0x80 added it becomes 0xF0.
inline constexpr std::uint8_t BlinkingBlackOnGrey =
    attributeOf(Colour::Black, Colour::Grey, Blink::On);
// Shadows: the cell's foreground darkened, on black.
inline constexpr std::uint8_t ShadowedBlue = attributeOf(Colour::Blue, Colour::Black);
inline constexpr std::uint8_t ShadowedRed = attributeOf(Colour::Red, Colour::Black);
inline constexpr std::uint8_t ShadowedMagenta = attributeOf(Colour::Magenta, Colour::Black);

// The low four bits hold the foreground and the next three the background: YellowOnMagenta is
// 0x5E, background 5 and foreground 14.
static_assert(BlueOnBlue == 0x11 && BlackOnGrey == 0x70 && YellowOnMagenta == 0x5E &&
              BlinkingBlackOnGrey == 0xF0 && ShadowedBlue == 0x01 && RedOnCyan == 0x34);

}  // namespace mensurator::testing::attributes
