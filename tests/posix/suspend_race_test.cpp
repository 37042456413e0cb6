// The real program on a pseudo-terminal, flooded with Ctrl+Z: with nobody to resume it the key
// does nothing; under a job-control parent that resumes it at once, every stop hands the
// terminal back and every resume takes it again. Either way Esc then ends the program with
// status 0, the terminal settings as they were and every mode undone as often as it was set.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "posix/program_on_pty.hpp"

namespace mensurator {
namespace {

using namespace testing;
using namespace std::chrono_literals;

constexpr int CtrlZPresses = 3000;
constexpr std::string_view KittyPush = "\x1b[>27u";

// The two byte strings are searched for literally in the captured output, so they must match what
// the program writes exactly.
struct ModePair {
    const char* name;
    std::string_view on;
    std::string_view off;
};

// "On" means the state the program wants, not the final letter: hiding the cursor and stopping
// autowrap end in l, pasting and focus in h.
constexpr ModePair ModePairs[] = {
    {"hidden cursor", "\x1b[?25l", "\x1b[?25h"},
    {"autowrap off", "\x1b[?7l", "\x1b[?7h"},
    {"meta sends escape saved", "\x1b[?1036s", "\x1b[?1036r"},
    {"bracketed paste", "\x1b[?2004h", "\x1b[?2004l"},
    {"focus events", "\x1b[?1004h", "\x1b[?1004l"},
    {"kitty keyboard flags", KittyPush, "\x1b[<u"},
};

// Equal counts alone would accept an off followed by an on, one of each, which leaves the mode
// set; so the last on must also come before the last off.
void expectModesBalanced(const std::string& output) {
    for (const auto& pair : ModePairs) {
        EXPECT_EQ(count(output, pair.on), count(output, pair.off)) << pair.name;
        // A sequence that never occurs gives npos, the largest value, which is less than nothing:
        // a mode the program never switched on fails here too.
        EXPECT_LT(output.rfind(pair.on), output.rfind(pair.off)) << pair.name << " left on";
    }
    if (const auto opened = output.rfind("\x1b[?2026h"); opened != std::string::npos) {
        EXPECT_LT(opened, output.rfind("\x1b[?2026l")) << "a frame left open";
    }
}

class SuspendFlood : public ::testing::TestWithParam<Parent> {};

TEST_P(SuspendFlood, EscStillEndsTheProgramWithTheTerminalRestored) {
    ProgramOnPty program(GetParam());
    // The flood must wait for the start to finish: in line mode the terminal driver itself turns
    // Ctrl+Z into a stop signal, and the program's own handling of the key would go untested.
    ASSERT_TRUE(program.waitFor(KittyPush, 10s)) << "the program never finished its start";
    const auto floodStart = Clock::now();
    for (int i = 0; i < CtrlZPresses; ++i) {
        program.type("\x1a");
    }
    const auto flood = Clock::now() - floodStart;
    const RaceOutcome outcome = program.endWithEsc(10s);
    // Fatal, unlike the checks after it: the status and settings of a program still running say
    // nothing.
    ASSERT_TRUE(outcome.ended) << "still running " << outcome.escToExit.count() << " ms after Esc";
    EXPECT_EQ(outcome.status, 0);
    EXPECT_TRUE(outcome.settingsRestored);
    expectModesBalanced(outcome.output);
    // Hiding the cursor stands for taking the terminal: 1 is the start alone, 2 the start and one
    // resume. Under job control only a lower bound is checked, since how many of the presses lead
    // to a separate stop depends on timing.
    const auto takes = count(outcome.output, "\x1b[?25l");
    if (GetParam() == Parent::None) {
        EXPECT_EQ(takes, 1u) << "a suspend that nobody can resume handed the terminal back";
    } else {
        EXPECT_GT(takes, 1u) << "no Ctrl+Z ever stopped the program";
    }
    // The times are recorded in the test report but not compared with a limit, as they vary with
    // the machine; only the waits above bound them.
    RecordProperty(
        "flood_ms",
        static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(flood).count()));
    RecordProperty("esc_to_exit_ms", static_cast<int>(outcome.escToExit.count()));
    RecordProperty("takes", static_cast<int>(takes));
    std::printf("flood of %d Ctrl+Z: %lld ms; Esc to exit: %lld ms; terminal taken %zu times\n",
                CtrlZPresses,
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(flood).count()),
                static_cast<long long>(outcome.escToExit.count()), takes);
}

INSTANTIATE_TEST_SUITE_P(Parents, SuspendFlood, ::testing::Values(Parent::None, Parent::JobControl),
                         [](const ::testing::TestParamInfo<Parent>& p) {
                             return std::string(p.param == Parent::None ? "NoJobControlParent"
                                                                        : "JobControlParent");
                         });

}  // namespace
}  // namespace mensurator
