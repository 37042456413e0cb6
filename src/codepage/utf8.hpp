#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace mensurator {

// The one reading of UTF-8 that every reader of text shares (typed keys, the command line's
// names), so that no byte string means a character to one and nothing to another. Only the
// shortest form of a scalar value counts: an overlong form ("\xC0\xBE", "\xE0\x80\xBE" for
// '>'), a surrogate or a value past U+10FFFF is no character, as RFC 3629 asks, since a
// reader that took them would see a character that a check of the bytes did not.
struct Utf8Character {
    enum class Status : std::uint8_t {
        Complete,    // codePoint, in `length` bytes
        Invalid,     // the first byte begins no valid character: it stands alone
        Incomplete,  // valid so far, but the text ends before the character does
    };
    Status status = Status::Invalid;
    char32_t codePoint = 0;
    std::size_t length = 1;
};

// The character at the start of `text` (not empty). An ASCII byte is itself; a lead byte
// whose character is cut short by a byte that does not continue it, or that reads as an
// overlong form, a surrogate or a value past U+10FFFF, is Invalid, one byte long.
inline Utf8Character decodeUtf8(std::string_view text) {
    using Status = Utf8Character::Status;
    const auto lead = static_cast<std::uint8_t>(text.front());
    if (lead < 0x80) {
        return {Status::Complete, lead, 1};
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07u;
    } else {
        return {};
    }
    for (std::size_t at = 1; at < length; ++at) {
        if (at == text.size()) {
            return {Status::Incomplete, 0, 1};
        }
        const auto next = static_cast<std::uint8_t>(text[at]);
        if ((next & 0xC0u) != 0x80u) {
            return {};
        }
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    constexpr std::array<char32_t, 5> SmallestOfLength = {0, 0, 0x80, 0x800, 0x10000};
    const bool overlong = codePoint < SmallestOfLength[length];
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (overlong || surrogate || codePoint > 0x10FFFF) {
        return {};
    }
    return {Status::Complete, codePoint, length};
}

// A scalar value (below U+110000, no surrogate) written in UTF-8, one to four bytes.
struct Utf8Bytes {
    std::array<char, 4> bytes{};
    std::uint8_t length = 0;
};

constexpr Utf8Bytes encodeUtf8(char32_t codePoint) {
    Utf8Bytes utf8;
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (codePoint < 0x80) {
        utf8.bytes = {byte(codePoint)};
        utf8.length = 1;
    } else if (codePoint < 0x800) {
        utf8.bytes = {byte(0xC0 | (codePoint >> 6)), byte(0x80 | (codePoint & 0x3F))};
        utf8.length = 2;
    } else if (codePoint < 0x10000) {
        utf8.bytes = {byte(0xE0 | (codePoint >> 12)), byte(0x80 | ((codePoint >> 6) & 0x3F)),
                      byte(0x80 | (codePoint & 0x3F))};
        utf8.length = 3;
    } else {
        utf8.bytes = {byte(0xF0 | (codePoint >> 18)), byte(0x80 | ((codePoint >> 12) & 0x3F)),
                      byte(0x80 | ((codePoint >> 6) & 0x3F)), byte(0x80 | (codePoint & 0x3F))};
        utf8.length = 4;
    }
    return utf8;
}

}  // namespace mensurator
