#pragma once

// Arbitrary edits of the in-memory screen, as the fuzzer's bytes choose them: the writes the
// program makes (text, lines, colours, moves, scrolls, clears), with arguments in and out of
// range. For the targets that check what a terminal shows of the screen.

#include <cstdint>

#include "console/text_screen.hpp"
#include "fuzz_check.hpp"
#include "runtime/fault.hpp"

namespace mensurator::fuzzing {

// Frame is the target's own: a frame is drawn and checked.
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

inline Edit nextEdit(FuzzInput& input) {
    return static_cast<Edit>(input.byte() % static_cast<int>(Edit::Count));
}

// Arguments out of range are faults the screen refuses; they must change nothing.
inline void applyEdit(TextScreen& screen, Edit kind, FuzzInput& input) {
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
                    screen.scrollWindowDown(top, left, bottom, right, 1, foreground, background);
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

}  // namespace mensurator::fuzzing
