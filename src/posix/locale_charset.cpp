#include "posix/locale_charset.hpp"

#include <langinfo.h>

namespace mensurator {

Charset localeCharset() {
    const char* codeset = ::nl_langinfo(CODESET);
    return charsetOfCodeset(codeset == nullptr ? "" : codeset);
}

}  // namespace mensurator
