/*
 * Names the character encoding of the current LC_CTYPE locale and maps it to a Charset.
 */
#include "posix/locale_charset.hpp"

#include <langinfo.h>

namespace mensurator {

std::string localeCodeset() {
    const char* codeset = ::nl_langinfo(CODESET);
    return codeset == nullptr ? "" : codeset;
}

Charset localeCharset() {
    return charsetOfCodeset(localeCodeset());
}

}  // namespace mensurator
