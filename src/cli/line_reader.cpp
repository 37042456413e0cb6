#include "cli/line_reader.hpp"

#include <algorithm>
#include <span>

namespace mensurator::cli {

namespace {

constexpr std::size_t ReadSize = 64 * 1024;

}  // namespace

LineReader::LineReader(Source& source, std::function<void()> beforeWaiting)
    : source_(source), beforeWaiting_(std::move(beforeWaiting)), buffer_(ReadSize) {}

// Reads more into the empty buffer; false at the end or on a failure.
bool LineReader::fill() {
    if (ended_ || failed_) {
        return false;
    }
    beforeWaiting_();
    const std::optional<std::size_t> read = source_.read(std::span(buffer_));
    start_ = 0;
    end_ = read.value_or(0);
    failed_ = !read;
    ended_ = end_ == 0;
    return end_ > 0;
}

std::optional<InputLine> LineReader::next() {
    InputLine line;
    line.number = lineNumber_ + 1;
    bool anything = false;
    while (true) {
        if (start_ == end_ && !fill()) {
            break;
        }
        anything = true;
        const auto first = buffer_.begin() + static_cast<std::ptrdiff_t>(start_);
        const auto last = buffer_.begin() + static_cast<std::ptrdiff_t>(end_);
        const auto lineEnd = std::find(first, last, '\n');
        const auto piece = static_cast<std::size_t>(lineEnd - first);
        const std::size_t room = KeptBytes - std::min(KeptBytes, line.text.size());
        line.text.append(first, first + static_cast<std::ptrdiff_t>(std::min(piece, room)));
        line.length += piece;
        start_ += piece;
        if (lineEnd != last) {
            ++start_;
            break;
        }
    }
    if (!anything || failed_) {
        return std::nullopt;
    }
    // A CR before the LF belongs to the line end (a CR cut off with the rest of a long line
    // does not matter: such a line is refused whole).
    if (!line.cut() && line.text.ends_with('\r')) {
        line.text.pop_back();
        --line.length;
    }
    lineNumber_ = line.number;
    return line;
}

}  // namespace mensurator::cli
