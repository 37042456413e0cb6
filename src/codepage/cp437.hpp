#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace mensurator {

// The glyph a PC shows for a code-page-437 byte, as UTF-8. Bytes 0x01-0x1F and 0x7F are the
// IBM graphic symbols (smileys, arrows, the house), never controls; 0x00 and 0xFF display
// blank and come out as a plain space, so no byte below 0x20 ever reaches the terminal.
std::string_view cp437ToUtf8(std::uint8_t byte);
// The same glyph as a code point (U+0020 for the blank-looking 0x00 and 0xFF).
char32_t cp437CodePoint(std::uint8_t byte);

// The code-page-437 byte whose glyph is the code point, for typed text: printable ASCII maps
// to itself, other characters to the byte showing them (U+00E9 to 0x82, U+00B2 to 0xFD), and
// control code points or characters the code page lacks to nothing. Symbols map back to their
// low bytes (U+263A to 0x01, U+2190 to 0x1B): a caller taking typed keys must drop those.
std::optional<std::uint8_t> cp437FromCodePoint(char32_t codePoint);

}  // namespace mensurator
