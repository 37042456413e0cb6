#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/colours.hpp"

namespace mensurator {

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// Attribute byte of a cell: bits 0-3 foreground, bits 4-6 background, bit 7 blink. Every
// host that shows cells reads them through these.
inline constexpr std::uint8_t AttributeForegroundBits = 0x0F;
inline constexpr std::uint8_t AttributeBackgroundBits = 0x70;
inline constexpr std::uint8_t AttributeBlinkBit = 0x80;
inline constexpr int AttributeBackgroundShift = 4;

constexpr std::uint8_t attributeOf(int foreground, int background) {
    return static_cast<std::uint8_t>(
        (foreground & AttributeForegroundBits) +
        ((background << AttributeBackgroundShift) & AttributeBackgroundBits) +
        (foreground >= BlinkOffset ? AttributeBlinkBit : 0));
}

constexpr int foregroundOfAttribute(std::uint8_t attr) {
    return attr & AttributeForegroundBits;
}
constexpr int backgroundOfAttribute(std::uint8_t attr) {
    return (attr & AttributeBackgroundBits) >> AttributeBackgroundShift;
}
constexpr bool blinksInAttribute(std::uint8_t attr) {
    return (attr & AttributeBlinkBit) != 0;
}

constexpr std::uint8_t attributeOf(Colour foreground, Colour background, Blink blink = Blink::Off) {
    return attributeOf(foregroundNumber(foreground, blink), colourNumber(background));
}

// The PC text screen: eight pages of 25 x 80 cells, of which page 0 is shown and receives
// every write. Writes follow the text-flow rules of the PC console exactly (fit check, the
// full-row column 81, line ends that scroll rows 1-24 and never row 25), because every
// layout of the program is defined by them. Positions count from 1. An argument outside
// its valid range changes nothing and raises Fault(IllegalFunctionCall).
class TextScreen {
  public:
    static constexpr int Rows = 25;
    static constexpr int Columns = 80;
    static constexpr int PageCount = 8;
    using Page = std::array<Cell, Rows * Columns>;

    TextScreen();

    void moveCursor(int row, int column);
    // Foreground 0-31 (16-31 blinking), background 0-15 (only the low three bits count).
    void setColours(int foreground, int background);
    void setColours(Colour foreground, Colour background, Blink blink = Blink::Off) {
        setColours(foregroundNumber(foreground, blink), colourNumber(background));
    }
    void putText(std::string_view text);
    void putLine(std::string_view text);
    // A formatted number: written from the cursor with no fit check, then one line end.
    void putFormatted(std::string_view text);
    int readCellChar(int row, int column) const;
    int readCellAttr(int row, int column) const;
    void copyPage(int source, int target);
    void clearScreen();
    void scrollWindowUp(int top, int left, int bottom, int right, int lines, int foreground,
                        int background);
    void scrollWindowDown(int top, int left, int bottom, int right, int lines, int foreground,
                          int background);

    // Observation, for the terminal host and for tests.
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }
    int foreground() const { return foreground_; }
    int background() const { return background_; }
    std::uint8_t attribute() const { return attribute_; }
    // A cell of page 0, and a whole page. Unlike the console operations these are not
    // program steps: a position or page that does not exist throws std::out_of_range.
    const Cell& cell(int row, int column) const;
    const Page& page(int number) const;
    // Goes up whenever page 0 may have changed, so a renderer can skip an unchanged screen.
    // Writing what a cell already holds, or copying a page equal to page 0 onto it, is no
    // change.
    std::uint64_t generation() const { return generation_; }
    // Bells sounded so far (code 7 written); the host sounds the ones it has not yet.
    std::uint64_t bellCount() const { return bells_; }

  private:
    static std::size_t index(int row, int column) {
        return static_cast<std::size_t>((row - 1) * Columns + (column - 1));
    }
    Cell& at(int row, int column) { return pages_[0][index(row, column)]; }
    bool fitsOnRow(std::size_t length) const;
    void writeChars(std::string_view text);
    // How many of the text's first bytes are glyphs that land on the cursor's row as it is.
    std::size_t glyphRunAtCursor(std::string_view text) const;
    // Glyphs from the cursor on, all within its row.
    void storeGlyphs(std::string_view glyphs);
    void writeChar(std::uint8_t ch);
    void storeChar(std::uint8_t ch);
    void lineEnd();
    void tab();
    void blankRows(int firstRow, int lastRow, std::uint8_t attr);
    void scrollWindow(int top, int left, int bottom, int right, int lines, int foreground,
                      int background, bool up);
    void touched() { ++generation_; }
    bool holdsAlready(std::string_view text) const;
    void rememberRun(std::size_t at, std::string_view glyphs);

    // Runs of glyphs as last stored. The main loop writes the same menu bar on every pass:
    // while page 0 has not changed since (the same generation), a run still stands in its
    // cells and writing it again at the same place, in the same colours, changes nothing.
    struct StoredRun {
        std::size_t at = 0;
        std::uint8_t attribute = 0;
        std::uint64_t generation = 0;
        std::string glyphs;
    };
    static constexpr std::size_t RememberedRuns = 2;
    // Shorter runs cost less to store again than to remember.
    static constexpr std::size_t ShortestRunRemembered = 16;

    std::array<Page, PageCount> pages_{};
    int row_ = 1;
    int column_ = 1;
    int foreground_ = 7;
    int background_ = 0;
    std::uint8_t attribute_ = 0x07;
    std::uint64_t generation_ = 0;
    std::uint64_t bells_ = 0;
    std::array<StoredRun, RememberedRuns> storedRuns_{};
    std::size_t nextStoredRun_ = 0;
};

}  // namespace mensurator
