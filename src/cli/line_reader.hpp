#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/streams.hpp"

namespace mensurator::cli {

// One line of the input: its number (from 1), its text without the line end (LF, or CR LF),
// kept up to LineReader::KeptBytes, and its whole length in bytes.
struct InputLine {
    std::size_t number = 0;
    std::string text;
    std::size_t length = 0;
    bool cut() const { return length > text.size(); }
};

// The lines of a source as they come, in bounded memory whatever the input: a line longer
// than KeptBytes is kept only in part (its length still counted), a last line without a line
// end is a line, input that never ends is read as it comes.
class LineReader {
  public:
    static constexpr std::size_t KeptBytes = 4096;

    // beforeWaiting is called each time the reader is about to wait for more input.
    LineReader(Source& source, std::function<void()> beforeWaiting);
    // The next line; nothing at the end of the input or when it cannot be read (failed()).
    std::optional<InputLine> next();
    bool failed() const { return failed_; }
    std::string failure() const { return source_.failure(); }

  private:
    bool fill();

    Source& source_;
    std::function<void()> beforeWaiting_;
    std::vector<char> buffer_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    std::size_t lineNumber_ = 0;
    bool ended_ = false;
    bool failed_ = false;
};

}  // namespace mensurator::cli
