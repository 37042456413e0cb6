#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mensurator {

// The character set a terminal (or a printed listing) reads and types in, as the locale names
// it: it decides what a byte of 0x80 or more means. Anything but UTF-8 is an 8-bit set in which
// the bytes 0x80-0x9F are C1 controls, so none of them may ever be sent.
enum class Charset : std::uint8_t {
    Utf8,    // UTF-8: a typed accented letter is an ordinary key
    Latin1,  // ISO-8859-1: one byte a character, 0xA0-0xFF letters and signs, 0x80-0x9F none
    Latin9,  // ISO-8859-15: Latin-1 with the euro sign and eight letters in place of signs
    // The C locale: no letters above 0x7F, so an accented letter (raw or UTF-8 encoded) is
    // taken for xterm's eight-bit meta, ì for Alt+L.
    Ascii,
};

// The charset of a locale's codeset name (nl_langinfo(CODESET), "UTF-8", "ISO-8859-15"...):
// case and hyphens do not count; anything unknown is read as ASCII, the safe choice.
Charset charsetOfCodeset(std::string_view codeset);

// Whether the charset gives each byte a character of its own (Latin-1, Latin-9), rather than
// UTF-8's sequences or ASCII's seven bits.
constexpr bool isOneByteCharset(Charset charset) {
    return charset == Charset::Latin1 || charset == Charset::Latin9;
}

namespace detail {
inline constexpr std::uint8_t FirstHighCharacter = 0xA0;

// ISO-8859-15 is ISO-8859-1 with eight signs replaced.
struct Latin9Change {
    std::uint8_t byte;
    char32_t codePoint;
};
inline constexpr std::array<Latin9Change, 8> Latin9Changes = {{
    {0xA4, 0x20AC},  // euro sign, for the currency sign
    {0xA6, 0x0160},  // S caron, for the broken bar
    {0xA8, 0x0161},  // s caron, for the diaeresis
    {0xB4, 0x017D},  // Z caron, for the acute accent
    {0xB8, 0x017E},  // z caron, for the cedilla
    {0xBC, 0x0152},  // OE, for one quarter
    {0xBD, 0x0153},  // oe, for one half
    {0xBE, 0x0178},  // Y diaeresis, for three quarters
}};
}  // namespace detail

// The character a byte of 0x80 or more stands for in a one-byte charset: 0xA0-0xFF are
// U+00A0-U+00FF in Latin-1, and the same in Latin-9 but for its eight changes (0xA4 the euro
// sign...). Nothing for 0x80-0x9F, the C1 controls, nor for a byte below 0x80. Inline: the
// key decoder asks it for every typed byte of such a charset.
inline std::optional<char32_t> characterOfHighByte(Charset charset, std::uint8_t byte) {
    if (!isOneByteCharset(charset) || byte < detail::FirstHighCharacter) {
        return std::nullopt;
    }
    if (charset == Charset::Latin9) {
        for (const detail::Latin9Change& change : detail::Latin9Changes) {
            if (change.byte == byte) {
                return change.codePoint;
            }
        }
    }
    return byte;
}

// The other way: the byte of 0xA0 or more that writes the character in a one-byte charset, or
// nothing where the charset lacks it (and in UTF-8 or ASCII, which have no such bytes).
std::optional<std::uint8_t> highByteOf(char32_t codePoint, Charset charset);

// Text in the charset as UTF-8: in a one-byte charset each byte of 0xA0 or more becomes its
// character; any other byte, and text in any other charset, stays as it is.
std::string utf8OfText(std::string_view text, Charset charset);

}  // namespace mensurator
