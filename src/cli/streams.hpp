#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace mensurator::cli {

// Where the command line writes: the host's standard output or error, or a string in tests.
class Sink {
  public:
    virtual ~Sink() = default;
    // Writes every byte, going on after short writes; false when it could not, and then
    // failure() says why in a few words ("No space left on device").
    virtual bool write(std::string_view bytes) = 0;
    virtual std::string failure() const = 0;
};

// What the command line reads amounts from: the host's standard input, or a string in tests.
class Source {
  public:
    virtual ~Source() = default;
    // Reads what has come into the buffer, waiting for at least one byte: how many bytes, 0 at
    // the end of the input, or nothing when it cannot be read (failure() says why).
    virtual std::optional<std::size_t> read(std::span<char> buffer) = 0;
    virtual std::string failure() const = 0;
};

}  // namespace mensurator::cli
