#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "vt/host_clock.hpp"
#include "vt/key_decoder.hpp"
#include "vt/sequences.hpp"

namespace mensurator {

// What the host asks the terminal and what it makes of the answers. Nothing waits for them:
// the program draws from the start, and what an answer allows is switched on when it comes.
//
// A terminal is asked only what it can answer without complaint. First the primary device
// attributes (terminfo's u9 says the terminal answers them); then, only of a terminal that
// presents itself as a VT220 or later (a VT100-class terminal such as st logs every request
// it does not know), whether it has the kitty keyboard protocol and which of the optional
// DEC modes it knows (DECRQM), that batch ended by the device attributes again: every
// terminal answers those, so a mode not reported before them is a mode the terminal lacks.
//
// While an answer is awaited, the keyboard holds back a sequence cut short (an answer split
// after its ESC would otherwise be taken for the Esc key, and the rest typed) until the
// answer is due; a terminal that never answers is waited for no longer than that.
class TerminalNegotiation {
  public:
    // How long an answer may take after its request, or after the answer before it: well
    // beyond a round trip over a slow link, and short for a user whose Esc waits on it.
    static constexpr std::chrono::milliseconds AnswerTimeout{1000};

    // What an answer allows.
    struct Finding {
        std::string ask;     // the next requests, to send at once
        HostModes switchOn;  // modes the terminal said it knows
        bool synchronizedOutput = false;
        bool kittyKeyboard = false;
        friend bool operator==(const Finding&, const Finding&) = default;
    };

    explicit TerminalNegotiation(bool answersDeviceAttributes);

    // The first request, to send once; empty when the terminal is asked nothing.
    std::string_view opening(Clock::time_point now);
    Finding take(const TerminalReply& reply, Clock::time_point now);
    // While an answer is awaited: the moment it is given up on.
    std::optional<Clock::time_point> answerDue() const;
    // True once the last answer that matters has come.
    bool settled() const { return stage_ == Stage::Settled; }

  private:
    enum class Stage { Unasked, Identifying, Probing, Settled };
    Stage stage_;
    bool probed_ = false;
    Clock::time_point lastHeard_{};
};

// The requests of the second batch: the kitty flags, each optional mode, then DA1.
std::string modeProbes();

}  // namespace mensurator
