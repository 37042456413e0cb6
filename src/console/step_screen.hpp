#pragma once

#include <string_view>

#include "console/colours.hpp"
#include "console/text_screen.hpp"
#include "runtime/fault.hpp"
#include "runtime/number_text.hpp"

namespace mensurator {

// The text screen as the program's screens write on it: every call is one step, so an
// argument the console refuses abandons that call alone and the next one goes on (a refused
// colour leaves the previous colours in force, a refused position the previous cursor). A
// write "at" a place moves and writes in one step: when the place is off the screen the text
// is dropped rather than written wherever the cursor happened to stand.
class StepScreen {
  public:
    explicit StepScreen(TextScreen& screen) : screen_(screen) {}

    void moveCursor(int row, int column) {
        oneStep([&] { screen_.moveCursor(row, column); });
    }
    void setColours(Colour foreground, Colour background, Blink blink = Blink::Off) {
        oneStep([&] { screen_.setColours(foreground, background, blink); });
    }
    void putText(std::string_view text) {
        oneStep([&] { screen_.putText(text); });
    }
    void putLine(std::string_view text) {
        oneStep([&] { screen_.putLine(text); });
    }
    void putLineAt(int row, int column, std::string_view text) {
        oneStep([&] {
            screen_.moveCursor(row, column);
            screen_.putLine(text);
        });
    }
    // The value laid out under the picture, written at the place: forming the text is part of
    // the step, so a value the picture cannot take leaves the place as it was.
    void putNumberAt(int row, int column, double value, std::string_view picture) {
        oneStep([&] {
            screen_.moveCursor(row, column);
            screen_.putFormatted(formatPicture(value, picture));
        });
    }
    // The window moves by one row; the row it frees is blanked in the colours given.
    void scrollWindowUp(int top, int left, int bottom, int right, Colour foreground,
                        Colour background) {
        oneStep([&] {
            screen_.scrollWindowUp(top, left, bottom, right, 1, colourNumber(foreground),
                                   colourNumber(background));
        });
    }
    void scrollWindowDown(int top, int left, int bottom, int right, Colour foreground,
                          Colour background) {
        oneStep([&] {
            screen_.scrollWindowDown(top, left, bottom, right, 1, colourNumber(foreground),
                                     colourNumber(background));
        });
    }
    void copyPage(int source, int target) {
        oneStep([&] { screen_.copyPage(source, target); });
    }
    void clearScreen() {
        oneStep([&] { screen_.clearScreen(); });
    }

    // The screen itself, for a step that spans more than one call (wrapped in oneStep).
    TextScreen& raw() { return screen_; }

  private:
    TextScreen& screen_;
};

}  // namespace mensurator
