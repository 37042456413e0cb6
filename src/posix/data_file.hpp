#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mensurator {

// Where the info text may be, as the environment and the build describe it. Plain values, so
// the search can be tried with any of them; the program's start fills them from getenv.
struct DataFileSources {
    std::optional<std::string> xdgDataHome;  // XDG_DATA_HOME
    std::optional<std::string> home;         // HOME
    std::optional<std::string> xdgDataDirs;  // XDG_DATA_DIRS
    // The installation's share/mensurator, found from where the running program is (so the
    // prefix is never compiled in, and a moved tree, a DESTDIR or an unpacked .deb, still
    // finds its own), when that can be told.
    std::optional<std::filesystem::path> installDataDir;
};

// The search below as --help tells it.
inline constexpr std::string_view DataFilePlacesHelp =
    R"(The info panel's text, data.dat, is read from the first of: the current
directory; $XDG_DATA_HOME/mensurator (~/.local/share/mensurator); mensurator/
in each directory of $XDG_DATA_DIRS (/usr/local/share:/usr/share); the
installed share/mensurator.
)";

// The places to look, in order: data.dat in the current directory; then
// $XDG_DATA_HOME/mensurator (default ~/.local/share), each directory of $XDG_DATA_DIRS
// (default /usr/local/share:/usr/share) with mensurator/ added, and the installation's
// share/mensurator. A relative XDG directory is ignored, as the XDG rules say.
std::vector<std::filesystem::path> dataFileCandidates(const DataFileSources& sources);

struct DataFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// A data file found by the search, open for reading.
struct OpenDataFile {
    std::filesystem::path path;
    std::unique_ptr<std::FILE, DataFileCloser> file;
};

// The first candidate that is a regular file this process can open for reading, opened; a
// directory, a FIFO, a device or an unreadable file is passed over, and only a regular file
// is ever opened (see regular_file.hpp). nullopt when there is none.
std::optional<OpenDataFile> openFirstDataFile(const std::vector<std::filesystem::path>& candidates);

// The data directory of the running program's installation: `fromBinDir` (the way from the
// installation's bin/ to its share/mensurator, ../share/mensurator) taken from the program's
// own directory (Linux only, through /proc/self/exe).
std::optional<std::filesystem::path> dataDirBesideProgram(const std::filesystem::path& fromBinDir);

}  // namespace mensurator
