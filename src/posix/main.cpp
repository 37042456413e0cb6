// MENSURATOR on a POSIX terminal: the terminal is taken over for the run and handed back with
// the program's last screen still on it. With arguments it answers on standard output instead
// (the command line, src/cli), and never touches the terminal.

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/info_text.hpp"
#include "app/program.hpp"
#include "cli/command_line.hpp"
#include "console/console.hpp"
#include "console/text_screen.hpp"
#include "posix/capability_sources.hpp"
#include "posix/data_file.hpp"
#include "posix/display.hpp"
#include "posix/keyboard.hpp"
#include "posix/locale_charset.hpp"
#include "posix/output.hpp"
#include "posix/session.hpp"
#include "posix/vt_shift_state.hpp"

namespace {

// The terminal host's own options, taken anywhere on the command line.
constexpr std::array<mensurator::cli::HostOption, 2> HostOptions{{
    {mensurator::ForceUtf8Option, mensurator::ForceUtf8Help},
    {mensurator::TerminalPaletteOption, mensurator::TerminalPaletteHelp},
}};

mensurator::TerminalSettings terminalSettingsFrom(const mensurator::cli::CommandLine& line) {
    return mensurator::settingsFromOptions(line.hostOptions);
}

const char* environmentLookup(const char* name) {
    return std::getenv(name);
}

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

// The info text from the first data.dat of the search path; without one, the info panel says
// the file is missing.
mensurator::InfoLines infoText() {
    const mensurator::DataFileSources sources{
        environmentValue("XDG_DATA_HOME"), environmentValue("HOME"),
        environmentValue("XDG_DATA_DIRS"),
        mensurator::dataDirBesideProgram(MENSURATOR_DATA_DIR_FROM_BIN)};
    const auto found = mensurator::openFirstDataFile(mensurator::dataFileCandidates(sources));
    return mensurator::loadInfoText(found ? found->file.get() : nullptr);
}

// The yes-or-no variables whose values are not understood, said on standard error.
void reportEnvironment(const char* before) {
    for (const std::string& complaint : mensurator::environmentComplaints(environmentLookup)) {
        std::fprintf(stderr, "%smensurator: %s\n", before, complaint.c_str());
        before = "";
    }
}

// A standard stream of the command line, read or written through its descriptor; a failure
// keeps its errno to be told.
class DescriptorStream final : public mensurator::cli::Sink, public mensurator::cli::Source {
  public:
    explicit DescriptorStream(int fd) : fd_(fd) {}

    bool write(std::string_view bytes) override {
        return mensurator::writeAll(fd_, bytes, nullptr, &error_) ==
               mensurator::WriteOutcome::Written;
    }

    std::optional<std::size_t> read(std::span<char> buffer) override {
        while (true) {
            const ssize_t got = ::read(fd_, buffer.data(), buffer.size());
            if (got >= 0) {
                return static_cast<std::size_t>(got);
            }
            if (errno != EINTR) {
                error_ = errno;
                return std::nullopt;
            }
        }
    }

    std::string failure() const override { return std::strerror(error_); }

  private:
    int fd_;
    int error_ = 0;
};

int answerOnStandardOutput(const mensurator::cli::CommandLine& line) {
    using namespace mensurator;
    reportEnvironment("");
    const TerminalSettings settings =
        settingsWithEnvironment(terminalSettingsFrom(line), environmentLookup);
    const Charset charset = settings.forceUtf8 ? Charset::Utf8 : localeCharset();
    DescriptorStream in(STDIN_FILENO);
    DescriptorStream out(STDOUT_FILENO);
    DescriptorStream err(STDERR_FILENO);
    return cli::runCommandLine(line, HostOptions, {in, out, err, charset, DataFilePlacesHelp});
}

void runOnTerminal(const mensurator::TerminalCapabilities& capabilities) {
    using namespace mensurator;
    // Read before the terminal is taken: nothing the file does can keep it from the user.
    const InfoLines text = infoText();
    TerminalSession session(STDIN_FILENO, STDOUT_FILENO,
                            hostModesFor(capabilities, isLinuxVirtualConsole(STDIN_FILENO)));
    TextScreen screen;
    TerminalDisplay display(session, screen, idle::Clock::now(), renderOptionsFor(capabilities));
    TerminalKeyboard keyboard(
        session, display, capabilities.charset,
        TerminalNegotiation(capabilities.answersDeviceAttributes),
        capabilities.insideMultiplexer ? EightBitMeta::Always : EightBitMeta::WhereNoLetterLies);
    Console console{screen, keyboard};
    runProgram(console, text);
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
    using namespace mensurator;
    // The locale's charset decides how text is printed and typed; a locale that does not exist
    // leaves LC_CTYPE at "C".
    std::setlocale(LC_CTYPE, "");
    std::vector<std::string> utf8Arguments;
    for (int at = 1; at < argc; ++at) {
        utf8Arguments.push_back(utf8OfText(argv[at], localeCharset()));
    }
    const std::vector<std::string_view> arguments(utf8Arguments.begin(), utf8Arguments.end());
    const cli::CommandLine line = cli::parseCommandLine(arguments, HostOptions);
    if (line.action != cli::Action::RunOnTerminal) {
        return answerOnStandardOutput(line);
    }
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        std::fputs(cli::notATerminalMessage().c_str(), stderr);
        return 1;
    }
    try {
        const TerminalCapabilities capabilities =
            capabilitiesFrom(readCapabilitySources(environmentLookup, terminalSettingsFrom(line)));
        if (const auto refusal = refusalOf(capabilities)) {
            std::fprintf(stderr, "mensurator: %s\n", refusal->c_str());
            return 1;
        }
        runOnTerminal(capabilities);
        // Said once the terminal is handed back: the first frame would clear it away.
        reportEnvironment("\n");
    } catch (const TerminalGone&) {
        return endAfterHangUp();
    } catch (const std::exception& error) {
        // The session is gone by now, so the message lands on a terminal in its usual state.
        std::fprintf(stderr, "mensurator: %s\n", error.what());
        return 1;
    }
    return 0;
}
