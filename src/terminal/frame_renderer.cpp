/*
 * Turns a page of cells into the bytes that bring the terminal from what it shows to what it
 * should show. render goes through renderPage and drawChanges to drawRow, which handles each
 * differing cell by eraseRun or by moveTo and writeCell. The shadow cells, the cursor place and
 * the colours and character set in force are updated along with the bytes appended, and later
 * frames build on them. So frames must reach the terminal whole and in order; after anything else
 * disturbs it, call invalidate or forgetCursor.
 */
#include "terminal/frame_renderer.hpp"

#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>

namespace mensurator {

namespace {

constexpr std::string_view BeginSynchronizedUpdate = "\x1b[?2026h";
constexpr std::string_view EndSynchronizedUpdate = "\x1b[?2026l";
constexpr std::string_view ResetAttributes = "\x1b[0m";
constexpr std::string_view EraseToLineEnd = "\x1b[K";
// A forward move (CSI n C) costs at most 5 bytes, so re-sending a longer gap never pays.
constexpr int LongestGapWorthResending = 4;

constexpr std::uint8_t BlinkBit = 0x80;

// An attribute holds the foreground in bits 0 to 3, the background in bits 4 to 6 and the blink in
// bit 7: 0x5E is foreground 14 on background 5.
int foregroundOf(std::uint8_t colours) {
    return colours & 15;
}
int backgroundOf(std::uint8_t colours) {
    return (colours >> 4) & 7;
}

// Must agree with what appendNumber writes for values from 0 up, as the cost functions rest on it;
// 0 counts as one digit.
std::size_t digitCount(int value) {
    std::size_t digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

void appendNumber(std::string& out, int value) {
    // Twelve bytes hold any 32-bit int with its sign. to_chars writes no terminator, so the end
    // comes from `result.ptr`.
    char digits[12];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// CUP with its defaults used: CSI H for the home cell, CSI row H for column 1.
std::size_t cursorPositionCost(int row, int column) {
    // These counts must match appendCursorPosition byte for byte: row 12, column 1 is ESC [12H,
    // five bytes; row 1, column 5 is ESC [1;5H, six.
    if (column == 1) {
        return row == 1 ? 3 : 3 + digitCount(row);
    }
    return 4 + digitCount(row) + digitCount(column);
}

void appendCursorPosition(std::string& out, int row, int column) {
    out += "\x1b[";
    // The row is left out for the home cell alone; with another column it is sent even when it is
    // 1.
    if (row != 1 || column != 1) {
        appendNumber(out, row);
    }
    if (column != 1) {
        out += ';';
        appendNumber(out, column);
    }
    out += 'H';
}

// CUF (CSI n C) and ECH (CSI n X), with the count left out for one column.
std::size_t countedControlCost(int count) {
    return count == 1 ? 3 : 3 + digitCount(count);
}

void appendCountedControl(std::string& out, int count, char final) {
    out += "\x1b[";
    if (count != 1) {
        appendNumber(out, count);
    }
    out += final;
}

// `start` must be the index of a row's first cell. The size check rules out padding, whose bytes
// could differ between equal cells.
bool sameRow(const TextScreen::Page& page, const TextScreen::Page& other, std::size_t start) {
    static_assert(sizeof(Cell) == 2, "cells compare as bytes");
    return std::memcmp(&page[start], &other[start], TextScreen::Columns * sizeof(Cell)) == 0;
}

// Rows and columns count from 1, the page from 0: row 2, column 1 is index Columns.
std::size_t indexOf(int row, int column) {
    return static_cast<std::size_t>((row - 1) * TextScreen::Columns + (column - 1));
}

}  // namespace

// `synchronizedOutput` is not derived from the capabilities here; it keeps its default until the
// caller sets it.
RenderOptions renderOptionsFor(const TerminalCapabilities& capabilities) {
    RenderOptions options;
    options.colourDepth = capabilities.colourDepth;
    options.charset = capabilities.charset;
    options.lineDrawing = capabilities.lineDrawing;
    options.backColourErase = capabilities.backColourErase;
    options.eraseCharacters = capabilities.eraseCharacters;
    options.eraseToLineEnd = capabilities.eraseToLineEnd;
    return options;
}

// `encoding_` is built from `options_`, not from the moved-from parameter, so `options_` has to be
// declared first in the class.
FrameRenderer::FrameRenderer(RenderOptions options)
    : options_(std::move(options)), encoding_(options_.charset, options_.lineDrawing) {}

void FrameRenderer::setOptions(RenderOptions options) {
    options_ = std::move(options);
    encoding_ = GlyphEncoding(options_.charset, options_.lineDrawing);
    // Comes after the new encoding because forgetCursor asks it about line drawing. The repaint is
    // needed since the cells on the terminal were drawn under the old options.
    invalidate();
}

// With the blink off, an 'A' with attribute 0x9E becomes a space with colours 0x1E. The blink bit
// is dropped, so it cannot make two cells differ that look alike.
FrameRenderer::Shown FrameRenderer::shownOf(Cell cell, bool blinkOn) {
    const bool hidden = (cell.attr & BlinkBit) != 0 && !blinkOn;
    const bool blankLooking = cell.ch == 0x00 || cell.ch == 0xFF;
    return Shown{hidden || blankLooking ? std::uint8_t{' '} : cell.ch,
                 static_cast<std::uint8_t>(cell.attr & ~BlinkBit)};
}

// Not symmetric: when the target is blank its foreground is invisible, so a difference there does
// not count and costs no bytes.
bool FrameRenderer::looksSame(Shown shown, Shown target) {
    return shown.glyph == target.glyph &&
           backgroundOf(shown.colours) == backgroundOf(target.colours) &&
           (target.blank() || foregroundOf(shown.colours) == foregroundOf(target.colours));
}

SgrColours FrameRenderer::sgrColoursOf(Shown cell) {
    return SgrColours{cell.blank() ? SgrColours::AnyForeground : foregroundOf(cell.colours),
                      backgroundOf(cell.colours)};
}

std::string FrameRenderer::render(const TextScreen& screen, bool blinkOn) {
    // A new blink phase alone changes nothing when no cell blinks, so the page need not be
    // compared.
    const bool unchanged = !repaintAll_ && lastScreen_ == &screen &&
                           lastGeneration_ == screen.generation() &&
                           (lastBlinkOn_ == blinkOn || blinkingCells_ == 0);
    if (unchanged) {
        return {};
    }
    std::string frame = renderPage(screen.page(0), blinkOn);
    // Recorded after drawing, together with the blink count that renderPage has just brought up to
    // date.
    lastScreen_ = &screen;
    lastGeneration_ = screen.generation();
    lastBlinkOn_ = blinkOn;
    return frame;
}

std::string FrameRenderer::render(const TextScreen::Page& page, bool blinkOn) {
    // A bare page has no generation to check, so the next render of a screen must not take the
    // shortcut on old records.
    lastScreen_ = nullptr;
    return renderPage(page, blinkOn);
}

std::string FrameRenderer::renderPage(const TextScreen::Page& page, bool blinkOn) {
    scratch_.clear();
    firstRowTouched_ = 0;
    severalRowsTouched_ = false;
    drawChanges(page, blinkOn, scratch_);
    // Changes that cannot be seen, such as a new foreground on a blank, end here without any
    // output.
    if (scratch_.empty()) {
        return {};
    }
    // A frame within one row cannot be seen half drawn in any way that matters.
    if (!options_.synchronizedOutput || !severalRowsTouched_) {
        return scratch_;
    }
    std::string frame;
    frame.reserve(BeginSynchronizedUpdate.size() + scratch_.size() + EndSynchronizedUpdate.size());
    frame += BeginSynchronizedUpdate;
    frame += scratch_;
    frame += EndSynchronizedUpdate;
    return frame;
}

// For when the terminal's contents are unknown: every cell is sent again. forgetCursor alone keeps
// the shadow cells, so the next frame still sends changes only.
void FrameRenderer::invalidate() {
    repaintAll_ = true;
    forgetCursor();
}

void FrameRenderer::forgetCursor() {
    // The reset is only noted here and sent before the first cell drawn, so a frame without
    // changes stays empty.
    resetPending_ = true;
    cursorRow_ = Unknown;
    cursorColumn_ = Unknown;
    terminal_.colours = SgrColours{};
    // Unknown differs from both sets, so the first glyph that needs a particular one sends its
    // switch. Without line drawing there is only the text set.
    terminal_.set = encoding_.usesLineDrawing() ? SetInForce::Unknown : SetInForce::Text;
}

// Uses the running count when this very state of the screen was the last one rendered, and
// otherwise scans the page.
bool FrameRenderer::hasBlinkingCells(const TextScreen& screen) const {
    if (lastScreen_ == &screen && lastGeneration_ == screen.generation()) {
        return blinkingCells_ > 0;
    }
    for (const Cell& cell : screen.page(0)) {
        if ((cell.attr & BlinkBit) != 0) {
            return true;
        }
    }
    return false;
}

void FrameRenderer::countBlinking(const TextScreen::Page& page, int row) {
    int blinking = 0;
    for (std::size_t index = indexOf(row, 1); index < indexOf(row, 1) + Columns; ++index) {
        blinking += (page[index].attr & BlinkBit) != 0 ? 1 : 0;
    }
    int& counted = blinkingInRow_[static_cast<std::size_t>(row - 1)];
    // Replaces the row's old share of the total: a row going from 3 blinking cells to 1 lowers it
    // by 2. Rows that drawChanges skips are unchanged, so their shares still hold.
    blinkingCells_ += blinking - counted;
    counted = blinking;
}

void FrameRenderer::drawChanges(const TextScreen::Page& page, bool blinkOn, std::string& out) {
    // Equal cells look equal only in the same blink phase. After a phase change each row goes to
    // drawRow, which compares cells as they are shown.
    const bool samePhase = !repaintAll_ && lastCellsBlinkOn_ == blinkOn;
    if (repaintAll_ && encoding_.usesLineDrawing()) {
        out += options_.lineDrawing.enable;
    }
    for (int row = 1; row <= Rows; ++row) {
        if (samePhase && sameRow(page, lastCells_, indexOf(row, 1))) {
            continue;
        }
        drawRow(page, row, blinkOn, out);
        countBlinking(page, row);
    }
    endInTextSet(out);
    repaintAll_ = false;
    lastCells_ = page;
    lastCellsBlinkOn_ = blinkOn;
}

bool FrameRenderer::needsDrawing(const TextScreen::Page& page, int row, int column,
                                 bool blinkOn) const {
    // On a full repaint the shadow cells cannot be relied on, so they are not consulted.
    return repaintAll_ ||
           !looksSame(shadowAt(row, column), shownOf(page[indexOf(row, column)], blinkOn));
}

void FrameRenderer::drawRow(const TextScreen::Page& page, int row, bool blinkOn, std::string& out) {
    for (int column = 1; column <= Columns; ++column) {
        if (!needsDrawing(page, row, column, blinkOn)) {
            continue;
        }
        if (firstRowTouched_ == 0) {
            firstRowTouched_ = row;
        } else if (firstRowTouched_ != row) {
            severalRowsTouched_ = true;
        }
        if (resetPending_) {
            out += ResetAttributes;
            resetPending_ = false;
        }
        const Shown target = shownOf(page[indexOf(row, column)], blinkOn);
        if (target.blank()) {
            // Columns start at 1, so 0 can mean that nothing was erased and the cell must be
            // written. Otherwise the loop goes on after the erased run.
            if (const int erasedTo = eraseRun(page, row, column, blinkOn, out)) {
                column = erasedTo;
                continue;
            }
        }
        moveTo(row, column, target, out);
        // The colours are chosen after moveTo, because re-sending cells there may have changed
        // those in force.
        writeCell(row, column, target, coloursFor(page, row, column, target, blinkOn), out);
    }
}

// A blank needs no foreground, but when its background must be sent anyway and the glyph
// drawn right after it needs another foreground, one sequence sets both.
SgrColours FrameRenderer::coloursFor(const TextScreen::Page& page, int row, int column,
                                     Shown target, bool blinkOn) const {
    SgrColours wanted = sgrColoursOf(target);
    // Nothing can be combined when the cell has a visible glyph, ends the row, or already has its
    // background in force.
    if (!target.blank() || column == Columns || terminal_.colours.background == wanted.background) {
        return wanted;
    }
    const Shown next = shownOf(page[indexOf(row, column + 1)], blinkOn);
    // The next glyph must be due for drawing on the same background; otherwise its foreground
    // would be sent for nothing.
    if (!next.blank() && backgroundOf(next.colours) == wanted.background &&
        needsDrawing(page, row, column + 1, blinkOn)) {
        wanted.foreground = foregroundOf(next.colours);
    }
    return wanted;
}

int FrameRenderer::eraseRun(const TextScreen::Page& page, int row, int column, bool blinkOn,
                            std::string& out) {
    // Erased cells take the current background only on a terminal with back colour erase;
    // elsewhere they could come out in another colour.
    if (!options_.backColourErase || (!options_.eraseCharacters && !options_.eraseToLineEnd)) {
        return 0;
    }
    const Shown target = shownOf(page[indexOf(row, column)], blinkOn);
    const int background = backgroundOf(target.colours);
    int end = column;
    int lastNeeded = column;
    // `end` reaches over the whole run of blanks in one background, while `lastNeeded` marks the
    // last of them that really has to change.
    while (end < Columns) {
        const Shown next = shownOf(page[indexOf(row, end + 1)], blinkOn);
        if (!next.blank() || backgroundOf(next.colours) != background) {
            break;
        }
        ++end;
        if (needsDrawing(page, row, end, blinkOn)) {
            lastNeeded = end;
        }
    }
    const bool toLineEnd = end == Columns && options_.eraseToLineEnd;
    if (!toLineEnd && !options_.eraseCharacters) {
        return 0;
    }
    const int span = lastNeeded - column + 1;
    const int erasedTo = toLineEnd ? Columns : lastNeeded;
    // An erase leaves the cursor at the run's start, where sent blanks would have moved it on:
    // a cell still to draw on the row then costs a move.
    bool moreOnRow = false;
    for (int after = end + 1; after <= Columns && !moreOnRow; ++after) {
        moreOnRow = needsDrawing(page, row, after, blinkOn);
    }
    const std::size_t eraseCost = toLineEnd ? EraseToLineEnd.size() : countedControlCost(span);
    const std::size_t moveAfter = moreOnRow ? countedControlCost(end - column + 1) : 0;
    // A run over columns 10 to 20 with its last change at 14 has span 5. ESC [5X costs 4 bytes and
    // wins if the row is then done; with more to draw, ESC [11C adds 5, and writing the blanks is
    // cheaper.
    if (eraseCost + moveAfter >= static_cast<std::size_t>(span)) {
        return 0;
    }
    moveTo(row, column, target, out);
    // The colours go out before the erase, which fills with the background in force.
    terminal_.colours =
        appendColourChange(out, options_.colourDepth, terminal_.colours, sgrColoursOf(target));
    if (toLineEnd) {
        out += EraseToLineEnd;
    } else {
        appendCountedControl(out, span, 'X');
    }
    // Covers every erased cell, including those up to the line's end that already looked right.
    for (int erased = column; erased <= erasedTo; ++erased) {
        shadowAt(row, erased) = target;
    }
    cursorRow_ = row;
    cursorColumn_ = column;
    return erasedTo;
}

// Picks the cheapest way to the cell, counting the colour and set changes each way needs: an
// absolute position, a forward move, or re-sending the few unchanged cells in between (they
// are unchanged because cells are visited in order and the cursor stands after the last one
// written).
void FrameRenderer::moveTo(int row, int column, Shown target, std::string& out) {
    if (cursorRow_ == row && cursorColumn_ == column) {
        return;
    }
    // Unless the cursor is known to stand further left on this row, only an absolute position will
    // do.
    const bool aheadOnRow = cursorRow_ == row && cursorColumn_ != Unknown && cursorColumn_ < column;
    if (!aheadOnRow) {
        appendCursorPosition(out, row, column);
        cursorRow_ = row;
        cursorColumn_ = column;
        return;
    }
    // A copy, so that pricing the ways leaves the real state alone.
    TerminalState state = terminal_;
    const std::size_t changes = colourCost(state, sgrColoursOf(target)) + switchCost(state, target);
    const std::size_t byPosition = cursorPositionCost(row, column) + changes;
    const int gap = column - cursorColumn_;
    const std::size_t byForwardMove = countedControlCost(gap) + changes;
    // A gap that is too long gets a price one above the forward move, so that it cannot win. For a
    // gap of 2, ESC [2C costs 4 bytes, but two unchanged letters in the current colours only 2.
    const std::size_t byResending =
        gap <= LongestGapWorthResending ? gapCost(row, column, target) : byForwardMove + 1;
    if (byResending < byForwardMove && byResending < byPosition) {
        // The start is read once, before writeCell begins to move `cursorColumn_` along.
        for (int between = cursorColumn_; between < column; ++between) {
            writeCell(row, between, shadowAt(row, between), out);
        }
    } else if (byForwardMove <= byPosition) {
        appendCountedControl(out, gap, 'C');
    } else {
        appendCursorPosition(out, row, column);
    }
    cursorRow_ = row;
    cursorColumn_ = column;
}

// Measures by building the real sequence in a scratch string, so the price matches what would be
// sent. `state` moves on to the new colours, which lets callers price several cells in a row.
std::size_t FrameRenderer::colourCost(TerminalState& state, SgrColours target) const {
    costScratch_.clear();
    state.colours = appendColourChange(costScratch_, options_.colourDepth, state.colours, target);
    return costScratch_.size();
}

std::size_t FrameRenderer::switchCost(TerminalState& state, Shown cell) const {
    const GlyphSet set = encoding_.encode(cell.glyph).set;
    // A glyph that looks the same in both sets needs no switch and leaves the current one in
    // force.
    if (set == GlyphSet::Either) {
        return 0;
    }
    const SetInForce wanted =
        set == GlyphSet::LineDrawing ? SetInForce::LineDrawing : SetInForce::Text;
    if (state.set == wanted) {
        return 0;
    }
    state.set = wanted;
    return wanted == SetInForce::LineDrawing ? options_.lineDrawing.enter.size()
                                             : options_.lineDrawing.exit.size();
}

std::size_t FrameRenderer::gapCost(int row, int column, Shown target) const {
    TerminalState state = terminal_;
    std::size_t cost = 0;
    for (int between = cursorColumn_; between < column; ++between) {
        const Shown& cell = shadowAt(row, between);
        // colourCost and switchCost change different parts of `state`, so the order in which the
        // sum evaluates them does not matter.
        cost += colourCost(state, sgrColoursOf(cell)) + switchCost(state, cell) +
                encoding_.encode(cell.glyph).length;
    }
    // The target's own changes are priced from the state the gap leaves behind, which may differ
    // from the present one.
    return cost + colourCost(state, sgrColoursOf(target)) + switchCost(state, target);
}

void FrameRenderer::selectSetFor(Shown cell, std::string& out) {
    TerminalState state = terminal_;
    // The set is compared as well as the cost: an empty switch sequence costs nothing but must
    // still be recorded.
    if (switchCost(state, cell) == 0 && state.set == terminal_.set) {
        return;
    }
    out += state.set == SetInForce::LineDrawing ? options_.lineDrawing.enter
                                                : options_.lineDrawing.exit;
    terminal_.set = state.set;
}

// Leaves the terminal in the text set between frames, so that other output is not shown as line
// drawing.
void FrameRenderer::endInTextSet(std::string& out) {
    if (terminal_.set == SetInForce::LineDrawing) {
        out += options_.lineDrawing.exit;
        terminal_.set = SetInForce::Text;
    }
}

void FrameRenderer::writeCell(int row, int column, Shown cell, std::string& out) {
    writeCell(row, column, cell, sgrColoursOf(cell), out);
}

void FrameRenderer::writeCell(int row, int column, Shown cell, SgrColours colours,
                              std::string& out) {
    // `colours` may carry the next glyph's foreground, chosen by coloursFor, while the shadow
    // records the cell itself.
    terminal_.colours = appendColourChange(out, options_.colourDepth, terminal_.colours, colours);
    selectSetFor(cell, out);
    out += encoding_.encode(cell.glyph).text();
    shadowAt(row, column) = cell;
    // After the last column the cursor stays there (autowrap off) or, on a wider terminal,
    // moves on: either way the next cell is positioned explicitly.
    const bool lastColumn = column == Columns;
    cursorRow_ = lastColumn ? Unknown : row;
    cursorColumn_ = lastColumn ? Unknown : column + 1;
}

}  // namespace mensurator
