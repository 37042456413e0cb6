/*
 * Checks the bytes FrameRenderer sends to bring a terminal from the last frame to the next. Some
 * tests compare exact sequences, to hold the renderer to short output. Others replay the frames on
 * VtModel, a model terminal, and let differences compare what it shows with the page. The renderer
 * remembers what it last sent, so the frames must reach one model in the order they were rendered,
 * unless invalidate asks for a full repaint. The parameterised tests at the end repeat the replay
 * for many kinds of terminal.
 */
#include "vt/frame_renderer.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "codepage/cp437.hpp"
#include "support/vt_expectation.hpp"
#include "support/vt_model.hpp"

namespace mensurator {
namespace {

using testing::differences;
using testing::VtCell;
using testing::VtCharset;
using testing::VtModel;

// Private mode 2026 asks a terminal to hold back drawing: "h" begins the update and "l" ends it.
constexpr std::string_view Begin = "\x1b[?2026h";
constexpr std::string_view End = "\x1b[?2026l";

// Everything outside CSI sequences and character-set designations, which must be text only.
std::string textOutsideSequences(std::string_view bytes) {
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        // A designation is three bytes long, such as ESC ( 0. Skipping two here leaves the third
        // to the loop's own step.
        const bool designation = bytes[at] == '\x1b' && at + 2 < bytes.size() &&
                                 (bytes[at + 1] == '(' || bytes[at + 1] == ')');
        if (designation) {
            at += 2;
            continue;
        }
        if (bytes[at] == '\x1b' && at + 1 < bytes.size() && bytes[at + 1] == '[') {
            at += 2;
            // A CSI sequence ends at its first byte from 0x40 to 0x7E. The index stops on that
            // byte and the loop steps past it, so "\x1b[1;2Hx" leaves "x". A sequence cut short
            // ends with the string.
            while (at < bytes.size() && !(bytes[at] >= 0x40 && bytes[at] <= 0x7E)) {
                ++at;
            }
            continue;
        }
        // An ESC that starts neither form is kept as text, so a stray one shows up in the callers'
        // checks.
        text += bytes[at];
    }
    return text;
}

TextScreen::Page pageFilledWith(Cell cell) {
    TextScreen::Page page;
    page.fill(cell);
    return page;
}

RenderOptions synchronized() {
    RenderOptions options;
    options.synchronizedOutput = true;
    return options;
}

LineDrawing decGraphicsIn(std::string enable, std::string enter, std::string exit) {
    LineDrawing drawing;
    drawing.enable = std::move(enable);
    drawing.enter = std::move(enter);
    drawing.exit = std::move(exit);
    // The listed letters map to themselves, as in the DEC special graphics set. Other entries keep
    // their default.
    for (char letter : std::string_view{"`afgjklmnqtuvwxyz{}~"}) {
        drawing.glyphOf[static_cast<unsigned char>(letter)] = letter;
    }
    return drawing;
}

// One flag switches all three erases together; withErases sets them apart.
RenderOptions optionsFor(ColourDepth depth, Charset charset, LineDrawing drawing, bool erase) {
    RenderOptions options;
    options.colourDepth = depth;
    options.charset = charset;
    options.lineDrawing = std::move(drawing);
    options.backColourErase = erase;
    options.eraseCharacters = erase;
    options.eraseToLineEnd = erase;
    return options;
}

// The erases a terminal has, each on its own: bce, ECH, EL.
struct Erases {
    bool backColourErase;
    bool eraseCharacters;
    bool eraseToLineEnd;
};
RenderOptions withErases(RenderOptions options, Erases erases) {
    options.backColourErase = erases.backColourErase;
    options.eraseCharacters = erases.eraseCharacters;
    options.eraseToLineEnd = erases.eraseToLineEnd;
    return options;
}

class FrameRendererTest : public ::testing::Test {
  protected:
    // A screen whose first frame the terminal has already shown.
    void showFirstFrame() {
        // From here on the renderer takes this frame as what the terminal shows, so the next
        // render gives only what changed since.
        model.apply(renderer.render(screen, true));
        // A failed ASSERT leaves only this helper, so the calling test still runs on after it.
        ASSERT_EQ(differences(model, screen.page(0), true), "");
    }

    TextScreen screen;
    FrameRenderer renderer;
    VtModel model;
};

TEST_F(FrameRendererTest, FirstFrameWritesEveryCellAfterAReset) {
    renderer.setOptions(synchronized());
    screen.setColours(15, 1);
    screen.clearScreen();
    screen.putText("Length  Area");
    const std::string frame = renderer.render(screen, true);

    // The four extra bytes are the reset, which has to come inside the synchronized update and
    // before any cell.
    EXPECT_EQ(frame.substr(0, Begin.size() + 4), std::string(Begin) + "\x1b[0m");
    EXPECT_EQ(frame.substr(frame.size() - End.size()), End);
    model.apply(frame);
    // 80 columns by 25 rows. Blanks are counted too, so the first frame does not rely on what the
    // terminal showed before.
    EXPECT_EQ(model.glyphsWritten(), 2000);
    EXPECT_EQ(differences(model, screen.page(0), true), "");
    EXPECT_FALSE(model.insideSynchronizedUpdate());
}

TEST_F(FrameRendererTest, UnchangedScreenRendersNothing) {
    showFirstFrame();
    EXPECT_EQ(renderer.render(screen, true), "");
    EXPECT_EQ(renderer.render(screen, false), "") << "no blinking cells, so the phase is moot";
    screen.moveCursor(5, 5);  // moves the cursor only
    EXPECT_EQ(renderer.render(screen, true), "");
}

TEST_F(FrameRendererTest, InvalidateRepaintsEverything) {
    showFirstFrame();
    renderer.invalidate();
    // This model has seen nothing of the earlier frame, so the repaint has to stand on its own.
    VtModel fresh;
    fresh.apply(renderer.render(screen, true));
    EXPECT_EQ(fresh.glyphsWritten(), 2000);
    EXPECT_EQ(differences(fresh, screen.page(0), true), "");
}

TEST_F(FrameRendererTest, SynchronizedUpdateOnlyAroundFramesOfSeveralRows) {
    renderer.setOptions(synchronized());
    showFirstFrame();
    screen.moveCursor(3, 5);
    screen.setColours(14, 1);
    screen.putText("AB");
    // Foreground 14 goes out as 93 and background 1 as 44, because PC colours number blue as 1 and
    // ANSI numbers it as 4. A change within one row goes out without the synchronized wrapper.
    EXPECT_EQ(renderer.render(screen, true), "\x1b[3;5H\x1b[93;44mAB");
    screen.moveCursor(4, 5);
    screen.putText("C");
    screen.moveCursor(9, 5);
    screen.putText("D");
    // Two rows changed, so the frame is wrapped. The colours are still those of "AB", so no SGR is
    // sent.
    EXPECT_EQ(renderer.render(screen, true),
              std::string(Begin) + "\x1b[4;5HC\x1b[9;5HD" + std::string(End));
}

TEST_F(FrameRendererTest, TinyChangesTakeTheShortestRoute) {
    showFirstFrame();
    // One unchanged blank between: re-sending it beats any cursor move. The first frame had
    // only blanks, so no foreground has been set yet.
    screen.moveCursor(2, 1);
    screen.putText("X Y");
    // The column is left out of the move because it defaults to 1. The background is already black
    // from the blanks, which leaves only the foreground to send.
    EXPECT_EQ(renderer.render(screen, true), "\x1b[2H\x1b[37mX Y");
    // Other colours: a blank needs no foreground, so re-sending it still beats a forward
    // move; a long gap takes one; only the foreground changes.
    screen.moveCursor(4, 10);
    screen.setColours(12, 0);
    screen.putText("a");
    screen.moveCursor(4, 12);
    screen.putText("b");
    screen.moveCursor(4, 40);
    screen.putText("c");
    // The blank between a and b costs one byte, where even the shortest forward move takes three.
    // After b the cursor stands in column 13, and 27 further is column 40.
    EXPECT_EQ(renderer.render(screen, true), "\x1b[4;10H\x1b[91ma b\x1b[27Cc");
    // The cursor is where the last glyph left it: no move for the next cell.
    screen.moveCursor(4, 41);
    screen.putText("d");
    EXPECT_EQ(renderer.render(screen, true), "d");
}

TEST_F(FrameRendererTest, BlankForegroundNeitherComparedNorSent) {
    showFirstFrame();
    screen.moveCursor(6, 1);
    screen.setColours(14, 0);
    screen.putText("    ");  // blanks in yellow where blanks in grey stood
    // The stored colours differ but the screen looks the same, so nothing may be sent.
    EXPECT_EQ(renderer.render(screen, true), "");
    screen.setColours(14, 1);
    screen.putText("  x");
    // The four blanks left the cursor in column 5. The background is sent before the two new
    // blanks, and the foreground waits for the x, the first glyph that shows it.
    EXPECT_EQ(renderer.render(screen, true), "\x1b[6;5H\x1b[44m  \x1b[93mx")
        << "the blanks take only the background";
}

struct SgrCase {
    const char* name;
    ColourDepth depth;
    int foreground;
    int background;
    const char* sgr;
};

class SgrTest : public ::testing::TestWithParam<SgrCase> {};

TEST_P(SgrTest, FirstCellColouredAsTheDepthAllows) {
    RenderOptions options;
    options.colourDepth = GetParam().depth;
    FrameRenderer renderer(options);
    const auto attr = attributeOf(GetParam().foreground, GetParam().background);
    // Every cell is an x, so the first one needs both colours and they come in a single sequence
    // right after the reset and the home move.
    const std::string frame = renderer.render(pageFilledWith(Cell{'x', attr}), true);
    const std::string expected = std::string("\x1b[0m\x1b[H") + GetParam().sgr + "x";
    EXPECT_EQ(frame.substr(0, expected.size()), expected);
}

// With eight colours, brightness becomes bold: 14 is 1;33 and 6 is plain 33. With the 256-colour
// palette, brown is entry 130 of the colour cube, 16 + 3 * 36 + 1 * 6, and the greys come from the
// ramp, where 240 is level 8 + 8 * 10 = 88, close to the 85 of dark grey. Direct colour sends the
// red, green and blue values themselves.
INSTANTIATE_TEST_SUITE_P(
    Cases, SgrTest,
    ::testing::Values(
        SgrCase{"SixteenBrightForeground", ColourDepth::Sixteen, 14, 1, "\x1b[93;44m"},
        SgrCase{"SixteenBrown", ColourDepth::Sixteen, 6, 0, "\x1b[33;40m"},
        SgrCase{"EightBrightAsBold", ColourDepth::Eight, 14, 1, "\x1b[1;33;44m"},
        SgrCase{"EightDarkWithoutBold", ColourDepth::Eight, 6, 7, "\x1b[33;47m"},
        SgrCase{"PaletteBrownOnBlack", ColourDepth::Palette256, 6, 0, "\x1b[38;5;130;48;5;16m"},
        SgrCase{"PaletteGreysFromTheRamp", ColourDepth::Palette256, 8, 7,
                "\x1b[38;5;240;48;5;248m"},
        SgrCase{"DirectBrownOnBlue", ColourDepth::Direct, 6, 1, "\x1b[38;2;170;85;0;48;2;0;0;170m"},
        SgrCase{"DirectWhiteOnGrey", ColourDepth::Direct, 15, 7,
                "\x1b[38;2;255;255;255;48;2;170;170;170m"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(FrameRenderer, EightColoursDropBoldForADarkForeground) {
    RenderOptions options;
    options.colourDepth = ColourDepth::Eight;
    FrameRenderer renderer(options);
    TextScreen::Page page = pageFilledWith(Cell{'x', attributeOf(14, 1)});
    page[1] = Cell{'y', attributeOf(6, 1)};
    const std::string frame = renderer.render(page, true);
    // Colours 14 and 6 are both 33 here and differ only in bold, so SGR 22 alone turns the first
    // into the second. Without it the y would stay bright.
    const std::string_view expected = "\x1b[0m\x1b[H\x1b[1;33;44mx\x1b[22my";
    EXPECT_EQ(frame.substr(0, expected.size()), expected);
}

TEST(FrameRenderer, ScreenOfEscBytesShowsArrows) {
    FrameRenderer renderer;
    // 27 is the ESC byte. Sent raw it would start a control sequence; code page 437 shows it as a
    // left arrow.
    const std::string frame = renderer.render(pageFilledWith(Cell{27, 0x07}), true);
    std::string text = textOutsideSequences(frame);
    std::string arrows;
    for (int i = 0; i < 2000; ++i) {
        arrows += "←";
    }
    EXPECT_EQ(text, arrows);
}

TEST(FrameRenderer, BlanksErasedWhereTheTerminalHasBce) {
    const RenderOptions options =
        optionsFor(ColourDepth::Sixteen, Charset::Utf8, LineDrawing{}, true);
    FrameRenderer renderer(options);
    TextScreen::Page page = pageFilledWith(Cell{'x', 0x17});
    VtModel model;
    model.apply(renderer.render(page, true));
    // A run ending at the row's end: EL; one in the middle of a row: ECH.
    for (int column = 30; column <= 80; ++column) {
        // Rows and columns count from 1 and the page from 0, so this is row 5.
        page[static_cast<std::size_t>(4 * 80 + column - 1)] = Cell{' ', 0x17};
    }
    for (int column = 10; column <= 29; ++column) {
        page[static_cast<std::size_t>(6 * 80 + column - 1)] = Cell{' ', 0x17};
    }
    const std::string frame = renderer.render(page, true);
    // No SGR is needed: the colours are still 0x17 from the first frame, and bce fills erased
    // cells with that background. Columns 10 to 29 are 20 cells, hence the count given to ECH.
    EXPECT_EQ(frame, "\x1b[5;30H\x1b[K\x1b[7;10H\x1b[20X");
    model.apply(frame);
    EXPECT_EQ(differences(model, page, true, options), "");
}

// Whether anything the model shows outside the program's 80x25 was painted at all.
std::string paintedOutsideTheScreen(const VtModel& model) {
    std::string report;
    for (int row = 1; row <= model.window().rows; ++row) {
        for (int column = 1; column <= model.window().columns; ++column) {
            const bool outside = row > VtModel::Rows || column > VtModel::Columns;
            // A default VtCell stands for one that was not painted. The report stops growing at
            // about 200 characters, so that a wholly painted margin does not flood the output.
            if (outside && model.at(row, column) != VtCell{} && report.size() < 200) {
                report += "(" + std::to_string(row) + "," + std::to_string(column) + ") ";
            }
        }
    }
    return report;
}

// In a window wider than 80 columns an erase to the line's end with bce would paint the rest
// of the row in the program's colours: there the blanks go out as ECH or as blanks.
TEST(FrameRenderer, PaintsNothingBeyondTheScreenInALargerWindow) {
    RenderOptions options = optionsFor(ColourDepth::Sixteen, Charset::Utf8, LineDrawing{}, true);
    for (const bool withEch : {true, false}) {
        TextScreen screen;
        screen.setColours(7, 1);
        screen.clearScreen();
        screen.moveCursor(1, 1);
        screen.setColours(0, 7);
        // These blanks reach column 80, the end of the screen but not of the 100-column window,
        // which is just where an erase to the line's end would spill over.
        screen.putText(std::string(80, ' '));
        screen.moveCursor(11, 1);
        screen.putText("Press F1");
        options.eraseCharacters = withEch;
        options.windowColumns = 100;
        FrameRenderer renderer(options);
        // The model's window is 100 columns by 30 rows, so there are cells to the right of the
        // screen and below it that must stay untouched.
        VtModel model(VtCharset::Utf8, testing::decSpecialGraphic, {100, 30});
        const std::string frame = renderer.render(screen, true);
        model.apply(frame);
        // EL must stay out even though the options say the terminal has it, because the window is
        // wider than the screen.
        EXPECT_EQ(frame.find("\x1b[K"), std::string::npos);
        EXPECT_EQ(paintedOutsideTheScreen(model), "") << "ECH " << withEch;
        EXPECT_EQ(differences(model, screen.page(0), true, options), "") << "ECH " << withEch;
        // The window narrowed to 80 between frames: erases to the line's end pay again.
        renderer.setWindowColumns(80);
        screen.moveCursor(11, 1);
        screen.setColours(7, 1);
        // Row 11 is now blank on one background up to column 80, which is also the window's edge,
        // so EL can clear it without painting anything else.
        screen.putText(std::string(80, ' '));
        EXPECT_NE(renderer.render(screen, true).find("\x1b[K"), std::string::npos);
    }
}

TEST_F(FrameRendererTest, BlinkOffPhaseBlanksOnlyBlinkingCells) {
    screen.moveCursor(1, 1);
    // Adding 16 to a foreground makes it blink.
    screen.setColours(16 + 14, 4);  // blinking yellow on red
    screen.putText("A");
    screen.setColours(14, 4);
    screen.putText("B");
    // Asked before any frame was rendered, so the answer has to come from the screen passed in and
    // not from the last frame.
    EXPECT_TRUE(renderer.hasBlinkingCells(screen));
    showFirstFrame();
    EXPECT_TRUE(renderer.hasBlinkingCells(screen));

    // The first frame ended on a blank in black: the blinking cell's blank needs its red.
    const std::string off = renderer.render(screen, false);
    EXPECT_EQ(off, "\x1b[H\x1b[41m ");
    model.apply(off);
    EXPECT_EQ(differences(model, screen.page(0), false), "");
    EXPECT_EQ(renderer.render(screen, false), "");
    // Only the move and the glyph go out. The background is still the red of the off frame, and
    // the foreground is still the yellow of the first frame, since blanks did not change it.
    EXPECT_EQ(renderer.render(screen, true), "\x1b[HA");

    // The colours last set were 14 on 4 without blink, so clearing leaves no blinking cell.
    screen.clearScreen();
    EXPECT_FALSE(renderer.hasBlinkingCells(screen));
    model.apply(renderer.render(screen, true));
    EXPECT_FALSE(renderer.hasBlinkingCells(screen));
    EXPECT_EQ(renderer.render(screen, false), "") << "no blinking cell left to toggle";
}

TEST_F(FrameRendererTest, ForgetCursorRepositionsAndRecolours) {
    showFirstFrame();
    model.apply("\x1b[10;10H\x1b[31;42m");  // someone else moved the cursor and coloured
    // Drops what the renderer believes about cursor and colours but keeps the cells it has sent,
    // so an unchanged screen still renders nothing.
    renderer.forgetCursor();
    EXPECT_EQ(renderer.render(screen, true), "") << "nothing to draw yet";
    screen.moveCursor(1, 1);
    screen.putText("Z");
    const std::string frame = renderer.render(screen, true);
    // Reset, position and both colours are sent again. A renderer that still trusted its old state
    // would leave out the background and draw on the green set from outside.
    EXPECT_NE(frame.find("\x1b[0m\x1b[H\x1b[37;40mZ"), std::string::npos);
    model.apply(frame);
    EXPECT_EQ(differences(model, screen.page(0), true), "");
}

TEST(FrameRenderer, LineDrawingFramesEndInTheTextSet) {
    const RenderOptions options = optionsFor(ColourDepth::Sixteen, Charset::Ascii,
                                             decGraphicsIn("", "\x1b(0", "\x1b(B"), false);
    FrameRenderer renderer(options);
    TextScreen::Page page = pageFilledWith(Cell{' ', 0x07});
    page[0] = Cell{0xC9, 0x07};  // ╔
    page[1] = Cell{0xCD, 0x07};  // ═
    page[2] = Cell{' ', 0x07};   // a blank, a box in some terminals' line-drawing sets
    page[3] = Cell{0xCD, 0x07};
    page[4] = Cell{'A', 0x07};  // an arrow in some terminals' line-drawing sets
    page[5] = Cell{0xCD, 0x07};
    const std::string frame = renderer.render(page, true);
    // The set has no double lines, so the corner goes out as l and the line as q, their single
    // forms. The blank and the A must be sent in the text set, which is why the frame switches
    // back before each and in again for the next line. Neighbouring line cells share one switch.
    const std::string_view expected =
        "\x1b[0m\x1b[H\x1b[37;40m\x1b(0lq\x1b(B \x1b(0q\x1b(BA\x1b(0q\x1b(B ";
    EXPECT_EQ(frame.substr(0, expected.size()), expected);
    VtModel model(VtCharset::Latin1);
    model.apply(frame);
    // A frame that ended in the line-drawing set would turn later text into boxes.
    EXPECT_FALSE(model.inLineDrawing());
    EXPECT_EQ(model.at(1, 1).glyph, U'┌');
    EXPECT_EQ(model.at(1, 2).glyph, U'─');
    EXPECT_EQ(differences(model, page, true, options), "");
}

TEST(FrameRenderer, ShiftOutLineDrawingDesignatedOnEveryRepaint) {
    // ESC ) 0 puts the line-drawing set in G1 once, and then the single bytes 0x0E and 0x0F switch
    // to it and back. If the designation were missing, the switch would select whatever G1 held.
    const RenderOptions options = optionsFor(ColourDepth::Sixteen, Charset::Latin1,
                                             decGraphicsIn("\x1b)0", "\x0e", "\x0f"), false);
    FrameRenderer renderer(options);
    const TextScreen::Page page = pageFilledWith(Cell{0xB3, 0x07});  // │
    const std::string frame = renderer.render(page, true);
    EXPECT_EQ(frame.substr(0, 3), "\x1b)0");
    VtModel model(VtCharset::Latin1);
    model.apply(frame);
    EXPECT_EQ(differences(model, page, true, options), "");
    // After this nothing about the terminal may be assumed, its G1 set included, so the
    // designation has to lead the repaint again.
    renderer.invalidate();
    EXPECT_EQ(renderer.render(page, true).substr(0, 3), "\x1b)0");
}

// The terminal classes the renderer serves, each replayed on the model.
struct ModeCase {
    const char* name;
    RenderOptions options;
    // The charset in which the model decodes the frame's bytes. It is given apart from the options
    // because the ASCII and Latin-9 cases are read as Latin-1 too.
    VtCharset reads;
};

class RendererModeTest : public ::testing::TestWithParam<ModeCase> {
  protected:
    const RenderOptions& options() const { return GetParam().options; }
    // The terminal the options describe, down to how it erases.
    VtModel freshModel() const {
        VtModel model(GetParam().reads);
        if (!options().backColourErase) {
            // Erased cells then take the default colours, so a renderer that erased on such a
            // terminal would show up as a difference.
            model.eraseInDefaultColours();
        }
        return model;
    }

    // What an 8-bit terminal must never see: C1 controls, and in ASCII any high byte.
    void expectBytesSafe(std::string_view frame) const {
        // UTF-8 uses 0x80 to 0x9F as continuation bytes, such as the last two of E2 86 90 for a
        // left arrow, so the check only makes sense for the other charsets.
        if (options().charset == Charset::Utf8) {
            return;
        }
        for (char c : frame) {
            const auto byte = static_cast<unsigned char>(c);
            ASSERT_FALSE(byte >= 0x80 && byte <= 0x9F) << "C1 byte " << int{byte};
            ASSERT_FALSE(options().charset == Charset::Ascii && byte >= 0x80)
                << "high byte " << int{byte};
        }
    }
};

TEST_P(RendererModeTest, CellBytesReachTheTerminalOnlyAsGlyphs) {
    TextScreen::Page page;
    for (std::size_t i = 0; i < page.size(); ++i) {
        // Both bytes wrap at 256: cell 40 has glyph 40 and attribute 280 - 256 = 24. As 7 is odd,
        // the first 256 cells already go through every glyph and every attribute once.
        page[i] = Cell{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i * 7)};
    }
    FrameRenderer renderer(options());
    const std::string frame = renderer.render(page, true);
    for (char c : textOutsideSequences(frame)) {
        const auto byte = static_cast<unsigned char>(c);
        // Shift-out line drawing switches sets with these two bytes. Designations need no such
        // exception, since they were taken out with the sequences.
        const bool charsetSwitch = byte == 0x0E || byte == 0x0F;
        EXPECT_TRUE((byte >= 0x20 && byte != 0x7F) || charsetSwitch) << "byte " << int{byte};
    }
    expectBytesSafe(frame);
    VtModel model = freshModel();
    model.apply(frame);
    EXPECT_EQ(differences(model, page, true, options()), "");
}

TEST_P(RendererModeTest, EveryColourPairShowsAsTheDepthGivesIt) {
    TextScreen::Page page;
    for (std::size_t i = 0; i < page.size(); ++i) {
        // Attributes below 128 have no blink bit, which leaves the 16 foregrounds on 8
        // backgrounds. The glyph is an x because a blank would not show its foreground.
        page[i] = Cell{'x', static_cast<std::uint8_t>(i % 128)};
    }
    FrameRenderer renderer(options());
    VtModel model = freshModel();
    model.apply(renderer.render(page, true));
    EXPECT_EQ(differences(model, page, true, options()), "");
}

// Random edits of every kind, each frame replayed on the model terminal: catches any cell the
// diff forgets and any cursor, colour or set state it loses track of.
TEST_P(RendererModeTest, ModelTerminalFollowsRandomEdits) {
    // The seed is fixed, so a round number in a failure leads back to the same edits. The
    // distribution's results may differ between standard libraries.
    std::mt19937 random(20240601);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    TextScreen screen;
    FrameRenderer renderer(options());
    VtModel model = freshModel();
    bool blinkOn = true;
    for (int round = 0; round < 300; ++round) {
        // A round may have no edits at all, which leaves a frame with just a phase change, a
        // repaint or nothing.
        for (int edit = pick(0, 6); edit > 0; --edit) {
            switch (pick(0, 9)) {
                case 0:
                    screen.clearScreen();
                    break;
                case 1:
                    // The ranges for the corners do not overlap, so the window is never empty or
                    // upside down.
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
                    // A start near column 80 with up to 12 characters also brings up text that
                    // meets the row's end.
                    screen.moveCursor(pick(1, 25), pick(1, 80));
                    std::string text(static_cast<std::size_t>(pick(1, 12)), ' ');
                    for (char& c : text) {
                        // Mostly text and blanks, sometimes lines, sometimes any byte.
                        const int kind = pick(0, 5);
                        // Three of the six kinds give one of five letters, so new text often
                        // repeats what stood there and leaves short unchanged gaps for the
                        // renderer to weigh up.
                        c = static_cast<char>(kind == 0   ? pick(0, 255)
                                              : kind == 1 ? 0xCD
                                              : kind == 2 ? ' '
                                                          : pick('a', 'e'));
                    }
                    screen.putText(text);
                }
            }
        }
        if (pick(0, 3) == 0) {
            blinkOn = !blinkOn;
        }
        if (pick(0, 40) == 0) {
            // Rare, about one round in 41, so that long chains of small frames build on each other
            // in between.
            renderer.invalidate();
        }
        const std::string frame = renderer.render(screen, blinkOn);
        expectBytesSafe(frame);
        // The same model takes every frame, so a cell that one frame forgets stays wrong and is
        // caught in that round.
        model.apply(frame);
        ASSERT_EQ(differences(model, screen.page(0), blinkOn, options()), "") << "round " << round;
        ASSERT_FALSE(model.inLineDrawing()) << "round " << round;
    }
}

// The same with arbitrary cells (control bytes, blink bits, the blank-looking bytes).
TEST_P(RendererModeTest, ModelTerminalFollowsRandomCells) {
    std::mt19937 random(77);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    TextScreen::Page page = pageFilledWith(Cell{});
    FrameRenderer renderer(options());
    VtModel model = freshModel();
    for (int round = 0; round < 200; ++round) {
        for (int edit = pick(0, 30); edit > 0; --edit) {
            const auto index = static_cast<std::size_t>(pick(0, 1999));
            // Written straight to the page, past TextScreen, so any glyph can meet any attribute,
            // blink bit included.
            page[index] = Cell{static_cast<std::uint8_t>(pick(0, 255)),
                               static_cast<std::uint8_t>(pick(0, 255))};
        }
        // Drawn afresh each round, so the phase may change together with the cells or stay as it
        // was.
        const bool blinkOn = pick(0, 1) == 1;
        const std::string frame = renderer.render(page, blinkOn);
        expectBytesSafe(frame);
        model.apply(frame);
        ASSERT_EQ(differences(model, page, blinkOn, options()), "") << "round " << round;
    }
}

// Each case pairs the options with the charset the model reads. The last four split the erases,
// given in the order bce, ECH, EL: with {true, false, true}, blanks in the middle of a row have to
// go out as glyphs, and with {true, true, false} a run at the row's end cannot use EL. The names
// become parts of test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Modes, RendererModeTest,
    ::testing::Values(
        ModeCase{"Utf8Sixteen", {}, VtCharset::Utf8},
        ModeCase{"Utf8Eight", optionsFor(ColourDepth::Eight, Charset::Utf8, {}, false),
                 VtCharset::Utf8},
        ModeCase{"Utf8Palette", optionsFor(ColourDepth::Palette256, Charset::Utf8, {}, false),
                 VtCharset::Utf8},
        ModeCase{"Utf8Direct", optionsFor(ColourDepth::Direct, Charset::Utf8, {}, false),
                 VtCharset::Utf8},
        ModeCase{"Utf8SixteenErasing", optionsFor(ColourDepth::Sixteen, Charset::Utf8, {}, true),
                 VtCharset::Utf8},
        ModeCase{"Utf8DirectErasing", optionsFor(ColourDepth::Direct, Charset::Utf8, {}, true),
                 VtCharset::Utf8},
        ModeCase{"AsciiWithG0LineDrawing",
                 optionsFor(ColourDepth::Sixteen, Charset::Ascii,
                            decGraphicsIn("", "\x1b(0", "\x1b(B"), true),
                 VtCharset::Latin1},
        ModeCase{"AsciiWithoutLineDrawing",
                 optionsFor(ColourDepth::Eight, Charset::Ascii, {}, false), VtCharset::Latin1},
        ModeCase{"Latin1WithShiftOutLineDrawing",
                 optionsFor(ColourDepth::Palette256, Charset::Latin1,
                            decGraphicsIn("\x1b(B\x1b)0", "\x0e", "\x0f"), false),
                 VtCharset::Latin1},
        ModeCase{"Latin9Direct",
                 optionsFor(ColourDepth::Direct, Charset::Latin9,
                            decGraphicsIn("", "\x1b(0", "\x1b(B"), true),
                 VtCharset::Latin1},
        // Erases without bce would leave the default colours: such a terminal gets none.
        ModeCase{"Utf8SixteenEchAndElWithoutBce",
                 withErases(optionsFor(ColourDepth::Sixteen, Charset::Utf8, {}, false),
                            {false, true, true}),
                 VtCharset::Utf8},
        ModeCase{"Latin1PaletteEchWithoutBce",
                 withErases(optionsFor(ColourDepth::Palette256, Charset::Latin1,
                                       decGraphicsIn("\x1b)0", "\x0e", "\x0f"), false),
                            {false, true, false}),
                 VtCharset::Latin1},
        ModeCase{"Utf8DirectElWithoutEch",
                 withErases(optionsFor(ColourDepth::Direct, Charset::Utf8, {}, false),
                            {true, false, true}),
                 VtCharset::Utf8},
        ModeCase{"AsciiEightEchWithoutEl",
                 withErases(optionsFor(ColourDepth::Eight, Charset::Ascii,
                                       decGraphicsIn("", "\x1b(0", "\x1b(B"), false),
                            {true, true, false}),
                 VtCharset::Latin1}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace mensurator
