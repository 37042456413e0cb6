#pragma once

#include <cstdint>
#include <optional>

#include "console/text_screen.hpp"
#include "vt/host_clock.hpp"
#include "vt/window_size.hpp"
#include "wincon/console_cells.hpp"
#include "windows/console_session.hpp"

namespace mensurator {

// Shows the text screen in the program's console buffer: page 0 at the top left as console
// cells, only the rows that changed, the blink drawn at the PC's rate, the cursor where the
// screen has it (hidden), the bells sounded; while the window is smaller than 80x25 a notice
// in its place, and everything anew once it fits again.
class ConsoleDisplay {
  public:
    ConsoleDisplay(ConsoleSession& session, const TextScreen& screen,
                   Clock::time_point blinkOrigin);

    // Brings the console up to date; writes nothing when nothing changed.
    void present(Clock::time_point now);
    // The window's size may have changed (a buffer-size event): looked at again, and what it
    // shows painted anew.
    void resized();
    bool showingNotice() const { return !fitsScreen(size_); }
    // When the blink phase turns next, while blinking cells are shown.
    std::optional<Clock::time_point> nextBlinkToggle(Clock::time_point now) const;

  private:
    void showNotice(HANDLE buffer);
    void showFrame(HANDLE buffer, bool blinkOn);
    void clearBuffer(HANDLE buffer);

    ConsoleSession& session_;
    const TextScreen& screen_;
    Clock::time_point blinkOrigin_;
    ConsoleFrame frame_;
    WindowSize size_;
    bool repaintAll_ = true;
    std::uint64_t framedGeneration_ = 0;
    bool framedBlinkOn_ = true;
    std::uint64_t bellsSounded_;
};

}  // namespace mensurator
