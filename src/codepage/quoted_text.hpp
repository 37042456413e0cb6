#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mensurator {

// Outside text (an argument, an environment variable) as a message quotes it: printable ASCII
// as it is, any other byte as \xHH, cut after QuotedTextLimit bytes ("..." says so), in
// double quotes. Whatever the text holds, nothing of it reaches a terminal as a control, and
// it reads the same in every charset.
inline constexpr std::size_t QuotedTextLimit = 40;
std::string quotedText(std::string_view text);

}  // namespace mensurator
