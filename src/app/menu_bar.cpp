#include "app/menu_bar.hpp"

#include <string>

#include "runtime/fault.hpp"

namespace mensurator {

namespace {

constexpr int MenuRow = 1;
constexpr int MenuFirstColumn = 3;
constexpr const char* MenuWords = "Length   Area   Volume   Cubic   Weight   Time   Speed";
constexpr const char* MenuLastWords = "   Numbers       Misc";

}  // namespace

void drawMenuBar(TextScreen& screen) {
    faultPolicy([&] { screen.moveCursor(MenuRow, MenuFirstColumn); });
    faultPolicy([&] { screen.setColours(0, 7); });
    faultPolicy([&] { screen.putText(MenuWords); });
    faultPolicy([&] { screen.putLine(MenuLastWords); });
}

void drawHotkeyLetters(TextScreen& screen) {
    faultPolicy([&] { screen.setColours(15, 7); });
    for (const HotkeyEntry& entry : hotkeyCategory) {
        faultPolicy([&] { screen.moveCursor(MenuRow, entry.column); });
        faultPolicy([&] { screen.putLine(std::string(1, entry.letter)); });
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

void mapHotkey(SharedState& state) {
    if (const auto category = hotkeyCategoryOf(state.keyText)) {
        state.activeCategory = *category;
        state.keyText = HotkeyMenuKey;
    }
}

bool menuRequest(const KeyPress& key) {
    return lastChar(key) == ';';
}

}  // namespace mensurator
