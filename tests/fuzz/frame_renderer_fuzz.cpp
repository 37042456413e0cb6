// The frame renderer under arbitrary screen edits, blink phases, repaints and foreign cursor
// moves: after every frame, the model terminal that replayed all frames shows exactly page 0
// of the screen, and nothing the renderer sent is a control byte, invalid UTF-8 or a sequence
// the terminal would not know.

#include <cstdint>
#include <string>

#include "console/text_screen.hpp"
#include "fuzz_check.hpp"
#include "runtime/fault.hpp"
#include "support/vt_model.hpp"
#include "vt/frame_renderer.hpp"
#include "vt_screen_check.hpp"

namespace mensurator::fuzzing {
namespace {

using testing::VtModel;

enum class Edit : std::uint8_t {
    Clear,
    ScrollUp,
    ScrollDown,
    Colours,
    Move,
    Text,
    Line,
    Frame,
    Count
};
enum class FrameKind : std::uint8_t { Plain, ToggleBlink, Invalidate, ForeignMove, Page, Options };

struct Run {
    TextScreen screen;
    FrameRenderer renderer;
    VtModel model;
    bool blinkOn = true;
    RenderOptions options;

    void frame() {
        model.apply(renderer.render(screen, blinkOn));
        requireModelShows(model, screen.page(0), blinkOn);
    }

    void frame(FuzzInput& input) {
        switch (static_cast<FrameKind>(input.byte() % 6)) {
            case FrameKind::Plain:
                break;
            case FrameKind::ToggleBlink:
                blinkOn = !blinkOn;
                break;
            case FrameKind::Invalidate:
                renderer.invalidate();
                break;
            case FrameKind::ForeignMove: {
                // Someone else moved the cursor and changed the colours.
                const std::string moved = "\x1b[" + std::to_string(1 + input.byte() % 25) + ";" +
                                          std::to_string(1 + input.byte() % 80) + "H\x1b[" +
                                          std::to_string(30 + input.byte() % 8) + "m";
                model.apply(moved);
                renderer.forgetCursor();
                break;
            }
            case FrameKind::Page:
                model.apply(renderer.render(screen.page(0), blinkOn));
                break;
            case FrameKind::Options:
                // Options that change how cells are drawn, not what they show.
                options.synchronizedOutput = (input.byte() & 1) != 0;
                options.backColourErase = (input.byte() & 1) != 0;
                options.eraseCharacters = (input.byte() & 1) != 0;
                options.eraseToLineEnd = (input.byte() & 1) != 0;
                renderer.setOptions(options);
                break;
        }
        frame();
    }

    void edit(FuzzInput& input) {
        const auto kind = static_cast<Edit>(input.byte() % static_cast<int>(Edit::Count));
        if (kind == Edit::Frame) {
            frame(input);
            return;
        }
        // Arguments out of range are faults the screen refuses; they must change nothing.
        oneStep([&] {
            switch (kind) {
                case Edit::Clear:
                    screen.clearScreen();
                    break;
                case Edit::ScrollUp:
                case Edit::ScrollDown: {
                    const int top = input.byte() % 27;
                    const int left = input.byte() % 82;
                    const int bottom = input.byte() % 27;
                    const int right = input.byte() % 82;
                    const int foreground = input.byte() % 34;
                    const int background = input.byte() % 17;
                    if (kind == Edit::ScrollUp) {
                        screen.scrollWindowUp(top, left, bottom, right, 1, foreground, background);
                    } else {
                        screen.scrollWindowDown(top, left, bottom, right, 1, foreground,
                                                background);
                    }
                    break;
                }
                case Edit::Colours:
                    screen.setColours(input.byte() % 34, input.byte() % 17);
                    break;
                case Edit::Move:
                    screen.moveCursor(input.byte() % 27, input.byte() % 83);
                    break;
                case Edit::Text:
                    screen.putText(input.take(input.byte() % 100));
                    break;
                case Edit::Line:
                    screen.putLine(input.take(input.byte() % 100));
                    break;
                case Edit::Frame:
                case Edit::Count:
                    break;
            }
        });
    }
};

}  // namespace
}  // namespace mensurator::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mensurator::fuzzing;
    FuzzInput input(data, size);
    Run run;
    while (!input.empty()) {
        run.edit(input);
    }
    run.frame();
    return 0;
}
