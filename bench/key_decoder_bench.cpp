// Decoding throughput for what terminals send: plain typing, cursor keys, kitty protocol
// events with text, and a large bracketed paste.

#include <benchmark/benchmark.h>

#include <string>

#include "vt/key_decoder.hpp"

namespace {

using mensurator::Clock;
using mensurator::KeyDecoder;

// Each iteration builds its own decoder, so no half-read sequence or mode passes from one to the
// next, and that set-up is part of the time measured. The input goes in as one block under one
// fixed time, then is drained until nextKey yields nothing.
void decodeInput(benchmark::State& state, const std::string& input) {
    const Clock::time_point now{};
    for (auto _ : state) {
        KeyDecoder decoder;
        decoder.setKittyMode(true);
        decoder.feed(input, now);
        int keys = 0;
        while (decoder.nextKey()) {
            ++keys;
        }
        benchmark::DoNotOptimize(keys);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(input.size()));
}

// Adds whole pieces only, so no escape sequence is cut at the end and the text may run past the
// size asked: 4000 bytes of a 6-byte piece give 667 pieces, 4002 bytes. The piece must not be
// empty, or the loop would not end.
std::string repeated(const std::string& piece, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) {
        text += piece;
    }
    return text;
}

void typedText(benchmark::State& state) {
    decodeInput(state, repeated("12.5\x7f\r", 4000));
}
BENCHMARK(typedText);

void cursorKeys(benchmark::State& state) {
    decodeInput(state, repeated("\x1b[A\x1bOB\x1b[1;5D\x1b[5~\x1bOP", 4000));
}
BENCHMARK(cursorKeys);

void kittyEvents(benchmark::State& state) {
    decodeInput(state, repeated("\x1b[57443;3u\x1b[108;3u\x1b[108;3:3u\x1b[57443;1:3u"
                                "\x1b[49;1;49u\x1b[49;1:3u",
                                4000));
}
BENCHMARK(kittyEvents);

void bracketedPaste(benchmark::State& state) {
    // The markers stand outside the repetition, which makes the whole text one paste.
    decodeInput(state, "\x1b[200~" + repeated("3.14159 2.71828\r\n", 4000) + "\x1b[201~");
}
BENCHMARK(bracketedPaste);

}  // namespace

BENCHMARK_MAIN();
