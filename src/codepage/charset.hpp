#pragma once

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

// The character a byte of 0x80 or more stands for in a one-byte charset: 0xA0-0xFF are
// U+00A0-U+00FF in Latin-1, and the same in Latin-9 but for its eight changes (0xA4 the euro
// sign...). Nothing for 0x80-0x9F, the C1 controls, nor for a byte below 0x80.
std::optional<char32_t> characterOfHighByte(Charset charset, std::uint8_t byte);

// The other way: the byte of 0xA0 or more that writes the character in a one-byte charset, or
// nothing where the charset lacks it (and in UTF-8 or ASCII, which have no such bytes).
std::optional<std::uint8_t> highByteOf(char32_t codePoint, Charset charset);

// Text in the charset as UTF-8: in a one-byte charset each byte of 0xA0 or more becomes its
// character; any other byte, and text in any other charset, stays as it is.
std::string utf8OfText(std::string_view text, Charset charset);

}  // namespace mensurator
