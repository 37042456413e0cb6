#pragma once

#include "app/info_text.hpp"
#include "console/colours.hpp"
#include "console/text_screen.hpp"

namespace mensurator {

// The text area inside the info panel's frame, and the colours of its text.
namespace info_panel {
inline constexpr int TopRow = 4;
inline constexpr int BottomRow = 21;
inline constexpr int LeftColumn = 5;
inline constexpr int RightColumn = 49;
inline constexpr int VisibleRows = BottomRow - TopRow + 1;
inline constexpr Colour TextForeground = Colour::Red;
inline constexpr Colour TextBackground = Colour::Cyan;
// The next line that a forward scroll brings in, right after the panel was filled.
inline constexpr int FirstHiddenLine = VisibleRows + 1;
}  // namespace info_panel

// Every write of the panel is a step of its own: a fault abandons that write alone.

// Writes lines 1 to 18, line k on row k + 3.
void fillInfoPanel(TextScreen& screen, const InfoLines& lines);

// One row further into the text: the area moves up and line `nextInfoLine` comes in at the
// bottom. The caller checks that there is such a line (nextInfoLine at most 112). Returns
// the new nextInfoLine.
int scrollInfoForward(TextScreen& screen, const InfoLines& lines, int nextInfoLine);

// One row back: the area moves down and the line before the top one comes in at the top.
// The caller checks that the top row does not already show line 1. Returns the new
// nextInfoLine.
int scrollInfoBack(TextScreen& screen, const InfoLines& lines, int nextInfoLine);

}  // namespace mensurator
