#pragma once

// What the model terminal must show for a page of cells under given render options: the
// glyph each byte reaches the terminal as, and its colours in the depth in use. A blank's
// foreground does not show, so it is not compared.

#include <string>

#include "codepage/cp437.hpp"
#include "codepage/glyph_encoding.hpp"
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

// The glyph a terminal shows for a CP437 byte under the renderer's options.
inline char32_t glyphOf(std::uint8_t byte, Charset charset, const GlyphEncoding& encoding) {
    if (charset == Charset::Utf8) {
        return cp437CodePoint(byte);
    }
    const EncodedGlyph& glyph = encoding.encode(byte);
    return glyph.set == GlyphSet::LineDrawing ? decSpecialGraphic(glyph.bytes[0])
                                              : static_cast<std::uint8_t>(glyph.bytes[0]);
}

// Whether the model's cell shows the screen's cell. A blank's foreground does not show, so it
// is not compared.
inline bool shows(const VtCell& got, Cell cell, bool blinkOn, const RenderOptions& options,
                  const GlyphEncoding& encoding) {
    const bool hidden = (cell.attr & 0x80) != 0 && !blinkOn;
    const char32_t glyph = hidden ? U' ' : glyphOf(cell.ch, options.charset, encoding);
    const ShownColours want = coloursIn(options.colourDepth, cell.attr & 15, (cell.attr >> 4) & 7);
    return got.glyph == glyph && got.background == want.background &&
           (glyph == U' ' || (got.foreground == want.foreground && got.bold == want.bold));
}

// Empty when the model shows the page; otherwise the first differing cells.
inline std::string differences(const VtModel& model, const TextScreen::Page& page, bool blinkOn,
                               const RenderOptions& options = {}) {
    std::string report;
    int shown = 0;
    const GlyphEncoding encoding(options.charset, options.lineDrawing);
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        for (int column = 1; column <= TextScreen::Columns; ++column) {
            const Cell cell = page[static_cast<std::size_t>((row - 1) * 80 + column - 1)];
            const VtCell& got = model.at(row, column);
            if (!shows(got, cell, blinkOn, options, encoding) && shown++ < 5) {
                const bool hidden = (cell.attr & 0x80) != 0 && !blinkOn;
                const char32_t glyph = hidden ? U' ' : glyphOf(cell.ch, options.charset, encoding);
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
