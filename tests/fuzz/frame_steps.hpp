#pragma once

// The frames of the renderer targets, as the fuzzer's bytes choose them: a plain frame, one
// after a blink toggle, after the picture was invalidated, after someone else moved the cursor
// and changed the colours, of the page alone rather than the screen, or after the erase
// options changed (a frame of the page is followed by one of the screen). Each frame's bytes
// go to the model terminal; the target checks it after.

#include <cstdint>
#include <string>

#include "console/text_screen.hpp"
#include "fuzz_check.hpp"
#include "support/vt_model.hpp"
#include "vt/frame_renderer.hpp"

namespace mensurator::fuzzing {

enum class FrameKind : std::uint8_t { Plain, ToggleBlink, Invalidate, ForeignMove, Page, Options };
inline constexpr int FrameKinds = 6;

struct FrameDriver {
    TextScreen& screen;
    FrameRenderer& renderer;
    testing::VtModel& model;
    RenderOptions& options;
    bool blinkOn = true;

    void frame() { model.apply(renderer.render(screen, blinkOn)); }

    void frame(FuzzInput& input) {
        switch (static_cast<FrameKind>(input.byte() % FrameKinds)) {
            case FrameKind::Plain:
                break;
            case FrameKind::ToggleBlink:
                blinkOn = !blinkOn;
                break;
            case FrameKind::Invalidate:
                renderer.invalidate();
                break;
            case FrameKind::ForeignMove: {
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
};

}  // namespace mensurator::fuzzing
