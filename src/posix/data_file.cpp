/*
 * Builds an ordered list of paths where the info text may lie, then opens the first one that
 * works. The list is made from plain values without touching the disk; only the opening step finds
 * out whether a file is there, so an earlier path wins whenever it can be opened. The
 * installation's directory is worked out separately and comes in through the sources.
 */
#include "posix/data_file.hpp"

#include <stdio.h>

#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>

#include "posix/regular_file.hpp"

namespace mensurator {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view FileName = "data.dat";
constexpr std::string_view ProgramDir = "mensurator";
constexpr std::string_view DefaultDataHome = ".local/share";
constexpr std::string_view DefaultDataDirs = "/usr/local/share:/usr/share";

// An unset or empty variable takes its default.
std::string valueOr(const std::optional<std::string>& value, std::string_view fallback) {
    return value && !value->empty() ? *value : std::string(fallback);
}

void addIfAbsolute(std::vector<fs::path>& candidates, const fs::path& dataDir) {
    if (dataDir.is_absolute()) {
        candidates.push_back(dataDir / ProgramDir / FileName);
    }
}

// A relative XDG_DATA_HOME still wins over HOME here; the caller then drops it, so no home
// directory is searched at all.
std::optional<fs::path> dataHome(const DataFileSources& sources) {
    if (sources.xdgDataHome && !sources.xdgDataHome->empty()) {
        return fs::path(*sources.xdgDataHome);
    }
    if (sources.home && !sources.home->empty()) {
        return fs::path(*sources.home) / DefaultDataHome;
    }
    return std::nullopt;
}

void addDataDirs(std::vector<fs::path>& candidates, const std::string& list) {
    std::string_view rest = list;
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        // Without a colon, substr takes the whole rest. "/a::/b" yields /a, an empty path that is
        // dropped as not absolute, then /b.
        addIfAbsolute(candidates, fs::path(rest.substr(0, colon)));
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
    }
}

// A hole at the file's start (a sparse file) reads as NULs, which show nothing: the file is
// taken from its first data on, or from its end when it holds none.
void passOverLeadingHole(int fd) {
#if defined(SEEK_DATA)
    const off_t data = ::lseek(fd, 0, SEEK_DATA);
    // ENXIO means no data at all, as in an empty file; other errors fall back to reading from the
    // start.
    if (data < 0 && errno == ENXIO) {
        ::lseek(fd, 0, SEEK_END);
    } else if (data < 0) {
        ::lseek(fd, 0, SEEK_SET);
    }
#else
    (void)fd;
#endif
}

}  // namespace

std::vector<fs::path> dataFileCandidates(const DataFileSources& sources) {
    std::vector<fs::path> candidates{fs::path(FileName)};
    if (const auto home = dataHome(sources)) {
        addIfAbsolute(candidates, *home);
    }
    addDataDirs(candidates, valueOr(sources.xdgDataDirs, DefaultDataDirs));
    if (sources.installDataDir) {
        candidates.push_back(*sources.installDataDir / FileName);
    }
    return candidates;
}

std::optional<OpenDataFile> openFirstDataFile(const std::vector<fs::path>& candidates) {
    for (const fs::path& candidate : candidates) {
        const int fd = openRegularFile(candidate);
        if (fd < 0) {
            continue;
        }
        passOverLeadingHole(fd);
        std::FILE* file = ::fdopen(fd, "rb");
        // The stream owns the descriptor only once fdopen succeeds; after a failure it must be
        // closed here or it leaks.
        if (file == nullptr) {
            ::close(fd);
            continue;
        }
        return OpenDataFile{candidate, std::unique_ptr<std::FILE, DataFileCloser>(file)};
    }
    return std::nullopt;
}

std::optional<fs::path> dataDirBesideProgram(const fs::path& fromBinDir) {
#if defined(__linux__)
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (!error && program.has_parent_path()) {
        // /opt/m/bin/prog with ../share/mensurator gives /opt/m/share/mensurator; the ".." is
        // resolved in the text alone.
        return (program.parent_path() / fromBinDir).lexically_normal();
    }
#endif
    (void)fromBinDir;
    return std::nullopt;
}

}  // namespace mensurator
