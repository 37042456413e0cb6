#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>

#include "vt/window_size.hpp"

namespace mensurator {

// The console, taken over for the run: a screen buffer of the program's own made active, in
// an 80x25 window with the cursor hidden; input as key records without line input, echo or
// Ctrl+C processing, with window-size events; the PC's colours in the colour table (unless
// the user keeps the console's own). Everything changed is put back once, on every way out:
// the end of the run, Ctrl+Break, closing the window, logoff and shutdown (the console's
// control handler), an unhandled exception or std::terminate. The colour table is put back
// on the user's buffer too, since a console may share one table among all its buffers.
//
// Writes to the buffer and the give-back hold one lock, so a control handler (which Windows
// runs on a thread of its own) never restores the console in the middle of a frame, and no
// frame is written after it.
class ConsoleSession {
  public:
    // Throws std::system_error when the console cannot be taken (no console, no buffer).
    ConsoleSession(HANDLE input, bool loadPcPalette);
    ~ConsoleSession();
    ConsoleSession(const ConsoleSession&) = delete;
    ConsoleSession& operator=(const ConsoleSession&) = delete;

    HANDLE input() const { return input_; }
    // The program's own buffer; write to it only inside withBuffer.
    HANDLE buffer() const { return buffer_; }
    // The visible window of the program's buffer.
    WindowSize windowSize() const;

    // Runs the write while the console is the program's; false (and nothing run) once it has
    // been given back.
    template <class Write>
    bool withBuffer(Write write) {
        const std::lock_guard lock(mutex_);
        if (!taken_) {
            return false;
        }
        write(buffer_);
        return true;
    }

    // Gives the console back; later calls do nothing.
    void restore();

  private:
    void fitWindow();
    void loadColourTable(HANDLE buffer, const std::array<std::uint32_t, 16>& table);

    HANDLE input_;
    HANDLE userBuffer_ = INVALID_HANDLE_VALUE;
    HANDLE buffer_ = INVALID_HANDLE_VALUE;
    DWORD userInputMode_ = 0;
    std::optional<std::array<std::uint32_t, 16>> userColourTable_;
    std::recursive_mutex mutex_;
    bool taken_ = false;
};

}  // namespace mensurator
