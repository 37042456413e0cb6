#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace mensurator {

// One unit of what a terminal sends, cut from the input before anything is made of it: which
// form it has, its body, and whether an ESC came first (Alt, as most terminals send it).
struct KeyToken {
    enum class Kind : std::uint8_t {
        Byte,           // one byte: printable ASCII, a control byte, or a byte of an 8-bit charset
        Character,      // a UTF-8 character of two to four bytes: see codePoint
        StrayByte,      // a byte of 0x80 or more that begins no valid UTF-8 character
        Esc,            // ESC with nothing after it in time
        Csi,            // ESC [ ...: body = parameters, intermediates and the final byte
        LinuxFunction,  // ESC [ [ letter, the Linux console's F1-F5: body = the letter
        Ss3,            // ESC O [digits ;] final: body = the digits and the final byte
        Overlong,       // the start of a sequence longer than any key's: skip to its end
        Nothing,        // bytes that make no token: a broken or cut-off sequence, Alt+Esc
    };
    Kind kind = Kind::Nothing;
    bool escPrefix = false;
    std::string_view body;
    char32_t codePoint = 0;  // Character: the code point; Byte and StrayByte: the byte
    std::size_t length = 0;  // bytes the token takes from the input, at least one
};

struct ScanRules {
    bool utf8 = true;  // bytes of 0x80 or more form UTF-8 characters, not one byte each
    // The input has waited past its deadline: what it holds is all that will come, so a
    // token still open is cut off as it stands.
    bool atDeadline = false;
    // Inside a bracketed paste only its closing CSI counts: every other ESC is no token of
    // its own and the text after it stays text.
    bool inPaste = false;
};

// Longest parameter part of a CSI sequence kept; a longer one becomes Overlong.
inline constexpr std::size_t MaxCsiParameters = 64;
// Longest digit part of an SS3 sequence; no key has more than a few.
inline constexpr std::size_t MaxSs3Parameters = 8;

namespace detail {
std::optional<KeyToken> scanSequenceOrCharacter(std::string_view input, ScanRules rules);
}

// The token at the start of `input` (not empty), or nothing while it may still grow. Typed
// text is mostly single ASCII bytes, cut here without a call.
inline std::optional<KeyToken> scanToken(std::string_view input, ScanRules rules) {
    constexpr std::uint8_t Esc = 0x1b;
    const auto first = static_cast<std::uint8_t>(input.front());
    if (first < 0x80 && first != Esc) {
        return KeyToken{KeyToken::Kind::Byte, false, input.substr(0, 1), first, 1};
    }
    return detail::scanSequenceOrCharacter(input, rules);
}

// How much of `input` belongs to the rest of an Overlong sequence, and whether it ended there.
struct OverlongRest {
    std::size_t length;
    bool ended;
};
OverlongRest scanOverlongRest(std::string_view input);

// A CSI body taken apart: CSI [marker] parameters [intermediates] final.
struct CsiParts {
    char marker = '\0';  // '<' '=' '>' '?', or none
    std::string_view parameters;
    std::string_view intermediates;
    char final = '\0';
};
// Nothing when the parameters hold bytes other than digits and separators.
std::optional<CsiParts> splitCsi(std::string_view body);

// Field `index` of a text split at `separator` (empty when there are fewer fields).
inline std::string_view fieldOf(std::string_view text, std::size_t index, char separator) {
    for (; index > 0; --index) {
        const std::size_t at = text.find(separator);
        if (at == std::string_view::npos) {
            return {};
        }
        text.remove_prefix(at + 1);
    }
    return text.substr(0, text.find(separator));
}

// A decimal field, capped so that a run of digits cannot overflow; `fallback` when empty or
// not a number.
inline int numberOr(std::string_view text, int fallback) {
    constexpr int Cap = 9'999'999;
    if (text.empty()) {
        return fallback;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return fallback;
        }
        value = std::min(value * 10 + (c - '0'), Cap);
    }
    return value;
}

}  // namespace mensurator
