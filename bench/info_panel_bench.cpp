// What the longest info lines cost: reading a data.dat of 112 lines at the line capacity,
// and one scroll of the panel when every line is that long (each write then runs over the
// whole screen, line end after line end), beside a scroll of ordinary 45-column lines.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/info_panel.hpp"
#include "app/info_text.hpp"
#include "console/text_screen.hpp"

namespace {

std::filesystem::path writeDataFile(std::size_t lineLength) {
    auto path = std::filesystem::temp_directory_path() /
                ("mensurator-info-bench-" + std::to_string(::getpid()) + ".dat");
    std::ofstream out(path, std::ios::binary);
    const std::string line(lineLength, 'x');
    for (int k = 0; k < mensurator::infoCapacity; ++k) {
        out << line << "\r\n";
    }
    return path;
}

void BM_LoadInfoTextAtLineCapacity(benchmark::State& state) {
    const auto path = writeDataFile(mensurator::InfoLineCapacity);
    for (auto _ : state) {
        const mensurator::InfoLines lines = mensurator::loadInfoText(path);
        benchmark::DoNotOptimize(lines.back().size());
    }
    std::filesystem::remove(path);
    state.SetBytesProcessed(state.iterations() * mensurator::infoCapacity *
                            static_cast<std::int64_t>(mensurator::InfoLineCapacity + 2));
}
BENCHMARK(BM_LoadInfoTextAtLineCapacity)->Unit(benchmark::kMillisecond);

// One forward scroll, and one back so the next iteration finds the same position.
void BM_ScrollInfoPanel(benchmark::State& state) {
    const auto lineLength = static_cast<std::size_t>(state.range(0));
    mensurator::InfoLines lines;
    lines.fill(std::string(lineLength, 'x'));
    mensurator::TextScreen screen;
    mensurator::fillInfoPanel(screen, lines);
    int nextInfoLine = mensurator::info_panel::FirstHiddenLine;
    for (auto _ : state) {
        nextInfoLine = mensurator::scrollInfoForward(screen, lines, nextInfoLine);
        nextInfoLine = mensurator::scrollInfoBack(screen, lines, nextInfoLine);
        benchmark::DoNotOptimize(screen.generation());
    }
}
BENCHMARK(BM_ScrollInfoPanel)
    ->Arg(45)
    ->Arg(static_cast<int>(mensurator::InfoLineCapacity))
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
