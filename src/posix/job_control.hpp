#pragma once

namespace mensurator {

// Whether a stop asked for now would be thrown away by the kernel: it discards a stop signal
// with the default action sent to an orphaned process group, one in which no member has a
// parent in another group of the same session (the program is its own session leader, or it
// was started by a terminal emulator, `ssh host prog` or a script that ran without job
// control). Nobody could bring such a process back, so a suspend key then does nothing, as
// the terminal's own suspend character would.
//
// The members looked at are the process and its ancestors in its own group, which covers
// the shells and scripts that start programs; a sibling in the group is not seen. Async-
// signal-safe: the suspend handler asks it too.
bool stopWouldBeDiscarded() noexcept;

}  // namespace mensurator
