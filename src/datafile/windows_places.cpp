#include "datafile/windows_places.hpp"

namespace mensurator {

namespace {

namespace fs = std::filesystem;

constexpr const char* FileName = "data.dat";
constexpr const char* ProgramDir = "mensurator";

}  // namespace

std::vector<fs::path> windowsDataFileCandidates(const std::optional<fs::path>& programDir,
                                                const std::optional<fs::path>& localAppData) {
    std::vector<fs::path> candidates{fs::path(FileName)};
    if (programDir && !programDir->empty()) {
        candidates.push_back(*programDir / FileName);
    }
    // A relative value would make the place depend on the current directory.
    if (localAppData && localAppData->is_absolute()) {
        candidates.push_back(*localAppData / ProgramDir / FileName);
    }
    return candidates;
}

}  // namespace mensurator
