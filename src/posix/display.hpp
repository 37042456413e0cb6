#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "console/text_screen.hpp"
#include "posix/session.hpp"
#include "vt/frame_renderer.hpp"
#include "vt/idle_policy.hpp"
#include "vt/window_size.hpp"

namespace mensurator {

// Shows the text screen on the terminal: page 0 at the top left of a window of at least
// 80x25, a notice in its place while the window is smaller (the program goes on regardless),
// the blink emulated at the PC's rate, the bells sounded. After a resize, a resume or a
// repaint request it clears the window and paints everything anew. Bells rung while the
// terminal is handed back (a suspend) are dropped, not saved up: a bell answers a key, and
// one that sounds after fg answers nothing the user just did.
class TerminalDisplay {
  public:
    TerminalDisplay(TerminalSession& session, const TextScreen& screen,
                    idle::Clock::time_point blinkOrigin, RenderOptions options = {});

    // Brings the terminal up to date: a frame only when the screen changed or the blink phase
    // turned, the new bells, nothing at all when nothing happened.
    void present(idle::Clock::time_point now);
    // The same at the present moment, with the clock read only when the blink phase can
    // matter: the polls of a quiet program leave it alone.
    void present();
    // The last frame, then the cursor where the program wrote last, ready to be shown.
    void presentFinal(idle::Clock::time_point now);

    // The next frame clears the window and paints everything (the user asked: Ctrl+L).
    void repaintAll() { repaintAll_ = true; }
    // Whether the too-small notice stands in for the screen just now.
    bool showingNotice() const;
    // Frames are wrapped in synchronized updates from now on (the terminal said it has them).
    void useSynchronizedOutput();

    // When the blink phase turns next, while blinking cells are being shown.
    std::optional<idle::Clock::time_point> nextBlinkToggle(idle::Clock::time_point now) const;

  private:
    void takeTerminalEvents();
    void takeNewSize();
    template <class Now>
    void presentAt(Now now);
    bool nothingNewSinceLastFrame() const;
    bool blinkingCellsShown() const;
    void frameInto(bool blinkOn, std::string& out);
    void appendBells(std::string& out);

    TerminalSession& session_;
    const TextScreen& screen_;
    FrameRenderer renderer_;
    idle::Clock::time_point blinkOrigin_;
    WindowSize size_;
    bool repaintAll_ = true;
    std::uint64_t bellsSounded_;
    // What the last frame showed, so that a poll with nothing new costs a compare.
    std::uint64_t framedGeneration_ = 0;
    bool framedBlinkOn_ = true;
    std::string frameBytes_;
};

}  // namespace mensurator
