#pragma once

// The command line's streams in memory: input handed over in pieces of a chosen size, output
// gathered into a string, and a sink that fails as a full disk does.

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.hpp"
#include "cli/streams.hpp"

namespace mensurator::cli::testing {

class StringSink final : public Sink {
  public:
    // Takes `room` bytes at most; a write that does not fit writes nothing and fails.
    explicit StringSink(std::size_t room = std::string::npos) : room_(room) {}
    bool write(std::string_view bytes) override {
        ++writes;
        if (text.size() + bytes.size() > room_) {
            return false;
        }
        text += bytes;
        return true;
    }
    std::string failure() const override { return "No space left on device"; }

    std::string text;
    std::size_t writes = 0;

  private:
    std::size_t room_;
};

// Hands the input over `piece` bytes at a time, failing from byte `failAt` on where that is
// set; calls onRead before each read.
class StringSource final : public Source {
  public:
    explicit StringSource(std::string text, std::size_t piece = 64 * 1024)
        : text_(std::move(text)), piece_(piece) {}
    std::optional<std::size_t> read(std::span<char> buffer) override {
        if (onRead) {
            onRead();
        }
        ++reads;
        if (failAt && at_ >= *failAt) {
            return std::nullopt;
        }
        const std::size_t count = std::min({piece_, buffer.size(), text_.size() - at_});
        std::copy_n(text_.begin() + static_cast<std::ptrdiff_t>(at_), count, buffer.begin());
        at_ += count;
        return count;
    }
    std::string failure() const override { return "Is a directory"; }

    std::function<void()> onRead;
    std::optional<std::size_t> failAt;
    std::size_t reads = 0;

  private:
    std::string text_;
    std::size_t piece_;
    std::size_t at_ = 0;
};

constexpr HostOption Wide{"--wide", "a host setting"};
inline const std::vector<HostOption> TestHostOptions{Wide};

struct Ran {
    int status;
    std::string out;
    std::string err;
};

// The host's paragraph of --help on where it looks for data.dat.
inline constexpr std::string_view TestDataFilePlaces = "data.dat is looked for here and there.\n";

inline Ran runWith(std::vector<std::string_view> arguments, Source& in, Sink& out,
                   Charset charset = Charset::Utf8) {
    StringSink err;
    const CommandLine line = parseCommandLine(arguments, TestHostOptions);
    const int status =
        runCommandLine(line, TestHostOptions, {in, out, err, charset, TestDataFilePlaces});
    auto* sink = dynamic_cast<StringSink*>(&out);
    return {status, sink ? sink->text : std::string{}, err.text};
}

inline Ran run(std::vector<std::string_view> arguments, std::string input = {},
               Charset charset = Charset::Utf8) {
    StringSource in(std::move(input));
    StringSink out;
    return runWith(std::move(arguments), in, out, charset);
}

}  // namespace mensurator::cli::testing
