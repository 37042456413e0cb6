#pragma once

#include <chrono>
#include <optional>

#include "console/keyboard.hpp"
#include "posix/display.hpp"
#include "posix/session.hpp"
#include "posix/vt_shift_state.hpp"
#include "vt/key_decoder.hpp"
#include "vt/negotiation.hpp"

namespace mensurator {

// The signal that a control key stands for while the terminal sends it as a byte: Ctrl+C
// (3) interrupts, Ctrl+Z (26) suspends, Ctrl+\ (28) quits, as the terminal driver would.
std::optional<int> jobControlSignalOf(const KeyPress& key);

// The keyboard of the real terminal. Each poll first brings the terminal's picture up to
// date (the program draws between polls), then returns the next key. The program polls
// without pause: the polls of its keyboard flush cost no system call, and after them a poll
// sleeps in poll(2) until input arrives or a timer is due (the blink, a partial key sequence,
// the Linux console's Alt state), so an idle program costs next to nothing. Input is read
// only when poll(2) has seen it.
class TerminalKeyboard final : public Keyboard {
  public:
    TerminalKeyboard(TerminalSession& session, TerminalDisplay& display,
                     Charset encoding = Charset::Utf8,
                     TerminalNegotiation negotiation = TerminalNegotiation(false),
                     EightBitMeta eightBitMeta = EightBitMeta::WhereNoLetterLies);

    KeyPress pollKey() override;
    // A key already decoded, without drawing or sleeping.
    KeyPress takeWaitingKey() override;
    // The Linux console's live shift state; with the kitty protocol the Alt key's own events;
    // elsewhere Alt on its own cannot be seen and this is false.
    bool isAltHeld() override;

  private:
    std::optional<KeyPress> takeKey();
    // The terminal's answers, and what the user asked of the host itself (a repaint).
    void takeReplies();
    void apply(const TerminalNegotiation::Finding& finding);
    // Waits up to the limit (none: until input or a signal) for input or a signal; reads what
    // came. False when the time ran out.
    bool waitForInput(std::optional<std::chrono::milliseconds> limit);
    void readInput();
    void sleepUntilSomethingIsDue();

    TerminalSession& session_;
    TerminalDisplay& display_;
    TerminalNegotiation negotiation_;
    KeyDecoder decoder_;
    VtShiftState vtShiftState_;
    int emptyPolls_ = 0;
    // The Alt state the program saw last; a change on the Linux console ends a sleep.
    bool altSeen_ = false;
};

}  // namespace mensurator
