// MENSURATOR on a POSIX terminal: the terminal is taken over for the run and handed back with
// the program's last screen still on it.

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string_view>

#include "app/program.hpp"
#include "console/console.hpp"
#include "console/text_screen.hpp"
#include "terminal/capabilities.hpp"
#include "terminal/terminal_display.hpp"
#include "terminal/terminal_keyboard.hpp"
#include "terminal/terminal_session.hpp"

namespace {

mensurator::InputEncoding inputEncodingOf(mensurator::Charset charset) {
    using mensurator::Charset;
    using mensurator::InputEncoding;
    switch (charset) {
        case Charset::Utf8:
            return InputEncoding::Utf8;
        case Charset::Latin1:
            return InputEncoding::Latin1;
        case Charset::Latin9:
            return InputEncoding::Latin9;
        case Charset::Ascii:
            return InputEncoding::Ascii;
    }
    return InputEncoding::Ascii;
}

// The terminal host's own options; nullopt for anything else.
std::optional<mensurator::TerminalSettings> terminalSettingsFrom(int argc, char** argv) {
    mensurator::TerminalSettings settings;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (option == mensurator::ForceUtf8Option) {
            settings.forceUtf8 = true;
        } else if (option == mensurator::TerminalPaletteOption) {
            settings.keepTerminalPalette = true;
        } else {
            return std::nullopt;
        }
    }
    return settings;
}

void runOnTerminal(const mensurator::TerminalCapabilities& capabilities) {
    using namespace mensurator;
    TerminalSession session(STDIN_FILENO, STDOUT_FILENO);
    TextScreen screen;
    TerminalDisplay display(session, screen, idle::Clock::now(), renderOptionsFor(capabilities));
    TerminalKeyboard keyboard(session, display, inputEncodingOf(capabilities.charset));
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
    const std::optional<mensurator::TerminalSettings> settings = terminalSettingsFrom(argc, argv);
    if (!settings) {
        std::fprintf(stderr, "usage: %s [--utf8] [--terminal-palette]\n", argv[0]);
        return 2;
    }
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        std::fputs("mensurator: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    try {
        const auto environment = [](const char* name) -> const char* { return std::getenv(name); };
        runOnTerminal(mensurator::capabilitiesFrom(
            mensurator::readCapabilitySources(environment, *settings)));
    } catch (const mensurator::TerminalGone&) {
        return endAfterHangUp();
    } catch (const std::exception& error) {
        // The session is gone by now, so the message lands on a terminal in its usual state.
        std::fprintf(stderr, "mensurator: %s\n", error.what());
        return 1;
    }
    return 0;
}
