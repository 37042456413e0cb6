#pragma once

#include <array>
#include <string>

namespace mensurator {

// The terminal's line-drawing set (DEC Special Graphics) as its terminfo entry describes it.
struct LineDrawing {
    // Sent once before the set is first used (terminfo's enacs: designates the set, often
    // into G1 for smacs to shift to); may be empty.
    std::string enable;
    std::string enter;  // smacs
    std::string exit;   // rmacs
    // For each VT100 line-drawing letter ('q' for a horizontal line, 'l' for the top-left
    // corner...), the byte that draws it while the set is entered; 0 where it has none or
    // its entry is not to be trusted on it. What any other byte draws there is unknown.
    std::array<char, 128> glyphOf{};

    bool available() const { return !enter.empty() && !exit.empty(); }
    char glyphFor(char vt100) const {
        const auto index = static_cast<unsigned char>(vt100);
        return index < glyphOf.size() ? glyphOf[index] : '\0';
    }
};

}  // namespace mensurator
