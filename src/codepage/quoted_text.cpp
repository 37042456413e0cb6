/*
 * Makes one pass over at most the first QuotedTextLimit bytes, copying a byte or escaping it in
 * hex.
 */
#include "codepage/quoted_text.hpp"

namespace mensurator {

namespace {

constexpr char HexDigits[] = "0123456789ABCDEF";

bool isPrintableAscii(unsigned char byte) {
    return byte >= ' ' && byte < 0x7F;
}

}  // namespace

std::string quotedText(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text.substr(0, QuotedTextLimit)) {
        // Unsigned, so that a byte from 0x80 up cannot give a negative index into HexDigits.
        const auto byte = static_cast<unsigned char>(c);
        if (isPrintableAscii(byte)) {
            quoted += c;
        } else {
            quoted += "\\x";
            quoted += HexDigits[byte >> 4];
            quoted += HexDigits[byte & 0x0F];
        }
    }
    quoted += text.size() > QuotedTextLimit ? "\"..." : "\"";
    return quoted;
}

}  // namespace mensurator
