/*
 * Queues the page's key events and settles, at each poll, whether the program runs on, the browser
 * gets a short turn or the program sleeps until an event. The event methods fill the queue at its
 * back and the two reading methods empty it from the front. pollKey carries its count of empty
 * polls and the time of the last turn from call to call.
 */
#include "web/web_keyboard.hpp"

#include <algorithm>
#include <utility>

namespace mensurator {

namespace {

constexpr char FirstPrintable = 32;
constexpr char LastPrintable = 126;

}  // namespace

WebKeyboard::WebKeyboard(PageLink& page) : page_(page), lastTurnMs_(page.nowMs()) {}

void WebKeyboard::push(KeyPress key) {
    if (queue_.size() < QueueCapacity) {
        queue_.push_back(std::move(key));
    }
}

// Alt alone is taken but queues nothing. Alt together with Ctrl, as AltGr can be reported, does
// not count as held.
bool WebKeyboard::keyDown(const DomKey& key) {
    if (isAltKey(key.key)) {
        altHeld_ = true;
        return true;
    }
    // The key's own flag is the truth: an Alt released while the page had no focus, or
    // pressed before it had, is put right by the next key.
    altHeld_ = key.alt && !key.ctrl;
    auto press = keyPressOf(key);
    if (!press) {
        return false;
    }
    push(std::move(*press));
    return true;
}

void WebKeyboard::keyUp(std::string_view key, bool altStillHeld) {
    altHeld_ = !isAltKey(key) && altStillHeld;
}

void WebKeyboard::paste(std::string_view text) {
    // Line breaks are left out, so pasted text never presses Enter.
    for (const char c : text) {
        if (c >= FirstPrintable && c <= LastPrintable) {
            push(KeyPress(1, c));
        }
    }
}

void WebKeyboard::type(std::string_view text) {
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            push(KeyPress(1, EnterKey));
        } else if (c >= FirstPrintable && c <= LastPrintable) {
            push(KeyPress(1, c));
        }
    }
}

void WebKeyboard::focusLost() {
    altHeld_ = false;
}

void WebKeyboard::letTheBrowserRun() {
    page_.present();
    page_.yieldBriefly();
    lastTurnMs_ = page_.nowMs();
}

KeyPress WebKeyboard::takeWaitingKey() {
    if (queue_.empty()) {
        return {};
    }
    KeyPress key = std::move(queue_.front());
    queue_.pop_front();
    return key;
}

KeyPress WebKeyboard::pollKey() {
    if (queue_.empty() && emptyPolls_ >= EmptyPollsBeforeWaiting) {
        page_.present();
        // This key skips the queue, and the count restarts so that the program can act on it
        // before the next sleep.
        if (auto key = page_.keyAtRest()) {
            emptyPolls_ = 0;
            return std::move(*key);
        }
        page_.waitForEvent();
        lastTurnMs_ = page_.nowMs();
    } else if (page_.nowMs() - lastTurnMs_ >= LongestRunMs) {
        letTheBrowserRun();
    }
    if (queue_.empty()) {
        // An event such as Alt can end the wait without a key. The count then stays at its limit,
        // and the next poll waits again.
        emptyPolls_ = std::min(emptyPolls_ + 1, EmptyPollsBeforeWaiting);
        return {};
    }
    emptyPolls_ = 0;
    return takeWaitingKey();
}

}  // namespace mensurator
