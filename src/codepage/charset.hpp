#pragma once

#include <cstdint>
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

}  // namespace mensurator
