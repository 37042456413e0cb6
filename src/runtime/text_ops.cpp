#include "runtime/text_ops.hpp"

#include <algorithm>

#include "runtime/fault.hpp"

namespace mensurator {

namespace {

void faultIf(bool illegal) {
    if (illegal) {
        raiseFault(FaultCode::IllegalFunctionCall);
    }
}

std::size_t clampedCount(std::string_view text, int count) {
    return std::min(static_cast<std::size_t>(count), text.size());
}

}  // namespace

std::string leftText(std::string_view text, int count) {
    faultIf(count < 0);
    return std::string(text.substr(0, clampedCount(text, count)));
}

std::string rightText(std::string_view text, int count) {
    faultIf(count < 0);
    return std::string(text.substr(text.size() - clampedCount(text, count)));
}

std::string midText(std::string_view text, int position, int count) {
    faultIf(position < 1 || count < 0);
    const auto start = static_cast<std::size_t>(position - 1);
    if (start >= text.size()) {
        return {};
    }
    return std::string(text.substr(start, static_cast<std::size_t>(count)));
}

std::string charOfCode(int code) {
    faultIf(code < 0 || code > 255);
    return std::string(1, static_cast<char>(code));
}

int codeOfChar(std::string_view text) {
    faultIf(text.empty());
    return static_cast<unsigned char>(text.front());
}

std::string repeatChar(int count, int code) {
    faultIf(count < 0);
    return std::string(static_cast<std::size_t>(count), static_cast<char>(code & 0xFF));
}

std::string repeatChar(int count, std::string_view text) {
    faultIf(count < 0 || text.empty());
    return std::string(static_cast<std::size_t>(count), text.front());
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

bool textEquals(std::string_view a, std::string_view b) {
    return a == b;
}

}  // namespace mensurator
