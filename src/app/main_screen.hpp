#pragma once

#include "app/info_text.hpp"
#include "console/text_screen.hpp"

namespace mensurator {

// The about panel's e-mail line: 18 characters, parentheses included, filling the panel's
// inside from column 58 to 75.
inline constexpr const char* AuthorAddress = "(zand@example.org)";

// Paints the whole main screen: blue background, the grey menu and status rows, the info
// panel with the first 18 lines of the info text, the about panel and the verses panel. The
// menu words themselves are left to the main loop, which redraws them on every pass. Every
// write is a step of its own, and so is each panel's window.
void paintMainScreen(TextScreen& screen, const InfoLines& lines);

}  // namespace mensurator
