#include "app/info_text.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/fault.hpp"

namespace mensurator {

namespace {

constexpr char LineFeed = 10;
constexpr char CarriageReturn = 13;

bool isPlain(char byte) {
    return byte != '\0' && byte != LineFeed && byte != CarriageReturn;
}

// How many bytes at the start are NUL, eight at a time: a sparse file is all NULs, and they
// show nothing.
std::size_t leadingNuls(std::string_view bytes) {
    std::size_t count = 0;
    for (std::uint64_t word = 0; count + sizeof word <= bytes.size(); count += sizeof word) {
        std::memcpy(&word, bytes.data() + count, sizeof word);
        if (word != 0) {
            break;
        }
    }
    while (count < bytes.size() && bytes[count] == '\0') {
        ++count;
    }
    return count;
}

// Cuts the bytes of the file into info lines as they stream in, so the whole file never
// has to be held at once.
class InfoLineSplitter {
  public:
    explicit InfoLineSplitter(InfoLines& lines) : lines_(lines) {}

    bool full() const { return lineNumber_ > infoCapacity; }

    // Runs of plain bytes and of NULs are taken whole.
    void feed(std::string_view bytes) {
        while (!bytes.empty() && !full()) {
            std::size_t run = 0;
            while (run < bytes.size() && isPlain(bytes[run])) {
                ++run;
            }
            if (run > 0) {
                append(bytes.substr(0, run));
                previous_ = Previous::Other;
            } else {
                run = bytes.front() == '\0' ? leadingNuls(bytes) : 1;
                if (run == 1) {
                    feed(bytes.front());
                }
            }
            bytes.remove_prefix(run);
        }
    }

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

    void append(std::string_view bytes) {
        line_.append(bytes.substr(0, InfoLineCapacity - std::min(line_.size(), InfoLineCapacity)));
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

// Whether the whole file (or as much as can be shown) could be read.
bool readInfoLines(std::FILE* file, InfoLineSplitter& splitter) {
    std::array<char, 64 * 1024> chunk{};
    // Counted from the file's start: a host may have passed over some of it (a hole, which
    // reads as NULs).
    const long at = std::ftell(file);
    std::size_t budget =
        InfoReadLimit - std::min(at > 0 ? static_cast<std::size_t>(at) : 0, InfoReadLimit);
    while (!splitter.full() && budget > 0) {
        const std::size_t wanted = std::min(chunk.size(), budget);
        const std::size_t got = std::fread(chunk.data(), 1, wanted, file);
        budget -= got;
        splitter.feed(std::string_view(chunk.data(), got));
        if (got < wanted) {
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

InfoLines loadInfoText(std::FILE* dataFile) {
    InfoLines lines{};
    InfoLineSplitter splitter(lines);
    if (dataFile == nullptr || !readInfoLines(dataFile, splitter)) {
        lines.front() = MissingInfoText;
    }
    return lines;
}

namespace {

// The path as it is: on Windows a wide one, so that any file name opens, not only those the
// ANSI code page can spell.
std::FILE* openForReading(const std::filesystem::path& path) {
#ifdef _WIN32
    return ::_wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

}  // namespace

InfoLines loadInfoText(const std::filesystem::path& dataFile) {
    const std::unique_ptr<std::FILE, FileCloser> file(openForReading(dataFile));
    return loadInfoText(file.get());
}

}  // namespace mensurator
