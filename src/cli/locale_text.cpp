#include "cli/locale_text.hpp"

#include <cstdint>

#include "codepage/glyph_encoding.hpp"

namespace mensurator::cli {

// Printed text has no line-drawing set to shift into, so none is offered to the encoding.
std::string localeText(std::string_view cp437, Charset charset) {
    const GlyphEncoding encoding(charset, LineDrawing{});
    std::string text;
    for (const char c : cp437) {
        text += encoding.encode(static_cast<std::uint8_t>(c)).text();
    }
    return text;
}

}  // namespace mensurator::cli
