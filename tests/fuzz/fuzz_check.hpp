#pragma once

// What every fuzz target shares: a broken property stops the run as a crash, which libFuzzer
// saves as an input to reproduce and the replay test reports as a failure; and a cursor that
// hands out the fuzzer's bytes as the small decisions a target needs.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace mensurator::fuzzing {

[[noreturn]] inline void fail(std::string_view what) {
    std::fprintf(stderr, "property broken: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

inline void require(bool holds, std::string_view what) {
    if (!holds) {
        fail(what);
    }
}

class FuzzInput {
  public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : bytes_(reinterpret_cast<const char*>(data), size) {}

    bool empty() const { return at_ >= bytes_.size(); }
    // The next byte, or 0 once the input is used up.
    std::uint8_t byte() { return empty() ? 0 : static_cast<std::uint8_t>(bytes_[at_++]); }
    // Up to `count` of the next bytes.
    std::string_view take(std::size_t count) {
        const std::string_view part = bytes_.substr(at_, count);
        at_ += part.size();
        return part;
    }
    std::string_view rest() { return take(bytes_.size()); }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

}  // namespace mensurator::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
