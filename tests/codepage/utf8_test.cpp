/*
 * Checks the UTF-8 decoder and encoder against each other and against bytes written out by hand.
 * decodeUtf8 looks at the start of a text and reports a status, a code point and a length; the
 * table covers the edges of each sequence length, overlong forms, surrogates and sequences that
 * are cut short. encodeUtf8 is then compared with known bytes, and those bytes are decoded again,
 * so that an error shared by both directions would still show.
 */
#include "codepage/utf8.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/case_names.hpp"

namespace mensurator {
namespace {

using Status = Utf8Character::Status;

struct Utf8Case {
    std::string name;
    std::string bytes;
    // Incomplete means the text ended while the sequence could still become valid, so more input
    // may help; Invalid means no further byte can mend it. 0xE2 0x86 at the end is Incomplete, but
    // followed by 0xC3 it is Invalid. Other Invalid rows would decode to forbidden values: 0xC0
    // 0xBE to 0x3E in too many bytes, 0xED 0xA0 0x80 to the surrogate 0xD800, and 0xF4 0x90 0x80
    // 0x80 to 0x110000.
    Status status;
    char32_t codePoint;  // Complete only
    // For Invalid and Incomplete this is 1, not the length of the broken sequence. A caller that
    // steps on by it resumes at the very next byte, so in 0xC3 followed by "(" the bracket is not
    // swallowed.
    std::size_t length;
};

class DecodeUtf8 : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(DecodeUtf8, ReadsTheFirstCharacterOnly) {
    const Utf8Case& c = GetParam();
    const Utf8Character character = decodeUtf8(c.bytes);
    EXPECT_EQ(character.status, c.status);
    EXPECT_EQ(character.length, c.length);
    // The rows with another status carry 0 as a filler, so the code point is left unchecked for
    // them.
    if (c.status == Status::Complete) {
        EXPECT_EQ(character.codePoint, c.codePoint);
    }
}

// The code points and lengths are those of RFC 3629's table and its examples, written out
// by hand; the bytes after the first character show that only it is read.
INSTANTIATE_TEST_SUITE_P(
    Rfc3629, DecodeUtf8,
    ::testing::Values(
        Utf8Case{"Ascii", "A+", Status::Complete, U'A', 1},
        Utf8Case{"Nul", std::string(1, '\0'), Status::Complete, 0, 1},
        Utf8Case{"SmallestTwoByte", "\xc2\x80", Status::Complete, 0x80, 2},
        Utf8Case{"SuperscriptTwo", "\xc2\xb2z", Status::Complete, 0xB2, 2},
        Utf8Case{"LargestTwoByte", "\xdf\xbf", Status::Complete, 0x7FF, 2},
        Utf8Case{"SmallestThreeByte", "\xe0\xa0\x80", Status::Complete, 0x800, 3},
        Utf8Case{"RightArrow", "\xe2\x86\x92", Status::Complete, 0x2192, 3},
        Utf8Case{"LastBeforeSurrogates", "\xed\x9f\xbf", Status::Complete, 0xD7FF, 3},
        Utf8Case{"FirstAfterSurrogates", "\xee\x80\x80", Status::Complete, 0xE000, 3},
        Utf8Case{"SmallestFourByte", "\xf0\x90\x80\x80", Status::Complete, 0x10000, 4},
        Utf8Case{"LargestScalar", "\xf4\x8f\xbf\xbf", Status::Complete, 0x10FFFF, 4},
        Utf8Case{"OverlongTwoByteGreaterThan", "\xc0\xbe", Status::Invalid, 0, 1},
        Utf8Case{"OverlongTwoByteC1Lead", "\xc1\xbf", Status::Invalid, 0, 1},
        Utf8Case{"OverlongThreeByteGreaterThan", "\xe0\x80\xbe", Status::Invalid, 0, 1},
        Utf8Case{"OverlongThreeByteLargest", "\xe0\x9f\xbf", Status::Invalid, 0, 1},
        Utf8Case{"OverlongFourByte", "\xf0\x8f\xbf\xbf", Status::Invalid, 0, 1},
        Utf8Case{"FirstSurrogate", "\xed\xa0\x80", Status::Invalid, 0, 1},
        Utf8Case{"LastSurrogate", "\xed\xbf\xbf", Status::Invalid, 0, 1},
        Utf8Case{"PastTheLargestScalar", "\xf4\x90\x80\x80", Status::Invalid, 0, 1},
        Utf8Case{"LeadBeyondF4", "\xf5\x80\x80\x80", Status::Invalid, 0, 1},
        Utf8Case{"LoneContinuation", "\x80", Status::Invalid, 0, 1},
        Utf8Case{"Ff", "\xff", Status::Invalid, 0, 1},
        Utf8Case{"CutByAsciiByte", "\xc3(", Status::Invalid, 0, 1},
        Utf8Case{"CutByANewLead", "\xe2\x86\xc3\xbc", Status::Invalid, 0, 1},
        Utf8Case{"EndsAfterTheLead", "\xc3", Status::Incomplete, 0, 1},
        Utf8Case{"EndsInsideAThreeByte", "\xe2\x86", Status::Incomplete, 0, 1},
        Utf8Case{"EndsInsideAFourByte", "\xf0\x9f\x98", Status::Incomplete, 0, 1}),
    testing::NameOfCase{});

// Every length's smallest and largest value written out, each read back as itself.
TEST(EncodeUtf8, WritesWhatTheDecoderReads) {
    // U+20AC splits into the bits 0010, 000010 and 101100; with the lead 0xE0 and the continuation
    // mark 0x80 added, they give 0xE2 0x82 0xAC.
    const std::vector<std::pair<char32_t, std::string>> written{{0x41, "A"},
                                                                {0x7F, "\x7f"},
                                                                {0x80, "\xc2\x80"},
                                                                {0xB0, "\xc2\xb0"},
                                                                {0x7FF, "\xdf\xbf"},
                                                                {0x800, "\xe0\xa0\x80"},
                                                                {0x20AC, "\xe2\x82\xac"},
                                                                {0xFFFF, "\xef\xbf\xbf"},
                                                                {0x10000, "\xf0\x90\x80\x80"},
                                                                {0x10FFFF, "\xf4\x8f\xbf\xbf"}};
    for (const auto& [codePoint, bytes] : written) {
        const Utf8Bytes utf8 = encodeUtf8(codePoint);
        // The string is built from pointer and length, so just the bytes that belong to the
        // character are compared.
        EXPECT_EQ(std::string(utf8.bytes.data(), utf8.length), bytes)
            << static_cast<std::uint32_t>(codePoint);
        EXPECT_EQ(decodeUtf8(bytes).codePoint, codePoint);
    }
}

}  // namespace
}  // namespace mensurator
