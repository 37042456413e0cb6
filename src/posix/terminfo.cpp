#include "posix/terminfo.hpp"

extern "C" {
#include <unibilium.h>
}

#include <memory>

namespace mensurator {

namespace {

struct UnibiDeleter {
    void operator()(unibi_term* term) const { unibi_destroy(term); }
};
using UnibiTerm = std::unique_ptr<unibi_term, UnibiDeleter>;

std::string stringOf(const unibi_term* term, unibi_string which) {
    const char* value = unibi_get_str(term, which);
    return value == nullptr ? std::string{} : std::string{value};
}

bool hasExtendedFlag(const unibi_term* term, std::string_view name) {
    const std::size_t count = unibi_count_ext_bool(term);
    for (std::size_t i = 0; i < count; ++i) {
        const char* flagName = unibi_get_ext_bool_name(term, i);
        if (flagName != nullptr && name == flagName && unibi_get_ext_bool(term, i) != 0) {
            return true;
        }
    }
    return false;
}

bool hasExtendedString(const unibi_term* term, std::string_view name) {
    const std::size_t count = unibi_count_ext_str(term);
    for (std::size_t i = 0; i < count; ++i) {
        const char* stringName = unibi_get_ext_str_name(term, i);
        if (stringName != nullptr && name == stringName && unibi_get_ext_str(term, i) != nullptr) {
            return true;
        }
    }
    return false;
}

TerminfoEntry entryOf(const unibi_term* term) {
    TerminfoEntry entry;
    entry.hasCursorAddress = unibi_get_str(term, unibi_cursor_address) != nullptr;
    entry.colours = unibi_get_num(term, unibi_max_colors);
    // tmux's own Tc predates the RGB flag that ncurses later standardised.
    entry.directColour = hasExtendedFlag(term, "RGB") || hasExtendedFlag(term, "Tc");
    entry.backColourErase = unibi_get_bool(term, unibi_back_color_erase) > 0;
    entry.hasEraseCharacters = unibi_get_str(term, unibi_erase_chars) != nullptr;
    entry.hasEraseToLineEnd = unibi_get_str(term, unibi_clr_eol) != nullptr;
    entry.acsChars = stringOf(term, unibi_acs_chars);
    entry.enterAcs = stringOf(term, unibi_enter_alt_charset_mode);
    entry.exitAcs = stringOf(term, unibi_exit_alt_charset_mode);
    entry.enableAcs = stringOf(term, unibi_ena_acs);
    entry.deviceAttributesRequest = stringOf(term, unibi_user9);
    entry.hasBracketedPaste = hasExtendedString(term, "BE");
    return entry;
}

}  // namespace

std::optional<TerminfoEntry> terminfoFromCompiled(std::string_view compiled) {
    const UnibiTerm term(unibi_from_mem(compiled.data(), compiled.size()));
    if (!term) {
        return std::nullopt;
    }
    return entryOf(term.get());
}

std::optional<TerminfoEntry> terminfoFor(const std::string& terminalName) {
    // A name with a slash would make the database look outside itself.
    if (terminalName.empty() || terminalName.find('/') != std::string::npos) {
        return std::nullopt;
    }
    const UnibiTerm term(unibi_from_term(terminalName.c_str()));
    if (!term) {
        return std::nullopt;
    }
    return entryOf(term.get());
}

}  // namespace mensurator
