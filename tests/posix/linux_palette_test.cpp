// On the Linux console the PC's palette is loaded at the start (brown is brown there) and the
// console's own palette is back on every way out: Esc, a terminating signal, a suspend; a
// resume loads the PC's again.

#include <gtest/gtest.h>

#include "posix/program_on_pty.hpp"
#include "vt/sequences.hpp"

namespace mensurator {
namespace {

using namespace testing;
using namespace std::chrono_literals;

const std::string MainScreenMark = "Press F1 or ALT for Menu";

struct LinuxConsole : ProgramOnPty {
    explicit LinuxConsole(Parent parent = Parent::None)
        : ProgramOnPty(parent, "linux", LinuxConsoleIdentity) {}
};

// The palette loads and resets in the output, in order: L for a load, R for a reset.
std::string paletteHistory(const std::string& output) {
    std::string history;
    for (std::size_t at = 0; at < output.size(); ++at) {
        if (output.compare(at, LinuxPcPalette.size(), LinuxPcPalette) == 0) {
            history += 'L';
        } else if (output.compare(at, LinuxPaletteReset.size(), LinuxPaletteReset) == 0) {
            history += 'R';
        }
    }
    return history;
}

TEST(LinuxConsolePalette, LoadedAtTheStartAndResetByEsc) {
    LinuxConsole program;
    ASSERT_TRUE(program.waitFor(MainScreenMark, 10s));
    EXPECT_EQ(paletteHistory(program.output()), "L");
    const RaceOutcome outcome = program.endWithEsc(10s);
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(paletteHistory(outcome.output), "LR");
}

TEST(LinuxConsolePalette, ResetBySigterm) {
    LinuxConsole program;
    ASSERT_TRUE(program.waitFor(MainScreenMark, 10s));
    ::kill(program.pid(), SIGTERM);
    const RaceOutcome outcome = program.waitForEnd(10s);
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.status, 128 + SIGTERM);
    EXPECT_EQ(paletteHistory(outcome.output), "LR");
    EXPECT_TRUE(outcome.settingsRestored);
}

TEST(LinuxConsolePalette, ResetBySuspendAndLoadedAgainOnResume) {
    LinuxConsole program(Parent::JobControl);
    ASSERT_TRUE(program.waitFor(MainScreenMark, 10s));
    program.type("\x1a");
    // The shell above resumes the program at once; the resume paints the screen anew.
    ASSERT_TRUE(program.waitFor(std::string(LinuxPaletteReset) + "\x1b[?7h", 10s));
    const RaceOutcome outcome = program.endWithEsc(10s);
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(paletteHistory(outcome.output), "LRLR");
}

}  // namespace
}  // namespace mensurator
