// The whole program on the in-memory screen, driven by fuzzed keys through the scripted
// keyboard: whatever was typed, a few Esc presses end it cleanly, and the amount never
// outgrows its 15-character field.

#include <filesystem>

#include "app/program.hpp"
#include "console/console.hpp"
#include "console/scripted_keyboard.hpp"
#include "console/text_screen.hpp"
#include "fuzz_check.hpp"
#include "program_keys.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mensurator;
    using namespace mensurator::fuzzing;
    static const std::filesystem::path dataFile =
        std::filesystem::path(MENSURATOR_SOURCE_DIR) / "data.dat";
    FuzzInput input(data, size);
    ScriptedKeyboard script;
    scriptKeys(input, script);
    scriptLeaving(script);
    TextScreen screen;
    WatchingKeyboard keyboard(script, screen);
    Console console{screen, keyboard};
    try {
        runProgram(console, dataFile);
    } catch (const ScriptEnded&) {
        fail("Esc on every screen ends the program");
    }
    return 0;
}
