// MENSURATOR in the Windows console: the console is taken over for the run, in a screen buffer
// of the program's own, and handed back as it was. With arguments it answers on standard
// output instead (the command line, src/cli), and never touches the console.

#include <windows.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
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

// The exit status of a console program ended by Ctrl+C.
constexpr int InterruptedStatus = static_cast<int>(0xC000013A);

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

int answerOnStandardOutput(const mensurator::cli::CommandLine& line) {
    using namespace mensurator;
    const TerminalSettings settings =
        settingsWithEnvironment(settingsFromOptions(line.hostOptions), environmentLookup);
    return cli::runCommandLine(
        line, HostOptions,
        {std::cout, std::cerr, outputCharset(settings.forceUtf8), DataFilePlacesHelp});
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
    } catch (const Interrupted&) {
        return InterruptedStatus;
    } catch (const std::exception& error) {
        // The session is gone by now, so the message lands in the user's own buffer.
        std::fprintf(stderr, "mensurator: %s\n", error.what());
        return 1;
    }
    return 0;
}
