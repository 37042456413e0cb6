#pragma once

#include <optional>

#include "ui/amount_entry.hpp"
#include "web/screen_view.hpp"

namespace mensurator {

// The category and entry whose result window is showing, read from the highlighted menu
// title and the window's title with the program's own tables.
struct ShownEntry {
    int category = 0;
    int entry = 0;
    friend bool operator==(const ShownEntry&, const ShownEntry&) = default;
};

std::optional<ShownEntry> shownEntry(const ScreenView& view);

// What the amount field showing takes: the mode of its entry; decimal when the screen names
// no entry.
EntryMode shownEntryMode(const ScreenView& view);

}  // namespace mensurator
