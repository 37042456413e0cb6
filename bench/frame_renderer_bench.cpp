// What frames cost the host. Bytes: for each colour mode, the first frame and the updates a
// person's keys cause on the real program's screens (an info-panel scroll step, the list bar
// moving, a digit typed into the amount field, and the field's cursor blinking), each beside
// the cheapest encoding of the same change, both replayed on the model terminal to check
// them. Time: the poll-time check of an unchanged screen, a few changed cells, a blink toggle,
// an info-panel scroll step and a full repaint.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.hpp"
#include "cheapest_encoding.hpp"
#include "console/console.hpp"
#include "console/keyboard.hpp"
#include "console/scripted_keyboard.hpp"
#include "console/text_screen.hpp"
#include "support/vt_expectation.hpp"
#include "support/vt_model.hpp"
#include "vt/frame_renderer.hpp"

namespace {

using mensurator::Cell;
using mensurator::ColourDepth;
using mensurator::FrameRenderer;
using mensurator::KeyPress;
using mensurator::RenderOptions;
using mensurator::TextScreen;
using mensurator::testing::VtModel;

// ---------------------------------------------------------------------------------------------
// Bytes against the cheapest encoding.

// A keyboard that presses its keys one by one once the program has gone quiet, and keeps the
// screen as it stood before each key and after the last.
class SnapshotKeyboard final : public mensurator::Keyboard {
  public:
    SnapshotKeyboard(const TextScreen& screen, std::vector<KeyPress> keys)
        : screen_(screen), keys_(std::move(keys)) {}

    KeyPress pollKey() override {
        if (++quietPolls_ < QuietPollsBeforeKey) {
            return {};
        }
        quietPolls_ = 0;
        snapshots_.push_back(screen_.page(0));
        if (next_ == keys_.size()) {
            throw mensurator::ScriptEnded{};
        }
        return keys_[next_++];
    }
    bool isAltHeld() override { return false; }

    const std::vector<TextScreen::Page>& snapshots() const { return snapshots_; }

  private:
    static constexpr int QuietPollsBeforeKey = 40;
    const TextScreen& screen_;
    std::vector<KeyPress> keys_;
    std::size_t next_ = 0;
    int quietPolls_ = 0;
    std::vector<TextScreen::Page> snapshots_;
};

KeyPress extended(unsigned char scanCode) {
    return KeyPress{'\0', static_cast<char>(scanCode)};
}

std::filesystem::path dataFile() {
    return std::filesystem::path(MENSURATOR_SOURCE_DIR) / mensurator::DataFileName;
}

// The program's screens: the main screen, after one Down, the Length list, after one Down in
// it, the amount field, and after a digit typed into it.
struct ProgramScreens {
    TextScreen::Page mainScreen, scrolled, list, listMoved, field, typed;
};

ProgramScreens programScreens() {
    namespace scan = mensurator::scan;
    TextScreen screen;
    SnapshotKeyboard keyboard(screen, {extended(scan::Down), extended(scan::F1),
                                       extended(scan::Down), KeyPress{"\r"}, KeyPress{"1"}});
    mensurator::Console console{screen, keyboard};
    try {
        mensurator::runProgram(console, dataFile());
    } catch (const mensurator::ScriptEnded&) {
    }
    const auto& shots = keyboard.snapshots();
    if (shots.size() != 6) {
        throw std::runtime_error("the program did not take every key");
    }
    return {shots[0], shots[1], shots[2], shots[3], shots[4], shots[5]};
}

const ProgramScreens& screens() {
    static const ProgramScreens shots = programScreens();
    return shots;
}

// An xterm-like terminal in the given depth: bce, ECH and EL, no synchronized output.
RenderOptions terminalIn(ColourDepth depth, bool erase) {
    RenderOptions options;
    options.colourDepth = depth;
    options.backColourErase = erase;
    options.eraseCharacters = erase;
    options.eraseToLineEnd = erase;
    return options;
}

// The same in a window of 100 columns, where no erase may reach the line's end.
RenderOptions wideWindowIn(ColourDepth depth) {
    RenderOptions options = terminalIn(depth, true);
    options.windowColumns = 100;
    return options;
}

// The C locale, the lines through the line-drawing set: xterm's (ESC ( 0 and ESC ( B, with bce,
// ECH and EL) or tmux's and screen's (SO and SI into a G1 designated once, no bce).
RenderOptions cLocaleIn(std::string enable, std::string enter, std::string exit, bool erase) {
    RenderOptions options = terminalIn(ColourDepth::Sixteen, erase);
    options.charset = mensurator::Charset::Ascii;
    options.lineDrawing.enable = std::move(enable);
    options.lineDrawing.enter = std::move(enter);
    options.lineDrawing.exit = std::move(exit);
    for (const char letter : std::string_view{"`afgjklmnqtuvwxyz{}~"}) {
        options.lineDrawing.glyphOf[static_cast<unsigned char>(letter)] = letter;
    }
    return options;
}

void requireShows(const VtModel& model, const TextScreen::Page& page, bool blinkOn,
                  const RenderOptions& options, const char* what) {
    const std::string report = mensurator::testing::differences(model, page, blinkOn, options);
    if (!report.empty()) {
        throw std::runtime_error(std::string(what) + " leaves the terminal wrong:\n" + report);
    }
}

// Escapes shown as \e, for reading the two encodings side by side.
std::string visible(const std::string& bytes) {
    std::string text;
    for (char c : bytes) {
        text += c == '\x1b' ? std::string("\\e") : std::string(1, c);
    }
    return text;
}

// One update: the renderer's bytes and the cheapest encoding's, from the terminal showing
// `before` (nothing at all for a first frame) to `after`.
void updateBytes(benchmark::State& run, const RenderOptions& options,
                 const TextScreen::Page* before, bool blinkBefore, const TextScreen::Page& after,
                 bool blinkAfter) {
    std::size_t rendered = 0;
    std::size_t cheapest = 0;
    std::string lastFrame;
    std::string lastBound;
    for (auto _ : run) {
        FrameRenderer renderer(options);
        VtModel terminal(options.charset == mensurator::Charset::Utf8
                             ? mensurator::testing::VtCharset::Utf8
                             : mensurator::testing::VtCharset::Latin1);
        if (before != nullptr) {
            terminal.apply(renderer.render(*before, blinkBefore));
        }
        const std::string frame = renderer.render(after, blinkAfter);
        const std::string bound = mensurator::bench::CheapestEncoding(terminal, after, blinkAfter,
                                                                      options, before == nullptr)
                                      .encode();
        VtModel byRenderer = terminal;
        byRenderer.apply(frame);
        requireShows(byRenderer, after, blinkAfter, options, "the renderer's frame");
        VtModel byBound = terminal;
        byBound.apply(bound);
        requireShows(byBound, after, blinkAfter, options, "the cheapest encoding");
        rendered = frame.size();
        lastFrame = frame;
        lastBound = bound;
        cheapest = bound.size();
    }
    if (std::getenv("MENSURATOR_BENCH_SHOW") != nullptr) {
        std::fprintf(stderr, "renderer: %s\nbound:    %s\n", visible(lastFrame).c_str(),
                     visible(lastBound).c_str());
    }
    run.counters["bytes"] = static_cast<double>(rendered);
    run.counters["bound"] = static_cast<double>(cheapest);
    run.counters["ratio"] = static_cast<double>(rendered) / static_cast<double>(cheapest);
}

void registerUpdates() {
    struct Mode {
        const char* name;
        RenderOptions options;
    };
    const Mode modes[] = {
        {"colours16", terminalIn(ColourDepth::Sixteen, true)},
        {"colours16_without_bce", terminalIn(ColourDepth::Sixteen, false)},
        {"colours256", terminalIn(ColourDepth::Palette256, true)},
        {"direct", terminalIn(ColourDepth::Direct, true)},
        {"colours16_100x30", wideWindowIn(ColourDepth::Sixteen)},
        {"c_locale_xterm", cLocaleIn("", "\x1b(0", "\x1b(B", true)},
        {"c_locale_tmux", cLocaleIn("\x1b(B\x1b)0", "\x0e", "\x0f", false)},
    };
    for (const Mode& mode : modes) {
        const RenderOptions options = mode.options;
        const std::string prefix = std::string("bytes/") + mode.name + "/";
        benchmark::RegisterBenchmark((prefix + "first_frame").c_str(), [options](auto& run) {
            updateBytes(run, options, nullptr, true, screens().mainScreen, true);
        })->Iterations(1);
        benchmark::RegisterBenchmark((prefix + "info_scroll_step").c_str(), [options](auto& run) {
            updateBytes(run, options, &screens().mainScreen, true, screens().scrolled, true);
        })->Iterations(1);
        benchmark::RegisterBenchmark((prefix + "list_bar_move").c_str(), [options](auto& run) {
            updateBytes(run, options, &screens().list, true, screens().listMoved, true);
        })->Iterations(1);
        benchmark::RegisterBenchmark((prefix + "amount_keystroke").c_str(), [options](auto& run) {
            updateBytes(run, options, &screens().field, true, screens().typed, true);
        })->Iterations(1);
        benchmark::RegisterBenchmark((prefix + "blink_toggle").c_str(), [options](auto& run) {
            updateBytes(run, options, &screens().typed, true, screens().typed, false);
        })->Iterations(1);
    }
}

// ---------------------------------------------------------------------------------------------
// Time.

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

// The update behind most keys on the main screen: the info panel scrolled by a line, and back.
void infoScrollStep(benchmark::State& state) {
    FrameRenderer renderer(terminalIn(ColourDepth::Sixteen, true));
    renderer.render(screens().mainScreen, true);
    bool scrolled = false;
    std::size_t bytes = 0;
    for (auto _ : state) {
        scrolled = !scrolled;
        const std::string frame =
            renderer.render(scrolled ? screens().scrolled : screens().mainScreen, true);
        bytes = frame.size();
        benchmark::DoNotOptimize(frame);
    }
    state.counters["bytes/frame"] = static_cast<double>(bytes);
}
BENCHMARK(infoScrollStep);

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

int main(int argc, char** argv) {
    registerUpdates();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
