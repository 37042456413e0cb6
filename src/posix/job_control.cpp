#include "posix/job_control.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstddef>

namespace mensurator {

namespace {

// A chain of scripts running scripts is never this deep; a loop in /proc is impossible, but
// the walk must end whatever it reads.
constexpr int MaxAncestors = 64;

// The parent of a process other than this one, from the fourth field of /proc/PID/stat
// ("pid (comm) state ppid ..."); the command name may hold blanks and parentheses, so the
// fields are counted from its last ')'. Only open, read and close: async-signal-safe.
pid_t parentOf(pid_t pid) noexcept {
    std::array<char, 64> path{};
    const char prefix[] = "/proc/";
    std::size_t at = 0;
    for (const char c : prefix) {
        if (c != '\0') {
            path[at++] = c;
        }
    }
    std::array<char, 16> digits{};
    std::size_t count = 0;
    for (pid_t rest = pid; rest > 0 && count < digits.size(); rest /= 10) {
        digits[count++] = static_cast<char>('0' + rest % 10);
    }
    while (count > 0) {
        path[at++] = digits[--count];
    }
    for (const char c : "/stat") {
        path[at++] = c;
    }
    const int fd = ::open(path.data(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    std::array<char, 1024> stat{};
    const ssize_t got = ::read(fd, stat.data(), stat.size() - 1);
    ::close(fd);
    if (got <= 0) {
        return -1;
    }
    std::size_t close = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(got); ++i) {
        if (stat[i] == ')') {
            close = i;
        }
    }
    // ") S 1234 ...": skip the parenthesis, the blank, the state letter and its blank.
    std::size_t i = close + 4;
    pid_t parent = 0;
    bool sawDigit = false;
    for (; i < static_cast<std::size_t>(got) && stat[i] >= '0' && stat[i] <= '9'; ++i) {
        parent = parent * 10 + (stat[i] - '0');
        sawDigit = true;
    }
    return close > 0 && sawDigit ? parent : -1;
}

}  // namespace

bool stopWouldBeDiscarded() noexcept {
    const pid_t self = ::getpid();
    const pid_t group = ::getpgrp();
    const pid_t session = ::getsid(0);
    if (session == self) {
        return true;
    }
    pid_t member = self;
    for (int depth = 0; depth < MaxAncestors; ++depth) {
        const pid_t parent = member == self ? ::getppid() : parentOf(member);
        if (parent <= 0 || ::getsid(parent) != session) {
            return true;
        }
        if (::getpgid(parent) != group) {
            return false;  // a parent in another group of the session can resume the group
        }
        member = parent;
    }
    return true;
}

}  // namespace mensurator
