// Frames in a locale without the box glyphs, on real terminals' line-drawing sets: every text
// cell must reach the terminal in its normal set (several terminals draw arrows, blocks or a
// snowman for letters and signs in the other), and every line through the byte the
// terminal's own acsc names for it.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/case_names.hpp"
#include "support/terminal_line_drawing.hpp"
#include "support/vt_model.hpp"
#include "vt/capabilities.hpp"
#include "vt/frame_renderer.hpp"

namespace mensurator {
namespace {

using testing::TerminalLineDrawing;
using testing::VtCell;
using testing::VtModel;
using testing::wantedThroughLineDrawing;

TerminfoEntry entryWith(std::string_view acsc, std::string_view smacs, std::string_view rmacs,
                        std::string_view enacs) {
    TerminfoEntry entry;
    entry.hasCursorAddress = true;
    entry.colours = 16;
    entry.acsChars = acsc;
    entry.enterAcs = smacs;
    entry.exitAcs = rmacs;
    entry.enableAcs = enacs;
    return entry;
}

RenderOptions cLocaleOptions(const TerminfoEntry& entry, const char* name) {
    CapabilitySources sources;
    sources.terminalName = name;
    sources.codeset = "ANSI_X3.4-1968";
    sources.terminfo = entry;
    return renderOptionsFor(capabilitiesFrom(sources));
}

// Empty when the cell shows the glyph as a person must see it: a line through the terminal's
// line-drawing set, ASCII as itself in the normal set, anything else as an ASCII stand-in in
// the normal set.
std::string wrongness(const VtCell& got, std::uint8_t cp437, bool lineDrawing) {
    const bool blank = cp437 == ' ' || cp437 == 0x00 || cp437 == 0xFF;
    const char32_t line = lineDrawing ? wantedThroughLineDrawing(cp437) : 0;
    if (line != 0) {
        return got.glyph == line && got.inLineDrawing ? "" : "not the line glyph";
    }
    if (got.inLineDrawing) {
        return "drawn in the line-drawing set";
    }
    if (blank) {
        return got.glyph == U' ' ? "" : "not blank";
    }
    if (cp437 > 0x20 && cp437 < 0x7F) {
        return got.glyph == cp437 ? "" : "not itself";
    }
    return got.glyph > 0x20 && got.glyph < 0x7F ? "" : "no ASCII stand-in";
}

std::string wrongCells(const VtModel& model, const TextScreen::Page& page, bool lineDrawing) {
    std::string report;
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        for (int column = 1; column <= TextScreen::Columns; ++column) {
            const std::uint8_t cp437 =
                page[static_cast<std::size_t>((row - 1) * 80 + column - 1)].ch;
            const std::string wrong = wrongness(model.at(row, column), cp437, lineDrawing);
            if (!wrong.empty() && report.size() < 400) {
                report += "(" + std::to_string(row) + "," + std::to_string(column) + ") byte " +
                          std::to_string(cp437) + ": " + wrong + "\n";
            }
        }
    }
    for (const std::string& error : model.errors()) {
        report += "terminal: " + error + "\n";
    }
    return report;
}

class TerminalLineDrawingTest : public ::testing::TestWithParam<TerminalLineDrawing> {
  protected:
    RenderOptions options() const {
        const TerminalLineDrawing& terminal = GetParam();
        return cLocaleOptions(
            entryWith(terminal.acsc, terminal.smacs, terminal.rmacs, terminal.enacs),
            terminal.name);
    }
    VtModel freshModel() const {
        VtModel model(testing::VtCharset::Latin1, GetParam().draws);
        return model;
    }
};

TEST_P(TerminalLineDrawingTest, EveryGlyphShowsAsWantedInItsSet) {
    TextScreen::Page page;
    for (std::size_t i = 0; i < page.size(); ++i) {
        page[i] = Cell{static_cast<std::uint8_t>(i), 0x1F};
    }
    FrameRenderer renderer(options());
    VtModel model = freshModel();
    model.apply(renderer.render(page, true));
    EXPECT_EQ(wrongCells(model, page, true), "");
    EXPECT_FALSE(model.inLineDrawing());
}

// Text right beside lines, the way the program's windows are drawn, changed at random: the
// runs, the gaps re-sent and the moves must all keep text out of the line-drawing set.
TEST_P(TerminalLineDrawingTest, TextBesideLinesStaysInTheNormalSetThroughEdits) {
    static constexpr std::string_view Pieces[] = {"\xC9\xCD\xCD\xCD\xBB",
                                                  "\xBA",
                                                  " MENSURATOR - a unit converter ",
                                                  "+C,D-A.B0E",
                                                  "\xC4\xC4",
                                                  "Centimetre",
                                                  "0.0254",
                                                  "\xB3",
                                                  "   ",
                                                  "\xDA\xC4\xBF",
                                                  "_"};
    std::mt19937 random(19);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    TextScreen screen;
    FrameRenderer renderer(options());
    VtModel model = freshModel();
    for (int round = 0; round < 200; ++round) {
        for (int edit = pick(1, 6); edit > 0; --edit) {
            screen.moveCursor(pick(1, 25), pick(1, 70));
            screen.setColours(pick(0, 15), pick(0, 7));
            screen.putText(std::string(Pieces[pick(0, std::size(Pieces) - 1)]));
        }
        model.apply(renderer.render(screen, true));
        ASSERT_EQ(wrongCells(model, screen.page(0), true), "") << "round " << round;
        ASSERT_FALSE(model.inLineDrawing()) << "round " << round;
    }
}

// A framed title switches into the line-drawing set once for each run of lines, and out of it
// for the blanks and the text between them.
TEST_P(TerminalLineDrawingTest, SwitchesOnceForEachRunOfLines) {
    TextScreen screen;
    screen.setColours(7, 1);
    screen.clearScreen();
    screen.moveCursor(3, 1);
    screen.putText("\xDA\xC4\xC4 Length \xC4\xC4\xBF x \xC4");
    FrameRenderer renderer(options());
    const std::string frame = renderer.render(screen, true);
    std::size_t enters = 0;
    for (std::size_t at = frame.find(GetParam().smacs); at != std::string::npos;
         at = frame.find(GetParam().smacs, at + 1)) {
        ++enters;
    }
    EXPECT_EQ(enters, 3U);
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalLineDrawingTest,
                         ::testing::ValuesIn(testing::terminalsWithLineDrawing()),
                         testing::NameOfCase{});

// Entries that say too little or contradict themselves: what they leave in doubt is drawn
// with ASCII stand-ins, and no text ever goes out in the line-drawing set.
struct DoubtfulEntryCase {
    const char* name;
    std::string_view acsc;
    bool horizontalLine;  // whether the horizontal line may still come from the set
};

class DoubtfulAcscTest : public ::testing::TestWithParam<DoubtfulEntryCase> {};

TEST_P(DoubtfulAcscTest, FallsBackToStandInsNeverToTextInTheSet) {
    const RenderOptions options =
        cLocaleOptions(entryWith(GetParam().acsc, "\x1b(0", "\x1b(B", ""), "t");
    EXPECT_EQ(options.lineDrawing.glyphFor('q') != '\0', GetParam().horizontalLine);
    TextScreen::Page page;
    for (std::size_t i = 0; i < page.size(); ++i) {
        page[i] = Cell{static_cast<std::uint8_t>(i), 0x07};
    }
    FrameRenderer renderer(options);
    // The terminal draws what the VT100 does; where its entry is in doubt the program must
    // not have relied on it.
    VtModel model(testing::VtCharset::Latin1, testing::rxvtGraphic);
    model.apply(renderer.render(page, true));
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        for (int column = 1; column <= TextScreen::Columns; ++column) {
            const std::uint8_t cp437 =
                page[static_cast<std::size_t>((row - 1) * 80 + column - 1)].ch;
            const VtCell& got = model.at(row, column);
            const bool line = wantedThroughLineDrawing(cp437) != 0;
            if (!line || !got.inLineDrawing) {
                ASSERT_EQ(wrongness(got, cp437, false), "") << "byte " << int{cp437};
            } else {
                ASSERT_EQ(got.glyph, wantedThroughLineDrawing(cp437)) << "byte " << int{cp437};
            }
        }
    }
    EXPECT_TRUE(model.errors().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DoubtfulAcscTest,
    ::testing::Values(DoubtfulEntryCase{"Empty", "", false},
                      DoubtfulEntryCase{"OddLength", "qqxxl", true},
                      DoubtfulEntryCase{"OneGlyphGivenTwoBytes", "qqxxqr", false},
                      DoubtfulEntryCase{"OneByteForTwoGlyphs", "qqxq", false},
                      DoubtfulEntryCase{"ClaimsArrowsAndABlock", "+C,D-A.B0Eqq", true},
                      DoubtfulEntryCase{"NamesLettersTheVt100Lacks", "QqZx", false},
                      DoubtfulEntryCase{"SpaceOrControlsAsGlyphs", "q x\x01l\x7f", false},
                      DoubtfulEntryCase{"EightBitBytes", "q\xc4x\xb3", false}),
    testing::NameOfCase{});

}  // namespace
}  // namespace mensurator
