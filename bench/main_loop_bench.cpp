// What a quiet pass of the main loop costs, as the loop runs one after every key (and after
// every timer) before the host sleeps: the menu bar written again over itself on the main screen,
// and the terminal display's look for anything new to show. Each beside a plain copy of one 80-cell
// row measured in the same run: the ratio is the figure to watch; the nanoseconds depend on
// the machine.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/info_text.hpp"
#include "app/main_screen.hpp"
#include "app/menu_bar.hpp"
#include "console/text_screen.hpp"
#include "posix/display.hpp"
#include "posix/pty_pair.hpp"
#include "posix/session.hpp"

namespace {

using mensurator::TextScreen;
using BenchClock = std::chrono::steady_clock;

// Enough repeats between two clock readings that the readings themselves do not count.
constexpr int Batch = 1000;

template <class Work>
BenchClock::duration timeBatch(Work&& work) {
    const auto start = BenchClock::now();
    for (int i = 0; i < Batch; ++i) {
        work();
        benchmark::ClobberMemory();
    }
    return BenchClock::now() - start;
}

TextScreen mainScreen() {
    TextScreen screen;
    mensurator::InfoLines lines;
    lines.fill("a line of the info text");
    mensurator::paintMainScreen(screen, lines);
    mensurator::drawMenuBar(screen);
    return screen;
}

// Times the work beside the row copy, batch by batch in turn, so both see the same machine.
template <class Work>
void besideRowCopy(benchmark::State& state, const TextScreen& screen, Work&& work) {
    TextScreen::Page target{};
    const TextScreen::Page& source = screen.page(0);
    BenchClock::duration worked{};
    BenchClock::duration copied{};
    for (auto _ : state) {
        worked += timeBatch(work);
        copied += timeBatch([&] {
            std::copy_n(source.begin(), TextScreen::Columns, target.begin());
            benchmark::DoNotOptimize(target.data());
        });
    }
    const double repeats = static_cast<double>(state.iterations()) * Batch;
    state.counters["pass_ns"] = std::chrono::duration<double, std::nano>(worked).count() / repeats;
    state.counters["row_copy_ns"] =
        std::chrono::duration<double, std::nano>(copied).count() / repeats;
    state.counters["ratio"] =
        static_cast<double>(worked.count()) / static_cast<double>(copied.count());
}

// A pass that changed the screen would make the host draw a frame: not a quiet pass.
void requireQuiet(const TextScreen& screen, std::uint64_t generation) {
    if (screen.generation() != generation) {
        std::fprintf(stderr, "the quiet pass changed the screen\n");
        std::exit(EXIT_FAILURE);
    }
}

void quietMenuBarPass(benchmark::State& state) {
    TextScreen screen = mainScreen();
    const auto quiet = screen.generation();
    besideRowCopy(state, screen, [&] { mensurator::drawMenuBar(screen); });
    requireQuiet(screen, quiet);
}
BENCHMARK(quietMenuBarPass);

// The display's share of a poll, on a pseudo-terminal that has shown the screen already.
void quietPresent(benchmark::State& state) {
    mensurator::testing::PtyPair pty;
    mensurator::TerminalSession session(pty.terminal(), pty.terminal());
    const TextScreen screen = mainScreen();
    mensurator::TerminalDisplay display(session, screen, BenchClock::now());
    display.present();
    pty.output();
    besideRowCopy(state, screen, [&] { display.present(); });
    if (!pty.output(std::chrono::milliseconds(10)).empty()) {
        std::fprintf(stderr, "the quiet poll sent bytes\n");
        std::exit(EXIT_FAILURE);
    }
}
BENCHMARK(quietPresent);

}  // namespace

BENCHMARK_MAIN();
