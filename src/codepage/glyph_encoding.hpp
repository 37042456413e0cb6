#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "codepage/charset.hpp"
#include "codepage/line_drawing.hpp"

namespace mensurator {

// Which character set must be selected when a glyph's bytes are sent. No byte is taken to look
// the same in both: terminals draw arrows, blocks or anything else for the bytes their acsc
// does not name (rxvt-unicode's C is an arrow, tmux's minus another, mlterm's space a box).
enum class GlyphSet : std::uint8_t {
    Text,         // the terminal's normal set
    LineDrawing,  // DEC Special Graphics, between smacs and rmacs
};

struct EncodedGlyph {
    std::array<char, 4> bytes{};
    std::uint8_t length = 0;
    GlyphSet set = GlyphSet::Text;

    std::string_view text() const { return {bytes.data(), length}; }
    // Stores the glyph at `at`, which has room for all four bytes (one fixed-size copy is
    // cheaper than one of its length), and returns where it ends.
    char* storeAt(char* at) const {
        std::memcpy(at, bytes.data(), sizeof bytes);
        return at + length;
    }
};

// How each code-page-437 glyph reaches a terminal reading the given charset. UTF-8: the glyph
// itself. Any other charset: never UTF-8 and never a byte 0x80-0x9F (C1 controls there); the
// glyph in the locale's own charset where it has it (Latin-1 and Latin-9 hold most accented
// letters), else through the line-drawing set where the terminal's acsc says which byte
// draws it (double lines drawn with the single ones), else a readable ASCII stand-in. Nothing
// but those bytes, not even the space, is ever meant for the line-drawing set.
class GlyphEncoding {
  public:
    GlyphEncoding() : GlyphEncoding(Charset::Utf8, LineDrawing{}) {}
    GlyphEncoding(Charset charset, const LineDrawing& lineDrawing);

    const EncodedGlyph& encode(std::uint8_t cp437) const { return glyphs_[cp437]; }
    bool usesLineDrawing() const { return usesLineDrawing_; }

  private:
    std::array<EncodedGlyph, 256> glyphs_{};
    bool usesLineDrawing_ = false;
};

}  // namespace mensurator
