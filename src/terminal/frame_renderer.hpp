#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "console/text_screen.hpp"

namespace mensurator {

struct RenderOptions {
    // Wrap each frame in DEC mode 2026 (begin/end synchronized update), so the terminal never
    // shows half a frame. Terminals without it ignore the unknown private mode.
    bool synchronizedOutput = true;
};

// Turns the in-memory text screen into the bytes that bring a terminal's top-left 80x25 area
// up to date. It keeps a copy of what the terminal shows (glyph and colours of every cell,
// with emulated blink already applied), the terminal's cursor and its current colours, and
// sends only the cells that differ, with the shortest cursor moves and colour changes.
//
// What the terminal must do for this to hold:
// - autowrap off (DECAWM, CSI ? 7 l): the bottom-right cell is written like any other, which
//   with autowrap on could scroll a terminal without deferred wrap;
// - CP437 glyphs one column wide (East Asian "ambiguous" width narrow), UTF-8 output;
// - nobody else moves the cursor or changes colours between frames, or forgetCursor() /
//   invalidate() is called after they did.
// The hardware cursor ends wherever the last cell was drawn; hiding it is the host's job.
// Blink is emulated (SGR 5 blinks on few terminals and means bright background on others):
// the caller toggles blinkOn, and a blinking cell shows a blank in its colours while off.
class FrameRenderer {
  public:
    explicit FrameRenderer(RenderOptions options = {}) : options_(options) {}

    void setOptions(RenderOptions options) { options_ = options; }

    // Bytes that bring the terminal from what it showed last to page 0 of the screen; empty
    // when nothing changed (checked cheaply through the screen's generation).
    std::string render(const TextScreen& screen, bool blinkOn);
    // The same for any page of cells, without the generation shortcut.
    std::string render(const TextScreen::Page& page, bool blinkOn);

    // Forget what the terminal shows (start, resize, resume): the next render repaints all
    // 2000 cells.
    void invalidate();
    // The terminal's cursor or colours may have been changed by someone else: the next render
    // positions and colours its first cell explicitly, without repainting everything.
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
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    static Shown shownOf(Cell cell, bool blinkOn);
    std::string renderPage(const TextScreen::Page& page, bool blinkOn);
    void drawChanges(const TextScreen::Page& page, bool blinkOn, std::string& out);
    void moveTo(int row, int column, Shown target, std::string& out);
    void writeCell(int row, int column, Shown cell, std::string& out);
    void setColours(std::uint8_t colours, std::string& out);
    std::size_t gapCost(int row, int column, std::uint8_t targetColours) const;
    std::size_t colourChangeCost(int foreground, int background, std::uint8_t colours) const;
    Shown& shadowAt(int row, int column) {
        return shadow_[static_cast<std::size_t>((row - 1) * Columns + (column - 1))];
    }
    const Shown& shadowAt(int row, int column) const {
        return shadow_[static_cast<std::size_t>((row - 1) * Columns + (column - 1))];
    }

    RenderOptions options_;
    std::array<Shown, Rows * Columns> shadow_{};
    bool repaintAll_ = true;
    // The terminal's colours may hold more than we know (bold, reverse...): reset them before
    // the next cell is drawn.
    bool resetPending_ = true;
    std::string scratch_;
    // The cells and blink phase of the last render: a row whose cells are the same in the same
    // phase cannot differ from the terminal, which makes the common redraw of unchanged text
    // (the menu bar on every pass of the main loop) a memory compare.
    TextScreen::Page lastCells_{};
    bool lastCellsBlinkOn_ = true;
    // The terminal's cursor (Unknown after a write in the last column, which leaves it at
    // column 80 or 81 depending on the terminal's width) and current SGR colours (ANSI
    // numbers; Unknown after a reset to the terminal's default colours).
    int cursorRow_ = Unknown;
    int cursorColumn_ = Unknown;
    int foreground_ = Unknown;
    int background_ = Unknown;
    // What the last render of a TextScreen saw, for the unchanged-screen fast path.
    const TextScreen* lastScreen_ = nullptr;
    std::uint64_t lastGeneration_ = 0;
    bool lastBlinkOn_ = true;
    bool lastHadBlinkingCells_ = false;
    // hasBlinkingCells' answer for one generation of one screen.
    mutable const TextScreen* blinkScanScreen_ = nullptr;
    mutable std::uint64_t blinkScanGeneration_ = 0;
    mutable bool blinkScanResult_ = false;
};

}  // namespace mensurator
