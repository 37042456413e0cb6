/*
 * Supplies the words that listings and messages are put together from. Names go from the
 * catalogue's code page 437 to the charset through localeText; symbols, which are UTF-8, are first
 * brought to code page 437 by symbolText.
 */
#include "cli/messages.hpp"

#include <algorithm>
#include <utility>

#include "cli/locale_text.hpp"
#include "cli/name_match.hpp"
#include "convert/unit_catalogue.hpp"

namespace mensurator::cli {

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    // In "  Length " the first letter is at 2 and the last at 7, so 7 - 2 + 1 = 6 characters are
    // kept.
    return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string joined(std::span<const std::string> words) {
    std::string text;
    for (const std::string& word : words) {
        text += text.empty() ? "" : " ";
        text += word;
    }
    return text;
}

std::string categoryName(int category) {
    return trimmed(UnitCatalogue::title(category));
}

std::string entryName(const EntryRef& ref, Charset charset) {
    return localeText(UnitCatalogue::entryName(ref.category, ref.entry), charset);
}

std::string symbolText(std::string_view utf8Symbol, Charset charset) {
    const std::string cp437 = cp437FromUtf8(utf8Symbol);
    const bool ascii =
        std::all_of(cp437.begin(), cp437.end(), [](char c) { return c > ' ' && c < 0x7F; });
    if (charset == Charset::Ascii && !ascii) {
        return {};
    }
    return localeText(cp437, charset);
}

std::vector<std::string> shownSymbols(std::span<const std::string_view> utf8Symbols,
                                      Charset charset) {
    std::vector<std::string> shown;
    for (const std::string_view symbol : utf8Symbols) {
        if (std::string text = symbolText(symbol, charset); !text.empty()) {
            shown.push_back(std::move(text));
        }
    }
    return shown;
}

std::string entryLabel(const EntryRef& ref, Charset charset) {
    return categoryName(ref.category) + ": " + entryName(ref, charset);
}

}  // namespace mensurator::cli
