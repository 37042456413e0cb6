#pragma once

#include <filesystem>

#include "console/console.hpp"
#include "console/shared_state.hpp"

namespace mensurator {

// The info text's file, read from the current directory at start-up.
inline constexpr const char* DataFileName = "data.dat";

// Runs the program from start-up to the Esc that ends it: builds the shared tables, reads the
// info text, paints the main screen and runs the main loop. Returns when the user pressed Esc
// on the main screen; the screen is then left as it stands.
void runProgram(Console& console, SharedState& state,
                const std::filesystem::path& dataFile = DataFileName);

}  // namespace mensurator
