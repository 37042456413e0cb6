// The real program on a pseudo-terminal of 80x25 (TERM=xterm-256color), played by this
// benchmark as the terminal emulator: the bytes a person's keys cost on the wire, the output
// and CPU of an idle program, the time from a key to the end of its frame, and from the
// start to the end of the first frame.
//
// The program is build/mensurator next to this benchmark's directory, or $MENSURATOR_BIN; it
// runs in the directory that holds data.dat: $MENSURATOR_DIR, the current directory, or the
// source tree above the build directory. $MENSURATOR_BASELINE_BIN names another build of it
// (an earlier commit's) whose start the start-up benchmark times in turn with this one's.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

// openpty's header differs between the systems.
#if defined(__APPLE__) || defined(__NetBSD__) || defined(__OpenBSD__)
#include <util.h>
#elif defined(__FreeBSD__) || defined(__DragonFly__)
#include <libutil.h>
#else
#include <pty.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::string_view FrameEnd = "\x1b[?2026l";
// The program sends a frame in one write; a pause this long means it is complete.
constexpr auto FramePause = std::chrono::milliseconds(3);
// The start of the host's window clear (row by row, so tmux keeps nothing in its history).
constexpr std::string_view ClearTerminal = "\x1b[0m\x1b[H\x1b[2K";
constexpr std::string_view AttributesQuery = "\x1b[c";
// An xterm-like answer without the kitty flags reply: no keyboard protocol.
constexpr std::string_view AttributesReply = "\x1b[?62;22c";

constexpr std::string_view Up = "\x1b[A";
constexpr std::string_view Down = "\x1b[B";
constexpr std::string_view F1 = "\x1bOP";
constexpr std::string_view Enter = "\r";
constexpr std::string_view Backspace = "\x7f";

fs::path benchDirectory() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

fs::path programPath() {
    if (const char* bin = std::getenv("MENSURATOR_BIN")) {
        return bin;
    }
    return benchDirectory() / ".." / "mensurator";
}

fs::path dataDirectory() {
    if (const char* dir = std::getenv("MENSURATOR_DIR")) {
        return dir;
    }
    if (fs::exists("data.dat")) {
        return fs::current_path();
    }
    return benchDirectory() / ".." / "..";
}

std::size_t count(std::string_view text, std::string_view part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// CPU time the process has used so far (user + system).
std::chrono::nanoseconds cpuTimeOf(pid_t pid) {
    std::ifstream schedstat("/proc/" + std::to_string(pid) + "/schedstat");
    long long onCpu = 0;
    if (schedstat >> onCpu) {
        return std::chrono::nanoseconds(onCpu);
    }
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string field;
    long long ticks = 0;
    for (int i = 1; i <= 15 && stat >> field; ++i) {
        if (i >= 14) {
            ticks += std::stoll(field);
        }
    }
    return std::chrono::nanoseconds(ticks * 1'000'000'000LL / sysconf(_SC_CLK_TCK));
}

// The program, started in `directory` on a fresh pseudo-terminal of 80x25 whose emulator side
// is `emulator`: its pid, or -1.
pid_t startOnPty(const fs::path& program, const fs::path& directory, int& emulator) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    const pid_t pid = forkpty(&emulator, nullptr, nullptr, &size);
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        unsetenv("COLORTERM");
        if (chdir(directory.c_str()) != 0) {
            _exit(126);
        }
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// The program, started on a fresh pseudo-terminal.
class ProgramOnPty {
  public:
    ProgramOnPty() {
        pid_ = startOnPty(programPath(), dataDirectory(), emulator_);
        if (pid_ < 0) {
            throw std::runtime_error("forkpty failed");
        }
        startup_ = settle();
    }
    ~ProgramOnPty() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        close(emulator_);
    }
    ProgramOnPty(const ProgramOnPty&) = delete;
    ProgramOnPty& operator=(const ProgramOnPty&) = delete;

    pid_t pid() const { return pid_; }
    const std::string& startupOutput() const { return startup_; }

    void send(std::string_view keys) {
        if (write(emulator_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
            throw std::runtime_error("writing a key failed");
        }
    }

    // Everything the program writes until it has been quiet for `quiet`.
    std::string settle(std::chrono::milliseconds quiet = 150ms) {
        std::string out;
        while (readSome(out, quiet)) {
        }
        return out;
    }

    // Reads one frame: until the end marker of a synchronized update, or, for a frame sent
    // without one, until the output pauses. Returns when its last byte arrived, or nullopt
    // when nothing came in time.
    std::optional<Clock::time_point> readFrame(std::chrono::milliseconds limit = 1000ms) {
        std::string out;
        const auto giveUp = Clock::now() + limit;
        std::optional<Clock::time_point> last;
        while (count(out, FrameEnd) == 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(giveUp - Clock::now());
            const auto wait = last ? FramePause : left;
            if (left <= 0ms || !readSome(out, wait)) {
                return last;
            }
            last = Clock::now();
        }
        return last;
    }

  private:
    bool readSome(std::string& out, std::chrono::milliseconds wait) {
        pollfd fd{emulator_, POLLIN, 0};
        if (poll(&fd, 1, static_cast<int>(wait.count())) <= 0) {
            return false;
        }
        char buffer[65536];
        const ssize_t got = read(emulator_, buffer, sizeof buffer);
        if (got <= 0) {
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(got));
        // Answer the device-attributes query at once, so the start does not wait for it.
        if (!answered_ && out.find(AttributesQuery) != std::string::npos) {
            answered_ = true;
            send(AttributesReply);
        }
        return true;
    }

    pid_t pid_ = -1;
    int emulator_ = -1;
    bool answered_ = false;
    std::string startup_;
};

// The average bytes each key of `keys` (taken in turn) costs, counting only the keys marked.
void bytesPerKey(benchmark::State& run, ProgramOnPty& program,
                 const std::vector<std::string_view>& keys, const std::vector<bool>& counted) {
    std::size_t bytes = 0;
    std::size_t frames = 0;
    std::size_t measured = 0;
    std::size_t next = 0;
    for (auto _ : run) {
        for (std::size_t i = 0; i < keys.size(); ++i, ++next) {
            program.send(keys[i]);
            const std::string out = program.settle(30ms);
            if (counted[i]) {
                bytes += out.size();
                frames += out.empty() ? 0 : std::max<std::size_t>(1, count(out, FrameEnd));
                ++measured;
            }
        }
    }
    run.counters["bytes_per_key"] = static_cast<double>(bytes) / static_cast<double>(measured);
    run.counters["frames_per_key"] = static_cast<double>(frames) / static_cast<double>(measured);
}

void firstFrame(benchmark::State& run) {
    std::size_t frameBytes = 0;
    std::size_t startupBytes = 0;
    for (auto _ : run) {
        ProgramOnPty program;
        const std::string& out = program.startupOutput();
        // The first frame is the last thing the start sends, wrapped in a synchronized
        // update or not.
        const auto begin = out.find(ClearTerminal);
        if (begin == std::string::npos) {
            run.SkipWithError("no first frame");
            return;
        }
        const auto end = out.find(FrameEnd, begin);
        frameBytes += (end == std::string::npos ? out.size() : end + FrameEnd.size()) - begin;
        startupBytes += out.size();
    }
    const auto n = static_cast<double>(run.iterations());
    run.counters["first_frame_bytes"] = static_cast<double>(frameBytes) / n;
    run.counters["startup_bytes"] = static_cast<double>(startupBytes) / n;
}
BENCHMARK(firstFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

// From the fork to the device-attributes query, which the program sends as soon as its first
// frame is out; nullopt when no query came within the limit.
std::optional<std::chrono::nanoseconds> startToFirstFrame(const fs::path& program,
                                                          const fs::path& directory) {
    int emulator = -1;
    const auto start = Clock::now();
    const pid_t pid = startOnPty(program, directory, emulator);
    if (pid < 0) {
        return std::nullopt;
    }
    std::optional<std::chrono::nanoseconds> took;
    std::string out;
    const auto giveUp = start + 30s;
    char buffer[65536];
    while (Clock::now() < giveUp) {
        pollfd fd{emulator, POLLIN, 0};
        if (poll(&fd, 1, 100) <= 0) {
            continue;
        }
        const ssize_t got = read(emulator, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        out.append(buffer, static_cast<std::size_t>(got));
        if (out.find(AttributesQuery) != std::string::npos) {
            took = Clock::now() - start;
            break;
        }
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    close(emulator);
    return took;
}

double medianMilliseconds(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Starts of two programs or places, taken in turn (A B A B ...), so that a drift of the
// machine's speed touches both alike: the medians and their ratio.
void startsInTurn(benchmark::State& run, const fs::path& programA, const fs::path& directoryA,
                  const fs::path& programB, const fs::path& directoryB, const char* nameA,
                  const char* nameB) {
    std::vector<double> a;
    std::vector<double> b;
    for (auto _ : run) {
        const auto tookA = startToFirstFrame(programA, directoryA);
        const auto tookB = startToFirstFrame(programB, directoryB);
        if (!tookA || !tookB) {
            run.SkipWithError("a start brought no first frame");
            return;
        }
        run.SetIterationTime(std::chrono::duration<double>(*tookA).count());
        a.push_back(std::chrono::duration<double, std::milli>(*tookA).count());
        b.push_back(std::chrono::duration<double, std::milli>(*tookB).count());
    }
    const double medianA = medianMilliseconds(a);
    const double medianB = medianMilliseconds(b);
    run.counters[std::string(nameA) + "_ms"] = medianA;
    run.counters[std::string(nameB) + "_ms"] = medianB;
    run.counters[std::string(nameA) + "_over_" + nameB] = medianA / medianB;
}

// Exec to the end of the first frame, beside the baseline build's where one is given (else
// beside itself, which shows the noise of the measure).
void startUp(benchmark::State& run) {
    const char* baseline = std::getenv("MENSURATOR_BASELINE_BIN");
    startsInTurn(run, programPath(), dataDirectory(), baseline ? fs::path(baseline) : programPath(),
                 dataDirectory(), "this", "baseline");
}
BENCHMARK(startUp)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

// A data.dat of 2 GB holding nothing (a sparse file: NULs) beside the real one: the reading
// stops after what the panel can show, so the first frame comes as soon.
void startUpWithAHugeDataFile(benchmark::State& run) {
    const fs::path huge =
        fs::temp_directory_path() / ("mensurator-huge-" + std::to_string(getpid()));
    fs::create_directories(huge);
    { std::ofstream(huge / "data.dat").close(); }
    fs::resize_file(huge / "data.dat", 2ULL << 30);
    startsInTurn(run, programPath(), huge, programPath(), dataDirectory(), "huge", "real");
    fs::remove_all(huge);
}
BENCHMARK(startUpWithAHugeDataFile)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

// One step of the info panel: the 18 text rows move up or down by one line.
void infoScrollStep(benchmark::State& run) {
    ProgramOnPty program;
    bytesPerKey(run, program, {Down, Up}, {true, true});
}
BENCHMARK(infoScrollStep)->Iterations(50)->Unit(benchmark::kMillisecond);

// The bar of the Length list moving by one entry.
void listHighlightMove(benchmark::State& run) {
    ProgramOnPty program;
    program.send(F1);
    program.settle();
    bytesPerKey(run, program, {Down, Up}, {true, true});
}
BENCHMARK(listHighlightMove)->Iterations(50)->Unit(benchmark::kMillisecond);

// One digit typed into the amount field (then taken back with Backspace, not counted).
void amountCharacter(benchmark::State& run) {
    ProgramOnPty program;
    program.send(F1);
    program.settle();
    program.send(Enter);
    program.settle();
    bytesPerKey(run, program, {"1", Backspace}, {true, false});
}
BENCHMARK(amountCharacter)->Iterations(50)->Unit(benchmark::kMillisecond);

// What an untouched main screen sends: nothing but blink toggles (it has no blinking cells).
void idleOutput(benchmark::State& run) {
    ProgramOnPty program;
    std::size_t bytes = 0;
    for (auto _ : run) {
        bytes += program.settle(2000ms).size();
    }
    run.counters["bytes_per_2s"] =
        static_cast<double>(bytes) / static_cast<double>(run.iterations());
}
BENCHMARK(idleOutput)->Iterations(1)->Unit(benchmark::kMillisecond);

// The share of one core an idle program uses.
void idleCpu(benchmark::State& run) {
    ProgramOnPty program;
    double share = 0;
    for (auto _ : run) {
        const auto before = cpuTimeOf(program.pid());
        const auto start = Clock::now();
        program.settle(5000ms);
        const auto used = cpuTimeOf(program.pid()) - before;
        share = std::chrono::duration<double>(used).count() /
                std::chrono::duration<double>(Clock::now() - start).count();
    }
    run.counters["cpu_percent_of_core"] = 100.0 * share;
}
BENCHMARK(idleCpu)->Iterations(1)->Unit(benchmark::kMillisecond);

// From a key written to the terminal until the last byte of its frame arrived, the program
// idle before each key as after a person's pause.
void keyToFrameLatency(benchmark::State& run) {
    ProgramOnPty program;
    std::vector<double> micros;
    bool down = true;
    for (auto _ : run) {
        program.settle(5ms);
        const auto sent = Clock::now();
        program.send(down ? Down : Up);
        const std::optional<Clock::time_point> done = program.readFrame();
        if (!done) {
            run.SkipWithError("a key brought no frame");
            return;
        }
        const auto took = std::chrono::duration<double>(*done - sent);
        run.SetIterationTime(took.count());
        micros.push_back(took.count() * 1e6);
        down = !down;
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) {
        return micros[std::min(micros.size() - 1,
                               static_cast<std::size_t>(q * static_cast<double>(micros.size())))];
    };
    run.counters["p50_us"] = at(0.50);
    run.counters["p99_us"] = at(0.99);
    run.counters["max_us"] = micros.back();
}
BENCHMARK(keyToFrameLatency)->Iterations(400)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
