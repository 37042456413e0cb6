#pragma once

// What the model terminal must show for a page of cells under given render options: the
// glyph each byte reaches the terminal as, and its colours in the depth in use, each from
// tables of the test's own. A blank's foreground does not show, so it is not compared.

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "codepage/cp437.hpp"
#include "console/text_screen.hpp"
#include "support/vt_model.hpp"
#include "vt/frame_renderer.hpp"

namespace mensurator::testing {

// ANSI numbering of the PC colours (PC blue 1 is ANSI 4, red 4 is 1, brown 6 is yellow 3).
inline constexpr int SgrForeground[16] = {30, 34, 32, 36, 31, 35, 33, 37,
                                          90, 94, 92, 96, 91, 95, 93, 97};
inline constexpr int SgrBackground[8] = {40, 44, 42, 46, 41, 45, 43, 47};
// The nearest xterm 256-colour entries and the CGA's own RGB values.
inline constexpr int PaletteEntry[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                                         240, 63, 83, 87, 203, 207, 227, 231};
inline constexpr int CgaRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct ShownColours {
    int foreground;
    int background;
    bool bold;
};

inline ShownColours coloursIn(ColourDepth depth, int foreground, int background) {
    switch (depth) {
        case ColourDepth::Eight:
            return {SgrForeground[foreground & 7], SgrBackground[background], foreground >= 8};
        case ColourDepth::Sixteen:
            return {SgrForeground[foreground], SgrBackground[background], false};
        case ColourDepth::Palette256:
            return {PaletteBase + PaletteEntry[foreground], PaletteBase + PaletteEntry[background],
                    false};
        case ColourDepth::Direct:
            return {DirectBase + CgaRgb[foreground], DirectBase + CgaRgb[background], false};
    }
    return {};
}

// What a terminal reading a charset other than UTF-8 must show for a CP437 byte, worked out
// here from the charsets' and the VT100's own tables rather than from the glyph encoding the
// renderer uses: the glyph itself where the charset has it; a box-drawing glyph as the
// line-drawing glyph with the same arms (double lines as single ones), a shade as the
// checkerboard, where the terminal has a line-drawing set; otherwise some printable ASCII
// stand-in (which one is the encoding's own choice, tested with it).
struct ExpectedGlyph {
    char32_t glyph;
    bool asciiStandIn;  // any printable ASCII character will do
};

// The box-drawing glyphs of code page 437, single, double and mixed lines alike, by the
// VT100 line-drawing letter with the same arms (from the Unicode and VT100 charts).
struct LinesOfLetter {
    char letter;
    std::u32string_view glyphs;
};
inline constexpr LinesOfLetter BoxGlyphsByLetter[] = {
    {'x', U"│║"},   {'q', U"─═"},   {'u', U"┤╡╢╣"}, {'t', U"├╞╟╠"}, {'k', U"┐╕╖╗"}, {'l', U"┌╒╓╔"},
    {'j', U"┘╛╜╝"}, {'m', U"└╘╙╚"}, {'v', U"┴╧╨╩"}, {'w', U"┬╤╥╦"}, {'n', U"┼╪╫╬"},
};
inline char vt100LetterOfBox(char32_t glyph) {
    for (const LinesOfLetter& lines : BoxGlyphsByLetter) {
        if (lines.glyphs.find(glyph) != std::u32string_view::npos) {
            return lines.letter;
        }
    }
    return '\0';
}

// The VT100 letter that draws a glyph of some other kind: a shade as the checkerboard, a
// symbol the set holds itself, or its nearest (the diamond suit, the bullet operator).
inline char vt100LetterOfSymbol(char32_t glyph) {
    if (glyph >= 0x2591 && glyph <= 0x2593) {
        return 'a';
    }
    if (glyph == 0x2666) {
        return '`';
    }
    if (glyph == 0x2219) {
        return '~';
    }
    for (char letter = 0x60; letter <= 0x7E; ++letter) {
        if (decSpecialGraphic(letter) == glyph && glyph >= 0x80) {
            return letter;
        }
    }
    return '\0';
}

// The character a byte stands for in a one-byte charset, for reading what was sent in one
// (ISO 8859-15 puts its own eight where 8859-1 has the signs it gave up); nullopt for a byte
// the charset has no character for: a C1 control, anything above 0x7F in ASCII.
inline std::optional<char32_t> characterOfByte(std::uint8_t byte, Charset charset) {
    if (byte < 0x80) {
        return byte;
    }
    if (charset == Charset::Ascii || byte < 0xA0) {
        return std::nullopt;
    }
    if (charset == Charset::Latin9) {
        constexpr std::uint8_t GivenUp[] = {0xA4, 0xA6, 0xA8, 0xB4, 0xB8, 0xBC, 0xBD, 0xBE};
        constexpr char32_t TakenInstead[] = {0x20AC, 0x0160, 0x0161, 0x017D,
                                             0x017E, 0x0152, 0x0153, 0x0178};
        const auto* at = std::find(std::begin(GivenUp), std::end(GivenUp), byte);
        if (at != std::end(GivenUp)) {
            return TakenInstead[at - std::begin(GivenUp)];
        }
    }
    return byte;
}

// Whether a one-byte charset holds the character (ISO 8859-1, and 8859-15 without the eight
// Latin-1 signs it gave up): the byte of the same number stands for it; ASCII holds printable
// ASCII alone.
inline bool charsetHolds(Charset charset, char32_t glyph) {
    if (glyph >= 0x20 && glyph <= 0x7E) {
        return true;
    }
    return glyph >= 0xA0 && glyph <= 0xFF &&
           characterOfByte(static_cast<std::uint8_t>(glyph), charset) == glyph;
}

// Whether a glyph of the VT100's line-drawing set passes for the PC's glyph: the line-drawing
// glyph with the same arms, the checkerboard for a shade, the set's own symbol or its nearest.
inline bool passesForInLineDrawing(char32_t shown, char32_t pc) {
    const char box = vt100LetterOfBox(pc);
    const char letter = box != '\0' ? box : vt100LetterOfSymbol(pc);
    return shown == pc || (letter != '\0' && shown == decSpecialGraphic(letter));
}

inline ExpectedGlyph expectedGlyph(std::uint8_t byte, const RenderOptions& options) {
    const char32_t glyph = cp437CodePoint(byte);
    if (options.charset == Charset::Utf8 || charsetHolds(options.charset, glyph)) {
        return {glyph, false};
    }
    const char box = vt100LetterOfBox(glyph);
    const char letter = box != '\0' ? box : vt100LetterOfSymbol(glyph);
    const char sent = letter != '\0' ? options.lineDrawing.glyphFor(letter) : '\0';
    if (options.lineDrawing.available() && sent != '\0') {
        return {decSpecialGraphic(sent), false};
    }
    return {U'?', true};
}

inline bool showsGlyph(char32_t shown, const ExpectedGlyph& expected) {
    return expected.asciiStandIn ? shown >= 0x20 && shown <= 0x7E : shown == expected.glyph;
}

// Whether the model's cell shows the screen's cell. A blank's foreground does not show, so it
// is not compared.
inline bool shows(const VtCell& got, Cell cell, bool blinkOn, const RenderOptions& options) {
    const bool hidden = (cell.attr & 0x80) != 0 && !blinkOn;
    const ExpectedGlyph glyph =
        hidden ? ExpectedGlyph{U' ', false} : expectedGlyph(cell.ch, options);
    const ShownColours want = coloursIn(options.colourDepth, cell.attr & 15, (cell.attr >> 4) & 7);
    const bool blank = !glyph.asciiStandIn && glyph.glyph == U' ';
    return showsGlyph(got.glyph, glyph) && got.background == want.background &&
           (blank || (got.foreground == want.foreground && got.bold == want.bold));
}

// Empty when the model shows the page; otherwise the first differing cells.
inline std::string differences(const VtModel& model, const TextScreen::Page& page, bool blinkOn,
                               const RenderOptions& options = {}) {
    std::string report;
    int shown = 0;
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        for (int column = 1; column <= TextScreen::Columns; ++column) {
            const Cell cell = page[static_cast<std::size_t>((row - 1) * 80 + column - 1)];
            const VtCell& got = model.at(row, column);
            if (!shows(got, cell, blinkOn, options) && shown++ < 5) {
                const bool hidden = (cell.attr & 0x80) != 0 && !blinkOn;
                const char32_t glyph = hidden ? U' ' : expectedGlyph(cell.ch, options).glyph;
                const ShownColours want =
                    coloursIn(options.colourDepth, cell.attr & 15, (cell.attr >> 4) & 7);
                report += "(" + std::to_string(row) + "," + std::to_string(column) + ") glyph " +
                          std::to_string(got.glyph) + " want " + std::to_string(glyph) +
                          ", colours " + std::to_string(got.foreground) + "/" +
                          std::to_string(got.background) + (got.bold ? " bold" : "") + " want " +
                          std::to_string(want.foreground) + "/" + std::to_string(want.background) +
                          (want.bold ? " bold" : "") + "\n";
            }
        }
    }
    for (const std::string& error : model.errors()) {
        report += "terminal: " + error + "\n";
    }
    return report;
}

}  // namespace mensurator::testing
