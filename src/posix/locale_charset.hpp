#pragma once

#include <string>

#include "codepage/charset.hpp"

namespace mensurator {

// The codeset name of the locale's LC_CTYPE (set from the environment by the caller), as
// nl_langinfo gives it ("UTF-8", "ANSI_X3.4-1968"); empty when it gives none.
std::string localeCodeset();
// The character set of that codeset.
Charset localeCharset();

}  // namespace mensurator
