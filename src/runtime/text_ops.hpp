#pragma once

#include <string>
#include <string_view>

namespace mensurator {

// Text operations with the edge behaviour the program relies on. Texts are byte strings of
// code page 437; lengths and positions are in bytes, positions from 1. A negative count or
// an out-of-range position raises Fault(IllegalFunctionCall) and returns nothing.
std::string leftText(std::string_view text, int count);
std::string rightText(std::string_view text, int count);
// Passing 32767 as the count takes the rest of the text.
std::string midText(std::string_view text, int position, int count);
std::string charOfCode(int code);
int codeOfChar(std::string_view text);
// Only the low 8 bits of the code count.
std::string repeatChar(int count, int code);
std::string repeatChar(int count, std::string_view text);
// Only a-z change.
std::string upperCase(std::string_view text);
bool textEquals(std::string_view a, std::string_view b);

}  // namespace mensurator
