#pragma once

namespace mensurator {

// Whether the descriptor is a Linux virtual console (whatever TERM says).
bool isLinuxVirtualConsole(int fd);

// The live modifier state of the Linux virtual console, the one kind of terminal that tells
// whether Alt is down while no key is pressed. On any other terminal it is unavailable.
class VtShiftState {
  public:
    explicit VtShiftState(int fd);

    bool available() const { return available_; }
    // Either Alt key (right Alt is AltGr in the usual keymaps). False when the state cannot be
    // read; a refusal (not the controlling terminal, no permission) turns the reading off.
    bool altHeld();

  private:
    int fd_;
    bool available_;
};

}  // namespace mensurator
