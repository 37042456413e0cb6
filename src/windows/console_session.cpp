#include "windows/console_session.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>

#include "console/text_screen.hpp"
#include "wincon/console_cells.hpp"

namespace mensurator {

namespace {

// The session the process-wide handlers give back: Windows calls them with no context.
std::atomic<ConsoleSession*> activeSession{nullptr};
std::terminate_handler previousTerminate = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER previousCrashFilter = nullptr;

void restoreActive() {
    if (ConsoleSession* session = activeSession.load()) {
        session->restore();
    }
}

// Ctrl+Break (Ctrl+C arrives as a key, input processing being off; one sent by another
// program counts as Ctrl+Break), the window closed, logoff, shutdown: the console is given
// back before Windows ends the process.
BOOL WINAPI onConsoleControl(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            restoreActive();
            // As a console program ended by Ctrl+C or Ctrl+Break.
            ::ExitProcess(STATUS_CONTROL_C_EXIT);
        default:
            return FALSE;
    }
}

LONG WINAPI onCrash(EXCEPTION_POINTERS* exception) {
    restoreActive();
    return previousCrashFilter != nullptr ? previousCrashFilter(exception)
                                          : EXCEPTION_CONTINUE_SEARCH;
}

[[noreturn]] void onTerminate() {
    restoreActive();
    if (previousTerminate != nullptr) {
        previousTerminate();
    }
    std::abort();
}

[[noreturn]] void fail(const char* what) {
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), what);
}

constexpr SHORT Columns = TextScreen::Columns;
constexpr SHORT Rows = TextScreen::Rows;

// Key records only: no line input, echo or Ctrl+C processing, no mouse; window-size events;
// QuickEdit off (a click would otherwise start a selection that holds up every write).
constexpr DWORD ProgramInputMode = ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS;

// SetConsoleScreenBufferInfoEx takes the window's right and bottom edges as exclusive,
// though GetConsoleScreenBufferInfoEx reports them inclusive: without this the window
// shrinks by a row and a column with each call.
void setInfo(HANDLE buffer, CONSOLE_SCREEN_BUFFER_INFOEX info) {
    ++info.srWindow.Right;
    ++info.srWindow.Bottom;
    ::SetConsoleScreenBufferInfoEx(buffer, &info);
}

std::optional<CONSOLE_SCREEN_BUFFER_INFOEX> infoOf(HANDLE buffer) {
    CONSOLE_SCREEN_BUFFER_INFOEX info{};
    info.cbSize = sizeof info;
    if (!::GetConsoleScreenBufferInfoEx(buffer, &info)) {
        return std::nullopt;
    }
    return info;
}

std::array<std::uint32_t, 16> tableOf(const CONSOLE_SCREEN_BUFFER_INFOEX& info) {
    std::array<std::uint32_t, 16> table{};
    std::transform(std::begin(info.ColorTable), std::end(info.ColorTable), table.begin(),
                   [](COLORREF colour) { return static_cast<std::uint32_t>(colour); });
    return table;
}

}  // namespace

ConsoleSession::ConsoleSession(HANDLE input, bool loadPcPalette) : input_(input) {
    if (!::GetConsoleMode(input_, &userInputMode_)) {
        fail("reading the console's input mode");
    }
    // The buffer on show now, by a handle of its own: the standard output handle may stand
    // for whichever buffer is active at the time (Wine's does), so it could not switch back.
    userBuffer_ =
        ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
    if (userBuffer_ == INVALID_HANDLE_VALUE) {
        fail("opening the console's active screen buffer");
    }
    buffer_ = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (buffer_ == INVALID_HANDLE_VALUE) {
        ::CloseHandle(userBuffer_);
        fail("creating a console screen buffer");
    }
    fitWindow();
    {
        const std::lock_guard lock(mutex_);
        activeSession.store(this);
        ::SetConsoleCtrlHandler(onConsoleControl, TRUE);
        previousCrashFilter = ::SetUnhandledExceptionFilter(onCrash);
        previousTerminate = std::set_terminate(onTerminate);
        taken_ = true;
        ::SetConsoleMode(input_, ProgramInputMode);
        // Keys typed for the shell before the program started are not the program's.
        ::FlushConsoleInputBuffer(input_);
        if (loadPcPalette) {
            loadColourTable(buffer_, pcColourTable());
        }
        if (!::SetConsoleActiveScreenBuffer(buffer_)) {
            restore();
            fail("showing the program's screen buffer");
        }
        // Shown, then hidden, once the buffer is active: Wine's console keeps the user's
        // buffer's caret on screen across the switch until the cursor's shape changes.
        const CONSOLE_CURSOR_INFO shown{1, TRUE};
        const CONSOLE_CURSOR_INFO hidden{1, FALSE};
        ::SetConsoleCursorInfo(buffer_, &shown);
        ::SetConsoleCursorInfo(buffer_, &hidden);
    }
}

ConsoleSession::~ConsoleSession() {
    restore();
    ::SetConsoleCtrlHandler(onConsoleControl, FALSE);
    ::SetUnhandledExceptionFilter(previousCrashFilter);
    std::set_terminate(previousTerminate);
    activeSession.store(nullptr);
    ::CloseHandle(buffer_);
    ::CloseHandle(userBuffer_);
}

void ConsoleSession::loadColourTable(HANDLE buffer, const std::array<std::uint32_t, 16>& table) {
    const auto user = infoOf(userBuffer_);
    auto ours = infoOf(buffer);
    if (!user || !ours || tableOf(*user) == table) {
        return;
    }
    userColourTable_ = tableOf(*user);
    std::copy(table.begin(), table.end(), std::begin(ours->ColorTable));
    setInfo(buffer, *ours);
}

void ConsoleSession::fitWindow() {
    // The window must lie inside the buffer at every step: a larger window shrinks before
    // the buffer does, a smaller one grows after it.
    const SMALL_RECT screen{0, 0, Columns - 1, Rows - 1};
    ::SetConsoleWindowInfo(buffer_, TRUE, &screen);
    ::SetConsoleScreenBufferSize(buffer_, COORD{Columns, Rows});
    ::SetConsoleWindowInfo(buffer_, TRUE, &screen);
}

WindowSize ConsoleSession::windowSize() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(buffer_, &info)) {
        return {};
    }
    return {info.srWindow.Right - info.srWindow.Left + 1,
            info.srWindow.Bottom - info.srWindow.Top + 1};
}

void ConsoleSession::restore() {
    const std::lock_guard lock(mutex_);
    if (!taken_) {
        return;
    }
    taken_ = false;
    if (userColourTable_) {
        if (auto user = infoOf(userBuffer_)) {
            std::copy(userColourTable_->begin(), userColourTable_->end(),
                      std::begin(user->ColorTable));
            setInfo(userBuffer_, *user);
        }
    }
    ::SetConsoleActiveScreenBuffer(userBuffer_);
    ::SetConsoleMode(input_, userInputMode_);
}

}  // namespace mensurator
