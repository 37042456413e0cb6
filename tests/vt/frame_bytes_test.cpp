/*
 * Checks that FrameBytes appends pieces to a caller's string whole and in order, whichever way
 * they are handed over. It may hold bytes back, so the tests read the string only after the writer
 * is destroyed or through flushed().
 */
#include "vt/frame_bytes.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace mensurator {
namespace {

// Pieces of every size the renderer hands over, in order, numbered so that any piece lost,
// doubled or moved shows in the frame.
std::string piece(int number, std::size_t length) {
    // The length must be at least 1, since the first byte is overwritten by a digit. Piece 12 of
    // length 7 is a '2' and six 'm's.
    std::string text(length, static_cast<char>('a' + number % 26));
    text.front() = static_cast<char>('0' + number % 10);
    return text;
}

struct PieceCase {
    const char* name;
    std::size_t length;
    int count;
};

class FrameBytesPieces : public ::testing::TestWithParam<PieceCase> {};

TEST_P(FrameBytesPieces, ReachTheFrameWholeAndInOrder) {
    const auto& c = GetParam();
    std::string frame = "before ";
    std::string expected = frame;
    {
        // The writer has to go out of scope before frame is compared, as it may still hold bytes
        // until then.
        FrameBytes bytes(frame);
        for (int number = 0; number < c.count; ++number) {
            const std::string text = piece(number, c.length);
            expected += text;
            if (number % 2 == 0 && text.size() <= FrameBytes::LongestPiece) {
                char* at = bytes.reserve(text.size());
                // std::copy returns one past the last byte written, which tells commit how much of
                // the reservation was used.
                bytes.commit(std::copy(text.begin(), text.end(), at));
            } else {
                bytes.put(text);
            }
        }
        bytes.put('!');
        expected += '!';
    }
    EXPECT_EQ(frame, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FrameBytesPieces,
    ::testing::Values(PieceCase{"OneByteAtATime", 1, 9000}, PieceCase{"ShortSequences", 7, 2000},
                      PieceCase{"RowsOfGlyphs", FrameBytes::LongestPiece, 40},
                      PieceCase{"LongerThanAnyReservation", FrameBytes::LongestPiece * 3, 5}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(FrameBytes, FlushedHandsOverEverythingPutSoFar) {
    std::string frame;
    FrameBytes bytes(frame);
    bytes.put("\x1b[1;2H");
    EXPECT_EQ(frame, "");
    // Bytes added straight to the flushed string must land between the two puts.
    bytes.flushed() += "\x1b[31m";
    bytes.put('x');
    EXPECT_EQ(bytes.flushed(), "\x1b[1;2H\x1b[31mx");
}

}  // namespace
}  // namespace mensurator
