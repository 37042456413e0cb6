#include "posix/output.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace mensurator {

WriteOutcome writeAll(int fd, std::string_view bytes) noexcept {
    const char* next = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, left);
        if (written > 0) {
            next += written;
            left -= static_cast<std::size_t>(written);
            continue;
        }
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd out{fd, POLLOUT, 0};
            ::poll(&out, 1, -1);
            continue;
        }
        // EIO or EPIPE after a hang-up, or any other error: the terminal cannot be reached.
        return WriteOutcome::TerminalGone;
    }
    return WriteOutcome::Written;
}

}  // namespace mensurator
