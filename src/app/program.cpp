#include "app/program.hpp"

#include <cstdint>
#include <string>

#include "app/info_text.hpp"
#include "app/main_loop.hpp"
#include "app/main_screen.hpp"
#include "runtime/fault.hpp"
#include "runtime/number_text.hpp"

namespace mensurator {

namespace {

constexpr int StartForeground = 7;
constexpr int StartBackground = 0;

// A digit's text is the last character of the decimal text of its value.
void buildSharedTables(SharedState& state) {
    for (std::int16_t digit = 0; digit <= 9; ++digit) {
        state.HexDigits[static_cast<std::size_t>(digit)] = std::string(1, numberText(digit).back());
    }
    constexpr const char* Letters = "ABCDEF";
    for (int value = 10; value <= 15; ++value) {
        state.HexDigits[static_cast<std::size_t>(value)] = std::string(1, Letters[value - 10]);
    }
    state.entryNames.fill(std::string{});
    state.InfoText.fill(std::string{});
}

}  // namespace

void runProgram(Console& console, SharedState& state, const std::filesystem::path& dataFile) {
    buildSharedTables(state);
    loadInfoText(state, dataFile);
    // From here on a fault abandons only the step that raised it.
    faultPolicy([&] { console.screen.setColours(StartForeground, StartBackground); });
    faultPolicy([&] { console.screen.clearScreen(); });
    paintMainScreen(console.screen, state);
    runMainLoop(console, state);
}

}  // namespace mensurator
