#include "codepage/glyph_encoding.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mensurator {
namespace {

// Builds the set a VT100 offers: ESC ( 0 switches to line drawing and ESC ( B back to ASCII. Each
// listed letter maps to itself, since the VT100 codes are the very letters used as keys.
LineDrawing vt100LineDrawing() {
    LineDrawing drawing;
    drawing.enter = "\x1b(0";
    drawing.exit = "\x1b(B";
    // The cast keeps the index from going negative where char is signed.
    for (char letter : std::string_view{"0`afgjklmnqtuvwxyz{}~"}) {
        drawing.glyphOf[static_cast<unsigned char>(letter)] = letter;
    }
    return drawing;
}

struct GlyphCase {
    const char* name;
    Charset charset;
    bool lineDrawing;
    std::uint8_t cp437;
    const char* bytes;
    // The set is needed beside the bytes, because "q" is the letter in the text set and a
    // horizontal line in the line-drawing set.
    GlyphSet set;
};

class GlyphEncodingTest : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(GlyphEncodingTest, SendsTheNearestGlyphTheTerminalHas) {
    // An empty LineDrawing describes a terminal that has no such set.
    const GlyphEncoding encoding(GetParam().charset,
                                 GetParam().lineDrawing ? vt100LineDrawing() : LineDrawing{});
    const EncodedGlyph& glyph = encoding.encode(GetParam().cp437);
    EXPECT_EQ(glyph.text(), GetParam().bytes);
    EXPECT_EQ(glyph.set, GetParam().set);
}

// Byte 0xCD shows the fallbacks: ═ in UTF-8, "q" from the line-drawing set in ASCII, and "=" when
// there is no set. The degree sign goes out as text 0xB0 in Latin-1, although the set has it as
// "f", and uses "f" just where the charset lacks it. The full block becomes "#" even though the
// set has a "0" entry. Letters, signs and spaces stay in the text set.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlyphEncodingTest,
    ::testing::Values(
        GlyphCase{"Utf8DoubleLine", Charset::Utf8, true, 0xCD, "═", GlyphSet::Text},
        GlyphCase{"Utf8Letter", Charset::Utf8, false, 'q', "q", GlyphSet::Text},
        GlyphCase{"DoubleLineAsSingle", Charset::Ascii, true, 0xCD, "q", GlyphSet::LineDrawing},
        GlyphCase{"DoubleCornerAsSingle", Charset::Ascii, true, 0xC9, "l", GlyphSet::LineDrawing},
        GlyphCase{"MixedCornerAsSingle", Charset::Ascii, true, 0xD6, "l", GlyphSet::LineDrawing},
        GlyphCase{"VerticalDouble", Charset::Ascii, true, 0xBA, "x", GlyphSet::LineDrawing},
        GlyphCase{"ShadeAsCheckerboard", Charset::Ascii, true, 0xB1, "a", GlyphSet::LineDrawing},
        GlyphCase{"DegreeFromLineDrawingInAscii", Charset::Ascii, true, 0xF8, "f",
                  GlyphSet::LineDrawing},
        GlyphCase{"DegreeFromLatin1", Charset::Latin1, true, 0xF8, "\xb0", GlyphSet::Text},
        GlyphCase{"AccentedLetterInLatin1", Charset::Latin1, true, 0x82, "\xe9", GlyphSet::Text},
        GlyphCase{"AccentedLetterInLatin9", Charset::Latin9, true, 0xA4, "\xf1", GlyphSet::Text},
        GlyphCase{"AccentedLetterInAscii", Charset::Ascii, true, 0x82, "e", GlyphSet::Text},
        GlyphCase{"HalfInLatin1", Charset::Latin1, false, 0xAB, "\xbd", GlyphSet::Text},
        GlyphCase{"HalfNotInLatin9", Charset::Latin9, false, 0xAB, "%", GlyphSet::Text},
        GlyphCase{"DoubleLineWithoutLineDrawing", Charset::Ascii, false, 0xCD, "=", GlyphSet::Text},
        GlyphCase{"CornerWithoutLineDrawing", Charset::Latin1, false, 0xC9, "+", GlyphSet::Text},
        GlyphCase{"VerticalWithoutLineDrawing", Charset::Ascii, false, 0xB3, "|", GlyphSet::Text},
        GlyphCase{"FullBlockNotTakenFromTheSet", Charset::Ascii, true, 0xDB, "#", GlyphSet::Text},
        GlyphCase{"SmileyStandIn", Charset::Ascii, true, 0x01, "o", GlyphSet::Text},
        GlyphCase{"ArrowStandIn", Charset::Latin1, true, 0x1B, "<", GlyphSet::Text},
        GlyphCase{"HouseStandIn", Charset::Ascii, true, 0x7F, "^", GlyphSet::Text},
        GlyphCase{"UppercaseOnlyInTheTextSet", Charset::Ascii, true, 'A', "A", GlyphSet::Text},
        GlyphCase{"SignOnlyInTheTextSet", Charset::Ascii, true, '-', "-", GlyphSet::Text},
        GlyphCase{"SpaceOnlyInTheTextSet", Charset::Ascii, true, ' ', " ", GlyphSet::Text},
        GlyphCase{"LowercaseOnlyInTheTextSet", Charset::Ascii, true, 'q', "q", GlyphSet::Text},
        GlyphCase{"NulAsBlank", Charset::Ascii, true, 0x00, " ", GlyphSet::Text},
        GlyphCase{"NoBreakSpaceAsBlank", Charset::Latin1, true, 0xFF, " ", GlyphSet::Text}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

// Runs three charsets with and without line drawing over 256 bytes, 1536 glyphs in all. A byte in
// 0x80 to 0x9F could act as a control on an eight-bit terminal, and a longer sequence would take
// up more than one cell.
TEST(GlyphEncoding, EightBitCharsetsNeverGetAC1ByteOrUtf8) {
    for (const Charset charset : {Charset::Ascii, Charset::Latin1, Charset::Latin9}) {
        for (const bool withLines : {false, true}) {
            const GlyphEncoding encoding(charset, withLines ? vt100LineDrawing() : LineDrawing{});
            for (int byte = 0; byte < 256; ++byte) {
                const EncodedGlyph& glyph = encoding.encode(static_cast<std::uint8_t>(byte));
                // Stops the test here on a wrong length, because the checks below look at the
                // first byte alone.
                ASSERT_EQ(glyph.length, 1) << "byte " << byte;
                const auto sent = static_cast<unsigned char>(glyph.bytes[0]);
                EXPECT_GE(sent, 0x20) << "byte " << byte;
                EXPECT_NE(sent, 0x7F) << "byte " << byte;
                EXPECT_FALSE(sent >= 0x80 && sent < 0xA0) << "byte " << byte;
                // Ascii output must also stay within seven bits, while the Latin charsets may use
                // 0xA0 and up.
                EXPECT_FALSE(charset == Charset::Ascii && sent >= 0x80) << "byte " << byte;
            }
        }
    }
}

TEST(GlyphEncoding, LineDrawingOnlyWhereTheTerminalHasIt) {
    EXPECT_TRUE(GlyphEncoding(Charset::Ascii, vt100LineDrawing()).usesLineDrawing());
    EXPECT_FALSE(GlyphEncoding(Charset::Ascii, LineDrawing{}).usesLineDrawing());
    // With UTF-8 the line characters can be sent directly, so the set goes unused even when the
    // terminal offers one.
    EXPECT_FALSE(GlyphEncoding(Charset::Utf8, vt100LineDrawing()).usesLineDrawing());
}

}  // namespace
}  // namespace mensurator
