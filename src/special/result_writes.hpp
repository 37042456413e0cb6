#pragma once

#include <string>
#include <string_view>

#include "console/shared_state.hpp"
#include "console/text_screen.hpp"

namespace mensurator {

// The converters' writes. A write at a place is one step: when the place is off the
// screen the text is dropped, rather than written wherever the cursor happened to stand.
// None of them lets a fault out.

// Moves to (row, column) and writes the text with putLine.
void putLineAt(TextScreen& screen, int row, int column, std::string_view text);

// Moves to (row, column) and writes the value laid out under the picture.
void putNumberAt(TextScreen& screen, int row, int column, double value, std::string_view picture);

// The name held in an `entryNames` slot; a slot outside the table is a fault.
const std::string& entryNameAt(const SharedState& state, int slot);

// The label rows of a converter: `entryNames` slots 1 to count at column 13 from row
// `outputRow` + 2, yellow on magenta; `outputRow` moves on by one a label.
void writeLabels(TextScreen& screen, SharedState& state, int count);

inline constexpr int ResultForeground = 14;
inline constexpr int ResultBackground = 5;
inline constexpr int LabelColumn = 13;

}  // namespace mensurator
