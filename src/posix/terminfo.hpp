#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vt/capabilities.hpp"

namespace mensurator {

// A compiled terminfo entry (the bytes of a file under /usr/share/terminfo); nullopt when the
// bytes are not one.
std::optional<TerminfoEntry> terminfoFromCompiled(std::string_view compiled);

// The directories that may hold a terminal's entry, in the order ncurses searches them:
// $TERMINFO, ~/.terminfo, each directory of $TERMINFO_DIRS (an empty one stands for the
// system's), then the system's own. Relative ones are kept: ncurses takes them too.
std::vector<std::filesystem::path> terminfoDirectories(const EnvironmentLookup& environment);

// The entry of a terminal name: the first of the directories that holds one, under the
// name's first letter or that letter's code in hexadecimal (the layout on file systems that
// ignore case). A place that cannot be read, is no regular file or holds no entry is passed
// over; nullopt when no place holds one.
std::optional<TerminfoEntry> terminfoFor(const std::string& terminalName,
                                         const std::vector<std::filesystem::path>& directories);

}  // namespace mensurator
