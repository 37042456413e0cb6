#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace mensurator {

// Where the Windows edition looks for the info text, in order: data.dat in the current
// directory, beside the program (the unzipped folder), then in %LOCALAPPDATA%\mensurator.
// A place that cannot be told (no program path, the variable unset or relative) is left out.
std::vector<std::filesystem::path> windowsDataFileCandidates(
    const std::optional<std::filesystem::path>& programDir,
    const std::optional<std::filesystem::path>& localAppData);

}  // namespace mensurator
