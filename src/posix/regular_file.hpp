#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace mensurator {

// Files the host reads on its own (data.dat, terminfo entries) are opened only when they are
// regular files: opening a FIFO waits for a writer, a device may never end (/dev/zero) or act
// on being opened (a terminal, a tape). The path is looked at first and passed over unopened
// unless it is a regular file; the open never waits and never makes a terminal the
// controlling one, and what was opened is looked at again, so that a FIFO put in its place
// meanwhile is refused too.

// A descriptor of the regular file at `path`, open for reading, or -1.
int openRegularFile(const std::filesystem::path& path) noexcept;

// The whole of the regular file at `path`, when it holds at most `limit` bytes.
std::optional<std::string> readRegularFile(const std::filesystem::path& path, std::size_t limit);

}  // namespace mensurator
