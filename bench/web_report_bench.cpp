// What the browser edition's words for screen readers and its reading of taps cost a frame:
// the page's report of a screen (the rows as text, the phrases, the field) and the reading of
// the screen behind a tap, on the main screen, an open list and a result window. The page's
// budget is a millisecond a frame for the key bar and the mirror; the browser's own share is
// measured by make bench-web.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/program.hpp"
#include "console/console.hpp"
#include "console/scripted_keyboard.hpp"
#include "console/text_screen.hpp"
#include "web/page_report.hpp"
#include "web/screen_view.hpp"
#include "web/tap_plan.hpp"

namespace {

using namespace mensurator;

// The screen that the program draws after Alt+L and the keys, as a person types them; with
// no Alt+L, the main screen.
TextScreen screenAfter(bool altL, const std::vector<KeyPress>& keys) {
    TextScreen screen;
    ScriptedKeyboard keyboard;
    if (altL) {
        keyboard.altDown().key(extendedKey(scan::ofLetter('L'))).altUp();
    }
    for (const KeyPress& key : keys) {
        keyboard.key(key);
    }
    keyboard.idle(40);
    Console console{screen, keyboard};
    try {
        runProgram(console, MENSURATOR_SOURCE_DIR "/data.dat");
    } catch (const ScriptEnded&) {
    }
    return screen;
}

const TextScreen& screenOf(int which) {
    static const TextScreen main = screenAfter(false, {});
    static const TextScreen list = screenAfter(true, {});
    static const TextScreen results =
        screenAfter(true, {KeyPress(1, EnterKey), "1", "2", KeyPress(1, EnterKey)});
    return which == 0 ? main : which == 1 ? list : results;
}

void BM_FrameReport(benchmark::State& state) {
    const TextScreen& screen = screenOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string report = frameReport(screen.page(0));
        benchmark::DoNotOptimize(report.data());
    }
}
BENCHMARK(BM_FrameReport)
    ->ArgName("main0_list1_results2")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond);

void BM_TapOnAListRow(benchmark::State& state) {
    const TextScreen& screen = screenOf(1);
    for (auto _ : state) {
        TapPlan plan = TapPlan::ofTap(viewOf(screen.page(0)), 8, 6);
        benchmark::DoNotOptimize(plan.nextKey(viewOf(screen.page(0))));
    }
}
BENCHMARK(BM_TapOnAListRow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
