#pragma once

#include <chrono>
#include <optional>

#include "vt/host_clock.hpp"

namespace mensurator {

// When the host may let the process sleep. The program polls the keyboard in a busy loop (a
// flush of KeyboardFlushPolls, then polls until a key); the flush takes only keys already waiting,
// and never sleeps, so the keyboard sleeps in poll(2) from the second empty poll on, and never
// longer than the next timer that can change what the program or the terminal shows.
namespace idle {

using mensurator::Clock;

// The first empty poll after a key lets the main loop finish the pass that key began before
// the host sleeps; every pass more after each key would be CPU spent on nothing.
inline constexpr int EmptyPollsBeforeWaiting = 1;

// The PC's text blink: 16 frames on, 16 off at 60 Hz, about 1.9 Hz.
inline constexpr Clock::duration BlinkHalfPeriod =
    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(16.0 / 60.0));

// How often the Linux console's shift state is read while the program sleeps: Alt going down
// shows its hotkey letters within this time and one frame (under 20 ms), for about 0.3% of a
// core spent waking up.
inline constexpr Clock::duration AltSampleInterval = std::chrono::milliseconds(15);

// Whether blinking cells show in the phase that contains `now`, the first phase (from
// `origin`) being "on".
bool blinkOnAt(Clock::time_point origin, Clock::time_point now);
// The first phase change after `now`.
Clock::time_point nextBlinkToggle(Clock::time_point origin, Clock::time_point now);

// The timers that can end a sleep; an absent one does not apply.
struct Timers {
    std::optional<Clock::time_point> blinkToggle;      // only while blinking cells are shown
    std::optional<Clock::time_point> decoderDeadline;  // a partial key sequence to resolve
    std::optional<Clock::time_point> altSample;        // the Linux console's shift state
};

std::optional<Clock::time_point> nextWakeup(const Timers& timers);

// Whether a poll of the keyboard may sleep: not at the first empty poll after a key, which
// costs no system call at all.
constexpr bool maySleep(int emptyPolls) {
    return emptyPolls >= EmptyPollsBeforeWaiting;
}

// How long a sleep may last: up to the next wakeup, rounded up to whole milliseconds so the
// timer is due when poll(2) returns; no limit (until input or a signal) when no timer applies.
std::optional<std::chrono::milliseconds> sleepLimit(const Timers& timers, Clock::time_point now);

}  // namespace idle

}  // namespace mensurator
