#include "app/info_panel.hpp"

#include "runtime/fault.hpp"

namespace mensurator {

namespace {

using namespace info_panel;

// A line number outside the table abandons the write like any other bad argument.
const std::string& infoLine(const SharedState& state, int number) {
    if (number < 0 || number >= static_cast<int>(state.InfoText.size())) {
        raiseFault(FaultCode::IllegalFunctionCall);
    }
    return state.InfoText[static_cast<std::size_t>(number)];
}

// A line is written whole, neither clipped nor padded: a long one runs over the frame or
// wraps onto the next rows as the text flow puts it.
void writeInfoLine(TextScreen& screen, const SharedState& state, int row, int number) {
    faultPolicy([&] { screen.moveCursor(row, LeftColumn); });
    faultPolicy([&] { screen.setColours(TextForeground, TextBackground); });
    faultPolicy([&] { screen.putLine(infoLine(state, number)); });
}

}  // namespace

void fillInfoPanel(TextScreen& screen, SharedState& state) {
    faultPolicy([&] { screen.setColours(TextForeground, TextBackground); });
    for (int number = 1; number <= VisibleRows; ++number) {
        faultPolicy([&] { screen.moveCursor(number + TopRow - 1, LeftColumn); });
        faultPolicy([&] { screen.putLine(infoLine(state, number)); });
    }
    state.nextInfoLine = VisibleRows + 1;
}

void scrollInfoForward(TextScreen& screen, SharedState& state) {
    faultPolicy([&] {
        screen.scrollWindowUp(TopRow, LeftColumn, BottomRow, RightColumn, 1, TextForeground,
                              TextBackground);
    });
    writeInfoLine(screen, state, BottomRow, state.nextInfoLine);
    state.nextInfoLine += 1;
}

void scrollInfoBack(TextScreen& screen, SharedState& state) {
    faultPolicy([&] {
        screen.scrollWindowDown(TopRow, LeftColumn, BottomRow, RightColumn, 1, TextForeground,
                                TextBackground);
    });
    writeInfoLine(screen, state, TopRow, state.nextInfoLine - VisibleRows - 1);
    state.nextInfoLine -= 1;
}

}  // namespace mensurator
