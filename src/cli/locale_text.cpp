#include "cli/locale_text.hpp"

#include <algorithm>
#include <cstdint>

namespace mensurator::cli {

namespace {

bool printableAscii(char c) {
    return c >= ' ' && c < 0x7F;
}

}  // namespace

// Printed text has no line-drawing set to shift into, so none is offered to the encoding.
LocaleText::LocaleText(Charset charset) : charset_(charset), encoding_(charset, LineDrawing{}) {}

std::string LocaleText::operator()(std::string_view cp437) const {
    // Printable ASCII is itself in every charset: most of a listing, all of a value.
    if (std::all_of(cp437.begin(), cp437.end(), printableAscii)) {
        return std::string(cp437);
    }
    std::string text;
    for (const char c : cp437) {
        text += encoding_.encode(static_cast<std::uint8_t>(c)).text();
    }
    return text;
}

std::string localeText(std::string_view cp437, Charset charset) {
    return LocaleText(charset)(cp437);
}

}  // namespace mensurator::cli
