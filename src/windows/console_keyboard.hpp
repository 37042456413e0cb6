#pragma once

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>

#include "console/keyboard.hpp"
#include "windows/console_display.hpp"
#include "windows/console_session.hpp"

namespace mensurator {

// Thrown when the user pressed Ctrl+C: the run ends as a console program's does, with the
// console given back. Not a Fault, so the program's fault rule lets it pass.
struct Interrupted {};

// The keyboard of the Windows console: key records become PC keys (wincon/key_event), the
// Alt key's own press and release say whether Alt is held, buffer-size events repaint the
// display. Each poll first brings the display up to date (the program draws between polls).
// The program polls without pause; from the second empty poll after a key a poll sleeps in
// WaitForSingleObject on the input until a record arrives or the blink phase turns, so an
// idle program costs nothing.
class ConsoleKeyboard final : public Keyboard {
  public:
    // Keys beyond this many waiting are dropped, as a full PC keyboard buffer drops them; a
    // held key's repeat count cannot fill the memory.
    static constexpr std::size_t QueueCapacity = 4096;

    ConsoleKeyboard(ConsoleSession& session, ConsoleDisplay& display);

    KeyPress pollKey() override;
    KeyPress takeWaitingKey() override;
    bool isAltHeld() override { return altHeld_; }

  private:
    KeyPress takeQueued();
    void readWaitingRecords();
    void take(const INPUT_RECORD& record);
    void takeKey(const KEY_EVENT_RECORD& key);
    void sleepUntilSomethingIsDue();

    ConsoleSession& session_;
    ConsoleDisplay& display_;
    std::deque<KeyPress> queue_;
    bool altHeld_ = false;
    int emptyPolls_ = 0;
};

}  // namespace mensurator
