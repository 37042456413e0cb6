#include "datafile/readable_file.hpp"

#include <fstream>
#include <system_error>

namespace mensurator {

namespace {

namespace fs = std::filesystem;

bool isReadableRegularFile(const fs::path& path) {
    std::error_code error;
    // Checked before opening: opening a FIFO for reading would wait for a writer.
    if (!fs::is_regular_file(path, error)) {
        return false;
    }
    const std::ifstream file(path, std::ios::binary);
    return file.is_open();
}

}  // namespace

std::optional<fs::path> firstReadableFile(const std::vector<fs::path>& candidates) {
    for (const fs::path& candidate : candidates) {
        if (isReadableRegularFile(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace mensurator
