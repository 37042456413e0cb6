#include "web/browser/browser_page.hpp"

#include <emscripten.h>

#include <cstdint>

#include "console/pc_palette.hpp"

namespace mensurator {

namespace {

static_assert(sizeof(Cell) == 2, "the page reads the cells as character and attribute bytes");

// NOLINTBEGIN: the page's side of the seam, in the page's language.
EM_JS(void, pagePalette, (const void* rgb, int count),
      { Module.mensuratorHost.palette(rgb, count); });

EM_JS(void, pagePresent, (const void* cells, int cursorRow, int cursorColumn),
      { Module.mensuratorHost.present(cells, cursorRow, cursorColumn); });

EM_ASYNC_JS(void, pageNextEvent, (), { await Module.mensuratorHost.nextEvent(); });

EM_JS(void, pageEnded, (int cursorRow, int cursorColumn),
      { Module.mensuratorHost.ended(cursorRow, cursorColumn); });

EM_ASYNC_JS(void, pageRestartRequest, (), { await Module.mensuratorHost.restartRequest(); });

EM_JS(void, pageFailure, (const char* what), { Module.mensuratorHost.failed(UTF8ToString(what)); });
// NOLINTEND

}  // namespace

BrowserPage::BrowserPage() {
    pagePalette(PcRgb.data(), static_cast<int>(PcRgb.size()));
}

void BrowserPage::show(const TextScreen& screen) {
    screen_ = &screen;
    shownOnce_ = false;
}

void BrowserPage::present() {
    if (screen_ == nullptr || (shownOnce_ && screen_->generation() == shownGeneration_)) {
        return;
    }
    shownOnce_ = true;
    shownGeneration_ = screen_->generation();
    pagePresent(screen_->page(0).data(), screen_->cursorRow(), screen_->cursorColumn());
}

void BrowserPage::waitForEvent() {
    pageNextEvent();
}

void BrowserPage::yieldBriefly() {
    emscripten_sleep(0);
}

double BrowserPage::nowMs() {
    return emscripten_get_now();
}

void BrowserPage::waitForRestart() {
    shownOnce_ = false;
    present();
    pageEnded(screen_->cursorRow(), screen_->cursorColumn());
    pageRestartRequest();
}

void BrowserPage::showFailure(const char* what) {
    pageFailure(what);
}

}  // namespace mensurator
