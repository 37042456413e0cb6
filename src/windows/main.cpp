// MENSURATOR in the Windows console: the console is taken over for the run, in a screen buffer
// of the program's own, and handed back as it was. With arguments it answers on standard
// output instead (the command line, src/cli), and never touches the console.

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/program.hpp"
#include "cli/command_line.hpp"
#include "console/console.hpp"
#include "console/text_screen.hpp"
#include "datafile/readable_file.hpp"
#include "datafile/windows_places.hpp"
#include "vt/capabilities.hpp"
#include "windows/console_display.hpp"
#include "windows/console_keyboard.hpp"
#include "windows/console_session.hpp"
#include "windows/wide_text.hpp"

namespace {

// The same options as on a POSIX terminal, so that scripts and habits carry over.
constexpr std::array<mensurator::cli::HostOption, 2> HostOptions{{
    {mensurator::ForceUtf8Option, mensurator::ForceUtf8Help},
    {mensurator::TerminalPaletteOption, mensurator::TerminalPaletteHelp},
}};

constexpr std::string_view DataFilePlacesHelp =
    R"(The info panel's text, data.dat, is read from the first of: the current
directory; the folder of mensurator.exe; %LOCALAPPDATA%\mensurator.
)";

const char* environmentLookup(const char* name) {
    return std::getenv(name);
}

bool isConsole(DWORD standardHandle) {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(standardHandle), &mode) != FALSE;
}

std::optional<std::filesystem::path> programDir() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) {
            return std::nullopt;
        }
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);
    }
}

std::optional<std::filesystem::path> localAppData() {
    const wchar_t* value = ::_wgetenv(L"LOCALAPPDATA");
    return value != nullptr ? std::optional<std::filesystem::path>(value) : std::nullopt;
}

// The first data.dat of the search; without one, the current directory's, whose absence the
// info panel reports.
std::filesystem::path infoTextFile() {
    return mensurator::firstReadableFile(
               mensurator::windowsDataFileCandidates(programDir(), localAppData()))
        .value_or(mensurator::DataFileName);
}

// UTF-8 into a file or a pipe, and into a console whose output code page is UTF-8 (65001);
// any other console gets the ASCII stand-ins, as a POSIX terminal outside a UTF-8 locale.
mensurator::Charset outputCharset(bool forceUtf8) {
    if (forceUtf8 || !isConsole(STD_OUTPUT_HANDLE) || ::GetConsoleOutputCP() == CP_UTF8) {
        return mensurator::Charset::Utf8;
    }
    return mensurator::Charset::Ascii;
}

// The yes-or-no variables whose values are not understood, said on standard error.
void reportEnvironment() {
    for (const std::string& complaint : mensurator::environmentComplaints(environmentLookup)) {
        std::fprintf(stderr, "mensurator: %s\n", complaint.c_str());
    }
}

// A standard handle of the command line, read or written as it is: no text-mode translation,
// so the bytes are the Linux build's, line ends and all.
class HandleStream final : public mensurator::cli::Sink, public mensurator::cli::Source {
  public:
    explicit HandleStream(DWORD standardHandle) : handle_(::GetStdHandle(standardHandle)) {}

    bool write(std::string_view bytes) override {
        while (!bytes.empty()) {
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), MaxChunk));
            DWORD written = 0;
            if (!::WriteFile(handle_, bytes.data(), chunk, &written, nullptr)) {
                error_ = ::GetLastError();
                return false;
            }
            bytes.remove_prefix(written);
        }
        return true;
    }

    std::optional<std::size_t> read(std::span<char> buffer) override {
        const DWORD wanted = static_cast<DWORD>(std::min<std::size_t>(buffer.size(), MaxChunk));
        DWORD got = 0;
        if (!::ReadFile(handle_, buffer.data(), wanted, &got, nullptr)) {
            const DWORD error = ::GetLastError();
            // The writer of a pipe closed it: the end of the input.
            if (error == ERROR_BROKEN_PIPE) {
                return 0;
            }
            error_ = error;
            return std::nullopt;
        }
        return got;
    }

    std::string failure() const override {
        return std::system_category().message(static_cast<int>(error_));
    }

  private:
    static constexpr std::size_t MaxChunk = 1 << 20;
    HANDLE handle_;
    DWORD error_ = 0;
};

int answerOnStandardOutput(const mensurator::cli::CommandLine& line) {
    using namespace mensurator;
    reportEnvironment();
    const TerminalSettings settings =
        settingsWithEnvironment(settingsFromOptions(line.hostOptions), environmentLookup);
    HandleStream in(STD_INPUT_HANDLE);
    HandleStream out(STD_OUTPUT_HANDLE);
    HandleStream err(STD_ERROR_HANDLE);
    return cli::runCommandLine(
        line, HostOptions, {in, out, err, outputCharset(settings.forceUtf8), DataFilePlacesHelp});
}

void runInConsole(const mensurator::TerminalSettings& settings) {
    using namespace mensurator;
    ConsoleSession session(::GetStdHandle(STD_INPUT_HANDLE), !settings.keepTerminalPalette);
    TextScreen screen;
    ConsoleDisplay display(session, screen, Clock::now());
    ConsoleKeyboard keyboard(session, display);
    Console console{screen, keyboard};
    runProgram(console, infoTextFile());
}

}  // namespace

int main() {
    using namespace mensurator;
    const std::vector<std::string> texts = utf8Arguments();
    const std::vector<std::string_view> arguments(texts.begin(), texts.end());
    const cli::CommandLine line = cli::parseCommandLine(arguments, HostOptions);
    if (line.action != cli::Action::RunOnTerminal) {
        return answerOnStandardOutput(line);
    }
    if (!isConsole(STD_INPUT_HANDLE) || !isConsole(STD_OUTPUT_HANDLE)) {
        std::fputs(cli::notATerminalMessage().c_str(), stderr);
        return 1;
    }
    try {
        runInConsole(
            settingsWithEnvironment(settingsFromOptions(line.hostOptions), environmentLookup));
        // Said once the console is handed back: in the program's buffer it would be lost.
        reportEnvironment();
    } catch (const Interrupted&) {
        // As a console program ended by Ctrl+C.
        return static_cast<int>(STATUS_CONTROL_C_EXIT);
    } catch (const std::exception& error) {
        // The session is gone by now, so the message lands in the user's own buffer.
        std::fprintf(stderr, "mensurator: %s\n", error.what());
        return 1;
    }
    return 0;
}
