#pragma once

#include <filesystem>

#include "app/app_state.hpp"
#include "app/info_text.hpp"
#include "console/console.hpp"

namespace mensurator {

// The info text's file, read from the current directory at start-up.
inline constexpr const char* DataFileName = "data.dat";

// Runs the program from start-up to the Esc that ends it: reads the info text, paints the
// main screen and runs the main loop. Returns when the user pressed Esc on the main screen;
// the screen is then left as it stands. This is all a host calls.
void runProgram(Console& console, const std::filesystem::path& dataFile = DataFileName);

// The same with the info text already read: a host that must take care over what it opens
// (a FIFO or a device named data.dat) reads it itself, before it takes the terminal.
void runProgram(Console& console, const InfoLines& infoText);

// The same run on application state the caller keeps, so a test can look at it afterwards
// (or while the run is stopped by its script).
void runProgram(Console& console, AppState& state, const std::filesystem::path& dataFile);

}  // namespace mensurator
