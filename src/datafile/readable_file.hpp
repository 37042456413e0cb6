#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace mensurator {

// The first candidate that is a regular file this process can open for reading; a directory,
// a FIFO or an unreadable file is passed over. nullopt when there is none.
std::optional<std::filesystem::path> firstReadableFile(
    const std::vector<std::filesystem::path>& candidates);

}  // namespace mensurator
