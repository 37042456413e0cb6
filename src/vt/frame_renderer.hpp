#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "codepage/glyph_encoding.hpp"
#include "console/text_screen.hpp"
#include "vt/capabilities.hpp"
#include "vt/column_set.hpp"
#include "vt/frame_bytes.hpp"
#include "vt/pc_colours.hpp"

namespace mensurator {

struct RenderOptions {
    // Wrap a frame that touches more than one row in DEC mode 2026 (begin/end synchronized
    // update), so the terminal never shows half of it. Only for a terminal that said it
    // knows the mode: others log it or show it.
    bool synchronizedOutput = false;
    ColourDepth colourDepth = ColourDepth::Sixteen;
    Charset charset = Charset::Utf8;
    LineDrawing lineDrawing;
    // Erasing fills with the current background (bce), and the terminal has ECH and EL.
    bool backColourErase = false;
    bool eraseCharacters = false;
    bool eraseToLineEnd = false;
    // The terminal's width: an erase to the line's end stops at the program's last column
    // only where the window is exactly as wide; in a wider one it would paint beyond it.
    int windowColumns = TextScreen::Columns;
};

RenderOptions renderOptionsFor(const TerminalCapabilities& capabilities);

// Turns the in-memory text screen into the bytes that bring a terminal's top-left 80x25 area
// up to date. It keeps a copy of what the terminal shows (glyph and colours of every cell,
// with emulated blink already applied), the terminal's cursor, colours and character set,
// and sends only the cells that differ, with the shortest cursor moves, colour changes and
// erases.
//
// What the terminal must do for this to hold:
// - autowrap off (DECAWM, CSI ? 7 l): the bottom-right cell is written like any other, which
//   with autowrap on could scroll a terminal without deferred wrap;
// - CP437 glyphs one column wide (East Asian "ambiguous" width narrow) in UTF-8;
// - nobody else moves the cursor or changes colours between frames, or forgetCursor() /
//   invalidate() is called after they did.
// The hardware cursor ends wherever the last cell was drawn; hiding it is the host's job.
// Every frame ends in the terminal's normal character set.
// Blink is emulated (SGR 5 blinks on few terminals and means bright background on others):
// the caller toggles blinkOn, and a blinking cell shows a blank in its colours while off.
// A blank's foreground does not show, so it is neither compared nor sent.
class FrameRenderer {
  public:
    explicit FrameRenderer(RenderOptions options = {});

    // New options repaint everything at the next render.
    void setOptions(RenderOptions options);
    void setSynchronizedOutput(bool enabled) { options_.synchronizedOutput = enabled; }
    // The window's new width (a resize): what erases may be used from the next render on.
    void setWindowColumns(int columns) { options_.windowColumns = columns; }

    // Bytes that bring the terminal from what it showed last to page 0 of the screen; empty
    // when nothing changed (checked cheaply through the screen's generation).
    std::string render(const TextScreen& screen, bool blinkOn);
    // The same, appended to `out`: a host that keeps one buffer for its frames allocates none.
    void renderInto(const TextScreen& screen, bool blinkOn, std::string& out);
    // The same for any page of cells, without the generation shortcut.
    std::string render(const TextScreen::Page& page, bool blinkOn);

    // Forget what the terminal shows (start, resize, resume): the next render repaints all
    // 2000 cells.
    void invalidate();
    // The terminal's cursor, colours or character set may have been changed by someone
    // else: the next render sets them explicitly, without repainting everything.
    void forgetCursor();

    bool hasBlinkingCells(const TextScreen& screen) const;

  private:
    static constexpr int Rows = TextScreen::Rows;
    static constexpr int Columns = TextScreen::Columns;
    static constexpr int Unknown = -1;

    // A cell as the terminal shows it: the CP437 byte of the glyph (blank-looking bytes and
    // blinking cells in their off phase as a space) and the colours (attribute bits 0-6).
    struct Shown {
        std::uint8_t glyph = ' ';
        std::uint8_t colours = 0x07;
        bool blank() const { return glyph == ' '; }
    };
    enum class SetInForce : std::uint8_t { Text, LineDrawing, Unknown };
    // What the terminal is in, as far as the next bytes are concerned.
    struct TerminalState {
        SgrColours colours;
        SetInForce set = SetInForce::Text;
    };

    // One row as it must show, worked out before any of it is drawn: drawing a cell changes
    // only what the terminal shows at or before it, so the plan holds for the whole row.
    struct RowPlan {
        // The row's cells as they must show, in targets_.
        const Shown* target = nullptr;
        // The columns that differ from the terminal.
        ColumnSet needed;
        // With bce: the columns where a run of blanks of one background ends (the next cell
        // is no blank, or one of another background), the last column always.
        ColumnSet runEnds;

        Shown at(int column) const { return target[column - 1]; }
    };

    static SgrColours sgrColoursOf(Shown cell);
    void renderPage(const TextScreen::Page& page, bool blinkOn, std::string& out);
    void drawChanges(const TextScreen::Page& page, bool blinkOn, std::string& out);
    // samePhase: the blink phase is the last frame's, whose cells (lastCells_) the terminal
    // shows.
    void planRow(const TextScreen::Page& page, int row, bool blinkOn, bool samePhase);
    void planRunEnds();
    void drawRow(const TextScreen::Page& page, int row, bool blinkOn, bool samePhase,
                 FrameBytes& out);
    void noteRowTouched(int row);
    bool canErase() const;
    bool canEraseToLineEnd() const;
    bool needsDrawing(int column) const { return plan_.needed.contains(column); }
    // Erases the blanks from the column on when that is cheaper than sending them; returns
    // the last column done, or 0 when it did not erase.
    int eraseRun(int row, int column, FrameBytes& out);
    bool eraseCannotPay(int column) const;
    // The terminal's colours and character set, read once for a run of cells: the glyphs are
    // stored through a char pointer, which could alias any member, so the compiler would read
    // the members again for every cell.
    struct InForce {
        // The colours as a shown cell holds them, or NoColours where the terminal's are not
        // known; the background alone for blanks.
        static constexpr std::uint8_t NoColours = 0xFF;
        std::uint8_t colours = NoColours;
        std::uint8_t background = NoColours;
        SetInForce set = SetInForce::Text;
        // Null without line drawing, where every glyph is in the one set.
        const GlyphEncoding* lineDrawing = nullptr;
        // Whether the cell shows as it must with nothing but its glyph sent.
        bool showsAsSent(Shown cell) const;
    };
    InForce inForce() const;
    int writeGlyphRun(int row, int column, FrameBytes& out);
    bool sendsAsIs(const InForce& inForce, Shown cell, int column) const;
    bool resendGap(const InForce& now, int row, int from, int to, char*& next) const;
    void moveTo(int row, int column, Shown target, FrameBytes& out);
    void changeColours(SgrColours colours, FrameBytes& out);
    void writeCell(int row, int column, Shown cell, FrameBytes& out);
    void writeCell(int row, int column, Shown cell, SgrColours colours, FrameBytes& out);
    SgrColours coloursFor(int column, Shown target) const;
    static bool showsIn(GlyphSet glyph, SetInForce inForce);
    static SetInForce setFor(GlyphSet glyph);
    std::size_t switchCost(TerminalState& state, Shown cell) const;
    std::size_t colourCost(TerminalState& state, SgrColours target) const;
    std::size_t gapCost(int row, int column, Shown target) const;
    void selectSetFor(Shown cell, FrameBytes& out);
    void endInTextSet(FrameBytes& out);
    Shown& shadowAt(int row, int column) {
        return shadow_[static_cast<std::size_t>((row - 1) * Columns + (column - 1))];
    }
    const Shown& shadowAt(int row, int column) const {
        return shadow_[static_cast<std::size_t>((row - 1) * Columns + (column - 1))];
    }

    RenderOptions options_;
    GlyphEncoding encoding_;
    std::array<Shown, Rows * Columns> shadow_{};
    bool repaintAll_ = true;
    // The terminal's colours may hold more than we know (bold, reverse...): reset them before
    // the next cell is drawn.
    bool resetPending_ = true;
    RowPlan plan_{};
    // The cells of lastCells_ as the terminal must show them in its phase: what each row's plan
    // works out again only where the cells changed.
    std::array<Shown, Rows * Columns> targets_{};
    // For costing colour changes without sending them.
    mutable std::string costScratch_;
    // Rows the frame being built touched: one row needs no synchronized update.
    int firstRowTouched_ = 0;
    bool severalRowsTouched_ = false;
    // The cells and blink phase of the last render: a row whose cells are the same in the same
    // phase cannot differ from the terminal, which makes the common redraw of unchanged text
    // a memory compare.
    TextScreen::Page lastCells_{};
    bool lastCellsBlinkOn_ = true;
    // Blinking cells of lastCells_, per row and in all.
    std::array<int, Rows> blinkingInRow_{};
    int blinkingCells_ = 0;
    // The terminal's cursor (Unknown after a write in the last column, which leaves it at
    // column 80 or 81 depending on the terminal's width), colours and character set.
    int cursorRow_ = Unknown;
    int cursorColumn_ = Unknown;
    TerminalState terminal_;
    // What the last render of a TextScreen saw, for the unchanged-screen fast path.
    const TextScreen* lastScreen_ = nullptr;
    std::uint64_t lastGeneration_ = 0;
    bool lastBlinkOn_ = true;
};

}  // namespace mensurator
