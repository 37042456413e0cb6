#pragma once

// Golden screens: 25 rows of glyphs and 25 rows of legend letters, one letter a cell, each
// standing for an attribute. A mismatch reports the whole row, expected beside actual.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/text_screen.hpp"
#include "support/attributes.hpp"
#include "support/glyphs.hpp"

namespace mensurator::testing {

struct LegendLetter {
    char letter;
    std::uint8_t attribute;
};

// One letter for each attribute the golden screens use.
inline constexpr std::array<LegendLetter, 16> ScreenLegend{{
    {'b', attributes::BlueOnBlue},           // the blue background
    {'g', attributes::GreyOnGrey},           // grey rows
    {'k', attributes::BlackOnGrey},          // menu words, status text, the amount field
    {'h', attributes::WhiteOnGrey},          // hotkey letters
    {'t', attributes::GreyOnBlack},          // the open category's title
    {'f', attributes::BlueOnCyan},           // panels: frame, margins, interior
    {'r', attributes::RedOnCyan},            // info text
    {'y', attributes::YellowOnCyan},         // MENSURATOR
    {'m', attributes::MagentaOnCyan},        // about and verse texts
    {'s', attributes::ShadowedBlue},         // shadow over blue blanks
    {'o', attributes::ShadowedRed},          // shadow over info text
    {'n', attributes::ShadowedMagenta},      // shadow over magenta text
    {'w', attributes::GreyOnMagenta},        // the result window
    {'v', attributes::YellowOnMagenta},      // conversion title, unit names and values
    {'p', attributes::WhiteOnMagenta},       // the prompt
    {'_', attributes::BlinkingBlackOnGrey},  // the blinking mark of the field
}};

// The letter of an attribute, or '?' for one the legend does not have.
inline char legendLetterOf(std::uint8_t attribute) {
    for (const LegendLetter& entry : ScreenLegend) {
        if (entry.attribute == attribute) {
            return entry.letter;
        }
    }
    return '?';
}

inline std::string legendRow(const TextScreen& screen, int row) {
    std::string letters;
    for (int column = 1; column <= TextScreen::Columns; ++column) {
        letters += legendLetterOf(screen.cell(row, column).attr);
    }
    return letters;
}

// Compares the whole page with golden rows of glyphs and of legend letters.
inline void expectScreen(const TextScreen& screen, const std::array<std::string_view, 25>& text,
                         const std::array<std::string_view, 25>& attributes) {
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        const auto index = static_cast<std::size_t>(row - 1);
        EXPECT_EQ(glyphRow(screen, row), text[index]) << "row " << row;
        EXPECT_EQ(legendRow(screen, row), attributes[index]) << "attributes of row " << row;
    }
}

}  // namespace mensurator::testing
