#include "cli/locale_text.hpp"

#include <langinfo.h>

#include <cstdint>

#include "terminal/cp437.hpp"

namespace mensurator::cli {

namespace {

constexpr std::uint8_t Arrow = 26;
constexpr std::uint8_t SuperscriptTwo = 253;

std::string_view asciiStandIn(std::uint8_t byte) {
    switch (byte) {
        case Arrow:
            return "->";
        case SuperscriptTwo:
            return "2";
        default:
            return "?";
    }
}

bool isPrintableAscii(std::uint8_t byte) {
    return byte >= ' ' && byte < 0x7F;
}

}  // namespace

Charset localeCharset() {
    return charsetOfCodeset(::nl_langinfo(CODESET));
}

std::string localeText(std::string_view cp437, Charset charset) {
    const bool utf8 = charset == Charset::Utf8;
    std::string text;
    for (const char c : cp437) {
        const auto byte = static_cast<std::uint8_t>(c);
        if (isPrintableAscii(byte)) {
            text += c;
        } else {
            text += utf8 ? cp437ToUtf8(byte) : asciiStandIn(byte);
        }
    }
    return text;
}

}  // namespace mensurator::cli
