#pragma once

#include <cstddef>
#include <filesystem>

#include "console/shared_state.hpp"

namespace mensurator {

// The number of lines of data.dat that are read and reachable by scrolling.
inline constexpr int infoCapacity = 112;

// The longest line kept: the longest text the program's 16-bit text lengths can describe. A
// line this long already runs over the whole screen many times; the rest of a longer line is
// skipped up to its line end, so a huge file without line ends cannot fill the memory.
inline constexpr std::size_t InfoLineCapacity = 32767;

inline constexpr const char* MissingInfoText = "Data.dat file is missing!";

// Reads up to infoCapacity lines of the file into InfoText slots 1 to 112. A line ends at a
// carriage return, and a line feed right after it belongs to that line end; a line feed
// anywhere else is part of the line, and so is a carriage return straight after it. NUL
// bytes are dropped. A file that cannot be opened or read puts MissingInfoText into line 1.
void loadInfoText(SharedState& state, const std::filesystem::path& dataFile);

}  // namespace mensurator
