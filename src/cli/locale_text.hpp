#pragma once

#include <string>
#include <string_view>

#include "terminal/capabilities.hpp"

namespace mensurator::cli {

// The character set of the locale's LC_CTYPE (set from the environment by the caller).
Charset localeCharset();

// Code-page-437 text for the output: each glyph in UTF-8 for a UTF-8 charset; for any other,
// printable ASCII as it is and stand-ins for the rest ("2" for the superscript two, "->" for
// the arrow, "?" for anything else), so no byte that charset lacks is ever written.
std::string localeText(std::string_view cp437, Charset charset);

}  // namespace mensurator::cli
