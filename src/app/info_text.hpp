#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <string>

namespace mensurator {

// The number of lines of data.dat that are read and reachable by scrolling.
inline constexpr int infoCapacity = 112;

// The longest line kept: the longest text the program's 16-bit text lengths can describe. A
// line this long already runs over the whole screen many times; the rest of a longer line is
// skipped up to its line end, so a huge file without line ends cannot fill the memory.
inline constexpr std::size_t InfoLineCapacity = 32767;

// Reading stops after this many bytes of the file: what 112 lines of the longest kept length
// take with their line ends, so all a file can show is read, but a huge one (2 GB of NULs, a
// line without end) costs no more time than that before the first frame.
inline constexpr std::size_t InfoReadLimit =
    static_cast<std::size_t>(infoCapacity) * (InfoLineCapacity + 2);

inline constexpr const char* MissingInfoText = "Data.dat file is missing!";

// The lines of the info text, line 1 first; looked up with itemAt.
using InfoLines = std::array<std::string, infoCapacity>;

// Reads up to infoCapacity lines of the file; lines the file does not have are empty. A line ends
// at a carriage return, and a line feed right after it belongs to that line end; a line feed
// anywhere else is part of the line, and so is a carriage return straight after it. NUL
// bytes are dropped. A file that cannot be opened or read puts MissingInfoText into line 1.
InfoLines loadInfoText(const std::filesystem::path& dataFile);
// The same from a file the caller opened and closes (nullptr when there is none), from where
// it stands: the caller may have passed over NULs at its start.
InfoLines loadInfoText(std::FILE* dataFile);

}  // namespace mensurator
