/*
 * Passes frames, announcements and waits from the running program to the page's script, and turns
 * taps and swipes into keys for the program. A run begins with show(); present() then reads the
 * screen into shownView_, which the report, the tap plans and the announcements all use.
 * waitForEvent() compares that view with the one at the previous rest before it sleeps.
 */
#include "web/browser/browser_page.hpp"

#include <emscripten.h>

#include <cstdint>

#include "console/pc_palette.hpp"
#include "web/page_report.hpp"
#include "web/screen_speech.hpp"

namespace mensurator {

namespace {

static_assert(sizeof(Cell) == 2, "the page reads the cells as character and attribute bytes");

// NOLINTBEGIN: the page's side of the seam, in the page's language.
EM_JS(void, pagePalette, (const void* rgb, int count),
      { Module.mensuratorHost.palette(rgb, count); });

EM_JS(void, pagePresent,
      (const void* cells, int cursorRow, int cursorColumn, const char* report, int reportLength), {
          Module.mensuratorHost.present(cells, cursorRow, cursorColumn,
                                        UTF8ToString(report, reportLength));
      });

EM_JS(void, pageAnnounce, (const char* text, int length),
      { Module.mensuratorHost.announce(UTF8ToString(text, length)); });

// The C++ stack is suspended until the promise settles, and meanwhile the page can call the
// exported entry points.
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
    // A new screen may carry the same generation number as the last one shown, so the first
    // present() must not rely on that comparison.
    shownOnce_ = false;
    plan_ = TapPlan();
    // The starting screen is the baseline for the first announcement, so only what differs from it
    // is spoken.
    restingView_ = viewOf(screen.page(0));
}

void BrowserPage::present() {
    if (screen_ == nullptr || (shownOnce_ && screen_->generation() == shownGeneration_)) {
        return;
    }
    shownOnce_ = true;
    shownGeneration_ = screen_->generation();
    // The view is read before the report is built from it, and both describe the frame handed over
    // below.
    shownView_ = viewOf(screen_->page(0));
    report_ = frameReport(screen_->page(0), shownView_);
    pagePresent(screen_->page(0).data(), screen_->cursorRow(), screen_->cursorColumn(),
                report_.data(), static_cast<int>(report_.size()));
}

void BrowserPage::waitForEvent() {
    // Compared from rest to rest: frames painted between two waits are not announced one by one.
    const std::string announcement = announcementOf(restingView_, shownView_);
    if (!announcement.empty()) {
        pageAnnounce(announcement.data(), static_cast<int>(announcement.size()));
    }
    restingView_ = shownView_;
    pageNextEvent();
}

void BrowserPage::yieldBriefly() {
    emscripten_sleep(0);
}

double BrowserPage::nowMs() {
    return emscripten_get_now();
}

std::optional<KeyPress> BrowserPage::keyAtRest() {
    if (plan_.finished()) {
        return std::nullopt;
    }
    // The plan gets the latest painted view for each key, so its next step can follow what the
    // previous key changed on the screen.
    return plan_.nextKey(shownView_);
}

TapPlan::Aim BrowserPage::tap(int row, int column) {
    plan_ = TapPlan::ofTap(shownView_, row, column);
    return plan_.aim();
}

void BrowserPage::swipe(int row, int column, int rows) {
    plan_ = TapPlan::ofSwipe(shownView_, row, column, rows);
}

void BrowserPage::openTitle(int title) {
    plan_ = TapPlan::openingTitle(title);
}

void BrowserPage::waitForRestart() {
    // Forces a last paint even if the generation has not changed. show() must have been called and
    // its screen must still exist, since the cursor is read through screen_ below.
    shownOnce_ = false;
    present();
    pageEnded(screen_->cursorRow(), screen_->cursorColumn());
    pageRestartRequest();
}

void BrowserPage::showFailure(const char* what) {
    pageFailure(what);
}

}  // namespace mensurator
