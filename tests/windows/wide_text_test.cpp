// Windows' UTF-16 text as the UTF-8 the command line reads.

#include "windows/wide_text.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mensurator {
namespace {

struct Case {
    std::string what;
    std::wstring wide;
    std::string utf8;
};

// A surrogate pair joins into one four-byte character, while a lone half becomes U+FFFD (EF BF BD)
// and the text after it is kept. The expected "b" is a separate literal because the \xBD escape
// would otherwise take it as another hex digit.
TEST(WideText, Utf8OfEveryKindOfCharacter) {
    const std::vector<Case> cases = {
        {"nothing", L"", ""},
        {"ASCII", L"12 inch", "12 inch"},
        {"the superscript two of Mile2", L"Mile\u00B2", "Mile\xC2\xB2"},
        {"the arrow of the Misc entries", L"Mpg \u2192 Km", "Mpg \xE2\x86\x92 Km"},
        {"a surrogate pair", std::wstring{wchar_t(0xD83D), wchar_t(0xDE00)}, "\xF0\x9F\x98\x80"},
        {"a lone high surrogate", std::wstring{L'a', wchar_t(0xD83D), L'b'},
         "a\xEF\xBF\xBD"
         "b"},
        {"a lone low surrogate", std::wstring{wchar_t(0xDE00)}, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8Of(c.wide), c.utf8) << c.what;
    }
}

}  // namespace
}  // namespace mensurator
