/*
 * Draws the menu words and their hotkey letters on row 1 and turns key presses into menu requests.
 * The hotkeyCategory table serves both sides, giving the columns to draw at and the scan codes to
 * match.
 */
#include "app/menu_bar.hpp"

#include <string>

#include "console/step_screen.hpp"

namespace mensurator {

namespace {

constexpr int MenuRow = 1;
constexpr int MenuFirstColumn = 3;
// The spacing must match the columns in hotkeyCategory: Length starts at 3 and takes 6 cells plus
// 3 blanks, so Area falls on 12.
constexpr const char* MenuWords = "Length   Area   Volume   Cubic   Weight   Time   Speed";
constexpr const char* MenuLastWords = "   Numbers       Misc";

}  // namespace

void drawMenuBar(TextScreen& screen) {
    StepScreen out(screen);
    out.moveCursor(MenuRow, MenuFirstColumn);
    out.setColours(Colour::Black, Colour::Grey);
    out.putText(MenuWords);
    out.putLine(MenuLastWords);
}

void drawHotkeyLetters(TextScreen& screen) {
    StepScreen out(screen);
    out.setColours(Colour::White, Colour::Grey);
    for (const HotkeyEntry& entry : hotkeyCategory) {
        out.moveCursor(MenuRow, entry.column);
        out.putLine(std::string(1, entry.letter));
    }
}

std::optional<int> hotkeyCategoryOf(const KeyPress& key) {
    if (key.size() <= 1) {
        return std::nullopt;
    }
    const auto code = static_cast<unsigned char>(lastChar(key));
    for (const HotkeyEntry& entry : hotkeyCategory) {
        if (entry.scanCode == code) {
            return entry.category;
        }
    }
    return std::nullopt;
}

void mapHotkey(KeyPress& key, int& activeCategory) {
    if (const auto category = hotkeyCategoryOf(key)) {
        activeCategory = *category;
        key = HotkeyMenuKey;
    }
}

bool menuRequest(const KeyPress& key) {
    // F1 arrives as NUL and scan code 59, which is the character ";", so one test covers all three
    // cases.
    return lastChar(key) == ';';
}

}  // namespace mensurator
