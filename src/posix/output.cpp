#include "posix/output.hpp"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

namespace mensurator {

namespace {

// How long one wait for the descriptor lasts before `giveUp` is looked at again: a signal
// that sets it just before the wait begins does not end that wait.
constexpr int PollSliceMilliseconds = 50;

long long millisecondsNow() noexcept {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool wouldWait(int error) {
    return error == EAGAIN || error == EWOULDBLOCK;
}

}  // namespace

WriteOutcome writeAll(int fd, std::string_view bytes, const volatile sig_atomic_t* giveUp,
                      int* failedWith) noexcept {
    const char* next = bytes.data();
    std::size_t left = bytes.size();
    long long stalledSince = -1;
    while (left > 0) {
        const ssize_t written = ::write(fd, next, left);
        if (written > 0) {
            next += written;
            left -= static_cast<std::size_t>(written);
            stalledSince = -1;
            continue;
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0 && wouldWait(errno)) {
            if (giveUp != nullptr && *giveUp != 0) {
                const long long now = millisecondsNow();
                if (stalledSince < 0) {
                    stalledSince = now;
                } else if (now - stalledSince >= StallLimit.count()) {
                    return WriteOutcome::Abandoned;
                }
            }
            pollfd out{fd, POLLOUT, 0};
            ::poll(&out, 1, PollSliceMilliseconds);
            continue;
        }
        // EIO or EPIPE after a hang-up, or any other error: the terminal cannot be reached.
        if (failedWith != nullptr) {
            // A write that took nothing without an error would be asked again for ever.
            *failedWith = written < 0 ? errno : EIO;
        }
        return WriteOutcome::TerminalGone;
    }
    return WriteOutcome::Written;
}

std::size_t writeWhatFits(int fd, std::string_view bytes) noexcept {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            break;
        }
    }
    return done;
}

}  // namespace mensurator
