/*
 * Feeds the program PC keys from the console's input records and keeps the display current between
 * them. pollKey presents the screen, takes one key from the queue and, after enough empty polls,
 * sleeps until input or the next blink turn; takeWaitingKey neither presents nor sleeps. Records
 * are read only when the queue is empty, so resizes, focus changes and the Alt state are noticed
 * only then.
 */
#include "windows/console_keyboard.hpp"

#include <algorithm>
#include <array>

#include "vt/idle_policy.hpp"
#include "wincon/key_event.hpp"

namespace mensurator {

namespace {

// The plain values the key mapping names are the console's own.
static_assert(keystate::RightAlt == RIGHT_ALT_PRESSED && keystate::LeftAlt == LEFT_ALT_PRESSED &&
              keystate::RightCtrl == RIGHT_CTRL_PRESSED &&
              keystate::LeftCtrl == LEFT_CTRL_PRESSED && keystate::Shift == SHIFT_PRESSED);
static_assert(vk::Menu == VK_MENU && vk::Up == VK_UP && vk::Clear == VK_CLEAR && vk::F1 == VK_F1 &&
              vk::OemMinus == VK_OEM_MINUS && vk::OemPlus == VK_OEM_PLUS &&
              vk::LeftShift == VK_LSHIFT && vk::RightMenu == VK_RMENU && vk::Apps == VK_APPS);

constexpr char CtrlC = 3;
// The size of one batch, not a limit: readWaitingRecords loops while records are waiting.
constexpr DWORD RecordsPerRead = 64;

ConsoleKeyEvent plainEventOf(const KEY_EVENT_RECORD& key) {
    return {key.bKeyDown != FALSE,
            key.wRepeatCount,
            key.wVirtualKeyCode,
            key.wVirtualScanCode,
            static_cast<char16_t>(key.uChar.UnicodeChar),
            key.dwControlKeyState};
}

}  // namespace

ConsoleKeyboard::ConsoleKeyboard(ConsoleSession& session, ConsoleDisplay& display)
    : session_(session), display_(display) {}

KeyPress ConsoleKeyboard::takeQueued() {
    if (queue_.empty()) {
        return {};
    }
    KeyPress key = std::move(queue_.front());
    queue_.pop_front();
    // The key has left the queue before the throw, so it cannot interrupt twice. Keys queued ahead
    // of it are handed out first.
    if (key.size() == 1 && key[0] == CtrlC) {
        throw Interrupted{};
    }
    return key;
}

KeyPress ConsoleKeyboard::takeWaitingKey() {
    if (queue_.empty()) {
        readWaitingRecords();
    }
    return takeQueued();
}

KeyPress ConsoleKeyboard::pollKey() {
    // Costs a compare when nothing changed since the last frame.
    display_.present(Clock::now());
    KeyPress key = takeWaitingKey();
    // After the sleep there is one more look, not a loop: a blink turn or a record that is no key
    // still returns an empty key, and the next poll draws what is due.
    if (key.empty() && idle::maySleep(emptyPolls_)) {
        sleepUntilSomethingIsDue();
        key = takeWaitingKey();
    }
    if (key.empty()) {
        // Capped, so a long idle time cannot overflow the counter.
        emptyPolls_ = std::min(emptyPolls_ + 1, idle::EmptyPollsBeforeWaiting);
        return key;
    }
    emptyPolls_ = 0;
    return key;
}

void ConsoleKeyboard::sleepUntilSomethingIsDue() {
    const Clock::time_point now = Clock::now();
    // A buffer-size record read since the poll began is painted now, not after whatever
    // record comes next.
    display_.present(now);
    // Without blinking cells on show there is no limit, and only input ends the wait.
    const auto limit = idle::sleepLimit({display_.nextBlinkToggle(now), {}, {}}, now);
    const DWORD wait = limit ? static_cast<DWORD>(limit->count()) : INFINITE;
    ::WaitForSingleObject(session_.input(), wait);
}

void ConsoleKeyboard::readWaitingRecords() {
    std::array<INPUT_RECORD, RecordsPerRead> records{};
    DWORD waiting = 0;
    // ReadConsoleInputW blocks when no record is waiting, so the count is asked for before each
    // read.
    while (::GetNumberOfConsoleInputEvents(session_.input(), &waiting) && waiting > 0) {
        DWORD read = 0;
        if (!::ReadConsoleInputW(session_.input(), records.data(), RecordsPerRead, &read) ||
            read == 0) {
            return;
        }
        std::for_each(records.begin(), records.begin() + read,
                      [this](const INPUT_RECORD& record) { take(record); });
    }
}

void ConsoleKeyboard::take(const INPUT_RECORD& record) {
    switch (record.EventType) {
        case KEY_EVENT:
            takeKey(record.Event.KeyEvent);
            break;
        case WINDOW_BUFFER_SIZE_EVENT:
            display_.resized();
            break;
        case FOCUS_EVENT:
            // Keys released while another window had the focus send no record here.
            if (!record.Event.FocusEvent.bSetFocus) {
                // Otherwise Alt would still count as held after the user switched away with
                // Alt+Tab.
                altHeld_ = false;
            }
            break;
        default:  // mouse and menu records
            break;
    }
}

void ConsoleKeyboard::takeKey(const KEY_EVENT_RECORD& key) {
    const ConsoleKeyEvent event = plainEventOf(key);
    // Set before the early return below, because pressing Alt alone yields no key but changes this
    // state.
    altHeld_ = altHeldAfter(event);
    const std::optional<KeyPress> press = pcKeyOf(event);
    if (!press) {
        return;
    }
    // The inner min keeps the unsigned subtraction from wrapping. With 4090 keys waiting and a
    // repeat count of 10, the room is 6 and four repeats are dropped.
    const auto room = QueueCapacity - std::min(queue_.size(), QueueCapacity);
    const auto repeats = std::min<std::size_t>(static_cast<std::size_t>(repeatsOf(event)), room);
    queue_.insert(queue_.end(), repeats, *press);
}

}  // namespace mensurator
