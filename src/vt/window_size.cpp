/*
 * Decides whether a window can hold the screen and, when it cannot, builds the notice shown
 * instead. The notice takes three steps, each calling the one before: wrap the text to the width,
 * cut the lines to the height and centre them, then turn them into terminal output. Nothing is
 * kept between calls, so a result depends on the given size alone.
 */
#include "vt/window_size.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

#include "console/text_screen.hpp"
#include "vt/sequences.hpp"

namespace mensurator {

namespace {

std::vector<std::string> wrapWords(std::string_view text, std::size_t width) {
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        const std::string_view word = text.substr(start, end - start);
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines.push_back(std::move(line));
            line.clear();
        }
        if (!line.empty()) {
            line += ' ';
        }
        line += word;
        start = end + 1;
    }
    if (!line.empty()) {
        lines.push_back(std::move(line));
    }
    // A word longer than the width stands alone on its line and is cut here, not carried over to
    // the next.
    for (auto& wrapped : lines) {
        wrapped.resize(std::min(wrapped.size(), width));
    }
    return lines;
}

}  // namespace

bool fitsScreen(WindowSize size) {
    return size.columns >= TextScreen::Columns && size.rows >= TextScreen::Rows;
}

std::vector<std::string> tooSmallNoticeLines(WindowSize size) {
    const std::string need = "MENSURATOR needs a terminal of at least 80x25;";
    const std::string have =
        "this one is " + std::to_string(size.columns) + 'x' + std::to_string(size.rows) + '.';
    const auto width = static_cast<std::size_t>(std::max(size.columns, 1));
    // For 70x20 the text takes 46 + 1 + 18 = 65 characters and stays on one line; at 60 columns
    // each sentence wraps by itself.
    if (need.size() + 1 + have.size() <= width) {
        return {need + ' ' + have};
    }
    auto lines = wrapWords(need, width);
    const auto rest = wrapWords(have, width);
    lines.insert(lines.end(), rest.begin(), rest.end());
    return lines;
}

std::vector<PlacedLine> tooSmallNoticePlaced(WindowSize size) {
    auto lines = tooSmallNoticeLines(size);
    lines.resize(std::min(lines.size(), static_cast<std::size_t>(std::max(size.rows, 1))));
    std::vector<PlacedLine> placed;
    // One line in 20 rows goes to row 1 + 19 / 2 = 10. With 0 rows one line is still kept, and -1
    // / 2 truncates to 0, so the row stays 1.
    const int top = 1 + (size.rows - static_cast<int>(lines.size())) / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int left = 1 + (size.columns - static_cast<int>(lines[i].size())) / 2;
        placed.push_back({top + static_cast<int>(i), left, std::move(lines[i])});
    }
    return placed;
}

std::string tooSmallNotice(WindowSize size) {
    std::string out = clearWindow(size.rows);
    for (const PlacedLine& line : tooSmallNoticePlaced(size)) {
        out += cursorTo(line.row, line.column);
        out += line.text;
    }
    return out;
}

}  // namespace mensurator
