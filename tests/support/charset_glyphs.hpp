#pragma once

// What a terminal reading each charset shows, as facts of the charsets themselves rather than
// of the program's encoder: the code point a byte stands for, whether a code point can be
// shown at all, and which glyphs of the line-drawing set pass for the PC's box glyphs. The
// checks of everything the program prints in a charset (frames, listings) are made of these.

#include <cstdint>
#include <optional>

#include "codepage/charset.hpp"

namespace mensurator::testing {

// The code point of a byte in a one-byte charset; nullopt for a byte the charset has no
// character for (a C1 control, anything above 0x7F in ASCII).
inline std::optional<char32_t> codePointOfByte(std::uint8_t byte, Charset charset) {
    if (byte < 0x80) {
        return byte;
    }
    if (charset == Charset::Ascii || byte < 0xA0) {
        return std::nullopt;
    }
    if (charset == Charset::Latin9) {
        // ISO-8859-15's eight changes to ISO-8859-1.
        switch (byte) {
            case 0xA4:
                return U'\u20AC';
            case 0xA6:
                return U'\u0160';
            case 0xA8:
                return U'\u0161';
            case 0xB4:
                return U'\u017D';
            case 0xB8:
                return U'\u017E';
            case 0xBC:
                return U'\u0152';
            case 0xBD:
                return U'\u0153';
            case 0xBE:
                return U'\u0178';
            default:
                break;
        }
    }
    return byte;
}

inline bool isPrintableAscii(char32_t codePoint) {
    return codePoint >= 0x20 && codePoint <= 0x7E;
}

// Whether a terminal reading the charset can show the code point as it is (UTF-8: any).
inline bool charsetShows(char32_t codePoint, Charset charset) {
    if (charset == Charset::Utf8 || isPrintableAscii(codePoint)) {
        return true;
    }
    for (int byte = 0xA0; byte <= 0xFF; ++byte) {
        if (codePointOfByte(static_cast<std::uint8_t>(byte), charset) == codePoint) {
            return true;
        }
    }
    return false;
}

// The single line of the same shape as a double or mixed box glyph of code page 437 (the
// VT100's line-drawing set has single lines only); the glyph itself for any other.
inline char32_t singleLineOf(char32_t glyph) {
    switch (glyph) {
        case U'═':
            return U'─';
        case U'║':
            return U'│';
        case U'╒':
        case U'╓':
        case U'╔':
            return U'┌';
        case U'╕':
        case U'╖':
        case U'╗':
            return U'┐';
        case U'╘':
        case U'╙':
        case U'╚':
            return U'└';
        case U'╛':
        case U'╜':
        case U'╝':
            return U'┘';
        case U'╞':
        case U'╟':
        case U'╠':
            return U'├';
        case U'╡':
        case U'╢':
        case U'╣':
            return U'┤';
        case U'╤':
        case U'╥':
        case U'╦':
            return U'┬';
        case U'╧':
        case U'╨':
        case U'╩':
            return U'┴';
        case U'╪':
        case U'╫':
        case U'╬':
            return U'┼';
        default:
            return glyph;
    }
}

// Whether a glyph of the VT100's line-drawing set passes for the PC's: the glyph itself, the
// single line of its shape, the set's one shade for any of the PC's three, its centred dot
// for the PC's bullet, its diamond for the PC's diamond suit.
inline bool passesFor(char32_t shown, char32_t pc) {
    if (shown == pc || shown == singleLineOf(pc)) {
        return true;
    }
    const bool shade = pc == U'░' || pc == U'▒' || pc == U'▓';
    return (shade && shown == U'▒') || (pc == U'∙' && shown == U'·') ||
           (pc == U'♦' && shown == U'◆');
}

}  // namespace mensurator::testing
