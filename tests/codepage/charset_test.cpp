/*
 * Checks the mapping between the bytes from 0x80 up and Unicode characters in the one-byte
 * charsets, and the conversion of whole texts to UTF-8. One table takes a byte to its character
 * and back again, a second lists characters that a charset cannot send, and the last test runs
 * strings through utf8OfText. Latin-9 gets the closest look, because it reuses some Latin-1
 * positions for other characters. Utf8 and Ascii have no high-byte characters of their own, so
 * lookups there must come back empty.
 */
#include "codepage/charset.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/case_names.hpp"

namespace mensurator {
namespace {

struct HighByteCase {
    std::string name;
    Charset charset;
    std::uint8_t byte;
    // Empty where the byte stands for no character in that charset, as for the C1 range 0x80 to
    // 0x9F.
    std::optional<char32_t> character;
};

class HighByte : public ::testing::TestWithParam<HighByteCase> {};

TEST_P(HighByte, StandsForItsCharacterAndBack) {
    const HighByteCase& c = GetParam();
    EXPECT_EQ(characterOfHighByte(c.charset, c.byte), c.character);
    // A byte without a character has nothing to map back from, so the reverse lookup is checked
    // just for the rows that have one.
    if (c.character) {
        EXPECT_EQ(highByteOf(*c.character, c.charset), c.byte);
    }
}

// From the code charts of ISO/IEC 8859-1 and 8859-15.
INSTANTIATE_TEST_SUITE_P(
    Iso8859, HighByte,
    ::testing::Values(HighByteCase{"Latin1C1Control", Charset::Latin1, 0x85, std::nullopt},
                      HighByteCase{"Latin1LastC1Control", Charset::Latin1, 0x9F, std::nullopt},
                      HighByteCase{"Latin1NoBreakSpace", Charset::Latin1, 0xA0, 0xA0},
                      HighByteCase{"Latin1CurrencySign", Charset::Latin1, 0xA4, 0xA4},
                      HighByteCase{"Latin1OneHalf", Charset::Latin1, 0xBD, 0xBD},
                      HighByteCase{"Latin1EAcute", Charset::Latin1, 0xE9, 0xE9},
                      HighByteCase{"Latin1YDiaeresis", Charset::Latin1, 0xFF, 0xFF},
                      HighByteCase{"Latin9C1Control", Charset::Latin9, 0x80, std::nullopt},
                      HighByteCase{"Latin9Euro", Charset::Latin9, 0xA4, 0x20AC},
                      HighByteCase{"Latin9SCaron", Charset::Latin9, 0xA6, 0x0160},
                      HighByteCase{"Latin9SmallSCaron", Charset::Latin9, 0xA8, 0x0161},
                      HighByteCase{"Latin9ZCaron", Charset::Latin9, 0xB4, 0x017D},
                      HighByteCase{"Latin9SmallZCaron", Charset::Latin9, 0xB8, 0x017E},
                      HighByteCase{"Latin9OE", Charset::Latin9, 0xBC, 0x0152},
                      HighByteCase{"Latin9SmallOE", Charset::Latin9, 0xBD, 0x0153},
                      HighByteCase{"Latin9CapitalYDiaeresis", Charset::Latin9, 0xBE, 0x0178},
                      HighByteCase{"Latin9PoundUnchanged", Charset::Latin9, 0xA3, 0xA3},
                      HighByteCase{"Latin9EAcuteUnchanged", Charset::Latin9, 0xE9, 0xE9},
                      HighByteCase{"Utf8HasNoHighBytes", Charset::Utf8, 0xE9, std::nullopt},
                      HighByteCase{"AsciiHasNoHighBytes", Charset::Ascii, 0xE9, std::nullopt}),
    testing::NameOfCase{});

// A character that must have no byte in the charset; the expected result is the same for the whole
// table, so it is not a field.
struct MissingCase {
    std::string name;
    Charset charset;
    char32_t character;
};

class CharacterWithoutAByte : public ::testing::TestWithParam<MissingCase> {};

TEST_P(CharacterWithoutAByte, HasNone) {
    EXPECT_EQ(highByteOf(GetParam().character, GetParam().charset), std::nullopt);
}

// The Latin-9 rows catch a lookup that simply returns the code point as the byte. U+00A4 must fail
// there because byte 0xA4 now means the euro sign, and likewise 0xBD means U+0153 and 0xB4 means
// U+017D.
INSTANTIATE_TEST_SUITE_P(
    Iso8859, CharacterWithoutAByte,
    ::testing::Values(MissingCase{"Latin9DroppedTheCurrencySign", Charset::Latin9, 0xA4},
                      MissingCase{"Latin9DroppedOneHalf", Charset::Latin9, 0xBD},
                      MissingCase{"Latin9DroppedTheAcuteAccent", Charset::Latin9, 0xB4},
                      MissingCase{"Latin1HasNoEuro", Charset::Latin1, 0x20AC},
                      MissingCase{"Latin1HasNoC1", Charset::Latin1, 0x85},
                      MissingCase{"Latin1HasNoBoxDrawing", Charset::Latin1, 0x2554},
                      MissingCase{"AsciiHasNoEAcute", Charset::Ascii, 0xE9},
                      MissingCase{"Utf8IsNoOneByteCharset", Charset::Utf8, 0xE9}),
    testing::NameOfCase{});

TEST(Utf8OfText, OneByteCharsetsBecomeUtf8AndOthersStay) {
    // The literal is split before the C because a hex escape takes in all hex digits that follow,
    // and C is one. In UTF-8 the byte 0xB2 becomes 0xC2 0xB2.
    EXPECT_EQ(utf8OfText("inch\xb2 \xb0"
                         "C",
                         Charset::Latin1),
              "inch\xc2\xb2 \xc2\xb0"
              "C");
    EXPECT_EQ(utf8OfText("\xa4", Charset::Latin1), "\xc2\xa4");
    // The same byte as in the line before gives three bytes here, since U+20AC lies above U+07FF.
    EXPECT_EQ(utf8OfText("\xa4", Charset::Latin9), "\xe2\x82\xac") << "the euro sign";
    // The byte is kept as it is rather than dropped or replaced, so the result need not be valid
    // UTF-8.
    EXPECT_EQ(utf8OfText("a\x85z", Charset::Latin1), "a\x85z") << "a C1 byte is no character";
    EXPECT_EQ(utf8OfText("inch\xc2\xb2", Charset::Utf8), "inch\xc2\xb2");
    // Ascii has no meaning for a high byte, so the text stays unchanged.
    EXPECT_EQ(utf8OfText("inch\xb2", Charset::Ascii), "inch\xb2");
}

}  // namespace
}  // namespace mensurator
