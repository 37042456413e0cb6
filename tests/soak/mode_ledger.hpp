#pragma once

// Reads the program's output as a terminal would, for the soak: keeps account of every mode
// the program switches, saves and pushes, and answers the start-up queries as an xterm with
// (or without) the kitty keyboard protocol would.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mensurator::soak {

class ModeLedger {
  public:
    explicit ModeLedger(bool kittyTerminal) : kittyTerminal_(kittyTerminal) {}

    // Takes the next bytes of output, split anywhere.
    void feed(std::string_view bytes) {
        for (const char c : bytes) {
            step(c);
        }
    }

    // What the terminal answers to the queries seen so far; taken once.
    std::string takeReplies() { return std::exchange(replies_, {}); }

    // Empty when every mode is back in the state the terminal started in: each private mode
    // switched is switched back, each save has had its restore, each push its pop; otherwise
    // what is not.
    std::string unbalanced() const {
        std::string report;
        for (const std::string& error : errors_) {
            report += error + "; ";
        }
        for (const auto& [mode, state] : modes_) {
            if (saved_.count(mode) != 0) {
                continue;  // put back by its restore
            }
            const auto initial = InitialStates.find(mode);
            const bool restored = initial != InitialStates.end() ? state.last == initial->second
                                                                 : state.last != state.first;
            if (!restored) {
                report += "mode " + std::to_string(mode) + " left " +
                          (state.last ? "set" : "reset") + "; ";
            }
        }
        for (const auto& [mode, open] : saved_) {
            if (open) {
                report += "mode " + std::to_string(mode) + " saved, never restored; ";
            }
        }
        if (kittyDepth_ != 0) {
            report +=
                "kitty keyboard pushed " + std::to_string(kittyDepth_) + " more than popped; ";
        }
        return report;
    }

  private:
    enum class State { Ground, Escape, Csi, Osc, OscEscape, Designation };
    struct ModeState {
        bool first = false;
        bool last = false;
    };
    // A default xterm's private modes: cursor shown, autowrap on, the rest off.
    inline static const std::map<int, bool> InitialStates = {
        {25, true},    {7, true},     {1, false},    {1004, false},
        {1049, false}, {2004, false}, {2026, false},
    };
    static constexpr std::size_t LongestParameters = 256;

    void step(char c) {
        // CAN and SUB cancel a sequence wherever it stands, as a terminal takes them.
        if (c == '\x18' || c == '\x1a') {
            state_ = State::Ground;
            return;
        }
        switch (state_) {
            case State::Ground:
                if (c == '\x1b') {
                    state_ = State::Escape;
                }
                return;
            case State::Escape:
                parameters_.clear();
                state_ = c == '['               ? State::Csi
                         : c == ']'             ? State::Osc
                         : c == '(' || c == ')' ? State::Designation
                         : c == '\x1b'          ? State::Escape
                                                : State::Ground;
                return;
            case State::Csi:
                if (c >= 0x20 && c <= 0x3F) {
                    if (parameters_.size() < LongestParameters) {
                        parameters_.push_back(c);
                    }
                } else if (c >= 0x40 && c <= 0x7E) {
                    dispatch(parameters_, c);
                    state_ = State::Ground;
                } else if (c == '\x1b') {
                    state_ = State::Escape;
                }
                return;
            case State::Osc:
                state_ = c == '\a' ? State::Ground : c == '\x1b' ? State::OscEscape : State::Osc;
                return;
            case State::OscEscape:
                state_ = c == '\\' ? State::Ground : State::Osc;
                return;
            case State::Designation:
                state_ = State::Ground;
                return;
        }
    }

    static std::vector<int> numbersIn(std::string_view text) {
        std::vector<int> numbers;
        int value = 0;
        bool any = false;
        for (const char c : text) {
            if (c >= '0' && c <= '9') {
                value = value * 10 + (c - '0');
                any = true;
            } else if (c == ';') {
                numbers.push_back(any ? value : 0);
                value = 0;
                any = false;
            }
        }
        if (any) {
            numbers.push_back(value);
        }
        return numbers;
    }

    void dispatch(std::string_view parameters, char final) {
        const char marker = parameters.empty() ? '\0' : parameters.front();
        if (marker == '?') {
            privateSequence(parameters.substr(1), final);
        } else if (final == 'u' && marker == '>') {
            ++kittyDepth_;
        } else if (final == 'u' && marker == '<') {
            const std::vector<int> count = numbersIn(parameters.substr(1));
            kittyDepth_ -= count.empty() ? 1 : count.front();
            if (kittyDepth_ < 0) {
                errors_.insert("kitty keyboard popped more than pushed");
                kittyDepth_ = 0;
            }
        } else if (final == 'c' && (parameters.empty() || parameters == "0")) {
            replies_ += "\x1b[?62;22c";  // a VT220-class terminal
        }
    }

    void privateSequence(std::string_view parameters, char final) {
        if (final == 'u' && parameters.empty()) {
            if (kittyTerminal_) {
                replies_ += "\x1b[?0u";
            }
            return;
        }
        if (final == 'p' && !parameters.empty() && parameters.back() == '$') {
            // DECRQM: synchronized output is known (and off); nothing else is.
            for (const int mode : numbersIn(parameters)) {
                replies_ += "\x1b[?" + std::to_string(mode) + (mode == 2026 ? ";2$y" : ";0$y");
            }
            return;
        }
        for (const int mode : numbersIn(parameters)) {
            switch (final) {
                case 'h':
                case 'l': {
                    const bool set = final == 'h';
                    auto [entry, added] = modes_.try_emplace(mode, ModeState{set, set});
                    entry->second.last = set;
                    break;
                }
                case 's':
                    if (saved_[mode]) {
                        errors_.insert("mode " + std::to_string(mode) + " saved twice");
                    }
                    saved_[mode] = true;
                    break;
                case 'r':
                    if (!saved_[mode]) {
                        errors_.insert("mode " + std::to_string(mode) + " restored unsaved");
                    }
                    saved_[mode] = false;
                    break;
                default:
                    break;
            }
        }
    }

    bool kittyTerminal_;
    State state_ = State::Ground;
    std::string parameters_;
    std::string replies_;
    std::set<std::string> errors_;
    std::map<int, ModeState> modes_;
    std::map<int, bool> saved_;
    int kittyDepth_ = 0;
};

}  // namespace mensurator::soak
