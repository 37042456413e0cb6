#include "ui/selection_list.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "runtime/fault.hpp"
#include "ui/framed_window.hpp"
#include "ui/keyboard_flush.hpp"

namespace mensurator {

namespace {

constexpr int ListTop = 2;

int countOf(EntryNames names) {
    return static_cast<int>(names.size());
}

// The frame width: the longest entry with a blank and a border line on either side.
int listWidth(EntryNames names) {
    std::size_t longest = 0;
    for (const std::string& name : names) {
        longest = std::max(longest, name.size());
    }
    return static_cast<int>(longest) + 4;
}

int rowOf(int entry) {
    return ListTop + entry;
}

void drawBox(TextScreen& screen, int column, int count, int width, Colour fg, Colour bg) {
    const int height = count + 2;
    drawFrame(screen, ListTop, height, column, width, fg, bg, BorderStyle::Single);
    castShadow(screen, ListTop, height, column, width);
}

void writeEntries(TextScreen& screen, EntryNames names, int column) {
    screen.setColours(Colour::Black, Colour::Grey);
    for (int entry = 1; entry <= countOf(names); ++entry) {
        screen.moveCursor(rowOf(entry), column + 3);
        screen.putLine(itemAt(names, entry));
    }
}

// The bar is the entry's text with one blank on each side; the rest of its row keeps the
// box's colours.
void highlightChosen(TextScreen& screen, EntryNames names, int column, int chosen) {
    for (int entry = 1; entry <= countOf(names); ++entry) {
        if (entry == chosen) {
            screen.setColours(Colour::Grey, Colour::Black);
        } else {
            screen.setColours(Colour::Black, Colour::Grey);
        }
        screen.moveCursor(rowOf(entry), column + 2);
        screen.putLine(" " + itemAt(names, entry) + " ");
    }
}

// The cursor keys are told by the last character alone, so a typed capital H, P, K or M acts
// as the arrow of that scan code; Enter and Esc must be the whole key. Moves the bar, or
// returns how the key leaves the list.
std::optional<ListOutcome> actOnListKey(const KeyPress& key, int& chosen, int count) {
    using Kind = ListOutcome::Kind;
    const auto last = static_cast<unsigned char>(lastChar(key));
    if (last == scan::Up) {
        chosen = chosen == 1 ? count : chosen - 1;
        return std::nullopt;
    }
    if (last == scan::Down) {
        chosen = chosen == count ? 1 : chosen + 1;
        return std::nullopt;
    }
    if (last == scan::Left) {
        return ListOutcome{Kind::StepLeft};
    }
    if (last == scan::Right) {
        return ListOutcome{Kind::StepRight};
    }
    if (key == KeyPress(1, EnterKey)) {
        return ListOutcome{Kind::Chosen, chosen};
    }
    if (key == KeyPress(1, EscKey)) {
        return ListOutcome{Kind::Closed};
    }
    return std::nullopt;
}

}  // namespace

ListOutcome chooseFromList(Console& console, int column, EntryNames names, Colour fg, Colour bg) {
    TextScreen& screen = console.screen;
    drawBox(screen, column, countOf(names), listWidth(names), fg, bg);
    writeEntries(screen, names, column);
    int chosen = 1;
    for (;;) {
        highlightChosen(screen, names, column, chosen);
        // Keys pressed while the bar was drawn are not taken.
        flushKeyboard(console.keyboard);
        if (const auto outcome =
                actOnListKey(waitForKey(console.keyboard), chosen, countOf(names))) {
            return *outcome;
        }
    }
}

}  // namespace mensurator
