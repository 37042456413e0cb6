// The real program on a pty in hostile environments, as a table: data files that are FIFOs,
// devices or 2 GB of nothing; terminfo entries that are FIFOs, large, padded or behind
// unreadable places; TERM unset, empty, huge or full of escapes; HOME and the XDG variables
// unreadable or huge; standard streams closed or redirected; a terminal that answers late,
// twice, split, garbled or never, or stops reading; signals that end the process, and storms
// of them. Each case: the exit status, the time to exit, the user's terminal settings and
// every mode back as they were, and nothing from the environment on the terminal unescaped.
// Each case's figures are printed as a row of a table.

#include <signal.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "posix/hostile_program.hpp"
#include "posix/scratch_tree.hpp"
#include "support/case_names.hpp"

namespace mensurator {
namespace {

namespace fs = std::filesystem;
using testing::Answers;
using testing::Ending;
using testing::HostileProgram;
using testing::Launch;
using testing::ScratchTree;
using testing::Streams;
using namespace std::chrono_literals;

// Long enough that a program that hangs is told from one that is slow under load.
constexpr auto StartLimit = 20s;
// Passed to waitForEnd; a program still running after it leaves Ending::ended false, which fails
// the case instead of hanging the suite.
constexpr auto EndLimit = 20s;

// The test body compares against MainScreen alone: Refused and NotATerminal both skip the wait,
// the storm and the action, and go straight to waiting for the end.
enum class Start { MainScreen, Refused, NotATerminal };

// What ends the program once its main screen is up.
struct Action {
    // Esc types a lone ESC on the main screen. Signal kills at once. StallThenSignal first stops
    // reading until the program blocks in a write, so the signal finds it stuck there.
    enum class Kind { Esc, Signal, StallThenSignal } kind = Kind::Esc;
    int signal = 0;
    // Signals sent first, in turn, `stormRounds` times over (a storm), before the action.
    std::vector<int> storm;
    // Zero, the default, makes storm() do nothing, so the test can call it for every case that
    // reaches the main screen.
    int stormRounds = 0;
};

// The defaults describe the ordinary run: prompt answers, the main screen reached, Esc typed, exit
// status 0. The builders below change just the fields in which a case differs.
struct HostileCase {
    const char* name = "";
    // The environment; nullopt where it cannot be made here (the case is skipped).
    std::function<std::optional<Launch>(ScratchTree&)> prepare;
    Answers answers = Answers::Prompt;
    Start start = Start::MainScreen;
    Action action;
    int status = 0;
    std::vector<std::string> shown;     // must reach the terminal
    std::vector<std::string> notShown;  // must not
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// HostileCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const HostileCase& hostile, std::ostream* out) {
    *out << hostile.name;
}

// What no case may ever send: an OSC, a DCS, an APC (a title, a clipboard, a passthrough),
// or terminfo's padding.
const std::vector<std::string> NeverSent = {"\x1b]", "\x1bP", "\x1b_", "$<"};

// The variables given here are laid over the base set of HostileProgram (PATH, TERM, LC_ALL,
// HOME); a nullopt value removes one, and a variable not named keeps its base value.
Launch inDirectory(const fs::path& directory,
                   std::map<std::string, std::optional<std::string>> environment = {}) {
    Launch launch;
    launch.directory = directory;
    launch.environment = std::move(environment);
    return launch;
}

Launch plain(ScratchTree& tree) {
    return inDirectory(tree.directory("run"));
}

Launch withEnvironment(ScratchTree& tree,
                       std::map<std::string, std::optional<std::string>> environment) {
    return inDirectory(tree.directory("run"), std::move(environment));
}

Launch withStreams(ScratchTree& tree, Streams streams) {
    Launch launch = plain(tree);
    launch.streams = streams;
    return launch;
}

// A data.dat of a given kind in the working directory.
std::function<Launch(ScratchTree&)> dataFile(
    const std::function<void(ScratchTree&, fs::path)>& make) {
    // The maker is captured by value because the returned function runs later, inside the test,
    // when the argument passed to dataFile is gone. The path is relative to the scratch tree and
    // lies in "run", the directory plain() makes the working directory.
    return [make](ScratchTree& tree) {
        make(tree, "run/data.dat");
        return plain(tree);
    };
}

std::string repeated(std::string_view part, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) {
        text += part;
    }
    return text;
}

// A terminfo entry for TERM=mensurator-big of over 8 KB: xterm-256color with long function
// keys and a few hundred extensions; nullopt without tic.
std::optional<fs::path> largeEntryIn(ScratchTree& tree) {
    // The shell's status is nonzero when tic is not found; the output is discarded so that it does
    // not break into the printed table.
    if (std::system("command -v tic >/dev/null 2>&1") != 0) {
        return std::nullopt;
    }
    std::string source = "mensurator-big|an entry over 8 KB,\n";
    // Each value is ESC, "[", the key number, ";", 49 ones and "~". With the closing NUL that is
    // 55 bytes for keys 0 to 9 and 56 for 10 to 63, so 3,574 bytes of strings in the compiled
    // entry.
    for (int key = 0; key < 64; ++key) {
        source += "  kf" + std::to_string(key) + "=\\E[" + std::to_string(key) + ";" +
                  std::string(49, '1') + "~,\n";
    }
    for (int extra = 1; extra <= 270; ++extra) {
        source += "  Xa" + std::to_string(extra) + "=\\E[" + std::to_string(extra) + "m,\n";
    }
    // What stands before "use=" takes precedence over the inherited entry, so the long function
    // keys replace those of xterm-256color while everything else is taken from it.
    source += "  use=xterm-256color,\n";
    const fs::path file = tree.file("big.src", source);
    const fs::path into = tree.directory("ti");
    // The -x option makes tic keep the Xa extensions, which are not standard capabilities and
    // would otherwise be dropped; -o puts the result into the scratch tree instead of the user's
    // own terminfo directory.
    const std::string command =
        "tic -x -o '" + into.string() + "' '" + file.string() + "' >/dev/null 2>&1";
    // The order matters: file_size throws when the file does not exist, so it is asked only once
    // tic has succeeded. The entry lies under the first letter of its name, hence "m". An entry of
    // 4096 bytes or fewer also gives nullopt, which skips the case.
    if (std::system(command.c_str()) != 0 || fs::file_size(into / "m" / "mensurator-big") <= 4096) {
        return std::nullopt;
    }
    return into;
}

Action bySignal(int sig) {
    Action action;
    action.kind = Action::Kind::Signal;
    action.signal = sig;
    return action;
}
Action stalledThenSignal(int sig) {
    Action action = bySignal(sig);
    action.kind = Action::Kind::StallThenSignal;
    return action;
}
// The kind stays Esc, so the program has to survive the whole storm and still react to a key; its
// cases expect status 0.
Action stormThenEsc(std::vector<int> storm, int rounds) {
    Action action;
    action.storm = std::move(storm);
    action.stormRounds = rounds;
    return action;
}
Action stormThenSignal(std::vector<int> storm, int rounds, int sig) {
    Action action = bySignal(sig);
    action.storm = std::move(storm);
    action.stormRounds = rounds;
    return action;
}

// Searched for in the raw bytes sent to the terminal, so it matches only if the program sends the
// text in one run, with no cursor movement or colour change inside it.
constexpr const char* Missing = "Data.dat file is missing!";

HostileCase named(const char* name, std::function<std::optional<Launch>(ScratchTree&)> prepare) {
    HostileCase c;
    c.name = name;
    c.prepare = std::move(prepare);
    return c;
}

// Ending::status gives 128 plus the signal for a process ended by one: SIGTERM is 15, so that case
// expects 143.
HostileCase endingSignal(const char* name, int sig) {
    HostileCase c = named(name, plain);
    c.action = bySignal(sig);
    c.status = 128 + sig;
    return c;
}

// The garbled and doubled answers must not be taken for keys: the program still has to be running
// when the test types Esc, and then exit with status 0.
HostileCase answering(const char* name, Answers answers) {
    HostileCase c = named(name, plain);
    c.answers = answers;
    return c;
}

HostileCase running(const char* name, std::function<std::optional<Launch>(ScratchTree&)> prepare,
                    std::vector<std::string> shown = {}) {
    HostileCase c = named(name, std::move(prepare));
    c.shown = std::move(shown);
    return c;
}

// The variables are copied into the lambda because prepare runs long after this call returns. The
// pair shown and notShown can pin down a cut: for a TERM of 4,096 letters v, the terminal must
// show 40 of them in quotes followed by "...", and never 41 in a row.
HostileCase refused(const char* name,
                    const std::map<std::string, std::optional<std::string>>& variables,
                    std::vector<std::string> shown, std::vector<std::string> notShown = {}) {
    HostileCase c =
        named(name, [variables](ScratchTree& tree) { return withEnvironment(tree, variables); });
    c.start = Start::Refused;
    c.status = 1;
    c.shown = std::move(shown);
    c.notShown = std::move(notShown);
    return c;
}

// The message is looked for on the terminal even when standard output is a file, so there it has
// to arrive by another stream, such as standard error.
HostileCase notATerminal(const char* name, Streams streams) {
    HostileCase c =
        named(name, [streams](ScratchTree& tree) { return withStreams(tree, streams); });
    c.start = Start::NotATerminal;
    c.status = 1;
    c.shown = {"must be a terminal"};
    return c;
}

HostileCase acted(const char* name, Action action, int status) {
    HostileCase c = named(name, plain);
    c.action = std::move(action);
    c.status = status;
    return c;
}

// Built once, on the first call, and handed out by reference. The position in the list has no
// meaning, but the names do: they become the names of the tests.
const std::vector<HostileCase>& cases() {
    static const std::vector<HostileCase> all = {
        // The data file.
        running("data.dat a FIFO",
                dataFile([](ScratchTree& tree, const fs::path& at) { tree.fifo(at); }), {Missing}),
        running("data.dat a link to /dev/zero", dataFile([](ScratchTree& tree, const fs::path& at) {
                    tree.symlink(at, "/dev/zero");
                }),
                {Missing}),
        running(
            "data.dat a link to a terminal",
            dataFile([](ScratchTree& tree, const fs::path& at) { tree.symlink(at, "/dev/tty"); }),
            {Missing}),
        running("data.dat 64 GB of nothing", dataFile([](ScratchTree& tree, const fs::path& at) {
                    // Resizing the empty file gives it a length of 68,719,476,736 zero bytes
                    // without writing them. No text is expected, so the case asks for the main
                    // screen and a normal exit within the limits.
                    fs::resize_file(tree.file(at, ""), 64ULL << 30);
                })),
        // Terminfo.
        running("TERM=vt220 in the C locale",
                [](ScratchTree& tree) {
                    return withEnvironment(tree, {{"TERM", "vt220"}, {"LC_ALL", "C"}});
                }),
        running("an entry of over 8 KB",
                [](ScratchTree& tree) -> std::optional<Launch> {
                    const auto entries = largeEntryIn(tree);
                    if (!entries) {
                        return std::nullopt;
                    }
                    return withEnvironment(
                        tree, {{"TERM", "mensurator-big"}, {"TERMINFO", entries->string()}});
                }),
        running("the entry in TERMINFO a FIFO",
                [](ScratchTree& tree) {
                    // Terminfo directories file an entry under its first letter, so this is where
                    // the base TERM, xterm-256color, is looked up. An ordinary open for reading of
                    // a FIFO without a writer blocks, which would show up as a missing main
                    // screen.
                    tree.fifo("ti/x/xterm-256color");
                    return withEnvironment(tree, {{"TERMINFO", (tree.root() / "ti").string()}});
                }),
        running("the entry in ~/.terminfo a FIFO",
                [](ScratchTree& tree) {
                    tree.fifo("home/.terminfo/x/xterm-256color");
                    return withEnvironment(tree, {{"HOME", (tree.root() / "home").string()}});
                }),
        running("HOME=/dev/null",
                [](ScratchTree& tree) {
                    // A path such as /dev/null/.terminfo cannot be opened, since /dev/null is not
                    // a directory; the next case does the same with a regular file.
                    return withEnvironment(tree, {{"HOME", "/dev/null"}});
                }),
        running("HOME a file",
                [](ScratchTree& tree) {
                    return withEnvironment(
                        tree, {{"HOME", tree.file("home-file", "not a directory").string()}});
                }),
        running("HOME unreadable",
                [](ScratchTree& tree) {
                    const fs::path home = tree.directory("home");
                    fs::permissions(home, fs::perms::none);
                    Launch launch = withEnvironment(tree, {{"HOME", home.string()}});
                    // Root passes over permission bits, so a test run as root has its child switch
                    // to an unprivileged user. Run by anyone else, the flag changes nothing and
                    // the empty permissions already shut out the owner.
                    launch.asNobody = true;
                    return launch;
                }),
        running("XDG_DATA_HOME unreadable",
                [](ScratchTree& tree) {
                    const fs::path data = tree.directory("data");
                    fs::permissions(data, fs::perms::none);
                    Launch launch = withEnvironment(tree, {{"XDG_DATA_HOME", data.string()}});
                    launch.asNobody = true;
                    return launch;
                }),
        running("a file among TERMINFO_DIRS",
                [](ScratchTree& tree) {
                    // The closing colon leaves an empty last item, which by terminfo convention
                    // stands for the system's default location, so the entry can still be found
                    // after the file is passed over.
                    return withEnvironment(
                        tree, {{"TERMINFO_DIRS", tree.file("dirs-file", "x").string() + ":"}});
                }),
        running("HOME of 4 KB",
                [](ScratchTree& tree) {
                    return withEnvironment(tree, {{"HOME", "/" + std::string(4096, 'h')}});
                }),
        running("XDG_DATA_HOME of 4 KB",
                [](ScratchTree& tree) {
                    return withEnvironment(tree, {{"XDG_DATA_HOME", "/" + repeated("d/", 2048)}});
                }),
        // Near the longest value a variable may have (128 KB on Linux).
        running("XDG_DATA_DIRS of 8,000 directories",
                [](ScratchTree& tree) {
                    // One item is 15 characters, so the value is 120,000 bytes, under the 131,072
                    // that Linux allows for one string. A longer item or a higher count could make
                    // execve fail before the program starts.
                    return withEnvironment(tree,
                                           {{"XDG_DATA_DIRS", repeated("/nowhere/share:", 8000)}});
                }),
        // TERM.
        refused("TERM unset", {{"TERM", std::nullopt}}, {"TERM is not set"}),
        refused("TERM empty", {{"TERM", ""}}, {"TERM is not set"}),
        refused("TERM of 4 KB", {{"TERM", std::string(4096, 'v')}},
                {"\"" + std::string(40, 'v') + "\"..."}, {std::string(41, 'v')}),
        refused("TERM with escapes", {{"TERM", "x\x1b[2J\x1b]2;PWNED\a\x1b[31m"}},
                {"\\x1B[2J\\x1B]2;PWNED\\x07\\x1B[31m"}, {"\x1b[2J", "PWNED\a", "\x1b[31m"}),
        // The standard streams.
        notATerminal("standard input closed", Streams::NoInput),
        notATerminal("standard input from /dev/null", Streams::InputFile),
        notATerminal("standard output to a file", Streams::OutputFile),
        running("standard error closed",
                [](ScratchTree& tree) { return withStreams(tree, Streams::NoErrorStream); }),
        // The terminal's answers.
        answering("answers never sent", Answers::Never),
        answering("answers late", Answers::Late),
        answering("answers twice", Answers::Twice),
        answering("an answer split after its ESC", Answers::SplitAfterEsc),
        answering("answers a byte at a time", Answers::ByteByByte),
        answering("answers with a wrong final byte", Answers::WrongFinal),
        answering("answers in 8-bit CSI", Answers::EightBitCsi),
        answering("answers of 300 digits", Answers::Overlong),
        // Signals.
        endingSignal("SIGTERM", SIGTERM),
        endingSignal("SIGHUP", SIGHUP),
        endingSignal("SIGUSR1", SIGUSR1),
        endingSignal("SIGUSR2", SIGUSR2),
        endingSignal("SIGALRM", SIGALRM),
        endingSignal("SIGPIPE", SIGPIPE),
        endingSignal("SIGXCPU", SIGXCPU),
        endingSignal("SIGVTALRM", SIGVTALRM),
        acted("a terminal that stops reading, then SIGTERM", stalledThenSignal(SIGTERM),
              128 + SIGTERM),
        acted("a terminal that stops reading, then SIGHUP", stalledThenSignal(SIGHUP),
              128 + SIGHUP),
        acted("a terminal that stops reading, then SIGINT", stalledThenSignal(SIGINT),
              128 + SIGINT),
        acted("a storm of resizes", stormThenEsc({SIGWINCH}, 2000), 0),
        acted("a storm of stops and continues", stormThenEsc({SIGTSTP, SIGCONT, SIGWINCH}, 500), 0),
        acted("a storm of resizes, then SIGTERM",
              stormThenSignal({SIGWINCH, SIGCONT}, 1000, SIGTERM), 128 + SIGTERM),
        acted("a storm of SIGTERM", stormThenSignal({SIGTERM}, 50, SIGTERM), 128 + SIGTERM),
    };
    return all;
}

class HostileEnvironment : public ::testing::TestWithParam<HostileCase> {};

// Types Down and Up until the program, drawing the scrolls, blocks in a write.
bool stall(HostileProgram& program) {
    // Reading has to stop first: as long as the emulator drains the output, the terminal's buffer
    // does not fill and the write does not block.
    program.stopReading();
    const auto giveUp = testing::Clock::now() + 20s;
    while (testing::Clock::now() < giveUp) {
        // Down and Up cancel out, so the keys can be repeated without end. One round is 120 bytes;
        // what the terminal cannot take while reading is stopped is dropped by type().
        for (int i = 0; i < 20; ++i) {
            program.type("\x1b[B\x1b[A");
        }
        // With reading stopped this reads nothing; it sends due answers and gives the program up
        // to 20 ms to draw.
        program.pump(20ms);
        if (program.blockedInWrite()) {
            return true;
        }
    }
    return false;
}

// Pending standard signals of one kind merge, so the program may see fewer than were sent; the
// number of rounds is an upper bound on deliveries.
void storm(HostileProgram& program, const Action& action) {
    for (int round = 0; round < action.stormRounds; ++round) {
        for (const int sig : action.storm) {
            ::kill(program.pid(), sig);
        }
        // Rounds 0, 50, 100 and so on read the output, 40 times in a storm of 2,000 rounds, so
        // that redraws do not fill the terminal and turn the storm into a stall.
        if (round % 50 == 0) {
            program.pump(1ms);
        }
    }
}

TEST_P(HostileEnvironment, EndsWellWithTheTerminalAsItWas) {
    const HostileCase& c = GetParam();
    // Declared before the program and therefore destroyed after it, so the working directory and
    // the files outlast the HostileProgram object.
    ScratchTree tree("hostile");
    const std::optional<Launch> launch = c.prepare(tree);
    if (!launch) {
        GTEST_SKIP() << "tic is not installed, so no large entry can be made";
    }
    // Taken before the program is launched, so the time to the first frame includes the start of
    // the process.
    const auto started = testing::Clock::now();
    HostileProgram program(*launch, c.answers);
    std::chrono::milliseconds toFirstFrame{};
    if (c.start == Start::MainScreen) {
        ASSERT_TRUE(program.waitFor(HostileProgram::MainScreenMark, StartLimit))
            << "no main screen; the program wrote: " << program.output().substr(0, 400);
        toFirstFrame =
            std::chrono::duration_cast<std::chrono::milliseconds>(testing::Clock::now() - started);
        // A lone ESC typed while answers are still being sent could be read as the start of one.
        // This waits until no answer is pending and the output has been quiet for 300 ms, or until
        // 10 seconds are over.
        program.waitUntilAnswered(10s);
        ASSERT_FALSE(program.hasEnded()) << "the start ended the program";
        storm(program, c.action);
        switch (c.action.kind) {
            case Action::Kind::Esc:
                program.type("\x1b");
                break;
            case Action::Kind::Signal:
                ::kill(program.pid(), c.action.signal);
                break;
            case Action::Kind::StallThenSignal:
                // blockedInWrite() reads this file of the child; on a system without it, stall()
                // could never succeed, so the case is skipped instead of failed.
                if (!fs::exists("/proc/self/syscall")) {
                    GTEST_SKIP() << "no /proc/PID/syscall to tell a blocked write by";
                }
                ASSERT_TRUE(stall(program)) << "the program never blocked in a write";
                ::kill(program.pid(), c.action.signal);
                break;
        }
    }
    // After a stall, reading resumes only once the program has ended or the limit has passed, so
    // it must manage to end while nobody takes its output. The rest is then drained, which the
    // checks on modes and text below rely on.
    const Ending ending = program.waitForEnd(EndLimit);
    // Printed before the assertions so that a failing case gets its row too. The two times are in
    // milliseconds; the first stays 0 for cases that do not wait for the main screen.
    std::printf("| %s | %d | %lld | %lld | %s | %s |\n", c.name, ending.status,
                static_cast<long long>(toFirstFrame.count()),
                static_cast<long long>(ending.took.count()), ending.settingsRestored ? "yes" : "NO",
                ending.modesLeft.empty() ? "yes" : "NO");
    // Fatal, because the status, settings and modes say nothing about the end of a program that is
    // still running. The checks after it are not fatal, so one run reports all that is wrong.
    ASSERT_TRUE(ending.ended) << "the program did not end";
    EXPECT_EQ(ending.status, c.status);
    EXPECT_TRUE(ending.settingsRestored) << "the terminal settings were not put back";
    EXPECT_EQ(ending.modesLeft, "");
    const std::string& written = program.output();
    for (const std::string& text : c.shown) {
        EXPECT_NE(written.find(text), std::string::npos) << "never shown: " << text;
    }
    for (const std::string& text : c.notShown) {
        EXPECT_EQ(written.find(text), std::string::npos) << "sent: " << text;
    }
    // Checked in every case that gets this far, whatever its own lists say: a new case needs no
    // entry for these sequences.
    for (const std::string& text : NeverSent) {
        EXPECT_EQ(written.find(text), std::string::npos) << "sent: " << text;
    }
}

// Googletest demands distinct parameter names, so two cases must still differ after identifierOf
// has converted their names.
INSTANTIATE_TEST_SUITE_P(Cases, HostileEnvironment, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<HostileCase>& hostile) {
                             // The table's names hold spaces, slashes and commas, while a test
                             // name may consist only of letters, digits and underscores.
                             return testing::identifierOf(hostile.param.name);
                         });

}  // namespace
}  // namespace mensurator
