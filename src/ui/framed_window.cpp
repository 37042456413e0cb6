/*
 * Draws windows straight onto the text screen and keeps no state between calls. The frame goes
 * first, then the shadow, then the caption over the finished bottom border. The shadow reads back
 * the cells beside and below the frame, so whatever lies behind the window must already be on the
 * screen.
 */
#include "ui/framed_window.hpp"

#include <cmath>
#include <string>

#include "runtime/fault.hpp"

namespace mensurator {

namespace {

// The two margin blanks come on top of the width: width 10 gives 8 fills, 2 corners and 2 blanks,
// 12 characters. A width below 2 still gets both corners.
std::string borderRow(char leftCorner, char fill, char rightCorner, int width) {
    std::string row = " ";
    row += leftCorner;
    row.append(static_cast<std::size_t>(width > 2 ? width - 2 : 0), fill);
    row += rightCorner;
    row += ' ';
    return row;
}

// Reads a cell back and writes the same character over it in its shadow colour. Each cell is
// its own step: a colour the console refuses leaves the previous shadow colour in force.
void shadeCell(TextScreen& screen, int row, int column, bool endLine) {
    oneStep([&] {
        const int attr = screen.readCellAttr(row, column);
        const auto ch = static_cast<char>(screen.readCellChar(row, column));
        oneStep([&] { screen.setColours(shadowColour(attr), colourNumber(Colour::Black)); });
        screen.moveCursor(row, column);
        const std::string text(1, ch);
        if (endLine) {
            screen.putLine(text);
        } else {
            screen.putText(text);
        }
    });
}

}  // namespace

BorderGlyphs bordersFor(BorderStyle style) {
    if (style == BorderStyle::Double) {
        return {'\xC9', '\xBB', '\xC8', '\xBC', '\xCD', '\xBA'};
    }
    return {'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
}

void drawFrame(TextScreen& screen, int top, int height, int left, int width, Colour fg, Colour bg,
               BorderStyle style) {
    const BorderGlyphs g = bordersFor(style);
    screen.setColours(fg, bg);
    screen.moveCursor(top, left);
    screen.putLine(borderRow(g.topLeft, g.horizontal, g.topRight, width));
    for (int row = top + 1; row <= top + height - 2; ++row) {
        screen.moveCursor(row, left);
        screen.putLine(borderRow(g.vertical, ' ', g.vertical, width));
    }
    screen.moveCursor(top + height - 1, left);
    screen.putText(borderRow(g.bottomLeft, g.horizontal, g.bottomRight, width));
}

void castShadow(TextScreen& screen, int top, int height, int left, int width) {
    // The colours in force should the console refuse those of the first cell.
    screen.setColours(Colour::Black, Colour::Black);
    for (int row = top + 1; row <= top + height; ++row) {
        shadeCell(screen, row, left + width + 2, false);
        shadeCell(screen, row, left + width + 3, true);
    }
    // Stops short of the two columns shaded above, which already reach down to this row, so no
    // cell is darkened twice.
    for (int column = left + 2; column <= left + width + 1; ++column) {
        shadeCell(screen, top + height, column, true);
    }
}

void drawFramedWindow(TextScreen& screen, int top, int height, int left, int width, Colour fg,
                      Colour bg, BorderStyle style) {
    drawFrame(screen, top, height, left, width, fg, bg, style);
    castShadow(screen, top, height, left, width);
    static constexpr std::string_view Caption = " ESC to end ";
    screen.setColours(fg, bg);
    // The half column of an odd width is dropped.
    const double centre = left + (width - static_cast<double>(Caption.size())) / 2 + 1;
    // Width 21 gives left + 5.5, hence left + 5: four border cells stay visible before the caption
    // and five after it.
    const int captionColumn = static_cast<int>(std::floor(centre));
    screen.moveCursor(top + height - 1, captionColumn);
    screen.putLine(Caption);
}

// Drops the background, then turns a bright colour into its dark one: 30 becomes 14, then 6. From
// 144 to 159 the result stays within 16-31: 158 becomes 30, then 22. Colour 8 is left as it is.
int shadowColour(int attribute) {
    int a = attribute;
    if (a >= 16 && a <= 31) {
        a -= 16;
    } else if (a >= 144 && a <= 159) {
        a -= 128;
    } else if (a >= 32 && a <= 127) {
        a %= 16;
    }
    if (a >= 9 && a <= 15) {
        a -= 8;
    }
    if (a >= 25 && a <= 31) {
        a -= 8;
    }
    return a;
}

}  // namespace mensurator
