#include "console/text_screen.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <stdexcept>

#include "runtime/fault.hpp"

namespace mensurator {

namespace {

// The region that a line end on row 24 or 25 scrolls; row 25 never moves.
constexpr int ScrollBottom = 24;
// A write this long never fits, whatever the column.
constexpr std::size_t NeverFits = 256;

// The codes a write acts on instead of showing them; every other byte is a glyph.
namespace code {
constexpr std::uint8_t Bell = 7;
constexpr std::uint8_t Tab = 9;
constexpr std::uint8_t LineFeed = 10;
constexpr std::uint8_t Home = 11;
constexpr std::uint8_t FormFeed = 12;
constexpr std::uint8_t CarriageReturn = 13;
constexpr std::uint8_t Right = 28;
constexpr std::uint8_t Left = 29;
constexpr std::uint8_t Up = 30;
constexpr std::uint8_t Down = 31;
}  // namespace code

constexpr std::array<bool, 256> GlyphBytes = [] {
    std::array<bool, 256> glyph{};
    glyph.fill(true);
    for (const std::uint8_t control :
         {code::Bell, code::Tab, code::LineFeed, code::Home, code::FormFeed, code::CarriageReturn,
          code::Right, code::Left, code::Up, code::Down}) {
        glyph[control] = false;
    }
    return glyph;
}();

bool isGlyph(char c) {
    return GlyphBytes[static_cast<std::uint8_t>(c)];
}

// Every control code lies below the space, and text seldom does: eight bytes at a time are
// cleared as glyphs by one test of whether any of them is below 32 (exact, for a limit of at
// most 128).
using Word = std::uint64_t;
constexpr std::size_t WordBytes = sizeof(Word);
constexpr Word EveryByte = 0x0101010101010101;
constexpr Word HighBits = 0x8080808080808080;
constexpr Word Space = 32;

bool anyBelowSpace(std::string_view eightBytes) {
    Word word = 0;
    std::memcpy(&word, eightBytes.data(), WordBytes);
    return ((word - EveryByte * Space) & ~word & HighBits) != 0;
}

bool validPosition(int row, int column) {
    return row >= 1 && row <= TextScreen::Rows && column >= 1 && column <= TextScreen::Columns;
}

// Unlike setColours, a window scroll keeps all four background bits, so a background of 8 or
// more reaches the blink bit; the cell keeps the low byte of the sum.
std::uint8_t windowBlankAttribute(int foreground, int background) {
    const int sum = (foreground & 15) + 16 * background + (foreground >= 16 ? 128 : 0);
    return static_cast<std::uint8_t>(sum & 0xFF);
}

void requireThat(bool valid) {
    if (!valid) {
        raiseFault(FaultCode::IllegalFunctionCall);
    }
}

}  // namespace

TextScreen::TextScreen() {
    for (auto& page : pages_) {
        page.fill(Cell{});
    }
}

void TextScreen::moveCursor(int row, int column) {
    requireThat(validPosition(row, column));
    row_ = row;
    column_ = column;
}

void TextScreen::setColours(int foreground, int background) {
    requireThat(foreground >= 0 && foreground <= 31 && background >= 0 && background <= 15);
    foreground_ = foreground;
    background_ = background;
    attribute_ = attributeOf(foreground, background);
}

bool TextScreen::fitsOnRow(std::size_t length) const {
    // Compared in full width: a long text must not pass for a short one by wrapping around.
    return length < NeverFits && static_cast<int>(length) <= Columns + 1 - column_;
}

void TextScreen::putText(std::string_view text) {
    // At column 1 a new line would gain nothing, so even a text too long for any row starts
    // where the cursor is.
    if (!fitsOnRow(text.size()) && column_ != 1) {
        lineEnd();
    }
    writeChars(text);
}

void TextScreen::putLine(std::string_view text) {
    putText(text);
    lineEnd();
}

void TextScreen::putFormatted(std::string_view text) {
    writeChars(text);
    lineEnd();
}

const Cell& TextScreen::cell(int row, int column) const {
    if (!validPosition(row, column)) {
        throw std::out_of_range("TextScreen::cell: no such cell");
    }
    return pages_[0][index(row, column)];
}

const TextScreen::Page& TextScreen::page(int number) const {
    if (number < 0 || number >= PageCount) {
        throw std::out_of_range("TextScreen::page: no such page");
    }
    return pages_[static_cast<std::size_t>(number)];
}

int TextScreen::readCellChar(int row, int column) const {
    requireThat(validPosition(row, column));
    const std::uint8_t ch = pages_[0][index(row, column)].ch;
    return ch == 0 ? ' ' : ch;
}

int TextScreen::readCellAttr(int row, int column) const {
    requireThat(validPosition(row, column));
    return pages_[0][index(row, column)].attr;
}

void TextScreen::copyPage(int source, int target) {
    requireThat(source >= 0 && source < PageCount && target >= 0 && target < PageCount &&
                source != target);
    Page& to = pages_[static_cast<std::size_t>(target)];
    const Page& from = pages_[static_cast<std::size_t>(source)];
    if (target == 0 && to != from) {
        touched();
    }
    to = from;
}

void TextScreen::clearScreen() {
    blankRows(1, Rows, attribute_);
    row_ = 1;
    column_ = 1;
}

void TextScreen::scrollWindowUp(int top, int left, int bottom, int right, int lines, int foreground,
                                int background) {
    scrollWindow(top, left, bottom, right, lines, foreground, background, true);
}

void TextScreen::scrollWindowDown(int top, int left, int bottom, int right, int lines,
                                  int foreground, int background) {
    scrollWindow(top, left, bottom, right, lines, foreground, background, false);
}

void TextScreen::scrollWindow(int top, int left, int bottom, int right, int lines, int foreground,
                              int background, bool up) {
    requireThat(validPosition(top, left) && validPosition(bottom, right) && top <= bottom &&
                left <= right && lines >= 0 && foreground >= 0 && foreground <= 31 &&
                background >= 0 && background <= 15);
    const auto blank = Cell{' ', windowBlankAttribute(foreground, background)};
    const int height = bottom - top + 1;
    const int shift = (lines == 0 || lines >= height) ? height : lines;
    const auto width = static_cast<std::size_t>(right - left + 1);
    const auto part = [&](int row) {
        return std::span(pages_[0]).subspan(index(row, left), width);
    };
    for (int i = 0; i < height; ++i) {
        const int row = up ? top + i : bottom - i;
        const int from = up ? row + shift : row - shift;
        const bool fromInside = up ? from <= bottom : from >= top;
        // The classic algorithms: the browser edition's C++ library has no ranges ones.
        if (fromInside) {
            const auto source = part(from);
            std::copy(source.begin(), source.end(), part(row).begin());
        } else {
            const auto target = part(row);
            std::fill(target.begin(), target.end(), blank);
        }
    }
    touched();
}

void TextScreen::writeChars(std::string_view text) {
    if (holdsAlready(text)) {
        column_ += static_cast<int>(text.size());
        return;
    }
    // Most of any text is glyphs that stay on the cursor's row: those are stored a run at a
    // time, and only the rest goes byte by byte through the flow rules.
    while (!text.empty()) {
        const std::size_t run = glyphRunAtCursor(text);
        if (run == 0) {
            writeChar(static_cast<std::uint8_t>(text.front()));
            text.remove_prefix(1);
        } else {
            const std::size_t at = index(row_, column_);
            storeGlyphs(text.substr(0, run));
            if (run == text.size()) {
                rememberRun(at, text);
            }
            text.remove_prefix(run);
        }
    }
}

bool TextScreen::holdsAlready(std::string_view text) const {
    if (text.size() < ShortestRunRemembered || column_ > Columns) {
        return false;
    }
    const std::size_t at = index(row_, column_);
    for (const StoredRun& run : storedRuns_) {
        if (run.generation == generation_ && run.at == at && run.attribute == attribute_ &&
            run.glyphs == text) {
            return true;
        }
    }
    return false;
}

void TextScreen::rememberRun(std::size_t at, std::string_view glyphs) {
    if (glyphs.size() < ShortestRunRemembered) {
        return;
    }
    StoredRun& run = storedRuns_[nextStoredRun_];
    nextStoredRun_ = (nextStoredRun_ + 1) % RememberedRuns;
    run.at = at;
    run.attribute = attribute_;
    run.generation = generation_;
    run.glyphs.assign(glyphs);
}

std::size_t TextScreen::glyphRunAtCursor(std::string_view text) const {
    if (column_ > Columns) {
        return 0;
    }
    const std::size_t limit =
        std::min(text.size(), static_cast<std::size_t>(Columns + 1 - column_));
    std::size_t run = 0;
    while (run + WordBytes <= limit && !anyBelowSpace(text.substr(run, WordBytes))) {
        run += WordBytes;
    }
    while (run < limit && isGlyph(text[run])) {
        ++run;
    }
    return run;
}

void TextScreen::storeGlyphs(std::string_view glyphs) {
    const auto cells = std::span(pages_[0]).subspan(index(row_, column_), glyphs.size());
    // The main loop writes the same menu bar on every pass: an unchanged run is no change.
    // Counted without a branch: whether a listing's digits change is anybody's guess.
    unsigned differences = 0;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const auto ch = static_cast<std::uint8_t>(glyphs[i]);
        differences |= static_cast<unsigned>(cells[i].ch ^ ch) |
                       static_cast<unsigned>(cells[i].attr ^ attribute_);
        cells[i] = Cell{ch, attribute_};
    }
    generation_ += static_cast<std::uint64_t>(differences != 0);
    column_ += static_cast<int>(glyphs.size());
}

void TextScreen::writeChar(std::uint8_t ch) {
    if (column_ > Columns) {
        lineEnd();
    }
    switch (ch) {
        case code::Bell:
            ++bells_;
            touched();
            break;
        case code::Tab:
            tab();
            break;
        case code::LineFeed:
        case code::CarriageReturn:
            lineEnd();
            break;
        case code::Home:
            row_ = 1;
            column_ = 1;
            break;
        case code::FormFeed:
            blankRows(1, ScrollBottom, attribute_);
            row_ = 1;
            column_ = 1;
            break;
        case code::Right:
            if (column_ < Columns) {
                ++column_;
            } else if (row_ < ScrollBottom) {
                ++row_;
                column_ = 1;
            }
            break;
        case code::Left:
            if (column_ > 1) {
                --column_;
            } else if (row_ >= 2 && row_ <= ScrollBottom) {
                --row_;
                column_ = Columns;
            }
            break;
        case code::Up:
            if (row_ >= 2 && row_ <= ScrollBottom) {
                --row_;
            }
            break;
        case code::Down:
            if (row_ < ScrollBottom) {
                ++row_;
            }
            break;
        default:
            storeChar(ch);
            break;
    }
}

void TextScreen::storeChar(std::uint8_t ch) {
    const char glyph = static_cast<char>(ch);
    storeGlyphs(std::string_view(&glyph, 1));
}

void TextScreen::tab() {
    do {
        storeChar(' ');
    } while ((column_ - 1) % 8 != 0);
}

void TextScreen::lineEnd() {
    if (row_ < ScrollBottom) {
        ++row_;
    } else {
        std::copy(pages_[0].begin() + Columns, pages_[0].begin() + ScrollBottom * Columns,
                  pages_[0].begin());
        blankRows(ScrollBottom, ScrollBottom, attribute_);
        row_ = ScrollBottom;
    }
    column_ = 1;
}

void TextScreen::blankRows(int firstRow, int lastRow, std::uint8_t attr) {
    std::fill(pages_[0].begin() + (firstRow - 1) * Columns, pages_[0].begin() + lastRow * Columns,
              Cell{' ', attr});
    touched();
}

}  // namespace mensurator
