#include "codepage/charset.hpp"

#include <cctype>
#include <string>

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

}  // namespace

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

}  // namespace mensurator
