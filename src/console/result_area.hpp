#pragma once

#include <span>
#include <string>

#include "console/colours.hpp"
#include "console/text_screen.hpp"

namespace mensurator {

// Where a converter writes its results: the row of the amount field, two rows above the first
// label, and the column from which every value is laid out under its picture.
struct ResultArea {
    int outputRow;
    int entryColumn;
};

// The names of the open category's entries, entry 1 first; looked up with itemAt, so an entry
// the category does not have is a fault.
using EntryNames = std::span<const std::string>;

inline constexpr Colour ResultForeground = Colour::Yellow;
inline constexpr Colour ResultBackground = Colour::Magenta;
inline constexpr int LabelColumn = 13;

// The label rows of a converter: names 1 to count at column 13 from row outputRow + 2, yellow on
// magenta, one row a label. Each label is a step of its own: a fault (a row off the screen,
// a name the table does not have) abandons that label alone.
void writeLabels(TextScreen& screen, const ResultArea& area, EntryNames names, int count);

}  // namespace mensurator
