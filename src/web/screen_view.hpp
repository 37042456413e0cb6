#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/text_screen.hpp"

namespace mensurator {

// What the program's screen shows, read from its cells alone: the menu bar's titles, an open
// list, a result window with its amount field. The page's taps and what it tells a screen
// reader are read from this, so they follow whatever the program drew last and nothing else.
// Texts are the cells' code-page-437 bytes.

// Columns first to last of one row, counted from 1.
struct CellSpan {
    int row = 0;
    int first = 0;
    int last = 0;
    bool holds(int atRow, int column) const {
        return atRow == row && column >= first && column <= last;
    }
    friend bool operator==(const CellSpan&, const CellSpan&) = default;
};

// A frame's border rectangle, corners included.
struct FrameBox {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    bool holds(int row, int column) const {
        return row >= top && row <= bottom && column >= left && column <= right;
    }
    friend bool operator==(const FrameBox&, const FrameBox&) = default;
};

// A word of the menu bar on row 1.
struct MenuTitle {
    std::string text;
    CellSpan cells;
};

// A pull-down list: its single-line frame, its entries (entry i on row frame.top + i) and
// the entry under the bar.
struct OpenList {
    FrameBox frame;
    std::vector<std::string> entries;
    int highlighted = 0;  // from 1; 0 when no row shows the bar
    // The entry on the row, or 0 for a row that is no entry's.
    int entryOnRow(int row) const;
};

// A result window: its double-line frame, the title on its top border, the caption on its
// bottom border, the amount field and the rows below it.
struct ResultWindow {
    FrameBox frame;
    std::string title;
    std::optional<CellSpan> caption;
    std::optional<CellSpan> field;
    std::string prompt;     // the text left of the field
    std::string fieldText;  // what is typed, without the mark
    // The rows under the field that hold something, their runs of blanks made one blank.
    std::vector<std::string> resultRows;
};

struct ScreenView {
    std::vector<MenuTitle> titles;
    // The title shown highlighted (from 1): the category whose list or window is open; 0 on
    // the main screen.
    int openTitle = 0;
    std::optional<OpenList> list;
    std::optional<ResultWindow> result;
    // On the main screen, the panel that the cursor keys scroll.
    std::optional<FrameBox> scrollPanel;
    std::string statusLine;  // row 25, trimmed

    bool onMainScreen() const { return openTitle == 0; }
    // The title whose word covers the cell, from 1, or 0.
    int titleAt(int row, int column) const;
    // The open title's word, or the empty text.
    std::string openTitleText() const;
};

ScreenView viewOf(const TextScreen::Page& page);

// A cell's code-page-437 character and attribute, row and column from 1.
const Cell& cellOf(const TextScreen::Page& page, int row, int column);

}  // namespace mensurator
