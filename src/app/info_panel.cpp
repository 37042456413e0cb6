#include "app/info_panel.hpp"

#include "console/step_screen.hpp"
#include "runtime/fault.hpp"

namespace mensurator {

namespace {

using namespace info_panel;

// A line is written whole, neither clipped nor padded: a long one runs over the frame or
// wraps onto the next rows as the text flow puts it. A line the text does not have abandons
// the write like any other bad argument.
void writeInfoLine(StepScreen& out, const InfoLines& lines, int number) {
    oneStep([&] { out.raw().putLine(itemAt(lines, number)); });
}

}  // namespace

void fillInfoPanel(TextScreen& screen, const InfoLines& lines) {
    StepScreen out(screen);
    out.setColours(TextForeground, TextBackground);
    for (int number = 1; number <= VisibleRows; ++number) {
        out.moveCursor(number + TopRow - 1, LeftColumn);
        writeInfoLine(out, lines, number);
    }
}

int scrollInfoForward(TextScreen& screen, const InfoLines& lines, int nextInfoLine) {
    StepScreen out(screen);
    out.scrollWindowUp(TopRow, LeftColumn, BottomRow, RightColumn, TextForeground, TextBackground);
    out.moveCursor(BottomRow, LeftColumn);
    out.setColours(TextForeground, TextBackground);
    writeInfoLine(out, lines, nextInfoLine);
    return nextInfoLine + 1;
}

int scrollInfoBack(TextScreen& screen, const InfoLines& lines, int nextInfoLine) {
    StepScreen out(screen);
    out.scrollWindowDown(TopRow, LeftColumn, BottomRow, RightColumn, TextForeground,
                         TextBackground);
    out.moveCursor(TopRow, LeftColumn);
    out.setColours(TextForeground, TextBackground);
    writeInfoLine(out, lines, nextInfoLine - VisibleRows - 1);
    return nextInfoLine - 1;
}

}  // namespace mensurator
