/*
 * Draws the text screen into the session's buffer when its generation, its bell count, a resize or
 * the blink phase calls for it. present decides, records what it is about to handle, then either
 * puts up the notice or writes the rows the frame reports as changed. The window size is read only
 * at construction and in resized, which paints nothing itself: the next present does.
 */
#include "windows/console_display.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "vt/idle_policy.hpp"

namespace mensurator {

namespace {

constexpr int Columns = TextScreen::Columns;
constexpr WORD BlankAttributes = 0x07;

bool hasBlinkingCells(const TextScreen& screen) {
    const TextScreen::Page& page = screen.page(0);
    return std::any_of(page.begin(), page.end(),
                       [](const Cell& cell) { return blinksInAttribute(cell.attr); });
}

std::vector<CHAR_INFO> charInfosOf(const ConsoleFrame::Cells& cells, ConsoleFrame::RowRun run) {
    std::vector<CHAR_INFO> infos;
    infos.reserve(static_cast<std::size_t>((run.last - run.first + 1) * Columns));
    // With 80 columns, rows 3 to 4 are the cells from 240 up to, but not including, 400.
    const auto first = static_cast<std::size_t>(run.first * Columns);
    const auto end = static_cast<std::size_t>((run.last + 1) * Columns);
    for (std::size_t at = first; at < end; ++at) {
        CHAR_INFO info{};
        info.Char.UnicodeChar = static_cast<WCHAR>(cells[at].character);
        info.Attributes = cells[at].attributes;
        infos.push_back(info);
    }
    return infos;
}

}  // namespace

// Bells counted before the display existed are taken as sounded. repaintAll_ starts true, so the
// first present paints everything.
ConsoleDisplay::ConsoleDisplay(ConsoleSession& session, const TextScreen& screen,
                               Clock::time_point blinkOrigin)
    : session_(session),
      screen_(screen),
      blinkOrigin_(blinkOrigin),
      size_(session.windowSize()),
      bellsSounded_(screen.bellCount()) {}

void ConsoleDisplay::resized() {
    size_ = session_.windowSize();
    repaintAll_ = true;
}

void ConsoleDisplay::clearBuffer(HANDLE buffer) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(buffer, &info)) {
        return;
    }
    // The fills run on across line ends, so one count from the top left covers the whole buffer,
    // including any part outside the text screen.
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    DWORD written = 0;
    ::FillConsoleOutputCharacterW(buffer, L' ', cells, COORD{0, 0}, &written);
    ::FillConsoleOutputAttribute(buffer, BlankAttributes, cells, COORD{0, 0}, &written);
}

void ConsoleDisplay::showNotice(HANDLE buffer) {
    clearBuffer(buffer);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ::GetConsoleScreenBufferInfo(buffer, &info);
    for (const PlacedLine& line : tooSmallNoticePlaced(size_)) {
        const std::wstring text(line.text.begin(), line.text.end());  // ASCII
        // The notice is placed from 1 within the window, the console counts from 0 within the
        // buffer, and the window may be scrolled: column 5 with Left at 10 is buffer column 14.
        const COORD at{static_cast<SHORT>(info.srWindow.Left + line.column - 1),
                       static_cast<SHORT>(info.srWindow.Top + line.row - 1)};
        DWORD written = 0;
        ::WriteConsoleOutputCharacterW(buffer, text.data(), static_cast<DWORD>(text.size()), at,
                                       &written);
    }
}

void ConsoleDisplay::showFrame(HANDLE buffer, bool blinkOn) {
    for (const ConsoleFrame::RowRun run : frame_.update(screen_, blinkOn)) {
        const std::vector<CHAR_INFO> infos = charInfosOf(frame_.cells(), run);
        // The size describes the infos array, while the region gives the target in the buffer with
        // both edges included. The call writes the region back, so it cannot be const.
        const COORD size{static_cast<SHORT>(Columns), static_cast<SHORT>(run.last - run.first + 1)};
        SMALL_RECT region{0, static_cast<SHORT>(run.first), static_cast<SHORT>(Columns - 1),
                          static_cast<SHORT>(run.last)};
        ::WriteConsoleOutputW(buffer, infos.data(), size, COORD{0, 0}, &region);
    }
    // A cursor column past the right edge is held at the last column, so the position stays within
    // the row.
    const int column = std::min(screen_.cursorColumn(), Columns);
    CONSOLE_CURSOR_INFO cursor{};
    if (::GetConsoleCursorInfo(buffer, &cursor) && cursor.bVisible) {
        cursor.bVisible = FALSE;
        ::SetConsoleCursorInfo(buffer, &cursor);
    }
    ::SetConsoleCursorPosition(
        buffer, COORD{static_cast<SHORT>(column - 1), static_cast<SHORT>(screen_.cursorRow() - 1)});
}

void ConsoleDisplay::present(Clock::time_point now) {
    const bool blinkOn = idle::blinkOnAt(blinkOrigin_, now);
    const bool nothingNew = !repaintAll_ && screen_.generation() == framedGeneration_ &&
                            screen_.bellCount() == bellsSounded_;
    // The phase is compared first, so the page is scanned for blinking cells only when the phase
    // has turned. On this return framedBlinkOn_ keeps the phase last drawn.
    if (nothingNew && (blinkOn == framedBlinkOn_ || !hasBlinkingCells(screen_))) {
        return;
    }
    // Copied before the flag is cleared, because the drawing below still needs to know.
    const bool repaint = repaintAll_;
    repaintAll_ = false;
    framedGeneration_ = screen_.generation();
    framedBlinkOn_ = blinkOn;
    const std::uint64_t bells = screen_.bellCount() - bellsSounded_;
    bellsSounded_ = screen_.bellCount();
    session_.withBuffer([&](HANDLE buffer) {
        if (!fitsScreen(size_)) {
            // The notice is drawn once per resize. Screen changes made meanwhile count as framed
            // without being drawn; the repaint that resized asks for brings them in once the
            // window fits.
            if (repaint) {
                showNotice(buffer);
            }
        } else {
            if (repaint) {
                clearBuffer(buffer);
                // Must go with the clearing: otherwise rows equal to the held picture would not be
                // written and would stay blank.
                frame_.invalidate();
            }
            showFrame(buffer, blinkOn);
        }
        // Sounded with the notice up as well. A count of 7 with 5 already sounded gives two bells.
        for (std::uint64_t bell = 0; bell < bells; ++bell) {
            DWORD written = 0;
            ::WriteConsoleW(buffer, L"\a", 1, &written, nullptr);
        }
    });
}

std::optional<Clock::time_point> ConsoleDisplay::nextBlinkToggle(Clock::time_point now) const {
    // The notice does not blink, so no wake-up is needed for it.
    if (!fitsScreen(size_) || !hasBlinkingCells(screen_)) {
        return std::nullopt;
    }
    return idle::nextBlinkToggle(blinkOrigin_, now);
}

}  // namespace mensurator
