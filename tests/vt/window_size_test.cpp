/*
 * Checks when a window is large enough for the screen and what notice appears when it isn't. Sizes
 * are written width first. The notice tests take the line breaking alone first, then the full
 * output, where clearWindow's text comes before the lines placed by row and column.
 */
#include "vt/window_size.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vt/sequences.hpp"

namespace mensurator {
namespace {

using Lines = std::vector<std::string>;

// Each dimension falls short by one on its own, so a large height can't make up for a narrow
// width.
TEST(WindowSize, TheScreenFitsFrom80x25Up) {
    EXPECT_TRUE(fitsScreen({80, 25}));
    EXPECT_TRUE(fitsScreen({200, 60}));
    EXPECT_FALSE(fitsScreen({79, 25}));
    EXPECT_FALSE(fitsScreen({80, 24}));
}

// The whole notice is 65 characters long, so it fits in 79 columns but not in the 60 of the next
// test.
TEST(TooSmallNotice, IsOneLineWhereItFits) {
    EXPECT_EQ(tooSmallNoticeLines({79, 40}),
              Lines{"MENSURATOR needs a terminal of at least 80x25; this one is 79x40."});
}

TEST(TooSmallNotice, PutsEachSentenceOnItsOwnLineWhenNarrower) {
    EXPECT_EQ(tooSmallNoticeLines({60, 20}),
              (Lines{"MENSURATOR needs a terminal of at least 80x25;", "this one is 60x20."}));
}

// A line may fill the width exactly, as "terminal of at least" does at 20. A word longer than the
// width loses its tail: at 6, "MENSURATOR" becomes "MENSUR" and the rest isn't carried over.
TEST(TooSmallNotice, WrapsWordsAndCutsAtTheEdge) {
    EXPECT_EQ(tooSmallNoticeLines({20, 10}), (Lines{"MENSURATOR needs a", "terminal of at least",
                                                    "80x25;", "this one is 20x10."}));
    EXPECT_EQ(tooSmallNoticeLines({6, 10}), (Lines{"MENSUR", "needs", "a", "termin", "of at",
                                                   "least", "80x25;", "this", "one is", "6x10."}));
}

// Two lines in 20 rows leave 18 free, 9 of them above, so the text starts on row 10. The
// 46-character line leaves 14 columns free, 7 on the left, and starts in column 8.
TEST(TooSmallNotice, IsCentredInTheClearedWindow) {
    EXPECT_EQ(tooSmallNotice({60, 20}),
              clearWindow(20) +
                  "\x1b[10;8HMENSURATOR needs a terminal of at least 80x25;"
                  "\x1b[11;22Hthis one is 60x20.");
}

// The text wraps to four lines at this width, but only the first two are written, one for each
// row.
TEST(TooSmallNotice, KeepsToTheRowsThereAre) {
    EXPECT_EQ(tooSmallNotice({20, 2}),
              clearWindow(2) + "\x1b[1;2HMENSURATOR needs a\x1b[2;1Hterminal of at least");
}

}  // namespace
}  // namespace mensurator
