// MENSURATOR on a web page: the program runs as it is, on a screen that the page draws on a
// canvas and a keyboard that the page's key events feed. Esc on the main screen ends a run;
// the page then offers to start another.

#include <emscripten.h>

#include <array>
#include <exception>
#include <string_view>

#include "app/program.hpp"
#include "console/console.hpp"
#include "console/text_screen.hpp"
#include "web/browser/browser_page.hpp"
#include "web/web_keyboard.hpp"

namespace {

using namespace mensurator;

// The page's events reach the running program's keyboard, and its taps the page, through
// these few entry points; there is at most one run at a time.
WebKeyboard* runningKeyboard = nullptr;
BrowserPage* runningPage = nullptr;

// Where the page writes an event's text before it calls in: a key's name and code, or a
// piece of a paste.
constexpr std::size_t EventTextCapacity = 4096;
std::array<char, EventTextCapacity> eventText{};

std::string_view eventTextPiece(int offset, int length) {
    if (offset < 0 || length < 0 || static_cast<std::size_t>(offset) + length > eventText.size()) {
        return {};
    }
    return {eventText.data() + offset, static_cast<std::size_t>(length)};
}

// Bits of the page's modifier mask.
constexpr int AltModifier = 1;
constexpr int CtrlModifier = 2;
constexpr int MetaModifier = 4;

void runOnce(BrowserPage& page) {
    TextScreen screen;
    WebKeyboard keyboard(page);
    Console console{screen, keyboard};
    page.show(screen);
    runningKeyboard = &keyboard;
    runningPage = &page;
    runProgram(console);
    runningKeyboard = nullptr;
    runningPage = nullptr;
    page.waitForRestart();
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE char* web_event_text() {
    return eventText.data();
}

EMSCRIPTEN_KEEPALIVE int web_event_text_capacity() {
    return static_cast<int>(eventText.size());
}

// The key's name and its code stand one after the other in the event text.
EMSCRIPTEN_KEEPALIVE int web_key_down(int keyLength, int codeLength, int modifiers) {
    if (runningKeyboard == nullptr) {
        return 0;
    }
    DomKey key{eventTextPiece(0, keyLength), eventTextPiece(keyLength, codeLength),
               (modifiers & AltModifier) != 0, (modifiers & CtrlModifier) != 0,
               (modifiers & MetaModifier) != 0};
    const bool taken = runningKeyboard->keyDown(key);
    if (taken) {
        runningPage->dropPlan();
    }
    return taken ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void web_key_up(int keyLength, int altStillHeld) {
    if (runningKeyboard != nullptr) {
        runningKeyboard->keyUp(eventTextPiece(0, keyLength), altStillHeld != 0);
    }
}

EMSCRIPTEN_KEEPALIVE int web_paste(int length) {
    if (runningKeyboard == nullptr) {
        return 0;
    }
    runningPage->dropPlan();
    runningKeyboard->paste(eventTextPiece(0, length));
    return runningKeyboard->waitingKeys() < WebKeyboard::QueueCapacity ? 1 : 0;
}

// Text from the on-screen keyboard's input.
EMSCRIPTEN_KEEPALIVE int web_type(int length) {
    if (runningKeyboard == nullptr) {
        return 0;
    }
    runningPage->dropPlan();
    runningKeyboard->type(eventTextPiece(0, length));
    return runningKeyboard->waitingKeys() < WebKeyboard::QueueCapacity ? 1 : 0;
}

// A tap on the cell shown (row and column from 1); returns what it aims at (TapPlan::Aim).
EMSCRIPTEN_KEEPALIVE int web_tap(int row, int column) {
    return runningPage == nullptr ? 0 : static_cast<int>(runningPage->tap(row, column));
}

// A vertical swipe from the cell, moving the text by `rows` rows (up when positive).
EMSCRIPTEN_KEEPALIVE void web_swipe(int row, int column, int rows) {
    if (runningPage != nullptr) {
        runningPage->swipe(row, column, rows);
    }
}

// The key bar's letter of the menu title counted from 1.
EMSCRIPTEN_KEEPALIVE void web_open_title(int title) {
    if (runningPage != nullptr) {
        runningPage->openTitle(title);
    }
}

EMSCRIPTEN_KEEPALIVE void web_focus_lost() {
    if (runningKeyboard != nullptr) {
        runningKeyboard->focusLost();
    }
}

}  // extern "C"

int main() {
    BrowserPage page;
    try {
        for (;;) {
            runOnce(page);
        }
    } catch (const std::exception& error) {
        page.showFailure(error.what());
        return 1;
    }
}
