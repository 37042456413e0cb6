#pragma once

#include "codepage/charset.hpp"

namespace mensurator {

// The character set of the locale's LC_CTYPE (set from the environment by the caller).
Charset localeCharset();

}  // namespace mensurator
