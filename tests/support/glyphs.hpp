#pragma once

// The glyph table of the screen tests: how the code page 437 characters the program draws
// look, in UTF-8, so that a golden screen can be written as it looks.

#include <string>

#include "console/text_screen.hpp"

namespace mensurator::testing {

// The glyphs of the code-page-437 characters that the program draws, in UTF-8, so that a
// golden screen can be written as it looks.
inline std::string glyph(unsigned char ch) {
    switch (ch) {
        case 179:
            return "│";
        case 191:
            return "┐";
        case 192:
            return "└";
        case 196:
            return "─";
        case 217:
            return "┘";
        case 218:
            return "┌";
        case 186:
            return "║";
        case 187:
            return "╗";
        case 188:
            return "╝";
        case 200:
            return "╚";
        case 201:
            return "╔";
        case 205:
            return "═";
        case 24:
            return "↑";
        case 25:
            return "↓";
        case 26:
            return "→";
        case 27:
            return "←";
        case 253:
            return "²";
        default:
            return ch >= 32 && ch < 127 ? std::string(1, static_cast<char>(ch)) : "?";
    }
}

inline std::string glyphRow(const TextScreen& screen, int row, int first = 1, int last = 80) {
    std::string text;
    for (int column = first; column <= last; ++column) {
        text += glyph(screen.cell(row, column).ch);
    }
    return text;
}

}  // namespace mensurator::testing
