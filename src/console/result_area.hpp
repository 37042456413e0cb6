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

// The result window a conversion runs in, its amount field and the rows its converter writes:
// the one place these rows and columns are written down. A category's window height is
// checked against them where the categories are laid out.
namespace result_window {
inline constexpr int Top = 5;     // the row of the top border
inline constexpr int Left = 10;   // the column of the left border
inline constexpr int Width = 58;  // both borders included

// The last row inside the borders of a window `height` rows high, both borders included.
constexpr int lastInsideRow(int height) {
    return Top + height - 2;
}
}  // namespace result_window

// The amount field, on the window's second row.
inline constexpr ResultArea AmountFieldArea{result_window::Top + 1, 44};
// The first label and value row of a listing (units, number bases), two rows below the field;
// one row a label from there on.
inline constexpr int FirstValueRow = AmountFieldArea.outputRow + 2;
// The row of a Misc conversion's label and its one result.
inline constexpr int MiscResultRow = FirstValueRow + 2;
// The first row of the Roman numerals' legend, two rows below their result.
inline constexpr int RomanLegendRow = MiscResultRow + 2;

inline constexpr Colour ResultForeground = Colour::Yellow;
inline constexpr Colour ResultBackground = Colour::Magenta;
inline constexpr int LabelColumn = 13;

// The label rows of a converter: names 1 to count at column 13 from row outputRow + 2, yellow on
// magenta, one row a label. Each label is a step of its own: a fault (a row off the screen,
// a name the table does not have) abandons that label alone.
void writeLabels(TextScreen& screen, const ResultArea& area, EntryNames names, int count);

}  // namespace mensurator
