#include "ui/status_line.hpp"

#include <cmath>
#include <string>
#include <string_view>

namespace mensurator {

namespace {

constexpr int StatusRow = 25;
constexpr int StatusTextColumn = 3;
constexpr std::string_view ArrowGlyphs = "\x1B\x18\x19\x1A";  // left, up, down, right

constexpr int TitleRow = 5;
// The top border of the result window, over which the title is centred.
constexpr int TitleSpanStart = 11;
constexpr int TitleSpanWidth = 58;

void fillStatusRow(TextScreen& screen) {
    screen.setColours(Colour::Grey, Colour::Grey);
    screen.moveCursor(StatusRow, 1);
    // Blank by blank and without a line end: a line end on the last row would scroll.
    for (int column = 1; column <= TextScreen::Columns; ++column) {
        screen.putText(" ");
    }
}

int titleColumn(std::size_t titleLength) {
    // When the span is odd the spare column falls to the right of the title.
    const double margin = (TitleSpanWidth - static_cast<double>(titleLength)) / 2;
    return TitleSpanStart + static_cast<int>(std::floor(margin));
}

}  // namespace

void drawStatusLine(TextScreen& screen) {
    fillStatusRow(screen);
    screen.moveCursor(StatusRow, StatusTextColumn);
    screen.setColours(Colour::Black, Colour::Grey);
    screen.putText("Press ");
    for (char arrow : ArrowGlyphs) {
        screen.putText(std::string(1, arrow));
    }
    screen.putText(" to Select");
}

void drawConversionTitle(TextScreen& screen, std::string_view entryName) {
    screen.setColours(Colour::Yellow, Colour::Magenta);
    const std::string title = " " + std::string(entryName) + " Conversion ";
    screen.moveCursor(TitleRow, titleColumn(title.size()));
    screen.putLine(title);
}

}  // namespace mensurator
