/*
 * Checks the byte stream that turns one screen state into the next, in two ways. Tests of economy
 * compare the frame with an exact string, while tests of correctness replay it on a model terminal
 * and compare each cell with what the page calls for. The renderer remembers what it has already
 * sent, so frames must reach the model in order and none may be left out if the two are to agree.
 * The random tests at the end rely on this over hundreds of frames.
 */
#include "terminal/frame_renderer.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "terminal/cp437.hpp"
#include "terminal/vt_model.hpp"

namespace mensurator {
namespace {

using testing::VtCell;
using testing::VtModel;

// The model turns its synchronized flag on at the first sequence and off at the second, so a
// complete frame must leave it off.
constexpr std::string_view Begin = "\x1b[?2026h";
constexpr std::string_view End = "\x1b[?2026l";

// ANSI numbering of the PC colours (PC blue 1 is ANSI 4, red 4 is 1, brown 6 is yellow 3).
constexpr int SgrForeground[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
// Eight entries are enough because bit 7 of an attribute means blink, not a bright background.
// Attribute 0x1E, for example, gives foreground 14 as 93 and background 1 as 44.
constexpr int SgrBackground[8] = {40, 44, 42, 46, 41, 45, 43, 47};

// A byte whose UTF-8 form does not decode yields 0, a glyph the model reports as an error if it is
// ever written.
char32_t glyphOf(std::uint8_t byte) {
    std::size_t at = 0;
    return testing::decodeUtf8At(cp437ToUtf8(byte), at).value_or(0);
}

// The terminal cell a screen cell must end up as.
VtCell expectedCell(Cell cell, bool blinkOn) {
    // A hidden cell loses only its glyph: it is expected as a space that keeps both of its
    // colours.
    const bool hidden = (cell.attr & 0x80) != 0 && !blinkOn;
    return VtCell{hidden ? U' ' : glyphOf(cell.ch), SgrForeground[cell.attr & 15],
                  SgrBackground[(cell.attr >> 4) & 7]};
}

// Empty when the model shows the page; otherwise the first differing cells.
std::string differences(const VtModel& model, const TextScreen::Page& page, bool blinkOn) {
    std::string report;
    int shown = 0;
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        for (int column = 1; column <= TextScreen::Columns; ++column) {
            const Cell cell = page[static_cast<std::size_t>((row - 1) * 80 + column - 1)];
            const VtCell want = expectedCell(cell, blinkOn);
            const VtCell& got = model.at(row, column);
            // The comparison also covers bold and the line-drawing mark, which must both be unset
            // although the report prints neither. The counter advances only on a mismatch, so the
            // report lists at most five cells.
            if (got != want && shown++ < 5) {
                report += "(" + std::to_string(row) + "," + std::to_string(column) + ") glyph " +
                          std::to_string(got.glyph) + " want " + std::to_string(want.glyph) +
                          ", colours " + std::to_string(got.foreground) + "/" +
                          std::to_string(got.background) + " want " +
                          std::to_string(want.foreground) + "/" + std::to_string(want.background) +
                          "\n";
            }
        }
    }
    // The model never clears its errors, so a frame with an unsupported sequence fails even when
    // the page looks right.
    for (const std::string& error : model.errors()) {
        report += "terminal: " + error + "\n";
    }
    return report;
}

// Everything outside CSI sequences, which must be text only.
std::string textOutsideSequences(std::string_view bytes) {
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        if (bytes[at] == '\x1b' && at + 1 < bytes.size() && bytes[at + 1] == '[') {
            at += 2;
            // Stops on the sequence's final byte, which the outer loop then steps over: in ESC [ 2
            // H X it halts at H and the next byte examined is X. An ESC without a bracket is kept
            // as text, where a caller can detect it.
            while (at < bytes.size() && !(bytes[at] >= 0x40 && bytes[at] <= 0x7E)) {
                ++at;
            }
            continue;
        }
        text += bytes[at];
    }
    return text;
}

TextScreen::Page pageFilledWith(Cell cell) {
    TextScreen::Page page;
    page.fill(cell);
    return page;
}

// The three members advance together. A test that renders without applying the result leaves the
// model behind the renderer, and can then check only the exact bytes.
class FrameRendererTest : public ::testing::Test {
  protected:
    // A screen whose first frame the terminal has already shown.
    void showFirstFrame() {
        model.apply(renderer.render(screen, true));
        ASSERT_EQ(differences(model, screen.page(0), true), "");
    }

    TextScreen screen;
    FrameRenderer renderer;
    VtModel model;
};

TEST_F(FrameRendererTest, FirstFrameWritesEveryCellAfterAReset) {
    screen.setColours(15, 1);
    screen.clearScreen();
    screen.putText("Length  Area");
    const std::string frame = renderer.render(screen, true);

    // The four extra characters are the reset, which must come right after the opening bracket,
    // before any cell is drawn.
    EXPECT_EQ(frame.substr(0, Begin.size() + 4), std::string(Begin) + "\x1b[0m");
    EXPECT_EQ(frame.substr(frame.size() - End.size()), End);
    model.apply(frame);
    // 25 rows of 80 columns, each cell written once as a glyph and none left to an erase.
    EXPECT_EQ(model.glyphsWritten(), 2000);
    EXPECT_EQ(differences(model, screen.page(0), true), "");
    EXPECT_FALSE(model.insideSynchronizedUpdate());
}

TEST_F(FrameRendererTest, UnchangedScreenRendersNothing) {
    showFirstFrame();
    EXPECT_EQ(renderer.render(screen, true), "");
    EXPECT_EQ(renderer.render(screen, false), "") << "no blinking cells, so the phase is moot";
    // Only cells are compared, so a cursor move alone yields an empty string, without even the
    // synchronized-update brackets.
    screen.moveCursor(5, 5);  // moves the cursor only
    EXPECT_EQ(renderer.render(screen, true), "");
}

TEST_F(FrameRendererTest, InvalidateRepaintsEverything) {
    showFirstFrame();
    renderer.invalidate();
    // A new model starts with question marks in default colours, so any cell the repaint left out
    // would be reported.
    VtModel fresh;
    fresh.apply(renderer.render(screen, true));
    EXPECT_EQ(fresh.glyphsWritten(), 2000);
    EXPECT_EQ(differences(fresh, screen.page(0), true), "");
}

TEST_F(FrameRendererTest, OneChangedCellIsPositionColourAndGlyph) {
    showFirstFrame();
    screen.moveCursor(3, 5);
    screen.setColours(14, 1);
    screen.putText("A");
    EXPECT_EQ(renderer.render(screen, true),
              std::string(Begin) + "\x1b[3;5H\x1b[93;44mA" + std::string(End));
}

TEST_F(FrameRendererTest, TinyChangesTakeTheShortestRoute) {
    showFirstFrame();
    // Without the brackets the expected strings hold nothing but the drawing itself.
    renderer.setOptions(RenderOptions{.synchronizedOutput = false});
    // Same colours, one unchanged blank between: re-sending it beats any cursor move.
    screen.moveCursor(2, 1);
    screen.putText("X Y");
    // The column is left out because it defaults to 1, and no colours are sent because those of
    // the first frame still hold. The blank costs one byte where a forward move would cost three.
    EXPECT_EQ(renderer.render(screen, true), "\x1b[2HX Y");
    // Other colours with a one-cell gap: a forward move beats re-sending the blank, and only
    // the foreground changes.
    screen.moveCursor(4, 10);
    screen.setColours(12, 0);
    screen.putText("a");
    screen.moveCursor(4, 12);
    screen.putText("b");
    screen.moveCursor(4, 40);
    screen.putText("c");
    // After b in column 12 the cursor stands in column 13, so reaching column 40 takes a move of
    // 27. Foreground 12 becomes 91, and the black background is already in force.
    EXPECT_EQ(renderer.render(screen, true), "\x1b[4;10H\x1b[91ma\x1b[Cb\x1b[27Cc");
    // The cursor is where the last glyph left it: no move for the next cell.
    screen.moveCursor(4, 41);
    screen.putText("d");
    EXPECT_EQ(renderer.render(screen, true), "d");
}

TEST(FrameRenderer, SgrForEveryColourPair) {
    for (int foreground = 0; foreground < 16; ++foreground) {
        for (int background = 0; background < 8; ++background) {
            // A new renderer for each pair has no colours in force, so both must be sent, even for
            // grey on black: 7 on 0 has to give 37;40 after the reset.
            FrameRenderer renderer(RenderOptions{.synchronizedOutput = false});
            const auto attr = attributeOf(foreground, background);
            const std::string frame = renderer.render(pageFilledWith(Cell{'x', attr}), true);
            const std::string expected = "\x1b[0m\x1b[H\x1b[" +
                                         std::to_string(SgrForeground[foreground]) + ";" +
                                         std::to_string(SgrBackground[background]) + "mx";
            EXPECT_EQ(frame.substr(0, expected.size()), expected)
                << "foreground " << foreground << " background " << background;
        }
    }
}

TEST(FrameRenderer, CellBytesReachTheTerminalOnlyAsGlyphs) {
    TextScreen::Page page;
    for (std::size_t i = 0; i < page.size(); ++i) {
        // Both values wrap at 256, so 2000 cells cover each byte value at least seven times. Cell
        // 27, for example, holds the ESC byte with attribute 189.
        page[i] = Cell{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7)};
    }
    FrameRenderer renderer;
    const std::string frame = renderer.render(page, true);
    for (char c : textOutsideSequences(frame)) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, since they belong to multi-byte UTF-8 characters. A raw control
        // byte from the page would fail here.
        EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << "byte " << int{byte};
    }
    VtModel model;
    model.apply(frame);
    EXPECT_EQ(differences(model, page, true), "");
}

TEST(FrameRenderer, ScreenOfEscBytesShowsArrows) {
    FrameRenderer renderer(RenderOptions{.synchronizedOutput = false});
    const std::string frame = renderer.render(pageFilledWith(Cell{27, 0x07}), true);
    std::string text = textOutsideSequences(frame);
    std::string arrows;
    for (int i = 0; i < 2000; ++i) {
        arrows += "←";
    }
    // Equality also proves that nothing else, such as a line break between rows, is sent as text.
    EXPECT_EQ(text, arrows);
}

TEST_F(FrameRendererTest, BlinkOffPhaseBlanksOnlyBlinkingCells) {
    screen.moveCursor(1, 1);
    // Adding 16 to the foreground sets the blink bit, so this cell gets attribute 0xCE and B below
    // gets 0x4E.
    screen.setColours(16 + 14, 4);  // blinking yellow on red
    screen.putText("A");
    screen.setColours(14, 4);
    screen.putText("B");
    EXPECT_TRUE(renderer.hasBlinkingCells(screen));
    showFirstFrame();

    renderer.setOptions(RenderOptions{.synchronizedOutput = false});
    EXPECT_EQ(renderer.render(screen, false), "\x1b[H\x1b[93;41m ");
    // The frame was used up by the comparison above, and the renderer already counts it as shown,
    // so the same bytes are replayed by hand to keep the model in step.
    model.apply("\x1b[H\x1b[93;41m ");
    EXPECT_EQ(differences(model, screen.page(0), false), "");
    EXPECT_EQ(renderer.render(screen, false), "");
    // The colours are still in force and need no repeat, but the blank left the cursor in column
    // 2, so it has to go home first.
    EXPECT_EQ(renderer.render(screen, true), "\x1b[HA");

    screen.clearScreen();
    EXPECT_FALSE(renderer.hasBlinkingCells(screen));
}

TEST_F(FrameRendererTest, ForgetCursorRepositionsAndRecolours) {
    showFirstFrame();
    model.apply("\x1b[10;10H\x1b[31;42m");  // someone else moved the cursor and coloured
    renderer.forgetCursor();
    // This empty frame must not use up the forgotten state: the next one still has to start from a
    // reset.
    EXPECT_EQ(renderer.render(screen, true), "") << "nothing to draw yet";
    screen.moveCursor(1, 1);
    screen.putText("Z");
    const std::string frame = renderer.render(screen, true);
    // The reset, position and both colours all come back, although 37;40 was in force before the
    // outside change. A search is used because the frame also carries the synchronized-update
    // brackets.
    EXPECT_NE(frame.find("\x1b[0m\x1b[H\x1b[37;40mZ"), std::string::npos);
    model.apply(frame);
    EXPECT_EQ(differences(model, screen.page(0), true), "");
}

// Random edits of every kind, each frame replayed on the model terminal: catches any cell the
// diff forgets and any cursor or colour state it loses track of.
TEST_F(FrameRendererTest, ModelTerminalFollowsRandomEdits) {
    // The fixed seed makes a failing round repeatable with the same compiler and library.
    // Elsewhere the edits may differ, as the order in which call arguments are evaluated and the
    // distribution's algorithm are not fixed by the language.
    std::mt19937 random(20240601);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    bool blinkOn = true;
    for (int round = 0; round < 400; ++round) {
        for (int edit = pick(0, 6); edit > 0; --edit) {
            // Values 4 to 9 fall to the default case, so about six edits in ten write text.
            switch (pick(0, 9)) {
                case 0:
                    screen.clearScreen();
                    break;
                case 1:
                    // The ranges do not overlap, so the top row (1-12) is above the bottom row
                    // (13-25) and the left column (1-40) is before the right one (41-80) whatever
                    // is drawn.
                    screen.scrollWindowUp(pick(1, 12), pick(1, 40), pick(13, 25), pick(41, 80), 1,
                                          pick(0, 31), pick(0, 15));
                    break;
                case 2:
                    screen.scrollWindowDown(pick(1, 12), pick(1, 40), pick(13, 25), pick(41, 80), 1,
                                            pick(0, 31), pick(0, 15));
                    break;
                case 3:
                    screen.setColours(pick(0, 31), pick(0, 15));
                    break;
                default: {
                    screen.moveCursor(pick(1, 25), pick(1, 80));
                    std::string text(static_cast<std::size_t>(pick(1, 12)), ' ');
                    for (char& c : text) {
                        // Mostly text, sometimes a same-looking repeat, sometimes any byte.
                        c = static_cast<char>(pick(0, 3) == 0 ? pick(0, 255) : pick('a', 'e'));
                    }
                    screen.putText(text);
                }
            }
        }
        if (pick(0, 3) == 0) {
            // The phase can flip in a round without edits, and then only blinking cells may
            // change.
            blinkOn = !blinkOn;
        }
        if (pick(0, 40) == 0) {
            renderer.invalidate();
        }
        // Each frame builds on the one before, so the first mismatch ends the test: later rounds
        // would only repeat it.
        model.apply(renderer.render(screen, blinkOn));
        ASSERT_EQ(differences(model, screen.page(0), blinkOn), "") << "round " << round;
    }
}

// The same with arbitrary cells (control bytes, blink bits, the blank-looking bytes).
TEST(FrameRenderer, ModelTerminalFollowsRandomCells) {
    std::mt19937 random(77);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    TextScreen::Page page = pageFilledWith(Cell{});
    FrameRenderer renderer;
    VtModel model;
    for (int round = 0; round < 300; ++round) {
        for (int edit = pick(0, 30); edit > 0; --edit) {
            const auto index = static_cast<std::size_t>(pick(0, 1999));
            // Writing to the page directly bypasses the screen's text handling, so any pair of
            // glyph byte and attribute can occur.
            page[index] = Cell{static_cast<std::uint8_t>(pick(0, 255)),
                               static_cast<std::uint8_t>(pick(0, 255))};
        }
        // Here the phase is drawn afresh each round, so about half the frames also have to hide or
        // restore blinking cells.
        const bool blinkOn = pick(0, 1) == 1;
        model.apply(renderer.render(page, blinkOn));
        ASSERT_EQ(differences(model, page, blinkOn), "") << "round " << round;
    }
}

}  // namespace
}  // namespace mensurator
