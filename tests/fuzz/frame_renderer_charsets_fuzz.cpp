// The frame renderer in every charset (UTF-8, Latin-1, Latin-9, ASCII), line-drawing style
// (none, ESC ( 0 in G0, SO/SI with G1, a set of lines alone, one whose acsc maps the lines to
// other letters), colour depth and erase mode, in a window of 80 columns or wider, under
// arbitrary screen edits and frames. After every frame, the model terminal reading as that
// terminal would shows every cell of page 0 in its colours, with the PC's glyph wherever the
// charset shows it, a glyph of the line-drawing set that passes for it where that set was
// used, and a printable ASCII stand-in elsewhere; nothing lies right of column 80; the frame
// leaves the terminal in its text set; and the model met nothing it does not know, no byte
// of the line-drawing set among them that the terminal's acsc does not name.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "codepage/cp437.hpp"
#include "console/text_screen.hpp"
#include "frame_steps.hpp"
#include "fuzz_check.hpp"
#include "screen_edits.hpp"
#include "support/vt_expectation.hpp"
#include "support/vt_model.hpp"
#include "vt/capabilities.hpp"
#include "vt/frame_renderer.hpp"

namespace mensurator::fuzzing {
namespace {

bool isPrintableAscii(char32_t codePoint) {
    return codePoint >= 0x20 && codePoint <= 0x7E;
}

using testing::VtCell;
using testing::VtModel;

constexpr char32_t Unknown = U'\uFFFD';

// The VT100 letters of a terminal's acsc (every pair maps a letter to itself) and what each
// shows in its line-drawing set; any other byte there shows Unknown, so that the check fails
// where one is sent.
char32_t vt100Set(char c, std::string_view letters) {
    if (c == ' ') {
        return U' ';
    }
    return letters.find(c) != std::string_view::npos ? testing::decSpecialGraphic(c) : Unknown;
}

constexpr std::string_view EveryLetter = "`afgjklmnopqrstuvwxyz{|}~";
constexpr std::string_view LinesOnly = "jklmnqtuvwx";

char32_t fullSet(char c) {
    return vt100Set(c, EveryLetter);
}
char32_t linesOnlySet(char c) {
    return vt100Set(c, LinesOnly);
}
// A terminal that draws the lines with the capitals (acsc "jJkK..."): the capital shows the
// line, and nothing else is drawn.
char32_t capitalsSet(char c) {
    if (c >= 'A' && c <= 'Z' &&
        LinesOnly.find(static_cast<char>(c + 32)) != std::string_view::npos) {
        return testing::decSpecialGraphic(static_cast<char>(c + 32));
    }
    return c == ' ' ? U' ' : Unknown;
}

std::string pairsOf(std::string_view letters, bool capitals) {
    std::string pairs;
    for (const char letter : letters) {
        pairs += letter;
        pairs += capitals ? static_cast<char>(letter - 32) : letter;
    }
    return pairs;
}

struct Style {
    const char* enacs;
    const char* smacs;
    const char* rmacs;
    std::string acsc;
    testing::AlternateSet shows;
};

const std::array<Style, 5>& styles() {
    static const std::array<Style, 5> all{{
        {"", "", "", "", fullSet},
        {"", "\x1b(0", "\x1b(B", pairsOf(EveryLetter, false), fullSet},
        {"\x1b)0", "\x0e", "\x0f", pairsOf(EveryLetter, false), fullSet},
        {"", "\x1b(0", "\x1b(B", pairsOf(LinesOnly, false), linesOnlySet},
        {"", "\x1b(0", "\x1b(B", pairsOf(LinesOnly, true), capitalsSet},
    }};
    return all;
}

constexpr std::array Charsets{Charset::Utf8, Charset::Latin1, Charset::Latin9, Charset::Ascii};
constexpr std::array Depths{ColourDepth::Eight, ColourDepth::Sixteen, ColourDepth::Palette256,
                            ColourDepth::Direct};
constexpr int WiderWindow = 100;

LineDrawing lineDrawingOf(const Style& style) {
    TerminfoEntry entry;
    entry.hasCursorAddress = true;
    entry.enableAcs = style.enacs;
    entry.enterAcs = style.smacs;
    entry.exitAcs = style.rmacs;
    entry.acsChars = style.acsc;
    CapabilitySources sources;
    sources.terminalName = "fuzz";
    sources.codeset = "ISO-8859-1";
    sources.terminfo = entry;
    return capabilitiesFrom(sources).lineDrawing;
}

// What the terminal shows of a cell outside the line-drawing set: the code point the byte
// stands for in an 8-bit charset (the model reads those as Latin-1).
std::optional<char32_t> shownText(char32_t modelGlyph, Charset charset) {
    if (charset == Charset::Utf8) {
        return modelGlyph;
    }
    return modelGlyph <= 0xFF
               ? testing::characterOfByte(static_cast<std::uint8_t>(modelGlyph), charset)
               : std::nullopt;
}

struct Run {
    explicit Run(FuzzInput& input) {
        const std::uint8_t choice = input.byte();
        options.charset = Charsets[choice % Charsets.size()];
        options.colourDepth = Depths[(choice / 4) % Depths.size()];
        const Style& style = styles()[(choice / 16) % styles().size()];
        options.lineDrawing = lineDrawingOf(style);
        const std::uint8_t erases = input.byte();
        options.backColourErase = (erases & 1) != 0;
        options.eraseCharacters = (erases & 2) != 0;
        options.eraseToLineEnd = (erases & 4) != 0;
        options.synchronizedOutput = (erases & 8) != 0;
        options.windowColumns = (erases & 16) != 0 ? WiderWindow : TextScreen::Columns;
        renderer.setOptions(options);
        model.emplace(options.charset == Charset::Utf8 ? testing::VtCharset::Utf8
                                                       : testing::VtCharset::Latin1,
                      style.shows, testing::VtWindow{options.windowColumns, TextScreen::Rows});
        frames.emplace(FrameDriver{screen, renderer, *model, options});
    }

    void requireShows(const VtCell& got, Cell cell) const {
        const bool hidden = (cell.attr & 0x80) != 0 && !frames->blinkOn;
        const char32_t pc = hidden ? U' ' : cp437CodePoint(cell.ch);
        char32_t shown = got.glyph;
        if (got.inLineDrawing) {
            require(testing::passesForInLineDrawing(shown, pc),
                    "a cell drawn in the line-drawing set shows a glyph that passes for the PC's");
        } else {
            const std::optional<char32_t> text = shownText(got.glyph, options.charset);
            require(text.has_value(), "every byte sent is a character of the charset");
            shown = *text;
            if ((options.charset == Charset::Utf8 || testing::charsetHolds(options.charset, pc))) {
                require(shown == pc, "a glyph the charset has is shown as it is");
            } else {
                require(isPrintableAscii(shown), "a glyph it lacks has an ASCII stand-in");
            }
        }
        const testing::ShownColours want =
            testing::coloursIn(options.colourDepth, cell.attr & 15, (cell.attr >> 4) & 7);
        require(got.background == want.background, "every cell has its background");
        require(shown == U' ' || (got.foreground == want.foreground && got.bold == want.bold),
                "every glyph has its foreground");
    }

    void check() const {
        require(model->errors().empty(), "the renderer sends only what the terminal understands");
        require(!model->inLineDrawing(), "a frame leaves the terminal in its text set");
        require(!model->insideSynchronizedUpdate(), "a frame ends its synchronized update");
        const TextScreen::Page& page = screen.page(0);
        for (int row = 1; row <= TextScreen::Rows; ++row) {
            for (int column = 1; column <= TextScreen::Columns; ++column) {
                requireShows(
                    model->at(row, column),
                    page[static_cast<std::size_t>((row - 1) * TextScreen::Columns + column - 1)]);
            }
            for (int column = TextScreen::Columns + 1; column <= options.windowColumns; ++column) {
                require(model->at(row, column) == VtCell{}, "nothing lies right of column 80");
            }
        }
    }

    void edit(FuzzInput& input) {
        const Edit kind = nextEdit(input);
        if (kind == Edit::Frame) {
            frames->frame(input);
            check();
        } else {
            applyEdit(screen, kind, input);
        }
    }

    TextScreen screen;
    FrameRenderer renderer;
    RenderOptions options;
    std::optional<VtModel> model;
    std::optional<FrameDriver> frames;
};

}  // namespace
}  // namespace mensurator::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mensurator::fuzzing;
    FuzzInput input(data, size);
    Run run(input);
    while (!input.empty()) {
        run.edit(input);
    }
    run.frames->frame();
    run.check();
    return 0;
}
