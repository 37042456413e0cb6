#include "app/info_text.hpp"

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "runtime/fault.hpp"

namespace mensurator {

namespace {

constexpr char LineFeed = 10;
constexpr char CarriageReturn = 13;

// Cuts the bytes of the file into info lines as they stream in, so the whole file never
// has to be held at once.
class InfoLineSplitter {
  public:
    explicit InfoLineSplitter(InfoLines& lines) : lines_(lines) {}

    bool full() const { return lineNumber_ > infoCapacity; }

    void feed(char byte) {
        if (byte == '\0') {
            return;
        }
        if (byte == LineFeed) {
            takeLineFeed();
        } else if (byte == CarriageReturn) {
            takeCarriageReturn();
        } else {
            append(byte);
            previous_ = Previous::Other;
        }
    }

    // The last line may stop at the end of the file without a line end.
    void finish() {
        if (!full() && !line_.empty()) {
            endLine();
        }
    }

  private:
    enum class Previous { Other, LineEndingReturn, KeptLineFeed };

    void takeLineFeed() {
        if (previous_ == Previous::LineEndingReturn) {
            previous_ = Previous::Other;
            return;
        }
        append(LineFeed);
        previous_ = Previous::KeptLineFeed;
    }

    void takeCarriageReturn() {
        if (previous_ == Previous::KeptLineFeed) {
            append(CarriageReturn);
            previous_ = Previous::Other;
            return;
        }
        endLine();
        previous_ = Previous::LineEndingReturn;
    }

    void append(char byte) {
        if (line_.size() < InfoLineCapacity) {
            line_ += byte;
        }
    }

    void endLine() {
        if (!full()) {
            itemAt(lines_, lineNumber_) = std::move(line_);
            ++lineNumber_;
        }
        line_.clear();
    }

    InfoLines& lines_;
    std::string line_;
    int lineNumber_ = 1;
    Previous previous_ = Previous::Other;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Whether the whole file (or its first 112 lines) could be read.
bool readInfoLines(std::FILE* file, InfoLineSplitter& splitter) {
    std::array<char, 64 * 1024> chunk{};
    while (!splitter.full()) {
        const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), file);
        for (std::size_t i = 0; i < got && !splitter.full(); ++i) {
            splitter.feed(chunk[i]);
        }
        if (got < chunk.size()) {
            if (std::ferror(file) != 0) {
                return false;
            }
            break;
        }
    }
    splitter.finish();
    return true;
}

}  // namespace

InfoLines loadInfoText(const std::filesystem::path& dataFile) {
    InfoLines lines{};
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(dataFile.c_str(), "rb"));
    InfoLineSplitter splitter(lines);
    if (!file || !readInfoLines(file.get(), splitter)) {
        lines.front() = MissingInfoText;
    }
    return lines;
}

}  // namespace mensurator
