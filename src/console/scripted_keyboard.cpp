/*
 * Queues key presses, Alt changes and idle stretches, then plays them back in order as the program
 * polls. The builder methods append to the queue and return the keyboard for chaining; pollKey
 * consumes it from the front, counting in waited_ the empty polls already spent on the front
 * event.
 */
#include "console/scripted_keyboard.hpp"

namespace mensurator {

ScriptedKeyboard& ScriptedKeyboard::key(KeyPress key) {
    script_.push_back(Press{std::move(key), PollsBeforeKey});
    return *this;
}

ScriptedKeyboard& ScriptedKeyboard::keys(std::initializer_list<KeyPress> keys) {
    for (const auto& k : keys) {
        key(k);
    }
    return *this;
}

ScriptedKeyboard& ScriptedKeyboard::type(std::string_view text) {
    for (char c : text) {
        key(KeyPress(1, c));
    }
    return *this;
}

ScriptedKeyboard& ScriptedKeyboard::keyAtOnce(KeyPress key) {
    script_.push_back(Press{std::move(key), 0});
    return *this;
}

ScriptedKeyboard& ScriptedKeyboard::altDown() {
    script_.push_back(AltState{true});
    return *this;
}

ScriptedKeyboard& ScriptedKeyboard::altUp() {
    script_.push_back(AltState{false});
    return *this;
}

ScriptedKeyboard& ScriptedKeyboard::idle(int polls) {
    script_.push_back(Idle{polls});
    return *this;
}

KeyPress ScriptedKeyboard::pollKey() {
    ++polls_;
    while (!script_.empty()) {
        Event& next = script_.front();
        if (auto* alt = std::get_if<AltState>(&next)) {
            // An Alt change uses up no poll: the same call goes on to the next event.
            altHeld_ = alt->held;
            script_.pop_front();
            continue;
        }
        if (auto* idle = std::get_if<Idle>(&next)) {
            if (waited_ < idle->polls) {
                ++waited_;
                return {};
            }
            // The poll that finds the stretch spent also goes on, so idle(2) before keyAtOnce
            // gives two empty polls and the key on the third.
            waited_ = 0;
            script_.pop_front();
            continue;
        }
        auto& press = std::get<Press>(next);
        if (waited_ < press.pollsBefore) {
            ++waited_;
            return {};
        }
        waited_ = 0;
        // Moved out first, since pop_front destroys the event that press refers to.
        KeyPress key = std::move(press.key);
        script_.pop_front();
        return key;
    }
    throw ScriptEnded{};
}

}  // namespace mensurator
