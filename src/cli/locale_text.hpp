#pragma once

#include <string>
#include <string_view>

#include "codepage/charset.hpp"

namespace mensurator::cli {

// Code-page-437 text for the output, glyph by glyph as the terminal host encodes them: UTF-8,
// or the glyph in the locale's own 8-bit charset where it has it (Latin-1's superscript two),
// else a readable ASCII stand-in ("2", ">" for the arrow); never a byte the charset lacks.
std::string localeText(std::string_view cp437, Charset charset);

}  // namespace mensurator::cli
