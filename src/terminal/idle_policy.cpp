/*
 * Works out how long the caller may sleep: not at all until enough polls came back empty, then
 * until the earliest set timer, with blink phases counted in half periods from an origin.
 */
#include "terminal/idle_policy.hpp"

#include <algorithm>
#include <climits>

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
    // Later than now even exactly on a toggle, since the index already counts that one.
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

int pollTimeoutMs(int emptyPolls, const Timers& timers, Clock::time_point now) {
    if (emptyPolls < EmptyPollsBeforeWaiting) {
        return 0;
    }
    const auto wakeup = nextWakeup(timers);
    if (!wakeup) {
        // With no timer set, -1 is poll()'s wait without limit.
        return -1;
    }
    if (*wakeup <= now) {
        return 0;
    }
    // Rounded up: 0.4 ms left gives 1, while truncating to 0 would wake the caller before the
    // timer is due.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*wakeup - now).count();
    return static_cast<int>(std::min<decltype(wait)>(wait, INT_MAX));
}

}  // namespace mensurator::idle
