#include "app/main_loop.hpp"

#include "app/category_visit.hpp"
#include "app/info_panel.hpp"
#include "app/info_text.hpp"
#include "app/menu_bar.hpp"
#include "runtime/fault.hpp"

namespace mensurator {

namespace {

constexpr char ScrollForwardKey = 'P';
constexpr char ScrollBackKey = 'H';

bool isEsc(const KeyPress& key) {
    return key.size() == 1 && key[0] == EscKey;
}

void scrollInfoPanel(TextScreen& screen, SharedState& state) {
    faultPolicy([&] {
        if (lastChar(state.keyText) == ScrollForwardKey && state.nextInfoLine <= infoCapacity) {
            scrollInfoForward(screen, state);
        }
    });
    faultPolicy([&] {
        if (lastChar(state.keyText) == ScrollBackKey &&
            state.nextInfoLine - info_panel::VisibleRows > 1) {
            scrollInfoBack(screen, state);
        }
    });
}

void showMenuBar(Console& console) {
    faultPolicy([&] {
        if (console.keyboard.isAltHeld()) {
            drawHotkeyLetters(console.screen);
        } else {
            drawMenuBar(console.screen);
        }
    });
}

// Visits follow one another while the user steps through the lists; Esc in a list ends them.
void runCategoryVisits(Console& console, SharedState& state) {
    faultPolicy([&] { drawMenuBar(console.screen); });
    while (state.activeCategory != 0) {
        faultPolicy([&] { runCategoryVisit(console, state); });
    }
}

}  // namespace

void runMainLoop(Console& console, SharedState& state) {
    for (;;) {
        faultPolicy([&] { state.keyText = console.keyboard.pollKey(); });
        scrollInfoPanel(console.screen, state);
        if (isEsc(state.keyText)) {
            return;
        }
        state.activeCategory = 1;
        showMenuBar(console);
        faultPolicy([&] { mapHotkey(state); });
        if (menuRequest(state.keyText)) {
            runCategoryVisits(console, state);
        }
    }
}

}  // namespace mensurator
