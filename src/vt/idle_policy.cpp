/*
 * Derives the blink phase from the time since a fixed origin, keeping no state, and turns the
 * earliest timer into a sleep limit.
 */
#include "vt/idle_policy.hpp"

#include <algorithm>

namespace mensurator::idle {

namespace {

Clock::duration::rep phaseIndex(Clock::time_point origin, Clock::time_point now) {
    return now < origin ? 0 : (now - origin) / BlinkHalfPeriod;
}

}  // namespace

bool blinkOnAt(Clock::time_point origin, Clock::time_point now) {
    return phaseIndex(origin, now) % 2 == 0;
}

Clock::time_point nextBlinkToggle(Clock::time_point origin, Clock::time_point now) {
    // Lies after now even on a boundary: 600 ms past the origin is phase 2, so the next change
    // comes at about 800 ms.
    return origin + (phaseIndex(origin, now) + 1) * BlinkHalfPeriod;
}

std::optional<Clock::time_point> nextWakeup(const Timers& timers) {
    std::optional<Clock::time_point> earliest;
    for (const auto& timer : {timers.blinkToggle, timers.decoderDeadline, timers.altSample}) {
        if (timer && (!earliest || *timer < *earliest)) {
            earliest = timer;
        }
    }
    return earliest;
}

std::optional<std::chrono::milliseconds> sleepLimit(const Timers& timers, Clock::time_point now) {
    const auto wakeup = nextWakeup(timers);
    if (!wakeup) {
        return std::nullopt;
    }
    // An overdue timer must not give a negative limit, which poll(2) takes as no timeout.
    if (*wakeup <= now) {
        return std::chrono::milliseconds::zero();
    }
    // Rounding down would make 0.4 ms a zero limit, with the timer not yet due.
    return std::chrono::ceil<std::chrono::milliseconds>(*wakeup - now);
}

}  // namespace mensurator::idle
