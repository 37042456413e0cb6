#pragma once

// Cell attributes that the screen tests compare against, named by their colours.

#include <cstdint>

#include "console/text_screen.hpp"

namespace mensurator::testing::attributes {

inline constexpr std::uint8_t BlueOnBlue = attributeOf(1, 1);
inline constexpr std::uint8_t BlackOnGrey = attributeOf(0, 7);
inline constexpr std::uint8_t GreyOnGrey = attributeOf(7, 7);
inline constexpr std::uint8_t GreyOnBlack = attributeOf(7, 0);
inline constexpr std::uint8_t GreyOnMagenta = attributeOf(7, 5);
inline constexpr std::uint8_t YellowOnMagenta = attributeOf(14, 5);
inline constexpr std::uint8_t WhiteOnMagenta = attributeOf(15, 5);
inline constexpr std::uint8_t BlinkingBlackOnGrey = attributeOf(16, 7);
// A blue-on-blue blank under a shadow: blue on black.
inline constexpr std::uint8_t ShadowedBlue = attributeOf(1, 0);

static_assert(BlueOnBlue == 0x11 && BlackOnGrey == 0x70 && YellowOnMagenta == 0x5E &&
              BlinkingBlackOnGrey == 0xF0 && ShadowedBlue == 0x01);

}  // namespace mensurator::testing::attributes
