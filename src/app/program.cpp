/*
 * Gets the info text into AppState, clears and paints the screen, then runs the main loop until it
 * returns. The overloads differ in who reads the text and who owns the state, and all end in
 * startAndRun.
 */
#include "app/program.hpp"

#include "app/info_text.hpp"
#include "app/main_loop.hpp"
#include "app/main_screen.hpp"
#include "console/step_screen.hpp"

namespace mensurator {

namespace {

constexpr Colour StartForeground = Colour::Grey;
constexpr Colour StartBackground = Colour::Black;

void startAndRun(Console& console, AppState& state) {
    StepScreen out(console.screen);
    out.setColours(StartForeground, StartBackground);
    out.clearScreen();
    paintMainScreen(console.screen, state.InfoText);
    state.nextInfoLine = info_panel::FirstHiddenLine;
    runMainLoop(console, state);
}

}  // namespace

void runProgram(Console& console, AppState& state, const std::filesystem::path& dataFile) {
    state.InfoText = loadInfoText(dataFile);
    startAndRun(console, state);
}

void runProgram(Console& console, const InfoLines& infoText) {
    AppState state;
    state.InfoText = infoText;
    startAndRun(console, state);
}

void runProgram(Console& console, const std::filesystem::path& dataFile) {
    AppState state;
    runProgram(console, state, dataFile);
}

}  // namespace mensurator
