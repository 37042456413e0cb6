#pragma once

#include <string>
#include <string_view>

namespace mensurator {

// Text operations with the edge behaviour the program relies on. Texts are byte strings of
// code page 437; lengths are in bytes.
// `count` copies of the character whose code's low 8 bits are given; a negative count raises
// Fault(IllegalFunctionCall) and returns nothing.
std::string repeatChar(int count, int code);
// Only a-z change.
std::string upperCase(std::string_view text);

}  // namespace mensurator
