/*
 * Converts between code points, bytes and UTF-8 for the charset a locale names. charsetOfCodeset()
 * picks the charset; the other two functions build on characterOfHighByte(), one to check a byte
 * it has worked out, the other to decode each byte, so both directions follow the same Latin-9
 * table.
 */
#include "codepage/charset.hpp"

#include <cctype>
#include <string>

#include "codepage/utf8.hpp"

namespace mensurator {

namespace {

std::string lowercaseWithout(std::string_view text, char dropped) {
    std::string result;
    for (char c : text) {
        if (c != dropped) {
            // tolower() is undefined for most negative values, which a plain char may hold, hence
            // the cast.
            result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return result;
}

}  // namespace

std::optional<std::uint8_t> highByteOf(char32_t codePoint, Charset charset) {
    if (!isOneByteCharset(charset)) {
        return std::nullopt;
    }
    // The changed characters come first because all eight lie above U+00FF, where the range check
    // below would refuse them: the euro sign U+20AC is found here as 0xA4.
    if (charset == Charset::Latin9) {
        for (const detail::Latin9Change& change : detail::Latin9Changes) {
            if (change.codePoint == codePoint) {
                return change.byte;
            }
        }
    }
    if (codePoint < detail::FirstHighCharacter || codePoint > 0xFF) {
        return std::nullopt;
    }
    const auto byte = static_cast<std::uint8_t>(codePoint);
    // Latin-9 has no place left for the eight signs it replaced.
    if (characterOfHighByte(charset, byte) != codePoint) {
        return std::nullopt;
    }
    return byte;
}

Charset charsetOfCodeset(std::string_view codeset) {
    // "ISO-8859-15" becomes "iso885915"; underscores stay, so "ISO_8859-1" ends up as Ascii.
    const std::string name = lowercaseWithout(codeset, '-');
    if (name == "utf8") {
        return Charset::Utf8;
    }
    if (name == "iso88591") {
        return Charset::Latin1;
    }
    if (name == "iso885915") {
        return Charset::Latin9;
    }
    return Charset::Ascii;
}

std::string utf8OfText(std::string_view text, Charset charset) {
    if (!isOneByteCharset(charset)) {
        return std::string(text);
    }
    std::string utf8;
    for (const char c : text) {
        const std::optional<char32_t> character =
            characterOfHighByte(charset, static_cast<std::uint8_t>(c));
        if (character) {
            const Utf8Bytes bytes = encodeUtf8(*character);
            utf8.append(bytes.bytes.data(), bytes.length);
        } else {
            utf8 += c;
        }
    }
    return utf8;
}

}  // namespace mensurator
