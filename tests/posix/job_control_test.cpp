// Whether a stop would be thrown away, asked from processes placed in sessions and groups the
// way shells, scripts and terminal emulators place the program.

#include "posix/job_control.hpp"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/case_names.hpp"

namespace mensurator {
namespace {

// Where the asking process stands. Each step below the test forks once; the asking process
// is the last.
enum class Place {
    SessionLeader,              // a terminal emulator's child, or `setsid prog`
    OwnJobUnderAShell,          // a job-control shell's job: parent in another group of the session
    InAScriptUnderAShell,       // `sh -c prog` run as a job: the parent shares the group, the
                                // grandparent (the shell) is in another
    InAScriptWithAStrangeName,  // the same, with a script whose name holds ") S 1 ("
    InAScriptOfAnOrphanedGroup,  // `sh -c prog` started without job control: every ancestor
                                 // in the session is in the group
};

constexpr int Discarded = 10;
constexpr int Kept = 11;
constexpr int Broken = 12;

[[noreturn]] void answer() {
    _exit(stopWouldBeDiscarded() ? Discarded : Kept);
}

// Waits for the child and exits with its status: each layer hands the answer up.
[[noreturn]] void passOn(pid_t child) {
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        _exit(Broken);
    }
    _exit(WEXITSTATUS(status));
}

// In a new session (its leader is the "shell"), a job in a group of its own, and in it the
// script, which starts the program in its own group.
[[noreturn]] void scriptUnderAShell(const char* scriptName) {
    setpgid(0, 0);
    if (scriptName != nullptr) {
        prctl(PR_SET_NAME, scriptName);
    }
    const pid_t program = fork();
    if (program < 0) {
        _exit(Broken);
    }
    if (program == 0) {
        answer();
    }
    passOn(program);
}

[[noreturn]] void ask(Place place) {
    if (setsid() < 0) {
        _exit(Broken);
    }
    if (place == Place::SessionLeader) {
        answer();
    }
    const pid_t below = fork();
    if (below < 0) {
        _exit(Broken);
    }
    if (below == 0) {
        switch (place) {
            case Place::OwnJobUnderAShell:
                setpgid(0, 0);
                answer();
            case Place::InAScriptUnderAShell:
                scriptUnderAShell(nullptr);
            case Place::InAScriptWithAStrangeName:
                scriptUnderAShell(") S 1 (");
            case Place::InAScriptOfAnOrphanedGroup:
            case Place::SessionLeader:
                break;
        }
        // The script shares the session leader's group, and so does the program it starts.
        const pid_t program = fork();
        if (program == 0) {
            answer();
        }
        passOn(program);
    }
    passOn(below);
}

struct PlaceCase {
    std::string name;
    Place place;
    bool discarded;
};

class StopDiscarded : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(StopDiscarded, AsTheKernelWouldDecide) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ask(GetParam().place);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_NE(WEXITSTATUS(status), Broken);
    EXPECT_EQ(WEXITSTATUS(status), GetParam().discarded ? Discarded : Kept);
}

INSTANTIATE_TEST_SUITE_P(
    Places, StopDiscarded,
    ::testing::Values(PlaceCase{"SessionLeader", Place::SessionLeader, true},
                      PlaceCase{"OwnJobUnderAShell", Place::OwnJobUnderAShell, false},
                      PlaceCase{"GrandchildInItsParentsGroup", Place::InAScriptUnderAShell, false},
                      PlaceCase{"ParentNamedLikeAStatLine", Place::InAScriptWithAStrangeName,
                                false},
                      PlaceCase{"OrphanedGroup", Place::InAScriptOfAnOrphanedGroup, true}),
    testing::NameOfCase{});

}  // namespace
}  // namespace mensurator
