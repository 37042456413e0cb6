#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/text_screen.hpp"

namespace mensurator {

// A cell as the console's CHAR_INFO holds it: a UTF-16 character and an attribute word.
struct ConsoleCell {
    char16_t character = u' ';
    std::uint16_t attributes = 0x07;
    friend bool operator==(const ConsoleCell&, const ConsoleCell&) = default;
};

// The console's attribute bits are the PC's (blue 1, green 2, red 4, bright 8; the background
// four bits up), so a colour number is the same index into the console's colour table. Bit 7
// is the PC's blink and the console's bright background: the blink is drawn here instead, the
// glyph in its background colour during the off phase.
ConsoleCell consoleCellOf(Cell cell, bool blinkOn);

// The rows of page 0 as the console shows them, and which of them a new picture changes.
class ConsoleFrame {
  public:
    using Cells = std::array<ConsoleCell, TextScreen::Rows * TextScreen::Columns>;

    // Rows first to last (0-based, both included) to be written together.
    struct RowRun {
        int first = 0;
        int last = 0;
        friend bool operator==(const RowRun&, const RowRun&) = default;
    };

    // Takes the screen in the blink phase; returns the runs of rows that differ from what was
    // shown (every row after invalidate), and holds the new picture.
    std::vector<RowRun> update(const TextScreen& screen, bool blinkOn);
    // The next update writes every row (the console may have lost what it showed).
    void invalidate() { valid_ = false; }
    const Cells& cells() const { return cells_; }

  private:
    Cells cells_{};
    bool valid_ = false;
};

// The console's colour table (COLORREF, 0x00BBGGRR) holding the PC's sixteen colours.
std::array<std::uint32_t, 16> pcColourTable();

}  // namespace mensurator
