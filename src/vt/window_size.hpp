#pragma once

#include <string>
#include <vector>

namespace mensurator {

struct WindowSize {
    int columns = 80;
    int rows = 25;
    friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// Whether the whole 80x25 screen can be shown; a larger window shows it at the top left.
bool fitsScreen(WindowSize size);

// Shown instead of the screen while the window is too small, one line per entry: the whole
// text when it fits the width, else one sentence a line, words wrapped, lines cut at the edge.
std::vector<std::string> tooSmallNoticeLines(WindowSize size);

// The notice's lines centred in the window (rows and columns from 1), as many as it has rows.
struct PlacedLine {
    int row = 1;
    int column = 1;
    std::string text;
};
std::vector<PlacedLine> tooSmallNoticePlaced(WindowSize size);

// The terminal output that shows the notice: the window cleared, the lines centred in it.
std::string tooSmallNotice(WindowSize size);

}  // namespace mensurator
