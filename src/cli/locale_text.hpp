#pragma once

#include <string>
#include <string_view>

#include "codepage/charset.hpp"
#include "codepage/glyph_encoding.hpp"

namespace mensurator::cli {

// Code-page-437 text for the output, glyph by glyph as the terminal host encodes them: UTF-8,
// or the glyph in the locale's own 8-bit charset where it has it (Latin-1's superscript two),
// else a readable ASCII stand-in ("2", ">" for the arrow); never a byte the charset lacks.
// Made once for a run: the encoding of all 256 glyphs costs far more than one line.
class LocaleText {
  public:
    explicit LocaleText(Charset charset);
    std::string operator()(std::string_view cp437) const;
    Charset charset() const { return charset_; }

  private:
    Charset charset_;
    GlyphEncoding encoding_;
};

// The same for a text printed once.
std::string localeText(std::string_view cp437, Charset charset);

}  // namespace mensurator::cli
