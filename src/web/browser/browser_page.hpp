#pragma once

#include "console/text_screen.hpp"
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

    // The program has ended: the last screen stays, with the cursor mark where the last write
    // left it, and the page says how to start again. Returns when the user asked to.
    void waitForRestart();
    // Something the program could not survive (memory ran out): the page says so.
    void showFailure(const char* what);

  private:
    const TextScreen* screen_ = nullptr;
    std::uint64_t shownGeneration_ = 0;
    bool shownOnce_ = false;
};

}  // namespace mensurator
