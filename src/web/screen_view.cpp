/*
 * Recovers the layout of a text screen from nothing but the characters and colours of its cells.
 * viewOf reads the menu bar first, and the title found highlighted decides what is looked for
 * next: without one the scrolling panel, with one an open list and, failing that, a result window.
 * Frames are found by following their corner and side glyphs, and the texts are then cut from
 * between the borders. Nothing is kept from one call to the next, and rows, columns, titles and
 * entries count from 1, which leaves 0 free to mean none.
 */
#include "web/screen_view.hpp"

#include "ui/framed_window.hpp"

namespace mensurator {

namespace {

constexpr int MenuBarRow = 1;
// A list's frame starts on the row under the menu bar.
constexpr int ListTopRow = 2;
constexpr int StatusRow = TextScreen::Rows;

bool isBlank(std::uint8_t ch) {
    // 0 and 255 show as blanks on the PC, as the blank itself does.
    return ch == ' ' || ch == 0 || ch == 255;
}

Colour backgroundOf(const Cell& cell) {
    return static_cast<Colour>(backgroundOfAttribute(cell.attr));
}

// Where char is signed, a frame glyph above 127 is negative and would never equal the cell's
// unsigned byte without the cast.
bool isGlyph(const Cell& cell, char glyph) {
    return cell.ch == static_cast<std::uint8_t>(glyph);
}

// The characters of columns first to last, without the blanks at either end; with
// joinBlanks, every run of blanks inside becomes one blank.
std::string textOf(const TextScreen::Page& page, int row, int first, int last,
                   bool joinBlanks = false) {
    std::string text;
    bool blankPending = false;
    for (int column = first; column <= last; ++column) {
        const std::uint8_t ch = cellOf(page, row, column).ch;
        if (isBlank(ch)) {
            // Blanks before the first character never become pending, so the text starts without
            // them. Inside the text, "12", three blanks and "in" stay as they are, or become "12
            // in" with joinBlanks, since the single blank is added only once "i" turns up.
            blankPending = !text.empty();
            if (!joinBlanks && blankPending) {
                text += ' ';
            }
            continue;
        }
        if (joinBlanks && blankPending) {
            text += ' ';
        }
        blankPending = false;
        text += static_cast<char>(ch);
    }
    // Only the mode that keeps blanks can leave some at the end. They were all added as ' ', even
    // where the cell held 0 or 255, so this one test finds them.
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
    return text;
}

// Splits the bar at its blanks, so a title is one unbroken word and never empty. A six-letter word
// starting in column 2 gets the span 2 to 7.
std::vector<MenuTitle> menuTitles(const TextScreen::Page& page) {
    std::vector<MenuTitle> titles;
    for (int column = 1; column <= TextScreen::Columns; ++column) {
        if (isBlank(cellOf(page, MenuBarRow, column).ch)) {
            continue;
        }
        MenuTitle title{{}, {MenuBarRow, column, column}};
        // This loop moves the outer loop's column on to the blank after the word. The column limit
        // is tested first, so that a word touching the right edge does not read past the row.
        for (; column <= TextScreen::Columns && !isBlank(cellOf(page, MenuBarRow, column).ch);
             ++column) {
            title.text += static_cast<char>(cellOf(page, MenuBarRow, column).ch);
            title.cells.last = column;
        }
        titles.push_back(std::move(title));
    }
    return titles;
}

// The first cell of a word stands for the whole word. The result counts from 1, because 0 is how a
// view says that no title is open.
int highlightedTitle(const TextScreen::Page& page, const std::vector<MenuTitle>& titles) {
    for (std::size_t at = 0; at < titles.size(); ++at) {
        const CellSpan& span = titles[at].cells;
        if (backgroundOf(cellOf(page, span.row, span.first)) == Colour::Black) {
            return static_cast<int>(at) + 1;
        }
    }
    return 0;
}

// The frame of the style whose top left corner is at the cell, with its other three corners
// where a frame puts them.
std::optional<FrameBox> frameAt(const TextScreen::Page& page, int row, int left,
                                BorderStyle style) {
    const BorderGlyphs glyphs = bordersFor(style);
    if (!isGlyph(cellOf(page, row, left), glyphs.topLeft)) {
        return std::nullopt;
    }
    // A title on the top border interrupts its line.
    int right = left + 1;
    while (right <= TextScreen::Columns && !isGlyph(cellOf(page, row, right), glyphs.topRight)) {
        ++right;
    }
    if (right > TextScreen::Columns) {
        return std::nullopt;
    }
    // Follows the left side down from the corner. Each cell must be the side glyph until the
    // bottom left corner comes, so a stray corner glyph elsewhere makes no frame. The right side
    // is checked only at its two corners. With corners at row 2, columns 3 and 20, and the bottom
    // left one on row 9, the box is {2, 3, 9, 20}.
    for (int bottom = row + 1; bottom <= TextScreen::Rows; ++bottom) {
        const Cell& corner = cellOf(page, bottom, left);
        if (isGlyph(corner, glyphs.bottomLeft)) {
            if (!isGlyph(cellOf(page, bottom, right), glyphs.bottomRight)) {
                return std::nullopt;
            }
            return FrameBox{row, left, bottom, right};
        }
        if (!isGlyph(corner, glyphs.vertical)) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

// Every frame of the style whose top border runs along the row.
std::vector<FrameBox> framesOn(const TextScreen::Page& page, int row, BorderStyle style) {
    std::vector<FrameBox> frames;
    for (int left = 1; left <= TextScreen::Columns; ++left) {
        if (const auto frame = frameAt(page, row, left, style)) {
            frames.push_back(*frame);
            // The search goes on after this frame's right border, so frames side by side are each
            // found once.
            left = frame->right;
        }
    }
    return frames;
}

// The leftmost frame on the row, if there are several.
std::optional<FrameBox> frameFrom(const TextScreen::Page& page, int row, BorderStyle style) {
    auto frames = framesOn(page, row, style);
    return frames.empty() ? std::nullopt : std::optional<FrameBox>(frames.front());
}

// A list counts as open only if its top border lies on the row right under the menu bar; a
// single-line frame lower down is not taken for one.
std::optional<OpenList> openList(const TextScreen::Page& page) {
    const auto frame = frameFrom(page, ListTopRow, BorderStyle::Single);
    if (!frame) {
        return std::nullopt;
    }
    OpenList list{*frame, {}, 0};
    for (int row = frame->top + 1; row < frame->bottom; ++row) {
        // Blank rows are added too. Skipping one would shift the entries after it away from their
        // rows, and both entryOnRow and the highlighted number rely on entry i standing i rows
        // below the top border.
        list.entries.push_back(textOf(page, row, frame->left + 1, frame->right - 1));
        // The bar is grey on black, the other entries black on grey.
        if (backgroundOf(cellOf(page, row, frame->left + 1)) == Colour::Black) {
            list.highlighted = row - frame->top;
        }
    }
    return list;
}

// The text that interrupts a border line between its corners, and where it stands.
std::optional<CellSpan> borderText(const TextScreen::Page& page, int row, const FrameBox& frame,
                                   char line) {
    std::optional<CellSpan> span;
    for (int column = frame.left + 1; column < frame.right; ++column) {
        const Cell& cell = cellOf(page, row, column);
        // Blanks around a title are neither line nor text, so they stay outside the span. If the
        // line fills columns 11 and 12, a blank follows and "Inch" starts in column 14, the span
        // is 14 to 17. Blanks between two words fall inside it, as last moves on to the later
        // word.
        if (isGlyph(cell, line) || isBlank(cell.ch)) {
            continue;
        }
        if (!span) {
            span = CellSpan{row, column, column};
        }
        span->last = column;
    }
    return span;
}

std::string textIn(const TextScreen::Page& page, const std::optional<CellSpan>& span) {
    return span ? textOf(page, span->row, span->first, span->last) : std::string();
}

// The run of grey cells inside the window: the amount field.
std::optional<CellSpan> amountField(const TextScreen::Page& page, const FrameBox& frame) {
    // Goes row by row from the left and takes the first grey cell, then widens the span while its
    // right neighbour is grey too. The field therefore lies on one row and ends before the right
    // border.
    for (int row = frame.top + 1; row < frame.bottom; ++row) {
        for (int column = frame.left + 1; column < frame.right; ++column) {
            if (backgroundOf(cellOf(page, row, column)) != Colour::Grey) {
                continue;
            }
            CellSpan span{row, column, column};
            while (span.last + 1 < frame.right &&
                   backgroundOf(cellOf(page, row, span.last + 1)) == Colour::Grey) {
                ++span.last;
            }
            return span;
        }
    }
    return std::nullopt;
}

// Leaves out blinking cells, which show the entry mark and not typed text. Bytes are copied
// unchanged, so the trimming at the end must know 0 and 255 as blanks too; blanks at the start
// stay.
std::string typedText(const TextScreen::Page& page, const CellSpan& field) {
    std::string text;
    for (int column = field.first; column <= field.last; ++column) {
        const Cell& cell = cellOf(page, field.row, column);
        if (!blinksInAttribute(cell.attr)) {
            text += static_cast<char>(cell.ch);
        }
    }
    while (!text.empty() && isBlank(static_cast<std::uint8_t>(text.back()))) {
        text.pop_back();
    }
    return text;
}

std::optional<ResultWindow> resultWindow(const TextScreen::Page& page) {
    const BorderGlyphs glyphs = bordersFor(BorderStyle::Double);
    // The topmost row with a double-line frame decides, and rows below it are not searched.
    for (int row = ListTopRow; row <= TextScreen::Rows; ++row) {
        const auto frame = frameFrom(page, row, BorderStyle::Double);
        if (!frame) {
            continue;
        }
        ResultWindow window;
        window.frame = *frame;
        window.title = textIn(page, borderText(page, frame->top, *frame, glyphs.horizontal));
        window.caption = borderText(page, frame->bottom, *frame, glyphs.horizontal);
        window.field = amountField(page, *frame);
        // Without a field, the results start right under the top border. With one they start below
        // it: a field on row 7 makes row 8 the first result row, and the prompt's row is not read
        // as a result.
        int firstResultRow = frame->top + 1;
        if (window.field) {
            window.prompt =
                textOf(page, window.field->row, frame->left + 1, window.field->first - 1);
            window.fieldText = typedText(page, *window.field);
            firstResultRow = window.field->row + 1;
        }
        for (int resultRow = firstResultRow; resultRow < frame->bottom; ++resultRow) {
            std::string text = textOf(page, resultRow, frame->left + 1, frame->right - 1, true);
            // Empty rows are dropped, so a position in resultRows says nothing about the row on
            // the screen.
            if (!text.empty()) {
                window.resultRows.push_back(std::move(text));
            }
        }
        return window;
    }
    return std::nullopt;
}

// The main screen's panel that scrolls: the single-line frame whose bottom border carries a
// caption (the hint to scroll it).
std::optional<FrameBox> scrollPanel(const TextScreen::Page& page) {
    const BorderGlyphs glyphs = bordersFor(BorderStyle::Single);
    for (int row = ListTopRow; row <= TextScreen::Rows; ++row) {
        // Looks at every frame on the row and not just the leftmost, as the panel with the caption
        // may stand to the right of one without.
        for (const FrameBox& frame : framesOn(page, row, BorderStyle::Single)) {
            if (borderText(page, frame.bottom, frame, glyphs.horizontal)) {
                return frame;
            }
        }
    }
    return std::nullopt;
}

}  // namespace

// Turns a position counted from 1 into an index counted from 0: row 2, column 1 is index Columns.
// The range is not checked, so callers must stay within Rows and Columns. The reference points
// into the page and lasts no longer than it.
const Cell& cellOf(const TextScreen::Page& page, int row, int column) {
    return page[static_cast<std::size_t>((row - 1) * TextScreen::Columns + (column - 1))];
}

// With the frame's top on row 2 and five entries, row 4 gives entry 2, while the borders on rows 2
// and 8 would be 0 and 6 and both give 0.
int OpenList::entryOnRow(int row) const {
    const int entry = row - frame.top;
    return entry >= 1 && entry <= static_cast<int>(entries.size()) ? entry : 0;
}

int ScreenView::titleAt(int row, int column) const {
    for (std::size_t at = 0; at < titles.size(); ++at) {
        if (titles[at].cells.holds(row, column)) {
            return static_cast<int>(at) + 1;
        }
    }
    return 0;
}

std::string ScreenView::openTitleText() const {
    return openTitle >= 1 && openTitle <= static_cast<int>(titles.size())
               ? titles[static_cast<std::size_t>(openTitle - 1)].text
               : std::string();
}

ScreenView viewOf(const TextScreen::Page& page) {
    ScreenView view;
    view.titles = menuTitles(page);
    view.openTitle = highlightedTitle(page, view.titles);
    if (view.openTitle == 0) {
        view.scrollPanel = scrollPanel(page);
    } else {
        view.list = openList(page);
        // A window is looked for only when no list is open, so a view never holds both. It can
        // hold neither, and readers must test each before use.
        if (!view.list) {
            view.result = resultWindow(page);
        }
    }
    view.statusLine = textOf(page, StatusRow, 1, TextScreen::Columns);
    return view;
}

}  // namespace mensurator
