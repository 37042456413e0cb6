// What a quiet pass of the main loop costs the core: the menu bar written again over itself on
// the main screen, as the loop does some 17 times after every key, beside a plain copy of one
// 80-cell row measured in the same run. The ratio is the figure to watch; the nanoseconds
// depend on the machine.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/info_text.hpp"
#include "app/main_screen.hpp"
#include "app/menu_bar.hpp"
#include "console/text_screen.hpp"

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

void quietMenuBarPass(benchmark::State& state) {
    TextScreen screen;
    mensurator::InfoLines lines;
    lines.fill("a line of the info text");
    mensurator::paintMainScreen(screen, lines);
    mensurator::drawMenuBar(screen);
    const auto quiet = screen.generation();

    TextScreen::Page target{};
    const TextScreen::Page& source = screen.page(0);
    BenchClock::duration pass{};
    BenchClock::duration copy{};
    for (auto _ : state) {
        pass += timeBatch([&] { mensurator::drawMenuBar(screen); });
        copy += timeBatch([&] {
            std::copy_n(source.begin(), TextScreen::Columns, target.begin());
            benchmark::DoNotOptimize(target.data());
        });
    }
    // A pass that changed the screen would make the host draw a frame: not a quiet pass.
    if (screen.generation() != quiet) {
        std::fprintf(stderr, "the menu bar changed the screen\n");
        std::exit(EXIT_FAILURE);
    }
    const double repeats = static_cast<double>(state.iterations()) * Batch;
    state.counters["pass_ns"] = std::chrono::duration<double, std::nano>(pass).count() / repeats;
    state.counters["row_copy_ns"] =
        std::chrono::duration<double, std::nano>(copy).count() / repeats;
    state.counters["ratio"] = static_cast<double>(pass.count()) / static_cast<double>(copy.count());
}
BENCHMARK(quietMenuBarPass);

}  // namespace

BENCHMARK_MAIN();
