#pragma once

#include "console/colours.hpp"
#include "console/text_screen.hpp"

namespace mensurator {

enum class BorderStyle { Double, Single };

// The code-page-437 characters of a border.
struct BorderGlyphs {
    char topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

BorderGlyphs bordersFor(BorderStyle style);

// A window: blank margin columns at left and left + width + 1, the frame between them, a
// blank interior, the drop shadow one row down and two columns right, and the caption
// " ESC to end " centred on the bottom border. Leaves the colours at fg on bg.
// A fault in the frame or the caption abandons the rest of the window; one in the shadow
// abandons only its cell.
void drawFramedWindow(TextScreen& screen, int top, int height, int left, int width, Colour fg,
                      Colour bg, BorderStyle style);

// The frame alone (margins, border, interior), without shadow or caption. A fault abandons
// the rest of the frame.
void drawFrame(TextScreen& screen, int top, int height, int left, int width, Colour fg, Colour bg,
               BorderStyle style);

// Darkens the cells that a window of this size casts its shadow on, keeping their
// characters: the right two columns from top + 1 to top + height, then the row below.
// Each cell is a step of its own: a fault abandons that cell alone.
void castShadow(TextScreen& screen, int top, int height, int left, int width);

// The foreground, on black, in which a shadowed cell of this attribute is rewritten
// (16-31 stand for a blinking colour).
int shadowColour(int attribute);

}  // namespace mensurator
