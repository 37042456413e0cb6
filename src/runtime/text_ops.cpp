/*
 * Builds filled strings and folds ASCII case, returning new strings and leaving the caller's text
 * as it was.
 */
#include "runtime/text_ops.hpp"

#include "runtime/fault.hpp"

namespace mensurator {

namespace {

void faultIf(bool illegal) {
    if (illegal) {
        raiseFault(FaultCode::IllegalFunctionCall);
    }
}

}  // namespace

std::string repeatChar(int count, int code) {
    // Must come before the cast, which would turn a negative count into a huge size.
    faultIf(count < 0);
    return std::string(static_cast<std::size_t>(count), static_cast<char>(code & 0xFF));
}

std::string upperCase(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

}  // namespace mensurator
