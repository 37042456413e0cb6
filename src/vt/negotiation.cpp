/*
 * Runs the start-up exchange with the terminal as a state machine. opening() hands out the device
 * attributes request once; each decoded reply then goes through take(), which may return a second
 * batch of requests and tells what the terminal supports. The stage moves from Unasked through
 * Identifying and Probing to Settled, and lastHeard_, refreshed by each reply, is the base of the
 * deadline answerDue() gives.
 */
#include "vt/negotiation.hpp"

#include <array>

namespace mensurator {

namespace {

constexpr std::string_view DeviceAttributesRequest = "\x1b[c";
constexpr std::string_view KittyFlagsRequest = "\x1b[?u";

// The first device attribute of a VT220 (62); later models answer 63, 64, 65.
constexpr int Vt220Class = 62;

// DECRPM states: 1 set and 2 reset mean the terminal knows the mode and lets it change.
constexpr int ModeSet = 1;
constexpr int ModeReset = 2;

struct ProbedMode {
    int number;
    HostMode mode;
};

constexpr std::array ProbedModes{
    ProbedMode{2026, HostMode::SynchronizedOutput},
    ProbedMode{2004, HostMode::BracketedPaste},
    ProbedMode{1004, HostMode::FocusEvents},
    ProbedMode{1036, HostMode::MetaSendsEscape},
};

}  // namespace

std::string modeProbes() {
    std::string probes{KittyFlagsRequest};
    for (const auto& probed : ProbedModes) {
        probes += "\x1b[?" + std::to_string(probed.number) + "$p";
    }
    probes += DeviceAttributesRequest;
    return probes;
}

TerminalNegotiation::TerminalNegotiation(bool answersDeviceAttributes)
    : stage_(answersDeviceAttributes ? Stage::Unasked : Stage::Settled) {}

std::string_view TerminalNegotiation::opening(Clock::time_point now) {
    if (stage_ != Stage::Unasked) {
        return {};
    }
    stage_ = Stage::Identifying;
    lastHeard_ = now;
    return DeviceAttributesRequest;
}

std::optional<Clock::time_point> TerminalNegotiation::answerDue() const {
    if (stage_ == Stage::Unasked || settled()) {
        return std::nullopt;
    }
    // Counted from the latest reply, not from the request, so a batch answered piece by piece
    // keeps extending it. Passing it changes no stage: take() still handles a reply that comes
    // later.
    return lastHeard_ + AnswerTimeout;
}

TerminalNegotiation::Finding TerminalNegotiation::take(const TerminalReply& reply,
                                                       Clock::time_point now) {
    lastHeard_ = now;
    Finding finding;
    switch (reply.kind) {
        case TerminalReply::Kind::DeviceAttributes:
            // A first attribute of 64 starts the probes; the 64 that ends their batch then arrives
            // in Probing and settles. A value of 1 settles at once, with no probes sent.
            if (stage_ == Stage::Identifying && reply.value >= Vt220Class) {
                stage_ = Stage::Probing;
                probed_ = true;
                finding.ask = modeProbes();
            } else if (stage_ != Stage::Unasked) {
                stage_ = Stage::Settled;
            }
            break;
        case TerminalReply::Kind::KittyFlags:
            // Late or not, an answer to the flags request means the protocol is there; nobody
            // else sends it.
            finding.kittyKeyboard = probed_;
            break;
        case TerminalReply::Kind::ModeReport:
            if (stage_ != Stage::Probing || (reply.value != ModeSet && reply.value != ModeReset)) {
                break;
            }
            for (const auto& probed : ProbedModes) {
                if (probed.number != reply.mode) {
                    continue;
                }
                if (probed.mode == HostMode::SynchronizedOutput) {
                    finding.synchronizedOutput = true;
                }
                // The enum value is the bit index. State 2 (reset) counts like state 1, since
                // either shows that the mode can be switched on.
                finding.switchOn.set(static_cast<std::size_t>(probed.mode));
            }
            break;
    }
    return finding;
}

}  // namespace mensurator
