#pragma once

// Helpers for golden-screen tests: read the in-memory screen back as text and attributes.

#include <cstdint>
#include <string>

#include "console/text_screen.hpp"

namespace mensurator::testing {

// The characters of row `row` from `first` to `last` (inclusive), as CP437 bytes.
inline std::string rowText(const TextScreen& screen, int row, int first = 1, int last = 80) {
    std::string text;
    for (int column = first; column <= last; ++column) {
        text += static_cast<char>(screen.cell(row, column).ch);
    }
    return text;
}

// The text that stands at (row, column) with the length of `expected`, for EXPECT_EQ.
inline std::string textAt(const TextScreen& screen, int row, int column, std::size_t length) {
    return rowText(screen, row, column, column + static_cast<int>(length) - 1);
}

inline std::uint8_t attrAt(const TextScreen& screen, int row, int column) {
    return screen.cell(row, column).attr;
}

// True when every cell of the span has the attribute.
inline bool spanHasAttr(const TextScreen& screen, int row, int first, int last, std::uint8_t attr) {
    for (int column = first; column <= last; ++column) {
        if (screen.cell(row, column).attr != attr) {
            return false;
        }
    }
    return true;
}

// The whole page as 25 lines of 80 characters, for a readable diff when a golden check fails.
inline std::string screenDump(const TextScreen& screen) {
    std::string dump;
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        dump += rowText(screen, row);
        dump += '\n';
    }
    return dump;
}

}  // namespace mensurator::testing
