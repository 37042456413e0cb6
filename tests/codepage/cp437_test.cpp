/*
 * Checks the two directions between code page 437 bytes and Unicode: cp437ToUtf8 gives the glyph a
 * byte is drawn as, and cp437FromCodePoint gives the byte for a typed character. The two are not
 * exact inverses, since control bytes have glyphs but typed control characters have no byte. The
 * tests cover the round trip, known pairs, the absence of control codes in the glyphs, and typed
 * characters.
 */
#include "codepage/cp437.hpp"

#include <gtest/gtest.h>

#include <string_view>

#include "support/vt_model.hpp"

namespace mensurator {
namespace {

using testing::decodeUtf8At;

// Fails the calling test if text is left over after the first character, and returns 0 when
// nothing could be decoded.
char32_t onlyCodePointOf(std::string_view utf8) {
    std::size_t at = 0;
    const std::optional<char32_t> cp = decodeUtf8At(utf8, at);
    EXPECT_EQ(at, utf8.size()) << "more than one character";
    return cp.value_or(0);
}

TEST(Cp437, EveryGlyphMapsBackToItsByte) {
    // Byte 0x00 is outside the range because it is drawn as a blank, and a typed space gives 0x20.
    for (int byte = 0x01; byte <= 0xFE; ++byte) {
        const auto b = static_cast<std::uint8_t>(byte);
        EXPECT_EQ(cp437FromCodePoint(onlyCodePointOf(cp437ToUtf8(b))), b) << "byte " << byte;
    }
}

TEST(Cp437, KnownGlyphs) {
    struct Case {
        std::uint8_t byte;
        std::string_view glyph;
    };
    const Case cases[] = {
        {0x00, " "}, {0x01, "☺"}, {0x08, "◘"}, {0x0D, "♪"}, {0x10, "►"}, {0x1B, "←"},
        {0x20, " "}, {'A', "A"},  {'~', "~"},  {0x7F, "⌂"}, {0x82, "é"}, {0xA0, "á"},
        {0xB3, "│"}, {0xC9, "╔"}, {0xCD, "═"}, {0xDB, "█"}, {0xE1, "ß"}, {0xE6, "µ"},
        {0xF8, "°"}, {0xFD, "²"}, {0xFE, "■"}, {0xFF, " "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437ToUtf8(c.byte), c.glyph) << "byte " << int{c.byte};
    }
}

TEST(Cp437, NoGlyphCarriesAControlByte) {
    for (int byte = 0; byte <= 0xFF; ++byte) {
        const std::string_view glyph = cp437ToUtf8(static_cast<std::uint8_t>(byte));
        ASSERT_FALSE(glyph.empty());
        ASSERT_LE(glyph.size(), 3u);
        for (char c : glyph) {
            const auto u = static_cast<unsigned char>(c);
            EXPECT_TRUE(u >= 0x20 && u != 0x7F) << "byte " << byte;
        }
        // C1 controls are looked for in the decoded character, not in the bytes, because UTF-8
        // continuation bytes may lie in 0x80 to 0x9F: U+2550 is 0xE2 0x95 0x90.
        const char32_t cp = onlyCodePointOf(glyph);
        EXPECT_FALSE(cp >= 0x80 && cp < 0xA0) << "C1 control for byte " << byte;
    }
}

TEST(Cp437, TypedCharacters) {
    struct Case {
        char32_t codePoint;
        std::optional<std::uint8_t> byte;
    };
    // Lookalikes share a byte, so β gives 0xE1, the byte drawn as ß, and ▶ gives 0x10. An escape,
    // 0x1B, gives none even though byte 0x1B is drawn as an arrow.
    const Case cases[] = {
        {U'a', 'a'},  {U' ', ' '},  {U'~', '~'},  {U'é', 0x82},   {U'²', 0xFD},
        {U'½', 0xAB}, {U'░', 0xB0}, {U'☺', 0x01}, {0x00A0, 0xFF}, {U'β', 0xE1},
        {U'μ', 0xE6}, {U'▶', 0x10}, {0x00, {}},   {0x1B, {}},     {0x7F, {}},
        {0x85, {}},   {U'€', {}},   {U'中', {}},  {0x1F600, {}},  {0x110000, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp437FromCodePoint(c.codePoint), c.byte)
            << "U+" << std::hex << std::uint32_t{c.codePoint};
    }
}

}  // namespace
}  // namespace mensurator
