// The browser host's keys under arbitrary page events: keydowns of any key name, physical
// code and modifiers (the names a browser gives and arbitrary bytes), keyups, pastes, text from
// an on-screen keyboard, focus lost, polls, keys taken without a poll and the page's key at
// rest (a tap's next step), with the page's clock running. Every key the program polls is a PC key
// the event stood for, by the PC's own scan codes (a named key, a printable character, Alt with a
// letter's physical key), in the order the events came, and never more than the queue holds;
// a paste gives only its printable characters; the keyboard sleeps only when no key waits and
// never runs longer than its limit without letting the page paint; Alt is held exactly as the
// events say.

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "console/keyboard.hpp"
#include "fuzz_check.hpp"
#include "web/dom_key.hpp"
#include "web/web_keyboard.hpp"

namespace mensurator::fuzzing {
namespace {

// Key names as browsers give them: the program's keys, keys it never sees, modifiers.
constexpr std::array<std::string_view, 32> KeyNames{
    "ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight",  "F1",       "F2",       "F5",
    "F12",     "Home",      "End",       "PageUp",      "PageDown", "Insert",   "Delete",
    "Enter",   "Escape",    "Backspace", "Tab",         "Alt",      "AltGraph", "Control",
    "Shift",   "Meta",      "a",         "Z",           "1",        " ",        "~",
    "é",       "Dead",      "",          "Unidentified"};
constexpr std::array<std::string_view, 8> Codes{"KeyA",  "KeyZ",    "KeyM", "Digit1",
                                                "Space", "AltLeft", "Keya", ""};

// The PC's scan codes of the keys the browser names, written out as the PC has them.
std::optional<KeyPress> namedPcKey(std::string_view name) {
    struct Named {
        std::string_view name;
        KeyPress press;
    };
    static const std::array<Named, 14> keys{{
        {"ArrowUp", {'\0', char{72}}},
        {"ArrowDown", {'\0', char{80}}},
        {"ArrowLeft", {'\0', char{75}}},
        {"ArrowRight", {'\0', char{77}}},
        {"F1", {'\0', char{59}}},
        {"Home", {'\0', char{71}}},
        {"End", {'\0', char{79}}},
        {"PageUp", {'\0', char{73}}},
        {"PageDown", {'\0', char{81}}},
        {"Insert", {'\0', char{82}}},
        {"Delete", {'\0', char{83}}},
        {"Enter", KeyPress(1, char{13})},
        {"Escape", KeyPress(1, char{27})},
        {"Backspace", KeyPress(1, char{8})},
    }};
    for (const Named& key : keys) {
        if (key.name == name) {
            return key.press;
        }
    }
    return std::nullopt;
}

// The PC's scan code of the letter key at a physical position ("KeyQ" is 16, as on a PC).
std::optional<KeyPress> altLetter(std::string_view code) {
    constexpr std::string_view Rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    constexpr int FirstOfRow[] = {16, 30, 44};
    if (code.size() != 4 || !code.starts_with("Key")) {
        return std::nullopt;
    }
    for (int row = 0; row < 3; ++row) {
        const std::size_t at = Rows[row].find(code[3]);
        if (at != std::string_view::npos) {
            return KeyPress{'\0', static_cast<char>(FirstOfRow[row] + static_cast<int>(at))};
        }
    }
    return std::nullopt;
}

bool isPrintable(char c) {
    return c >= 0x20 && c <= 0x7E;
}

// Whether the PC key is one the keydown may stand for.
bool standsFor(const KeyPress& press, const DomKey& key) {
    const bool altGraph = key.alt && key.ctrl;
    if (key.meta || (key.ctrl && !altGraph)) {
        return false;
    }
    if (key.alt && !altGraph && altLetter(key.code) == press) {
        return true;
    }
    if (namedPcKey(key.key) == press) {
        return true;
    }
    return press.size() == 1 && key.key.size() == 1 && isPrintable(key.key[0]) &&
           press == KeyPress(key.key) && (!key.alt || altGraph);
}

class FakePage final : public PageLink {
  public:
    void present() override { turned(); }
    // A tap's next key, once: what the page hands the program at rest.
    std::optional<KeyPress> keyAtRest() override {
        require(keyboard_ != nullptr && keyboard_->waitingKeys() == 0,
                "the page's key at rest is asked for only when no key waits");
        return std::exchange(atRest_, std::nullopt);
    }
    void offerAtRest(KeyPress key) { atRest_ = std::move(key); }
    bool offering() const { return atRest_.has_value(); }
    void waitForEvent() override {
        require(keyboard_ != nullptr && keyboard_->waitingKeys() == 0,
                "the keyboard sleeps only when no key waits");
        turned();
    }
    void yieldBriefly() override { turned(); }
    double nowMs() override { return now_; }

    void attach(const WebKeyboard& keyboard) { keyboard_ = &keyboard; }
    void advance(double ms) { now_ += ms; }
    double sinceTurn() const { return now_ - lastTurn_; }

  private:
    void turned() { lastTurn_ = now_; }

    const WebKeyboard* keyboard_ = nullptr;
    std::optional<KeyPress> atRest_;
    double now_ = 0;
    double lastTurn_ = 0;
};

enum class Event : std::uint8_t {
    KeyDown,
    KeyUp,
    Paste,
    Type,
    FocusLost,
    Polls,
    TakeWaiting,
    KeyAtRest,
    Count
};

// How long one poll of the program takes at the most, in the page's milliseconds.
constexpr double LongestPollMs = 8.0;

// What a key in the queue must be: the PC key a keydown stands for, or a pasted character.
struct Expected {
    std::string key;
    std::string code;
    bool alt = false;
    bool ctrl = false;
    bool meta = false;
    std::optional<char> pasted;

    bool matches(const KeyPress& press) const {
        if (pasted) {
            return press == KeyPress(1, *pasted);
        }
        return standsFor(press, DomKey{key, code, alt, ctrl, meta});
    }
};

struct Run {
    FakePage page;
    WebKeyboard keyboard{page};
    std::deque<Expected> expected;
    std::optional<KeyPress> atRest;  // offered by the page, not yet taken
    bool altHeld = false;

    Run() { page.attach(keyboard); }

    void keyDown(FuzzInput& input) {
        const std::uint8_t which = input.byte();
        const std::uint8_t flags = input.byte();
        // Now and then a name of arbitrary bytes instead of a browser's.
        Expected event;
        event.key = (flags & 0x80) != 0 ? std::string(input.take(input.byte() % 4))
                                        : std::string(KeyNames[which % KeyNames.size()]);
        event.code = Codes[(which / 32) % Codes.size()];
        event.alt = (flags & 1) != 0;
        event.ctrl = (flags & 2) != 0;
        event.meta = (flags & 4) != 0;
        const std::size_t before = keyboard.waitingKeys();
        const bool taken =
            keyboard.keyDown(DomKey{event.key, event.code, event.alt, event.ctrl, event.meta});
        if (isAltKey(event.key)) {
            require(taken, "the Alt key is the program's");
            altHeld = true;
            return;
        }
        altHeld = event.alt && !event.ctrl;
        if (keyboard.waitingKeys() > before) {
            require(taken, "a key queued is kept from the browser");
            expected.push_back(std::move(event));
        } else {
            require(!taken || before == WebKeyboard::QueueCapacity,
                    "a key the program takes is queued, unless the queue is full");
        }
    }

    void paste(FuzzInput& input) {
        const std::string_view text = input.take(input.byte() % 64);
        const std::size_t before = keyboard.waitingKeys();
        keyboard.paste(text);
        std::size_t queued = keyboard.waitingKeys() - before;
        std::size_t printable = 0;
        for (const char c : text) {
            if (isPrintable(c)) {
                ++printable;
                if (queued > 0) {
                    Expected pasted;
                    pasted.pasted = c;
                    expected.push_back(pasted);
                    --queued;
                }
            }
        }
        require(keyboard.waitingKeys() == std::min(before + printable, WebKeyboard::QueueCapacity),
                "a paste queues its printable characters, as far as the queue holds");
    }

    // Text from an on-screen keyboard: its printable characters, and Enter for each line break.
    void type(FuzzInput& input) {
        const std::string_view text = input.take(input.byte() % 64);
        const std::size_t before = keyboard.waitingKeys();
        keyboard.type(text);
        std::size_t queued = keyboard.waitingKeys() - before;
        std::size_t keys = 0;
        for (const char c : text) {
            const bool lineBreak = c == '\n' || c == '\r';
            if (!lineBreak && !isPrintable(c)) {
                continue;
            }
            ++keys;
            if (queued > 0) {
                Expected typed;
                typed.pasted = lineBreak ? char{13} : c;
                expected.push_back(typed);
                --queued;
            }
        }
        require(keyboard.waitingKeys() == std::min(before + keys, WebKeyboard::QueueCapacity),
                "typed text queues its characters and line breaks, as far as the queue holds");
    }

    // A key taken without a poll (the program's keyboard flush): never a paint or a sleep.
    void takeWaiting() {
        const double turnBefore = page.sinceTurn();
        const KeyPress key = keyboard.takeWaitingKey();
        require(page.sinceTurn() == turnBefore, "taking a waiting key lets nothing run");
        if (key.empty()) {
            require(expected.empty(), "a waiting key is there to take");
            return;
        }
        require(!expected.empty() && expected.front().matches(key),
                "a key taken is the next one waiting");
        expected.pop_front();
    }

    void polls(FuzzInput& input) {
        const int count = input.byte() % 40;
        for (int i = 0; i < count; ++i) {
            page.advance(static_cast<double>(input.byte() % 9));
            const KeyPress key = keyboard.pollKey();
            require(page.sinceTurn() < WebKeyboard::LongestRunMs + LongestPollMs,
                    "the page gets a turn at least every 50 ms");
            if (key.empty()) {
                require(expected.empty(), "a poll finds a key whenever one waits");
                continue;
            }
            if (atRest && expected.empty()) {
                require(key == *atRest, "at rest, the program gets the page's key");
                atRest.reset();
                continue;
            }
            require(key.size() == 1 ? key[0] != '\0' : key.size() == 2 && key[0] == '\0',
                    "a key is one character, or NUL and a scan code");
            require(!expected.empty() && expected.front().matches(key),
                    "keys come in the order of their events, each the PC key it stands for");
            expected.pop_front();
        }
    }

    void step(FuzzInput& input) {
        switch (static_cast<Event>(input.byte() % static_cast<int>(Event::Count))) {
            case Event::KeyDown:
                keyDown(input);
                break;
            case Event::KeyUp: {
                const std::string_view name = KeyNames[input.byte() % KeyNames.size()];
                const bool stillHeld = (input.byte() & 1) != 0;
                keyboard.keyUp(name, stillHeld);
                altHeld = !isAltKey(name) && stillHeld;
                break;
            }
            case Event::Paste:
                paste(input);
                break;
            case Event::Type:
                type(input);
                break;
            case Event::FocusLost:
                keyboard.focusLost();
                altHeld = false;
                break;
            case Event::Polls:
                polls(input);
                break;
            case Event::TakeWaiting:
                takeWaiting();
                break;
            case Event::KeyAtRest:
                if (!atRest) {
                    atRest = KeyPress{'\0', static_cast<char>(1 + input.byte() % 0x7F)};
                    page.offerAtRest(*atRest);
                }
                break;
            case Event::Count:
                break;
        }
        require(page.offering() == atRest.has_value(), "the page's key at rest is taken once");
        require(keyboard.isAltHeld() == altHeld, "Alt is held exactly as the events say");
        require(keyboard.waitingKeys() == expected.size(), "the queue holds the keys expected");
        require(keyboard.waitingKeys() <= WebKeyboard::QueueCapacity, "the queue stays bounded");
    }
};

}  // namespace
}  // namespace mensurator::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mensurator::fuzzing;
    FuzzInput input(data, size);
    Run run;
    while (!input.empty()) {
        run.step(input);
    }
    return 0;
}
