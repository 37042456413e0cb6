#pragma once

#include <string>
#include <string_view>

#include "cli/streams.hpp"

namespace mensurator::cli {

// Output gathered into large writes. It is handed whole records (a line, a listing, a JSON
// object) and only ever writes whole records, so a failed write cuts none of them short
// unless the system takes part of a write and then fails. After a failure it writes nothing
// more; failed() stays true.
class OutputBuffer {
  public:
    explicit OutputBuffer(Sink& sink) : sink_(sink) {}
    void add(std::string_view record);
    // Writes what has gathered; false if this or an earlier write failed.
    bool flush();
    bool failed() const { return failed_; }
    std::string failure() const { return sink_.failure(); }

  private:
    Sink& sink_;
    std::string pending_;
    bool failed_ = false;
};

}  // namespace mensurator::cli
