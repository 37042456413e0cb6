// The frame renderer under arbitrary screen edits, blink phases, repaints and foreign cursor
// moves: after every frame, the model terminal that replayed all frames shows exactly page 0
// of the screen, and nothing the renderer sent is a control byte, invalid UTF-8 or a sequence
// the terminal would not know.

#include <cstdint>

#include "console/text_screen.hpp"
#include "frame_steps.hpp"
#include "fuzz_check.hpp"
#include "screen_edits.hpp"
#include "support/vt_model.hpp"
#include "vt/frame_renderer.hpp"
#include "vt_screen_check.hpp"

namespace mensurator::fuzzing {
namespace {

struct Run {
    TextScreen screen;
    FrameRenderer renderer;
    testing::VtModel model;
    RenderOptions options;
    FrameDriver frames{screen, renderer, model, options};

    void check() const { requireModelShows(model, screen.page(0), frames.blinkOn); }

    void edit(FuzzInput& input) {
        const Edit kind = nextEdit(input);
        if (kind == Edit::Frame) {
            frames.frame(input);
            check();
        } else {
            applyEdit(screen, kind, input);
        }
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
    run.frames.frame();
    run.check();
    return 0;
}
