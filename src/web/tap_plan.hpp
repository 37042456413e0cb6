#pragma once

#include <optional>

#include "console/keyboard.hpp"
#include "web/screen_view.hpp"

namespace mensurator {

// What a tap on the screen asks for, read from the screen it was made on, and the PC keys
// that carry it out. The keys come one at a time, each chosen on the screen that the one
// before it left, so a plan never acts on a layout that is no longer shown: when the screen
// is not what the plan needs, the plan ends.
class TapPlan {
  public:
    // The page's script knows these by number.
    enum class Aim {
        Nothing = 0,      // a frame, a shadow, a blank: no key
        OneKey = 1,       // Esc (out of a list, "ESC to end"), F1 (the status line)
        OpenTitle = 2,    // a menu title: Alt with its letter, or the Left/Right presses to it
        ChooseEntry = 3,  // a list row: Up or Down to it, then Enter
        Field = 4,        // the amount field: no key; the page raises its keyboard
        Scroll = 5,       // a swipe on the panel that scrolls: Up or Down, once a row
    };

    // The most keys one plan sends, whatever the screens on its way show.
    static constexpr int MostKeys = 64;

    // A plan for nothing, finished already.
    TapPlan() = default;

    // A tap (or click) on the cell, row and column from 1.
    static TapPlan ofTap(const ScreenView& view, int row, int column);
    // A vertical swipe that starts on the cell and moves the text by `rows` rows: up (the
    // later lines come into view) for a positive count, down for a negative one.
    static TapPlan ofSwipe(const ScreenView& view, int row, int column, int rows);
    // Opening the menu title counted from 1, as the key bar's letters do.
    static TapPlan openingTitle(int title);

    Aim aim() const { return aim_; }
    bool finished() const { return finished_; }

    // The next key toward the aim on the screen as it is now, or nothing once the aim is
    // reached or cannot be; after nothing, the plan is finished.
    std::optional<KeyPress> nextKey(const ScreenView& view);

  private:
    explicit TapPlan(Aim aim) : aim_(aim), finished_(false) {}

    std::optional<KeyPress> keyTowardTitle(const ScreenView& view);
    std::optional<KeyPress> keyTowardEntry(const ScreenView& view);
    std::optional<KeyPress> scrollKey(const ScreenView& view);

    Aim aim_ = Aim::Nothing;
    KeyPress key_;      // OneKey
    int title_ = 0;     // OpenTitle, ChooseEntry: the menu title, from 1
    int entry_ = 0;     // ChooseEntry: the entry, from 1
    int rowsLeft_ = 0;  // Scroll: negative for down
    int keysSent_ = 0;
    bool hotkeySent_ = false;
    bool finished_ = true;
};

}  // namespace mensurator
