#pragma once

#include <string_view>

#include "console/text_screen.hpp"

namespace mensurator {

// Row 25 becomes a grey row with "Press", the four arrows and "to Select" from column 3, the
// hint shown while a selection list is open. Leaves the colours at black on grey. A fault
// abandons the rest of the row.
void drawStatusLine(TextScreen& screen);

// The chosen entry's name as " <name> Conversion ", yellow on magenta, centred on row 5 over
// the 58-column top border of the result window. Leaves the colours at yellow on magenta. A
// fault abandons the rest of the title.
void drawConversionTitle(TextScreen& screen, std::string_view entryName);

}  // namespace mensurator
