#pragma once

#include "console/shared_state.hpp"
#include "console/text_screen.hpp"

namespace mensurator {

// The text area inside the info panel's frame, and the colours of its text.
namespace info_panel {
inline constexpr int TopRow = 4;
inline constexpr int BottomRow = 21;
inline constexpr int LeftColumn = 5;
inline constexpr int RightColumn = 49;
inline constexpr int VisibleRows = BottomRow - TopRow + 1;
inline constexpr int TextForeground = 4;
inline constexpr int TextBackground = 3;
}  // namespace info_panel

// Writes InfoText lines 1 to 18, line k on row k + 3, and sets nextInfoLine to 19.
void fillInfoPanel(TextScreen& screen, SharedState& state);

// One row further into the text: the area moves up and line nextInfoLine comes in at the
// bottom. The caller checks that there is such a line (nextInfoLine at most 112).
void scrollInfoForward(TextScreen& screen, SharedState& state);

// One row back: the area moves down and the line before the top one comes in at the top.
// The caller checks that the top row does not already show line 1.
void scrollInfoBack(TextScreen& screen, SharedState& state);

}  // namespace mensurator
