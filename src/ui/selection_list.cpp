#include "ui/selection_list.hpp"

#include <algorithm>

#include "ui/framed_window.hpp"
#include "ui/keyboard_flush.hpp"

namespace mensurator {

namespace {

using EntryNames = std::array<std::string, 15>;

constexpr int ListTop = 2;

// The frame width: the longest entry with a blank and a border line on either side.
int listWidth(const EntryNames& names, int count) {
    std::size_t longest = 0;
    for (int entry = 1; entry <= count; ++entry) {
        longest = std::max(longest, names.at(static_cast<std::size_t>(entry)).size());
    }
    return static_cast<int>(longest) + 4;
}

int rowOf(int entry) {
    return ListTop + entry;
}

const std::string& nameOf(const EntryNames& names, int entry) {
    return names.at(static_cast<std::size_t>(entry));
}

void drawBox(TextScreen& screen, int column, int count, int width, int fg, int bg) {
    const int height = count + 2;
    drawFrame(screen, ListTop, height, column, width, fg, bg, SingleBorder);
    castShadow(screen, ListTop, height, column, width);
}

void writeEntries(TextScreen& screen, const EntryNames& names, int column, int count) {
    screen.setColours(0, 7);
    for (int entry = 1; entry <= count; ++entry) {
        screen.moveCursor(rowOf(entry), column + 3);
        screen.putLine(nameOf(names, entry));
    }
}

// The bar is the entry's text with one blank on each side; the rest of its row keeps the
// box's colours.
void highlightChosen(TextScreen& screen, const EntryNames& names, int column, int count,
                     int chosen) {
    for (int entry = 1; entry <= count; ++entry) {
        if (entry == chosen) {
            screen.setColours(7, 0);
        } else {
            screen.setColours(0, 7);
        }
        screen.moveCursor(rowOf(entry), column + 2);
        screen.putLine(" " + nameOf(names, entry) + " ");
    }
}

// The cursor keys are told by the last character alone, so a typed capital H, P, K or M acts
// as the arrow of that scan code; Enter and Esc must be the whole key. Returns whether the
// key closes the list.
bool actOnListKey(const KeyPress& key, SharedState& state, int count, int categoryCount) {
    const char last = lastChar(key);
    if (last == 'H') {
        state.chosenEntry = state.chosenEntry == 1 ? count : state.chosenEntry - 1;
        return false;
    }
    if (last == 'P') {
        state.chosenEntry = state.chosenEntry == count ? 1 : state.chosenEntry + 1;
        return false;
    }
    if (last == 'K') {
        if (state.activeCategory == 1) {
            state.activeCategory = categoryCount;
            state.chosenEntry = 0;
            return true;
        }
        if (state.activeCategory > 1) {
            --state.activeCategory;
            state.chosenEntry = 0;
            return true;
        }
    }
    if (last == 'M') {
        if (state.activeCategory == categoryCount) {
            state.activeCategory = 1;
            state.chosenEntry = 0;
            return true;
        }
        if (state.activeCategory < categoryCount) {
            ++state.activeCategory;
            state.chosenEntry = 0;
            return true;
        }
    }
    if (key == KeyPress(1, EnterKey)) {
        return true;
    }
    if (key == KeyPress(1, EscKey)) {
        state.activeCategory = 0;
        state.chosenEntry = 0;
        return true;
    }
    return false;
}

}  // namespace

void chooseFromList(Console& console, SharedState& state, int column, const EntryNames& names,
                    int count, int fg, int bg, int categoryCount) {
    TextScreen& screen = console.screen;
    drawBox(screen, column, count, listWidth(names, count), fg, bg);
    writeEntries(screen, names, column, count);
    state.chosenEntry = 1;
    KeyPress key;
    while (!actOnListKey(key, state, count, categoryCount)) {
        highlightChosen(screen, names, column, count, state.chosenEntry);
        // Keys pressed while the bar was drawn are not taken.
        flushKeyboard(console.keyboard);
        key = waitForKey(console.keyboard);
    }
}

}  // namespace mensurator
