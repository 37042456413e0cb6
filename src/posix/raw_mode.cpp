#include "posix/raw_mode.hpp"

namespace mensurator {

termios rawModeFrom(const termios& original) {
    termios raw = original;
    // A break arrives as a NUL byte instead of flushing the queues and raising SIGINT.
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK);
    // All eight bits of a byte count: UTF-8 text and 8-bit meta keys need bit 7.
    raw.c_iflag &= ~static_cast<tcflag_t>(ISTRIP);
    // Enter arrives as CR (13, the PC's Enter) and Ctrl+J stays LF: no translation either way.
    raw.c_iflag &= ~static_cast<tcflag_t>(INLCR | IGNCR | ICRNL);
    // Ctrl+S and Ctrl+Q are keys, not flow control that would freeze the output.
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON);
    // Output goes out byte for byte: the frames position the cursor themselves, and an
    // LF-to-CRLF translation would only cost bytes.
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    // Typed keys are not echoed over the screen; the program draws what it wants shown.
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    // No line editing: each key is available the moment it is typed.
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON);
    // Ctrl+C, Ctrl+Z and Ctrl+\ arrive as the bytes 3, 26 and 28, in order with the other
    // keys, both with and without the kitty protocol (which never sends them as signals);
    // the keyboard turns them into the signals the terminal would have sent.
    raw.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    // Ctrl+V and Ctrl+O are keys too, not "insert the next byte literally" and "discard".
    raw.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
    // Eight data bits, no parity: nothing on the line is taken away from a byte.
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    // read() returns what is there, at once, even nothing; all waiting happens in poll(),
    // where the Esc timeout and the other timers are plain timeouts.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    return raw;
}

}  // namespace mensurator
