#include "cli/output_buffer.hpp"

#include <cstddef>

namespace mensurator::cli {

namespace {

// Enough records for one write to cost little beside the conversions, well within a pipe's
// buffer.
constexpr std::size_t WriteSize = 32 * 1024;

}  // namespace

void OutputBuffer::add(std::string_view record) {
    if (failed_) {
        return;
    }
    pending_ += record;
    if (pending_.size() >= WriteSize) {
        flush();
    }
}

bool OutputBuffer::flush() {
    if (!failed_ && !pending_.empty()) {
        failed_ = !sink_.write(pending_);
    }
    pending_.clear();
    return !failed_;
}

}  // namespace mensurator::cli
