// What a frame costs the host: the poll-time check of an unchanged screen, the few cells a key
// usually changes, a blink toggle, and a full repaint (start, resize, resume).

#include <benchmark/benchmark.h>

#include <string>

#include "console/text_screen.hpp"
#include "terminal/frame_renderer.hpp"

namespace {

using mensurator::FrameRenderer;
using mensurator::TextScreen;

// A busy screen: every row full of text in changing colours, a few cells blinking.
void paintBusyScreen(TextScreen& screen) {
    screen.setColours(15, 1);
    screen.clearScreen();
    for (int row = 1; row <= 25; ++row) {
        screen.moveCursor(row, 1);
        screen.setColours(row % 16 + (row == 12 ? 16 : 0), row % 8);
        screen.putText(std::string(80, static_cast<char>('A' + row)));
    }
}

void unchangedScreen(benchmark::State& state) {
    TextScreen screen;
    paintBusyScreen(screen);
    FrameRenderer renderer;
    renderer.render(screen, true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderer.render(screen, true));
    }
}
BENCHMARK(unchangedScreen);

// The main loop writes the menu bar again on every pass: new generation, same cells.
void sameTextRewritten(benchmark::State& state) {
    TextScreen screen;
    paintBusyScreen(screen);
    FrameRenderer renderer;
    renderer.render(screen, true);
    for (auto _ : state) {
        screen.moveCursor(1, 1);
        screen.setColours(1 % 16, 1);
        screen.putText(std::string(80, 'B'));
        benchmark::DoNotOptimize(renderer.render(screen, true));
    }
}
BENCHMARK(sameTextRewritten);

// A typed digit: the field's character and its cursor mark.
void twoChangedCells(benchmark::State& state) {
    TextScreen screen;
    paintBusyScreen(screen);
    FrameRenderer renderer;
    renderer.render(screen, true);
    char digit = '0';
    std::size_t bytes = 0;
    for (auto _ : state) {
        screen.moveCursor(7, 40);
        screen.putText(std::string{digit, '_'});
        digit = digit == '9' ? '0' : static_cast<char>(digit + 1);
        const std::string frame = renderer.render(screen, true);
        bytes = frame.size();
        benchmark::DoNotOptimize(frame);
    }
    state.counters["bytes/frame"] = static_cast<double>(bytes);
}
BENCHMARK(twoChangedCells);

void blinkToggle(benchmark::State& state) {
    TextScreen screen;
    paintBusyScreen(screen);
    FrameRenderer renderer;
    bool blinkOn = true;
    renderer.render(screen, blinkOn);
    std::size_t bytes = 0;
    for (auto _ : state) {
        blinkOn = !blinkOn;
        const std::string frame = renderer.render(screen, blinkOn);
        bytes = frame.size();
        benchmark::DoNotOptimize(frame);
    }
    state.counters["bytes/frame"] = static_cast<double>(bytes);
}
BENCHMARK(blinkToggle);

void fullRepaint(benchmark::State& state) {
    TextScreen screen;
    paintBusyScreen(screen);
    FrameRenderer renderer;
    std::size_t bytes = 0;
    for (auto _ : state) {
        renderer.invalidate();
        const std::string frame = renderer.render(screen, true);
        bytes = frame.size();
        benchmark::DoNotOptimize(frame);
    }
    state.counters["bytes/frame"] = static_cast<double>(bytes);
}
BENCHMARK(fullRepaint);

}  // namespace

BENCHMARK_MAIN();
