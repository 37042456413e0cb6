#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace mensurator {

// UTF-16 text from Windows as UTF-8; a lone surrogate becomes U+FFFD.
std::string utf8Of(std::wstring_view wide);

// The program's arguments after its name, as typed: read from the wide command line, since
// the narrow argv arrives in the ANSI code page (Mile² as 0xB2, an arrow as '?').
std::vector<std::string> utf8Arguments();

}  // namespace mensurator
