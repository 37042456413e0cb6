#include "terminal/frame_renderer.hpp"

#include <charconv>
#include <cstring>
#include <string_view>

#include "terminal/cp437.hpp"

namespace mensurator {

namespace {

constexpr std::string_view BeginSynchronizedUpdate = "\x1b[?2026h";
constexpr std::string_view EndSynchronizedUpdate = "\x1b[?2026l";
constexpr std::string_view ResetAttributes = "\x1b[0m";
// A forward move (CSI n C) costs at most 5 bytes, so re-sending a longer gap never pays.
constexpr int LongestGapWorthResending = 4;

constexpr std::uint8_t BlinkBit = 0x80;

int foregroundOf(std::uint8_t colours) {
    return colours & 15;
}
int backgroundOf(std::uint8_t colours) {
    return (colours >> 4) & 7;
}

// PC colour numbers are IRGB (1 blue, 4 red), ANSI's are the other way round (1 red, 4 blue):
// swap bits 0 and 2, keep intensity.
constexpr int ansiColour(int pc) {
    return (pc & 0b1010) | ((pc & 1) << 2) | ((pc & 4) >> 2);
}

// Bright colours as 90-97, not bold, which many terminals draw as a heavier font instead.
int sgrForeground(int pc) {
    const int ansi = ansiColour(pc);
    return ansi < 8 ? 30 + ansi : 90 + (ansi - 8);
}

// The PC background has three bits; bit 7 of the attribute is blink, emulated elsewhere.
int sgrBackground(int pc) {
    return 40 + ansiColour(pc & 7);
}

std::size_t digitCount(int value) {
    std::size_t digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

void appendNumber(std::string& out, int value) {
    char digits[12];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// CUP with its defaults used: CSI H for the home cell, CSI row H for column 1.
std::size_t cursorPositionCost(int row, int column) {
    if (column == 1) {
        return row == 1 ? 3 : 3 + digitCount(row);
    }
    return 4 + digitCount(row) + digitCount(column);
}

void appendCursorPosition(std::string& out, int row, int column) {
    out += "\x1b[";
    if (row != 1 || column != 1) {
        appendNumber(out, row);
    }
    if (column != 1) {
        out += ';';
        appendNumber(out, column);
    }
    out += 'H';
}

// CUF, CSI n C, with the count left out for a single column.
std::size_t cursorForwardCost(int columns) {
    return columns == 1 ? 3 : 3 + digitCount(columns);
}

void appendCursorForward(std::string& out, int columns) {
    out += "\x1b[";
    if (columns != 1) {
        appendNumber(out, columns);
    }
    out += 'C';
}

bool sameRow(const TextScreen::Page& page, const TextScreen::Page& other, std::size_t start) {
    static_assert(sizeof(Cell) == 2, "cells compare as bytes");
    return std::memcmp(&page[start], &other[start], TextScreen::Columns * sizeof(Cell)) == 0;
}

}  // namespace

FrameRenderer::Shown FrameRenderer::shownOf(Cell cell, bool blinkOn) {
    const bool hidden = (cell.attr & BlinkBit) != 0 && !blinkOn;
    const bool blankLooking = cell.ch == 0x00 || cell.ch == 0xFF;
    return Shown{hidden || blankLooking ? std::uint8_t{' '} : cell.ch,
                 static_cast<std::uint8_t>(cell.attr & ~BlinkBit)};
}

std::string FrameRenderer::render(const TextScreen& screen, bool blinkOn) {
    const bool unchanged = !repaintAll_ && lastScreen_ == &screen &&
                           lastGeneration_ == screen.generation() &&
                           (lastBlinkOn_ == blinkOn || !lastHadBlinkingCells_);
    if (unchanged) {
        return {};
    }
    std::string frame = renderPage(screen.page(0), blinkOn);
    lastScreen_ = &screen;
    lastGeneration_ = screen.generation();
    lastBlinkOn_ = blinkOn;
    lastHadBlinkingCells_ = hasBlinkingCells(screen);
    return frame;
}

std::string FrameRenderer::render(const TextScreen::Page& page, bool blinkOn) {
    lastScreen_ = nullptr;
    return renderPage(page, blinkOn);
}

std::string FrameRenderer::renderPage(const TextScreen::Page& page, bool blinkOn) {
    scratch_.clear();
    drawChanges(page, blinkOn, scratch_);
    if (scratch_.empty()) {
        return {};
    }
    if (!options_.synchronizedOutput) {
        return scratch_;
    }
    std::string frame;
    frame.reserve(BeginSynchronizedUpdate.size() + scratch_.size() + EndSynchronizedUpdate.size());
    frame += BeginSynchronizedUpdate;
    frame += scratch_;
    frame += EndSynchronizedUpdate;
    return frame;
}

void FrameRenderer::invalidate() {
    repaintAll_ = true;
    forgetCursor();
}

void FrameRenderer::forgetCursor() {
    resetPending_ = true;
    cursorRow_ = Unknown;
    cursorColumn_ = Unknown;
    foreground_ = Unknown;
    background_ = Unknown;
}

bool FrameRenderer::hasBlinkingCells(const TextScreen& screen) const {
    if (blinkScanScreen_ == &screen && blinkScanGeneration_ == screen.generation()) {
        return blinkScanResult_;
    }
    bool found = false;
    for (const Cell& cell : screen.page(0)) {
        if ((cell.attr & BlinkBit) != 0) {
            found = true;
            break;
        }
    }
    blinkScanScreen_ = &screen;
    blinkScanGeneration_ = screen.generation();
    blinkScanResult_ = found;
    return found;
}

void FrameRenderer::drawChanges(const TextScreen::Page& page, bool blinkOn, std::string& out) {
    const bool samePhase = !repaintAll_ && lastCellsBlinkOn_ == blinkOn;
    std::size_t index = 0;
    for (int row = 1; row <= Rows; ++row) {
        if (samePhase && sameRow(page, lastCells_, index)) {
            index += Columns;
            continue;
        }
        for (int column = 1; column <= Columns; ++column, ++index) {
            const Shown target = shownOf(page[index], blinkOn);
            if (!repaintAll_ && shadow_[index] == target) {
                continue;
            }
            if (resetPending_) {
                out += ResetAttributes;
                resetPending_ = false;
            }
            moveTo(row, column, target, out);
            writeCell(row, column, target, out);
        }
    }
    repaintAll_ = false;
    lastCells_ = page;
    lastCellsBlinkOn_ = blinkOn;
}

// Picks the cheapest way to the cell, counting the colour change each way needs: an absolute
// position, a forward move, or re-sending the few unchanged cells in between (they are
// unchanged because cells are visited in order and the cursor stands after the last one
// written).
void FrameRenderer::moveTo(int row, int column, Shown target, std::string& out) {
    if (cursorRow_ == row && cursorColumn_ == column) {
        return;
    }
    const std::size_t colourCost = colourChangeCost(foreground_, background_, target.colours);
    const std::size_t byPosition = cursorPositionCost(row, column) + colourCost;
    const bool aheadOnRow = cursorRow_ == row && cursorColumn_ != Unknown && cursorColumn_ < column;
    if (!aheadOnRow) {
        appendCursorPosition(out, row, column);
        return;
    }
    const int gap = column - cursorColumn_;
    const std::size_t byForwardMove = cursorForwardCost(gap) + colourCost;
    const std::size_t byResending =
        gap <= LongestGapWorthResending ? gapCost(row, column, target.colours) : byForwardMove + 1;
    if (byResending < byForwardMove && byResending < byPosition) {
        for (int between = cursorColumn_; between < column; ++between) {
            writeCell(row, between, shadowAt(row, between), out);
        }
    } else if (byForwardMove <= byPosition) {
        appendCursorForward(out, gap);
        cursorColumn_ = column;
    } else {
        appendCursorPosition(out, row, column);
    }
}

std::size_t FrameRenderer::gapCost(int row, int column, std::uint8_t targetColours) const {
    int foreground = foreground_;
    int background = background_;
    std::size_t cost = 0;
    for (int between = cursorColumn_; between < column; ++between) {
        const Shown& cell = shadowAt(row, between);
        cost += colourChangeCost(foreground, background, cell.colours);
        cost += cp437ToUtf8(cell.glyph).size();
        foreground = foregroundOf(cell.colours);
        background = backgroundOf(cell.colours);
    }
    return cost + colourChangeCost(foreground, background, targetColours);
}

void FrameRenderer::writeCell(int row, int column, Shown cell, std::string& out) {
    setColours(cell.colours, out);
    out += cp437ToUtf8(cell.glyph);
    shadowAt(row, column) = cell;
    // After the last column the cursor stays there (autowrap off) or, on a wider terminal,
    // moves on: either way the next cell is positioned explicitly.
    const bool lastColumn = column == Columns;
    cursorRow_ = lastColumn ? Unknown : row;
    cursorColumn_ = lastColumn ? Unknown : column + 1;
}

std::size_t FrameRenderer::colourChangeCost(int foreground, int background,
                                            std::uint8_t colours) const {
    const bool newForeground = foreground != foregroundOf(colours);
    const bool newBackground = background != backgroundOf(colours);
    if (!newForeground && !newBackground) {
        return 0;
    }
    std::size_t cost = 3;  // CSI ... m
    if (newForeground) {
        cost += digitCount(sgrForeground(foregroundOf(colours)));
    }
    if (newBackground) {
        cost += 2;
    }
    if (newForeground && newBackground) {
        cost += 1;  // ;
    }
    return cost;
}

void FrameRenderer::setColours(std::uint8_t colours, std::string& out) {
    const int foreground = foregroundOf(colours);
    const int background = backgroundOf(colours);
    const bool newForeground = foreground_ != foreground;
    const bool newBackground = background_ != background;
    if (!newForeground && !newBackground) {
        return;
    }
    out += "\x1b[";
    if (newForeground) {
        appendNumber(out, sgrForeground(foreground));
    }
    if (newForeground && newBackground) {
        out += ';';
    }
    if (newBackground) {
        appendNumber(out, sgrBackground(background));
    }
    out += 'm';
    foreground_ = foreground;
    background_ = background;
}

}  // namespace mensurator
