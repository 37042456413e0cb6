// The in-memory screen as the Windows console's cells, and the rows a new picture writes.

#include "wincon/console_cells.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mensurator {
namespace {

// FOREGROUND_BLUE 0x1, FOREGROUND_GREEN 0x2, FOREGROUND_RED 0x4, FOREGROUND_INTENSITY 0x8,
// BACKGROUND_BLUE 0x10 ... (wincon.h).
struct CellCase {
    std::string what;
    Cell cell;
    // The blink phase asked for. Only a cell whose attribute has bit 0x80 set looks different
    // between the two phases.
    bool blinkOn;
    ConsoleCell expected;
};

// Each cell is a code page 437 byte and a PC attribute. The attribute passes through unchanged
// unless its top bit, the blink bit, is set: 0xCF is blink, background 4 and foreground 15, so the
// on phase gives 0x4F, and the off phase repeats the background as foreground, 0x44, which hides
// the glyph.
TEST(ConsoleCells, GlyphsAsUnicodeAndColoursAsConsoleAttributes) {
    const std::vector<CellCase> cases = {
        {"grey on black blank", {' ', 0x07}, true, {u' ', 0x0007}},
        {"yellow on blue", {'A', 0x1E}, true, {u'A', 0x001E}},
        {"black on grey (the menu bar)", {'L', 0x70}, true, {u'L', 0x0070}},
        {"double horizontal line", {0xCD, 0x1F}, true, {u'\u2550', 0x001F}},
        {"upper-left double corner", {0xC9, 0x1F}, true, {u'\u2554', 0x001F}},
        {"full block (the shadow's neighbour)", {0xDB, 0x08}, true, {u'\u2588', 0x0008}},
        {"the smiley of byte 1", {0x01, 0x07}, true, {u'\u263A', 0x0007}},
        {"byte 0 shows blank", {0x00, 0x07}, true, {u' ', 0x0007}},
        {"superscript two", {0xFD, 0x07}, true, {u'\u00B2', 0x0007}},
        {"blinking white on red, on phase", {'_', 0xCF}, true, {u'_', 0x004F}},
        {"blinking white on red, off phase", {'_', 0xCF}, false, {u'_', 0x0044}},
        {"not blinking, off phase", {'_', 0x4F}, false, {u'_', 0x004F}},
    };
    for (const CellCase& c : cases) {
        EXPECT_EQ(consoleCellOf(c.cell, c.blinkOn), c.expected) << c.what;
    }
}

// Blue is bit 0 of an attribute but the high byte of a COLORREF, so entry 1 is 0xAA0000. Entry 6,
// brown, is 0x0055AA: red AA, green 55, no blue.
TEST(ConsoleCells, TheColourTableIsThePcPaletteInAttributeOrder) {
    // COLORREF is 0x00BBGGRR; the CGA's levels 00, 55, AA, FF, brown with its green halved.
    const std::array<std::uint32_t, 16> expected = {
        0x000000, 0xAA0000, 0x00AA00, 0xAAAA00, 0x0000AA, 0xAA00AA, 0x0055AA, 0xAAAAAA,
        0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
    };
    EXPECT_EQ(pcColourTable(), expected);
}

using Runs = std::vector<ConsoleFrame::RowRun>;

// Runs count rows from zero and include both ends, so {0, 24} is the whole 25-row screen. After
// invalidate() the frame reports every row again, though no cell has changed.
TEST(ConsoleFrame, TheFirstPictureWritesEveryRowAndAnUnchangedOneNone) {
    TextScreen screen;
    ConsoleFrame frame;
    EXPECT_EQ(frame.update(screen, true), (Runs{{0, 24}}));
    EXPECT_EQ(frame.update(screen, true), Runs{});
    frame.invalidate();
    EXPECT_EQ(frame.update(screen, true), (Runs{{0, 24}}));
}

// The cursor counts from one, cells and runs from zero: row 3, column 10 is cell 2 * 80 + 9. Rows
// 3 and 4 touch and share a run, while row 25 gets its own.
TEST(ConsoleFrame, OnlyTheChangedRowsInRunsOfNeighbours) {
    TextScreen screen;
    ConsoleFrame frame;
    frame.update(screen, true);
    screen.moveCursor(3, 10);
    screen.putText("x");
    screen.moveCursor(4, 80);
    screen.putText("y");
    screen.moveCursor(25, 1);
    screen.putText("z");
    EXPECT_EQ(frame.update(screen, true), (Runs{{2, 3}, {24, 24}}));
    EXPECT_EQ(frame.cells()[2 * 80 + 9], (ConsoleCell{u'x', 0x07}));
    EXPECT_EQ(frame.cells()[3 * 80 + 79], (ConsoleCell{u'y', 0x07}));
}

TEST(ConsoleFrame, TheBlinkPhaseRewritesOnlyTheRowsWithBlinkingCells) {
    TextScreen screen;
    screen.moveCursor(7, 5);
    // Colour 31 is 16 + 15, blinking white; on background 4 the off phase makes it 0x44.
    screen.setColours(31, 4);
    screen.putText("_");
    ConsoleFrame frame;
    frame.update(screen, true);
    // The screen is untouched since the last update; the phase alone makes row 7 differ.
    EXPECT_EQ(frame.update(screen, false), (Runs{{6, 6}}));
    EXPECT_EQ(frame.cells()[6 * 80 + 4], (ConsoleCell{u'_', 0x44}));
}

}  // namespace
}  // namespace mensurator
