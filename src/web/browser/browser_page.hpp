#pragma once

#include <optional>
#include <string>

#include "console/text_screen.hpp"
#include "web/screen_view.hpp"
#include "web/tap_plan.hpp"
#include "web/web_keyboard.hpp"

namespace mensurator {

// The web page that shows the screen: the canvas, the events, the clock. The page's script
// (site/host.js) does the drawing; this side tells it what to draw and waits for it.
class BrowserPage final : public PageLink {
  public:
    // Hands the page the PC palette to draw in.
    BrowserPage();

    // The screen whose page 0 is shown from now on.
    void show(const TextScreen& screen);

    void present() override;
    void waitForEvent() override;
    void yieldBriefly() override;
    double nowMs() override;
    std::optional<KeyPress> keyAtRest() override;

    // A tap on the cell of the screen as shown: its plan replaces any other, and its keys
    // follow while the program is at rest. Returns what it aims at.
    TapPlan::Aim tap(int row, int column);
    void swipe(int row, int column, int rows);
    void openTitle(int title);
    // A key of the user's own: the plan under way gives up.
    void dropPlan() { plan_ = TapPlan(); }

    // The program has ended: the last screen stays, with the cursor mark where the last write
    // left it, and the page says how to start again. Returns when the user asked to.
    void waitForRestart();
    // Something the program could not survive (memory ran out): the page says so.
    void showFailure(const char* what);

  private:
    const TextScreen* screen_ = nullptr;
    std::uint64_t shownGeneration_ = 0;
    bool shownOnce_ = false;
    // The screen as last painted, read once a frame: what the report, the taps and what a
    // screen reader is told all follow. The page gets control only after a paint, so this is
    // also the screen as it is whenever the page calls in.
    ScreenView shownView_;
    std::string report_;
    TapPlan plan_;
    // The screen when the program last went to sleep, for what a screen reader is told.
    ScreenView restingView_;
};

}  // namespace mensurator
