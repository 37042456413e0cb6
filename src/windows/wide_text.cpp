/*
 * Turns the program's wide command line into UTF-8 strings: utf8Arguments has Windows split the
 * line, then passes the pieces through utf8Of.
 */
#include "windows/wide_text.hpp"

#include <windows.h>

#include <shellapi.h>
#include <memory>

namespace mensurator {

std::string utf8Of(std::wstring_view wide) {
    if (wide.empty()) {
        return {};
    }
    const int length = static_cast<int>(wide.size());
    // This call only measures: with no target it returns the bytes needed, 2 for "²".
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(std::max(size, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, text.data(), size, nullptr, nullptr);
    return text;
}

std::vector<std::string> utf8Arguments() {
    int count = 0;
    const std::unique_ptr<LPWSTR, decltype(&::LocalFree)> arguments(
        ::CommandLineToArgvW(::GetCommandLineW(), &count), &::LocalFree);
    std::vector<std::string> texts;
    // Starts at 1 to skip the program's name; a failed split gives an empty list.
    for (int at = 1; arguments && at < count; ++at) {
        texts.push_back(utf8Of(arguments.get()[at]));
    }
    return texts;
}

}  // namespace mensurator
