#pragma once

#include "console/text_screen.hpp"

namespace mensurator {

// Border styles: 0 is the double line; any other value the single line.
inline constexpr int DoubleBorder = 0;
inline constexpr int SingleBorder = 2;

// A window: blank margin columns at left and left + width + 1, the frame between them, a
// blank interior, the drop shadow one row down and two columns right, and the caption
// " ESC to end " centred on the bottom border. Leaves the colours at fg on bg.
void drawFramedWindow(TextScreen& screen, int top, int height, int left, int width, int fg, int bg,
                      int style);

// The frame alone (margins, border, interior), without shadow or caption.
void drawFrame(TextScreen& screen, int top, int height, int left, int width, int fg, int bg,
               int style);

// Darkens the cells that a window of this size casts its shadow on, keeping their
// characters: the right two columns from top + 1 to top + height, then the row below.
void castShadow(TextScreen& screen, int top, int height, int left, int width);

// The foreground, on black, in which a shadowed cell of this attribute is rewritten
// (16-31 stand for a blinking colour).
int shadowColour(int attribute);

}  // namespace mensurator
