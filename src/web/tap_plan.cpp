/*
 * Turns a tap or swipe into the keys that a user would press for it. ofTap and ofSwipe only choose
 * an aim from the screen touched; nextKey is then called with the current screen for each key and
 * leaves the choice to the helper for that aim. Menu and list steps are worked out afresh from
 * what is highlighted, while a scroll counts down its rows. The first call that yields no key
 * finishes the plan for good.
 */
#include "web/tap_plan.hpp"

namespace mensurator {

namespace {

// A framed box's blank margin is one column either side; its shadow two columns right and
// one row down.
constexpr int MarginColumns = 1;
constexpr int ShadowColumns = 2;
constexpr int ShadowRows = 1;

// Takes in the box, its margin and its shadow as one rectangle. A frame over rows 2 to 9 and
// columns 10 to 30 covers rows 2 to 10 and columns 9 to 33.
bool onBoxOrShadow(const FrameBox& frame, int row, int column) {
    return row >= frame.top && row <= frame.bottom + ShadowRows &&
           column >= frame.left - MarginColumns &&
           column <= frame.right + MarginColumns + ShadowColumns;
}

bool insideBorders(const FrameBox& frame, int row, int column) {
    return row > frame.top && row < frame.bottom && column > frame.left && column < frame.right;
}

KeyPress escKey() {
    return KeyPress(1, EscKey);
}

}  // namespace

TapPlan TapPlan::ofTap(const ScreenView& view, int row, int column) {
    const int title = view.titleAt(row, column);
    if (view.onMainScreen()) {
        if (title != 0) {
            return openingTitle(title);
        }
        if (row == TextScreen::Rows) {
            // "Press F1 or ALT for Menu".
            TapPlan plan(Aim::OneKey);
            plan.key_ = extendedKey(scan::F1);
            return plan;
        }
        return TapPlan(Aim::Nothing);
    }
    if (view.list) {
        const OpenList& list = *view.list;
        // Another title moves the menu there. The open list's own title passes both this test and
        // the next one and ends at Esc below, so tapping it again closes the list.
        if (title != 0 && title != view.openTitle) {
            return openingTitle(title);
        }
        if (title == 0 && onBoxOrShadow(list.frame, row, column)) {
            // A tap on the border, margin or shadow is a near miss: it neither chooses an entry
            // nor closes the list.
            if (!insideBorders(list.frame, row, column) || list.entryOnRow(row) == 0) {
                return TapPlan(Aim::Nothing);
            }
            TapPlan plan(Aim::ChooseEntry);
            // The title is kept with the entry so that keyTowardEntry can tell whether the same
            // list is still open.
            plan.title_ = view.openTitle;
            plan.entry_ = list.entryOnRow(row);
            return plan;
        }
        // Outside the list, its own title included: the list closes.
        TapPlan plan(Aim::OneKey);
        plan.key_ = escKey();
        return plan;
    }
    if (view.result) {
        const ResultWindow& window = *view.result;
        // Here the open title counts as well: the plan leaves the window by Esc and then goes on
        // from the screen that follows.
        if (title != 0) {
            return openingTitle(title);
        }
        if (window.caption && window.caption->holds(row, column)) {
            TapPlan plan(Aim::OneKey);
            plan.key_ = escKey();
            return plan;
        }
        if (window.field && window.field->holds(row, column)) {
            return TapPlan(Aim::Field);
        }
    }
    return TapPlan(Aim::Nothing);
}

// The swipe must start inside the panel's borders. A count of 3 becomes three Down keys, and -2
// becomes two Up keys.
TapPlan TapPlan::ofSwipe(const ScreenView& view, int row, int column, int rows) {
    if (!view.onMainScreen() || !view.scrollPanel ||
        !insideBorders(*view.scrollPanel, row, column) || rows == 0) {
        return TapPlan(Aim::Nothing);
    }
    TapPlan plan(Aim::Scroll);
    plan.rowsLeft_ = rows;
    return plan;
}

TapPlan TapPlan::openingTitle(int title) {
    TapPlan plan(Aim::OpenTitle);
    plan.title_ = title;
    return plan;
}

std::optional<KeyPress> TapPlan::keyTowardTitle(const ScreenView& view) {
    const int titles = static_cast<int>(view.titles.size());
    if (title_ < 1 || title_ > titles) {
        return std::nullopt;
    }
    if (view.onMainScreen()) {
        // The title's first letter with Alt: the hotkey the bar shows for it.
        const unsigned char scanCode =
            scan::ofLetter(view.titles[static_cast<std::size_t>(title_ - 1)].text.front());
        // The hotkey is sent once. If the main screen still shows afterwards, the plan ends
        // instead of repeating it. A scan code of 0 means there is no key to send.
        if (hotkeySent_ || scanCode == 0) {
            return std::nullopt;
        }
        hotkeySent_ = true;
        return extendedKey(scanCode);
    }
    if (view.result) {
        return escKey();
    }
    // The wanted list being open is the goal, so no further key is due. With neither list nor
    // window there is nothing to steer by, and the plan ends too.
    if (!view.list || view.openTitle == title_) {
        return std::nullopt;
    }
    // Left and Right step round the bar: the first title and the last are neighbours.
    const int rightSteps = (title_ - view.openTitle + titles) % titles;
    // Takes the shorter way, and Right on a tie. With 8 titles, going from 2 to 7 is 5 steps right
    // or 3 left, so Left is sent; going from 7 to 1 is 2 steps right. Each step shortens the
    // chosen way, so the direction holds on the next call.
    return extendedKey(rightSteps <= titles - rightSteps ? scan::Right : scan::Left);
}

// Moves the bar one row per call and compares again: from entry 2 to 5 that is Down three times,
// then Enter. Clearing title_ with Enter makes the next call fail the first test, as an open
// list's title is at least 1.
std::optional<KeyPress> TapPlan::keyTowardEntry(const ScreenView& view) {
    if (!view.list || view.openTitle != title_ || view.list->highlighted == 0 ||
        entry_ > static_cast<int>(view.list->entries.size())) {
        return std::nullopt;
    }
    const int bar = view.list->highlighted;
    if (bar < entry_) {
        return extendedKey(scan::Down);
    }
    if (bar > entry_) {
        return extendedKey(scan::Up);
    }
    // Enter is the last key, whatever the screen shows next.
    title_ = 0;
    return KeyPress(1, EnterKey);
}

std::optional<KeyPress> TapPlan::scrollKey(const ScreenView& view) {
    if (rowsLeft_ == 0 || !view.onMainScreen()) {
        return std::nullopt;
    }
    const bool forward = rowsLeft_ > 0;
    // Counts toward zero from either side, one row for each key.
    rowsLeft_ += forward ? -1 : 1;
    return extendedKey(forward ? scan::Down : scan::Up);
}

std::optional<KeyPress> TapPlan::nextKey(const ScreenView& view) {
    std::optional<KeyPress> key;
    // The cap ends a plan even if the screen never comes to show what it is waiting for.
    if (!finished_ && keysSent_ < MostKeys) {
        switch (aim_) {
            case Aim::OneKey:
                // The aim stays the same after its key is sent, so this count is what stops a
                // second one.
                if (keysSent_ == 0) {
                    key = key_;
                }
                break;
            case Aim::OpenTitle:
                key = keyTowardTitle(view);
                break;
            case Aim::ChooseEntry:
                key = keyTowardEntry(view);
                break;
            case Aim::Scroll:
                key = scrollKey(view);
                break;
            case Aim::Nothing:
            case Aim::Field:
                break;
        }
    }
    if (key) {
        ++keysSent_;
    } else {
        finished_ = true;
    }
    return key;
}

}  // namespace mensurator
