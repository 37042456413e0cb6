#pragma once

#include <chrono>
#include <optional>

#include "console/keyboard.hpp"
#include "terminal/key_decoder.hpp"
#include "terminal/terminal_display.hpp"
#include "terminal/terminal_session.hpp"
#include "terminal/vt_shift_state.hpp"

namespace mensurator {

// The signal that a control key stands for while the terminal sends it as a byte: Ctrl+C
// (3) interrupts, Ctrl+Z (26) suspends, Ctrl+\ (28) quits, as the terminal driver would.
std::optional<int> jobControlSignalOf(const KeyPress& key);

// The keyboard of the real terminal. Each poll first brings the terminal's picture up to
// date (the program draws between polls), then takes what input has arrived and returns the
// next key. The program polls without pause, so after a run of empty polls longer than its
// keyboard flush a poll sleeps until input arrives or a timer is due (the blink, a partial
// key sequence, the Linux console's Alt state), and an idle program costs next to nothing.
class TerminalKeyboard final : public Keyboard {
  public:
    // Longest wait for the terminal's answer to the start-up queries.
    static constexpr std::chrono::milliseconds QueryReplyWait{500};

    TerminalKeyboard(TerminalSession& session, TerminalDisplay& display,
                     InputEncoding encoding = InputEncoding::Utf8);

    // Asks the terminal whether it has the kitty keyboard protocol, waits for its device
    // attributes (or QueryReplyWait), and pushes the kitty flags when it said yes. Keys typed
    // meanwhile are kept.
    void negotiate();

    KeyPress pollKey() override;
    // The Linux console's live shift state; with the kitty protocol the Alt key's own events;
    // elsewhere Alt on its own cannot be seen and this is false.
    bool isAltHeld() override;

  private:
    std::optional<KeyPress> takeKey();
    void takeReplies();
    // Waits up to the timeout (-1: no limit) for input or a signal; reads what came.
    // False when the time ran out.
    bool waitForInput(int timeoutMs);
    void readInput();
    void sleepUntilSomethingIsDue();

    TerminalSession& session_;
    TerminalDisplay& display_;
    KeyDecoder decoder_;
    VtShiftState vtShiftState_;
    int emptyPolls_ = 0;
    bool deviceAttributesSeen_ = false;
    // The Alt state the program saw last; a change on the Linux console ends a sleep.
    bool altSeen_ = false;
};

}  // namespace mensurator
