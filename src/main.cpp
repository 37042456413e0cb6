// MENSURATOR on a POSIX terminal: the terminal is taken over for the run and handed back with
// the program's last screen still on it.

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

#include "app/program.hpp"
#include "console/console.hpp"
#include "console/text_screen.hpp"
#include "terminal/terminal_display.hpp"
#include "terminal/terminal_keyboard.hpp"
#include "terminal/terminal_session.hpp"

namespace {

void runOnTerminal() {
    using namespace mensurator;
    TerminalSession session(STDIN_FILENO, STDOUT_FILENO);
    TextScreen screen;
    TerminalDisplay display(session, screen, idle::Clock::now());
    TerminalKeyboard keyboard(session, display);
    keyboard.negotiate();
    Console console{screen, keyboard};
    runProgram(console);
    display.presentFinal(idle::Clock::now());
}

// The terminal hung up: end the way the hang-up signal ends a process (unless that signal is
// ignored here, as under nohup).
int endAfterHangUp() {
    ::signal(SIGHUP, SIG_DFL);
    ::raise(SIGHUP);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        std::fprintf(stderr, "usage: %s (it takes no arguments)\n", argv[0]);
        return 2;
    }
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        std::fputs("mensurator: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    try {
        runOnTerminal();
    } catch (const mensurator::TerminalGone&) {
        return endAfterHangUp();
    } catch (const std::exception& error) {
        // The session is gone by now, so the message lands on a terminal in its usual state.
        std::fprintf(stderr, "mensurator: %s\n", error.what());
        return 1;
    }
    return 0;
}
