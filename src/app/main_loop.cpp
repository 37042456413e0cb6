/*
 * Polls keys in a loop, scrolls the info text, redraws the menu bar and starts category visits
 * when a key asks for the menu. AppState carries nextInfoLine between scrolls and activeCategory
 * between visits.
 */
#include "app/main_loop.hpp"

#include "app/category_visit.hpp"
#include "app/info_panel.hpp"
#include "app/info_text.hpp"
#include "app/menu_bar.hpp"
#include "runtime/fault.hpp"

namespace mensurator {

namespace {

bool isEsc(const KeyPress& key) {
    return key.size() == 1 && key[0] == EscKey;
}

void scrollInfoPanel(TextScreen& screen, AppState& state, const KeyPress& key) {
    const auto last = static_cast<unsigned char>(lastChar(key));
    oneStep([&] {
        if (last == scan::Down && state.nextInfoLine <= infoCapacity) {
            state.nextInfoLine = scrollInfoForward(screen, state.InfoText, state.nextInfoLine);
        }
    });
    oneStep([&] {
        if (last == scan::Up && state.nextInfoLine - info_panel::VisibleRows > 1) {
            state.nextInfoLine = scrollInfoBack(screen, state.InfoText, state.nextInfoLine);
        }
    });
}

void showMenuBar(Console& console) {
    oneStep([&] {
        if (console.keyboard.isAltHeld()) {
            drawHotkeyLetters(console.screen);
        } else {
            drawMenuBar(console.screen);
        }
    });
}

// Visits follow one another while the user steps through the lists; Esc in a list ends them.
void runCategoryVisits(Console& console, AppState& state) {
    drawMenuBar(console.screen);
    while (state.activeCategory != 0) {
        oneStep([&] { runCategoryVisit(console, state); });
    }
}

}  // namespace

void runMainLoop(Console& console, AppState& state) {
    for (;;) {
        KeyPress keyText = console.keyboard.pollKey();
        scrollInfoPanel(console.screen, state, keyText);
        if (isEsc(keyText)) {
            return;
        }
        // The category for F1 or a typed ";", set on each pass before mapHotkey may replace it.
        state.activeCategory = category::Length;
        showMenuBar(console);
        // Has to run before menuRequest, which recognises a hotkey only in its rewritten form.
        mapHotkey(keyText, state.activeCategory);
        if (menuRequest(keyText)) {
            runCategoryVisits(console, state);
        }
    }
}

}  // namespace mensurator
