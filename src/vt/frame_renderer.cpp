#include "vt/frame_renderer.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <string_view>
#include <utility>

#include "vt/cell_lanes.hpp"
#include "vt/frame_bytes.hpp"

namespace mensurator {

namespace {

constexpr std::string_view BeginSynchronizedUpdate = "\x1b[?2026h";
constexpr std::string_view EndSynchronizedUpdate = "\x1b[?2026l";
constexpr std::string_view ResetAttributes = "\x1b[0m";
constexpr std::string_view EraseToLineEnd = "\x1b[K";
// A forward move (CSI n C) costs at most 5 bytes, so re-sending a longer gap never pays.
constexpr int LongestGapWorthResending = 4;

// The digits of a count, row or column (below 1000 on any terminal this draws on).
std::size_t digitCount(int value) {
    return value < 10 ? 1 : value < 100 ? 2 : value < 1000 ? 3 : 3 + digitCount(value / 1000);
}

// A control sequence, written in place in the frame's bytes.
class ControlSequence {
  public:
    explicit ControlSequence(FrameBytes& bytes) : bytes_(bytes), at_(bytes.reserve(Longest)) {
        *at_++ = '\x1b';
        *at_++ = '[';
    }
    void number(int value) { at_ = std::to_chars(at_, at_ + Digits, value).ptr; }
    void put(char c) { *at_++ = c; }
    void end(char final) {
        *at_++ = final;
        bytes_.commit(at_);
    }

  private:
    static constexpr std::size_t Digits = 11;
    static constexpr std::size_t Longest = 2 + Digits + 1 + Digits + 1;
    FrameBytes& bytes_;
    char* at_;
};

// CUP with its defaults used: CSI H for the home cell, CSI row H for column 1.
std::size_t cursorPositionCost(int row, int column) {
    if (column == 1) {
        return row == 1 ? 3 : 3 + digitCount(row);
    }
    return 4 + digitCount(row) + digitCount(column);
}

void appendCursorPosition(FrameBytes& out, int row, int column) {
    ControlSequence sequence(out);
    if (row != 1 || column != 1) {
        sequence.number(row);
    }
    if (column != 1) {
        sequence.put(';');
        sequence.number(column);
    }
    sequence.end('H');
}

// CUF (CSI n C) and ECH (CSI n X), with the count left out for one column.
std::size_t countedControlCost(int count) {
    return count == 1 ? 3 : 3 + digitCount(count);
}

void appendCountedControl(FrameBytes& out, int count, char final) {
    ControlSequence sequence(out);
    if (count != 1) {
        sequence.number(count);
    }
    sequence.end(final);
}

bool sameRow(const TextScreen::Page& page, const TextScreen::Page& other, std::size_t start) {
    static_assert(sizeof(Cell) == 2, "cells compare as bytes");
    return std::memcmp(&page[start], &other[start], TextScreen::Columns * sizeof(Cell)) == 0;
}

std::size_t indexOf(int row, int column) {
    return static_cast<std::size_t>((row - 1) * TextScreen::Columns + (column - 1));
}

}  // namespace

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

FrameRenderer::FrameRenderer(RenderOptions options)
    : options_(std::move(options)), encoding_(options_.charset, options_.lineDrawing) {}

void FrameRenderer::setOptions(RenderOptions options) {
    options_ = std::move(options);
    encoding_ = GlyphEncoding(options_.charset, options_.lineDrawing);
    invalidate();
}

SgrColours FrameRenderer::sgrColoursOf(Shown cell) {
    return SgrColours{
        cell.blank() ? SgrColours::AnyForeground : foregroundOfAttribute(cell.colours),
        backgroundOfAttribute(cell.colours)};
}

std::string FrameRenderer::render(const TextScreen& screen, bool blinkOn) {
    std::string frame;
    renderInto(screen, blinkOn, frame);
    return frame;
}

void FrameRenderer::renderInto(const TextScreen& screen, bool blinkOn, std::string& out) {
    const bool unchanged = !repaintAll_ && lastScreen_ == &screen &&
                           lastGeneration_ == screen.generation() &&
                           (lastBlinkOn_ == blinkOn || blinkingCells_ == 0);
    if (unchanged) {
        return;
    }
    renderPage(screen.page(0), blinkOn, out);
    lastScreen_ = &screen;
    lastGeneration_ = screen.generation();
    lastBlinkOn_ = blinkOn;
}

std::string FrameRenderer::render(const TextScreen::Page& page, bool blinkOn) {
    lastScreen_ = nullptr;
    std::string frame;
    renderPage(page, blinkOn, frame);
    return frame;
}

void FrameRenderer::renderPage(const TextScreen::Page& page, bool blinkOn, std::string& out) {
    const std::size_t start = out.size();
    firstRowTouched_ = 0;
    severalRowsTouched_ = false;
    // Sent ahead in case; taken out again if the frame touches one row or none, which cannot
    // be seen half drawn in any way that matters.
    if (options_.synchronizedOutput) {
        out += BeginSynchronizedUpdate;
    }
    const std::size_t drawnFrom = out.size();
    drawChanges(page, blinkOn, out);
    if (!options_.synchronizedOutput) {
        return;
    }
    if (!severalRowsTouched_ || out.size() == drawnFrom) {
        out.erase(start, BeginSynchronizedUpdate.size());
        return;
    }
    out += EndSynchronizedUpdate;
}

void FrameRenderer::invalidate() {
    repaintAll_ = true;
    forgetCursor();
}

void FrameRenderer::forgetCursor() {
    resetPending_ = true;
    cursorRow_ = Unknown;
    cursorColumn_ = Unknown;
    terminal_.colours = SgrColours{};
    terminal_.set = encoding_.usesLineDrawing() ? SetInForce::Unknown : SetInForce::Text;
}

bool FrameRenderer::hasBlinkingCells(const TextScreen& screen) const {
    if (lastScreen_ == &screen && lastGeneration_ == screen.generation()) {
        return blinkingCells_ > 0;
    }
    for (const Cell& cell : screen.page(0)) {
        if (blinksInAttribute(cell.attr)) {
            return true;
        }
    }
    return false;
}

void FrameRenderer::drawChanges(const TextScreen::Page& page, bool blinkOn, std::string& frame) {
    FrameBytes out(frame);
    const bool samePhase = lastCellsBlinkOn_ == blinkOn;
    if (repaintAll_ && encoding_.usesLineDrawing()) {
        out.put(options_.lineDrawing.enable);
    }
    for (int row = 1; row <= Rows; ++row) {
        // A row as it was shows as it did, unless the phase turned and it has blinking cells.
        const bool phaseChangesNothing =
            samePhase || blinkingInRow_[static_cast<std::size_t>(row - 1)] == 0;
        if (!repaintAll_ && phaseChangesNothing && sameRow(page, lastCells_, indexOf(row, 1))) {
            continue;
        }
        drawRow(page, row, blinkOn, samePhase, out);
        // Rows passed over are the same already.
        std::copy_n(&page[indexOf(row, 1)], Columns, &lastCells_[indexOf(row, 1)]);
    }
    endInTextSet(out);
    repaintAll_ = false;
    lastCellsBlinkOn_ = blinkOn;
}

void FrameRenderer::planRow(const TextScreen::Page& page, int row, bool blinkOn, bool samePhase) {
    using namespace cell_lanes;
    static_assert(sizeof(Cell) == 2 && sizeof(Shown) == 2, "a cell is a 16-bit lane");
    static_assert(Columns % (2 * CellsPerVector) == 0, "a row is whole pairs of vectors");
    const Cell* cells = &page[indexOf(row, 1)];
    const Cell* before = &lastCells_[indexOf(row, 1)];
    const Shown* shown = &shadowAt(row, 1);
    Shown* target = &targets_[indexOf(row, 1)];
    plan_.target = target;
    const bool repaintAll = repaintAll_;
    const Lanes hidden = blinkOn ? NoLanes : BlinkBits;
    // Of the cells that are not as before, any of them now or then.
    Lanes changedCells = NoLanes;
    bool anyChanged = false;
    // The cells from `first` on that differ from the terminal, their targets worked out anew.
    auto neededFrom = [&](int first) {
        const Lanes now = load(cells + first);
        const Lanes then = load(before + first);
        // Cells as they were at the last frame, in the same phase or blinking none, are on the
        // terminal still, and their targets are those worked out then.
        const bool asBefore =
            !repaintAll && allZero(now ^ then) && (samePhase || allZero(now & BlinkBits));
        if (asBefore) {
            return NoLanes;
        }
        anyChanged = true;
        changedCells |= now | then;
        const Lanes wanted = shownOf(now, hidden);
        store(wanted, target + first);
        return repaintAll ? ~NoLanes : differingIn(load(shown + first), wanted);
    };
    ColumnSet needed;
    for (int first = 0; first < Columns; first += 2 * CellsPerVector) {
        anyChanged = false;
        const Lanes firstEight = neededFrom(first);
        const Lanes secondEight = neededFrom(first + CellsPerVector);
        if (anyChanged) {
            needed.insertSixteen(first + 1, bitsOf(firstEight, secondEight));
        }
    }
    plan_.needed = needed;
    // Blinking cells are rare: counted only in a row where cells that changed blink now or
    // blinked then (the others count the same both times).
    if (!allZero(changedCells & BlinkBits)) {
        int moreBlinking = 0;
        for (int first = 0; first < Columns; first += CellsPerVector) {
            moreBlinking += blinkingIn(load(cells + first)) - blinkingIn(load(before + first));
        }
        blinkingInRow_[static_cast<std::size_t>(row - 1)] += moreBlinking;
        blinkingCells_ += moreBlinking;
    }
    if (canErase()) {
        planRunEnds();
    }
}

void FrameRenderer::planRunEnds() {
    using namespace cell_lanes;
    const Shown* target = plan_.target;
    // The run ends among the eight cells from `first` on, the cells after them read one cell
    // further on; after the row's last cell comes none (a glyph 0, no blank).
    auto endsFrom = [&](int first) {
        const Lanes here = load(target + first);
        const bool last = first + CellsPerVector == Columns;
        return endingRunsIn(here, last ? following(here, NoLanes) : load(target + first + 1));
    };
    RowMasks ends;
    for (int vector = 0; vector < VectorsPerRow; ++vector) {
        ends[static_cast<std::size_t>(vector)] = endsFrom(vector * CellsPerVector);
    }
    plan_.runEnds = columnsOf(ends);
}

void FrameRenderer::noteRowTouched(int row) {
    if (firstRowTouched_ == 0) {
        firstRowTouched_ = row;
    } else if (firstRowTouched_ != row) {
        severalRowsTouched_ = true;
    }
}

void FrameRenderer::drawRow(const TextScreen::Page& page, int row, bool blinkOn, bool samePhase,
                            FrameBytes& out) {
    planRow(page, row, blinkOn, samePhase);
    for (int column = plan_.needed.firstFrom(1); column <= Columns;
         column = plan_.needed.firstFrom(column + 1)) {
        noteRowTouched(row);
        if (resetPending_) {
            out.put(ResetAttributes);
            resetPending_ = false;
        }
        const Shown target = plan_.at(column);
        if (target.blank()) {
            if (const int erasedTo = eraseRun(row, column, out)) {
                column = erasedTo;
                continue;
            }
        }
        moveTo(row, column, target, out);
        writeCell(row, column, target, coloursFor(column, target), out);
        column = writeGlyphRun(row, column, out);
    }
}

bool FrameRenderer::eraseCannotPay(int column) const {
    // The cheapest erase (ECH of one, or EL) is three bytes: a run of blanks to draw that is
    // no longer is sent as blanks.
    constexpr int CheapestErase = 3;
    if (!canErase()) {
        return true;
    }
    // Most blanks in text end their run within a few cells: no need to look for the last cell
    // to draw in it.
    const int end = plan_.runEnds.firstFrom(column);
    if (end - column + 1 <= CheapestErase) {
        return true;
    }
    const int lastToDraw = plan_.needed.lastUpTo(end);
    return lastToDraw - column + 1 <= CheapestErase;
}

FrameRenderer::InForce FrameRenderer::inForce() const {
    const SgrColours colours = terminal_.colours;
    const bool knownForeground = colours.foreground >= 0 && colours.foreground <= 15;
    const bool knownBackground = colours.background >= 0 && colours.background <= 7;
    InForce now;
    if (knownBackground) {
        now.background = static_cast<std::uint8_t>(colours.background);
        if (knownForeground) {
            now.colours = static_cast<std::uint8_t>(colours.foreground | colours.background << 4);
        }
    }
    now.set = terminal_.set;
    now.lineDrawing = encoding_.usesLineDrawing() ? &encoding_ : nullptr;
    return now;
}

// The same answer as asking whether appendColourChange would send anything for the cell, and
// whether the cell's glyph is in the set in force.
bool FrameRenderer::InForce::showsAsSent(Shown cell) const {
    const bool coloursHold =
        cell.blank() ? backgroundOfAttribute(cell.colours) == background : cell.colours == colours;
    if (!coloursHold) {
        return false;
    }
    return lineDrawing == nullptr || showsIn(lineDrawing->encode(cell.glyph).set, set);
}

// The cells right after one just written that need nothing but their glyphs (the colours and
// set in force, no erase to weigh): what most of a line of text is. Short gaps of cells the
// terminal shows right already are crossed by sending those again where drawRow's move would
// do the same. Each cell takes the route drawRow would give it; this is that route without
// the questions.
int FrameRenderer::writeGlyphRun(int row, int column, FrameBytes& out) {
    if (cursorColumn_ != column + 1 || column == Columns) {
        return column;
    }
    // Room for the longest glyphs of a whole row, so the loop only stores.
    static_assert(Columns * sizeof(EncodedGlyph::bytes) <= FrameBytes::LongestPiece);
    char* at = out.reserve(Columns * sizeof(EncodedGlyph::bytes));
    // Read once: the glyphs are stored through a char pointer, which could alias any member.
    const InForce now = inForce();
    const ColumnSet needed = plan_.needed;
    const Shown* target = plan_.target;
    Shown* shown = &shadowAt(row, 1);
    int last = column;
    for (;;) {
        // The cells to draw from here on, for as long as each needs only its glyph.
        const int lastNeeded = needed.firstAbsentFrom(last + 1) - 1;
        while (last < lastNeeded && sendsAsIs(now, target[last], last + 1)) {
            at = encoding_.encode(target[last].glyph).storeAt(at);
            shown[last] = target[last];
            ++last;
        }
        if (last != lastNeeded || last == Columns) {
            break;
        }
        // A gap of cells shown right: crossed only as drawRow's move would cross it, and the
        // cell after it is then the next of the run.
        const int gapEnd = needed.firstFrom(last + 1);
        if (gapEnd > Columns || !sendsAsIs(now, target[gapEnd - 1], gapEnd) ||
            !resendGap(now, row, last + 1, gapEnd, at)) {
            break;
        }
        last = gapEnd - 1;
    }
    out.commit(at);
    if (last != column) {
        cursorColumn_ = last == Columns ? Unknown : last + 1;
        cursorRow_ = last == Columns ? Unknown : row;
    }
    return last;
}

// Whether a cell to draw needs only its glyph: the colours and set in force, and, for a blank,
// no erase that could pay.
bool FrameRenderer::sendsAsIs(const InForce& inForce, Shown cell, int column) const {
    return inForce.showsAsSent(cell) && (!cell.blank() || eraseCannotPay(column));
}

// The gap [from, to) of cells shown right, stored at `next` when re-sending them is cheaper
// than moving over them, as moveTo weighs it; false, with `next` as it was, when not.
bool FrameRenderer::resendGap(const InForce& now, int row, int from, int to, char*& next) const {
    const int gap = to - from;
    if (gap > LongestGapWorthResending) {
        return false;
    }
    // Every glyph is a byte at least: a gap that costs as much as the move is never sent.
    const std::size_t moveCost = std::min(countedControlCost(gap), cursorPositionCost(row, to));
    const Shown* shown = &shadowAt(row, from);
    char* at = next;
    for (int cell = 0; cell < gap; ++cell) {
        if (!now.showsAsSent(shown[cell])) {
            return false;
        }
        at = encoding_.encode(shown[cell].glyph).storeAt(at);
        if (static_cast<std::size_t>(at - next) >= moveCost) {
            return false;
        }
    }
    next = at;
    return true;
}

// A blank needs no foreground, but when its background must be sent anyway and the glyph
// drawn right after it needs another foreground, one sequence sets both.
SgrColours FrameRenderer::coloursFor(int column, Shown target) const {
    SgrColours wanted = sgrColoursOf(target);
    if (!target.blank() || column == Columns || terminal_.colours.background == wanted.background) {
        return wanted;
    }
    const Shown next = plan_.at(column + 1);
    if (!next.blank() && backgroundOfAttribute(next.colours) == wanted.background &&
        needsDrawing(column + 1)) {
        wanted.foreground = foregroundOfAttribute(next.colours);
    }
    return wanted;
}

bool FrameRenderer::canEraseToLineEnd() const {
    return options_.eraseToLineEnd && options_.windowColumns == Columns;
}

bool FrameRenderer::canErase() const {
    return options_.backColourErase && (options_.eraseCharacters || canEraseToLineEnd());
}

int FrameRenderer::eraseRun(int row, int column, FrameBytes& out) {
    if (!canErase()) {
        return 0;
    }
    const Shown target = plan_.at(column);
    const int end = plan_.runEnds.firstFrom(column);
    const int lastNeeded = plan_.needed.lastUpTo(end);
    const bool toLineEnd = end == Columns && canEraseToLineEnd();
    if (!toLineEnd && !options_.eraseCharacters) {
        return 0;
    }
    const int span = lastNeeded - column + 1;
    const int erasedTo = toLineEnd ? Columns : lastNeeded;
    // An erase leaves the cursor at the run's start, where sent blanks would have moved it on:
    // a cell still to draw on the row then costs a move.
    const bool moreOnRow = plan_.needed.firstFrom(end + 1) <= Columns;
    const std::size_t eraseCost = toLineEnd ? EraseToLineEnd.size() : countedControlCost(span);
    const std::size_t moveAfter = moreOnRow ? countedControlCost(end - column + 1) : 0;
    if (eraseCost + moveAfter >= static_cast<std::size_t>(span)) {
        return 0;
    }
    moveTo(row, column, target, out);
    changeColours(sgrColoursOf(target), out);
    if (toLineEnd) {
        out.put(EraseToLineEnd);
    } else {
        appendCountedControl(out, span, 'X');
    }
    std::fill(&shadowAt(row, column), &shadowAt(row, erasedTo) + 1, target);
    cursorRow_ = row;
    cursorColumn_ = column;
    return erasedTo;
}

// Picks the cheapest way to the cell, counting the colour and set changes each way needs: an
// absolute position, a forward move, or re-sending the few unchanged cells in between (they
// are unchanged because cells are visited in order and the cursor stands after the last one
// written).
void FrameRenderer::moveTo(int row, int column, Shown target, FrameBytes& out) {
    if (cursorRow_ == row && cursorColumn_ == column) {
        return;
    }
    const bool aheadOnRow = cursorRow_ == row && cursorColumn_ != Unknown && cursorColumn_ < column;
    if (!aheadOnRow) {
        appendCursorPosition(out, row, column);
        cursorRow_ = row;
        cursorColumn_ = column;
        return;
    }
    TerminalState state = terminal_;
    const std::size_t changes = colourCost(state, sgrColoursOf(target)) + switchCost(state, target);
    const std::size_t byPosition = cursorPositionCost(row, column) + changes;
    const int gap = column - cursorColumn_;
    const std::size_t byForwardMove = countedControlCost(gap) + changes;
    const std::size_t byResending =
        gap <= LongestGapWorthResending ? gapCost(row, column, target) : byForwardMove + 1;
    if (byResending < byForwardMove && byResending < byPosition) {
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

std::size_t FrameRenderer::colourCost(TerminalState& state, SgrColours target) const {
    if (!changesColours(state.colours, target)) {
        return 0;
    }
    costScratch_.clear();
    state.colours = appendColourChange(costScratch_, options_.colourDepth, state.colours, target);
    return costScratch_.size();
}

// Whether a glyph of the given set shows with the character set in force as it is.
bool FrameRenderer::showsIn(GlyphSet glyph, SetInForce inForce) {
    return inForce == setFor(glyph);
}

FrameRenderer::SetInForce FrameRenderer::setFor(GlyphSet glyph) {
    return glyph == GlyphSet::LineDrawing ? SetInForce::LineDrawing : SetInForce::Text;
}

std::size_t FrameRenderer::switchCost(TerminalState& state, Shown cell) const {
    const GlyphSet set = encoding_.encode(cell.glyph).set;
    if (showsIn(set, state.set)) {
        return 0;
    }
    const SetInForce wanted = setFor(set);
    state.set = wanted;
    return wanted == SetInForce::LineDrawing ? options_.lineDrawing.enter.size()
                                             : options_.lineDrawing.exit.size();
}

std::size_t FrameRenderer::gapCost(int row, int column, Shown target) const {
    TerminalState state = terminal_;
    std::size_t cost = 0;
    for (int between = cursorColumn_; between < column; ++between) {
        const Shown& cell = shadowAt(row, between);
        cost += colourCost(state, sgrColoursOf(cell)) + switchCost(state, cell) +
                encoding_.encode(cell.glyph).length;
    }
    return cost + colourCost(state, sgrColoursOf(target)) + switchCost(state, target);
}

void FrameRenderer::selectSetFor(Shown cell, FrameBytes& out) {
    TerminalState state = terminal_;
    if (switchCost(state, cell) == 0 && state.set == terminal_.set) {
        return;
    }
    out.put(state.set == SetInForce::LineDrawing ? options_.lineDrawing.enter
                                                 : options_.lineDrawing.exit);
    terminal_.set = state.set;
}

void FrameRenderer::endInTextSet(FrameBytes& out) {
    if (terminal_.set == SetInForce::LineDrawing) {
        out.put(options_.lineDrawing.exit);
        terminal_.set = SetInForce::Text;
    }
}

// The colour sequences are written by pc_colours into a string: rare enough in a frame to
// hand it the frame's string itself.
void FrameRenderer::changeColours(SgrColours colours, FrameBytes& out) {
    if (changesColours(terminal_.colours, colours)) {
        terminal_.colours =
            appendColourChange(out.flushed(), options_.colourDepth, terminal_.colours, colours);
    }
}

void FrameRenderer::writeCell(int row, int column, Shown cell, FrameBytes& out) {
    writeCell(row, column, cell, sgrColoursOf(cell), out);
}

void FrameRenderer::writeCell(int row, int column, Shown cell, SgrColours colours,
                              FrameBytes& out) {
    changeColours(colours, out);
    // Without line drawing every glyph is in the text set, which is always in force.
    if (encoding_.usesLineDrawing()) {
        selectSetFor(cell, out);
    }
    out.commit(encoding_.encode(cell.glyph).storeAt(out.reserve(sizeof EncodedGlyph::bytes)));
    shadowAt(row, column) = cell;
    // After the last column the cursor stays there (autowrap off) or, on a wider terminal,
    // moves on: either way the next cell is positioned explicitly.
    const bool lastColumn = column == Columns;
    cursorRow_ = lastColumn ? Unknown : row;
    cursorColumn_ = lastColumn ? Unknown : column + 1;
}

}  // namespace mensurator
