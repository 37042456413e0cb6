#pragma once

// A pseudo-terminal for the host's tests: the code under test gets the terminal side, the
// test plays the terminal emulator on the other side.

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

// openpty's header differs between the systems.
#if defined(__APPLE__) || defined(__NetBSD__) || defined(__OpenBSD__)
#include <util.h>
#elif defined(__FreeBSD__) || defined(__DragonFly__)
#include <libutil.h>
#else
#include <pty.h>
#endif

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mensurator::testing {

class PtyPair {
  public:
    explicit PtyPair(int columns = 80, int rows = 25) {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        if (::openpty(&emulator_, &terminal_, nullptr, nullptr, &size) != 0) {
            throw std::runtime_error("openpty failed");
        }
    }
    ~PtyPair() {
        closeEmulator();
        ::close(terminal_);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    int terminal() const { return terminal_; }

    // What the program has written, waiting until `quietFor` passes without more bytes.
    std::string output(std::chrono::milliseconds quietFor = std::chrono::milliseconds(50)) {
        std::string bytes;
        char buffer[4096];
        pollfd fd{emulator_, POLLIN, 0};
        while (::poll(&fd, 1, static_cast<int>(quietFor.count())) > 0) {
            const ssize_t got = ::read(emulator_, buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(got));
        }
        return bytes;
    }

    // One read of what the program has written, once there is some (empty when nothing came
    // within `wait`): the rest stays unread, so a program writing more than the pty holds
    // stays blocked in its write.
    std::string readSome(std::chrono::milliseconds wait = std::chrono::milliseconds(1000)) {
        char buffer[4096];
        pollfd fd{emulator_, POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(wait.count())) <= 0) {
            return {};
        }
        const ssize_t got = ::read(emulator_, buffer, sizeof buffer);
        return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
    }

    // Bytes as the terminal emulator sends them: keys and replies.
    void type(std::string_view bytes) {
        if (::write(emulator_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
            throw std::runtime_error("writing to the pty failed");
        }
    }

    void resize(int columns, int rows) {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(columns);
        size.ws_row = static_cast<unsigned short>(rows);
        ::ioctl(emulator_, TIOCSWINSZ, &size);
    }

    termios settings() const {
        termios now{};
        ::tcgetattr(terminal_, &now);
        return now;
    }

    // The emulator goes away: the terminal side now sees a hang-up.
    void closeEmulator() {
        if (emulator_ >= 0) {
            ::close(emulator_);
            emulator_ = -1;
        }
    }

  private:
    int emulator_ = -1;
    int terminal_ = -1;
};

}  // namespace mensurator::testing
