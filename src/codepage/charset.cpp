#include "codepage/charset.hpp"

#include <array>
#include <cctype>
#include <string>

#include "codepage/utf8.hpp"

namespace mensurator {

namespace {

std::string lowercaseWithout(std::string_view text, char dropped) {
    std::string result;
    for (char c : text) {
        if (c != dropped) {
            result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return result;
}

constexpr std::uint8_t FirstHighCharacter = 0xA0;

// ISO-8859-15 is ISO-8859-1 with eight signs replaced.
struct Latin9Change {
    std::uint8_t byte;
    char32_t codePoint;
};
constexpr std::array<Latin9Change, 8> Latin9Changes = {{
    {0xA4, 0x20AC},  // euro sign, for the currency sign
    {0xA6, 0x0160},  // S caron, for the broken bar
    {0xA8, 0x0161},  // s caron, for the diaeresis
    {0xB4, 0x017D},  // Z caron, for the acute accent
    {0xB8, 0x017E},  // z caron, for the cedilla
    {0xBC, 0x0152},  // OE, for one quarter
    {0xBD, 0x0153},  // oe, for one half
    {0xBE, 0x0178},  // Y diaeresis, for three quarters
}};

}  // namespace

std::optional<char32_t> characterOfHighByte(Charset charset, std::uint8_t byte) {
    if (!isOneByteCharset(charset) || byte < FirstHighCharacter) {
        return std::nullopt;
    }
    if (charset == Charset::Latin9) {
        for (const Latin9Change& change : Latin9Changes) {
            if (change.byte == byte) {
                return change.codePoint;
            }
        }
    }
    return byte;
}

std::optional<std::uint8_t> highByteOf(char32_t codePoint, Charset charset) {
    if (!isOneByteCharset(charset)) {
        return std::nullopt;
    }
    if (charset == Charset::Latin9) {
        for (const Latin9Change& change : Latin9Changes) {
            if (change.codePoint == codePoint) {
                return change.byte;
            }
        }
    }
    if (codePoint < FirstHighCharacter || codePoint > 0xFF) {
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
