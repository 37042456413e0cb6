#pragma once

#include <string>

#include "console/text_screen.hpp"
#include "web/screen_view.hpp"

namespace mensurator {

// What the page's script is told about each screen it paints, as lines of a name, a tab and
// values separated by tabs (UTF-8):
//   titles  the menu bar's words, in order
//   field   row, first and last column of the amount field, and what it takes (decimal,
//           hexadecimal or roman); no such line while no field shows
//   phrase  what the screen shows, in a phrase
//   title   the page's title
//   row     one line for each of the 25 rows, as text, frames and shadows blank
std::string frameReport(const TextScreen::Page& page);
// The same, with the view of the page already read.
std::string frameReport(const TextScreen::Page& page, const ScreenView& view);

}  // namespace mensurator
