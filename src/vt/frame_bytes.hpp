#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace mensurator {

// The bytes of a frame as the renderer makes them: the short sequences and glyphs gather in a
// buffer of their own and reach the frame's string in bulk. A frame is a few hundred pieces of
// a few bytes each, and every append to a std::string costs more than the bytes it adds.
class FrameBytes {
  public:
    // The most bytes that reserve() hands out at once: the glyphs of a whole row.
    static constexpr std::size_t LongestPiece = 512;

    explicit FrameBytes(std::string& out) : out_(out) {}
    ~FrameBytes() { flush(); }
    FrameBytes(const FrameBytes&) = delete;
    FrameBytes& operator=(const FrameBytes&) = delete;
    FrameBytes(FrameBytes&&) = delete;
    FrameBytes& operator=(FrameBytes&&) = delete;

    void put(char byte) {
        *reserve(1) = byte;
        ++end_;
    }
    void put(std::string_view text) {
        if (text.size() > LongestPiece) {
            flushed().append(text);
            return;
        }
        std::memcpy(reserve(text.size()), text.data(), text.size());
        end_ += text.size();
    }
    // Room for up to `bytes` (at most LongestPiece) to be written in place; commit() then says
    // where the writing ended.
    char* reserve(std::size_t bytes) {
        if (static_cast<std::size_t>(buffer_.data() + buffer_.size() - end_) < bytes) {
            flush();
        }
        return end_;
    }
    void commit(char* end) { end_ = end; }
    // The frame's string with everything put so far, for what writes to a string itself.
    std::string& flushed() {
        flush();
        return out_;
    }

  private:
    void flush() {
        out_.append(buffer_.data(), static_cast<std::size_t>(end_ - buffer_.data()));
        end_ = buffer_.data();
    }

    std::string& out_;
    // Cleared once a frame: a compiler cannot always tell that only the bytes put are read.
    std::array<char, 8 * LongestPiece> buffer_{};
    char* end_ = buffer_.data();
};

}  // namespace mensurator
