/*
 * Finds a terminal's compiled terminfo entry and reduces it to the few capabilities the program
 * asks about. terminfoDirectories turns the environment into a search list, and terminfoFor tries
 * the terminal's name in each place on it. Bytes that were read go through terminfoFromCompiled,
 * where unibilium parses them and entryOf picks out the fields. The parsed term lives only for
 * that call, so its strings are copied out first.
 */
#include "posix/terminfo.hpp"

extern "C" {
#include <unibilium.h>
}

#include <cstdio>
#include <memory>

#include "posix/regular_file.hpp"

namespace mensurator {

namespace {

// Frees the term through unibilium on every way out; unique_ptr skips the call when parsing gave
// null.
struct UnibiDeleter {
    void operator()(unibi_term* term) const { unibi_destroy(term); }
};
using UnibiTerm = std::unique_ptr<unibi_term, UnibiDeleter>;

// Far more than any entry: the format counts each of its parts in 16 bits, and the largest
// entries ncurses ships are under 4 KB. Anything larger is no entry, and is not read whole.
constexpr std::size_t LargestCompiledEntry = 1 << 20;

// An absent string and an empty one both come back empty, so the has... fields in entryOf test the
// pointer instead.
std::string stringOf(const unibi_term* term, unibi_string which) {
    const char* value = unibi_get_str(term, which);
    return value == nullptr ? std::string{} : std::string{value};
}

// Extended capabilities have no fixed index, so they are found by comparing names. A flag that is
// listed but false does not count.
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

// Only presence matters here: an empty value counts, a name with a null value does not.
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
    // A negative number means the entry gives no colour count; it is passed on unchanged.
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
    // Terminfo leaves user9 without a fixed meaning; by ncurses convention it holds the request
    // that makes the terminal identify itself.
    entry.deviceAttributesRequest = stringOf(term, unibi_user9);
    entry.hasBracketedPaste = hasExtendedString(term, "BE");
    return entry;
}

// The directories of a colon-separated list; an empty one stands for the system's where
// `emptyIsSystem` (as in TERMINFO_DIRS).
void addDirectories(std::vector<std::filesystem::path>& directories, std::string_view list,
                    bool emptyIsSystem) {
    // Each pass takes the text up to the next colon, or all the rest when there is none. With
    // `emptyIsSystem`, "/a::/b" gives /a, the system's directories, then /b; a trailing colon also
    // counts as an empty item.
    for (;;) {
        const std::size_t colon = list.find(':');
        const std::string_view one = list.substr(0, colon);
        if (!one.empty()) {
            directories.emplace_back(one);
        } else if (emptyIsSystem) {
            // Passing false keeps this one level deep: an empty item in the system's own list is
            // dropped instead of expanding that list again without end.
            addDirectories(directories, unibi_terminfo_dirs, false);
        }
        if (colon == std::string_view::npos) {
            return;
        }
        list.remove_prefix(colon + 1);
    }
}

}  // namespace

std::optional<TerminfoEntry> terminfoFromCompiled(std::string_view compiled) {
    const UnibiTerm term(unibi_from_mem(compiled.data(), compiled.size()));
    if (!term) {
        return std::nullopt;
    }
    return entryOf(term.get());
}

std::vector<std::filesystem::path> terminfoDirectories(const EnvironmentLookup& environment) {
    std::vector<std::filesystem::path> directories;
    // A variable set to nothing is treated as unset; an empty path would make the lookup relative
    // to the working directory.
    if (const char* own = environment("TERMINFO"); own != nullptr && *own != '\0') {
        directories.emplace_back(own);
    }
    if (const char* home = environment("HOME"); home != nullptr && *home != '\0') {
        directories.push_back(std::filesystem::path(home) / ".terminfo");
    }
    if (const char* list = environment("TERMINFO_DIRS"); list != nullptr && *list != '\0') {
        addDirectories(directories, list, true);
    }
    addDirectories(directories, unibi_terminfo_dirs, false);
    return directories;
}

std::optional<TerminfoEntry> terminfoFor(const std::string& terminalName,
                                         const std::vector<std::filesystem::path>& directories) {
    // A name with a slash would make the database look outside itself.
    if (terminalName.empty() || terminalName.find('/') != std::string::npos) {
        return std::nullopt;
    }
    // Two hexadecimal digits and the terminating null. The cast to unsigned char keeps a byte
    // above 0x7f from widening to a negative int, which would print as more than two digits. For
    // "xterm" the places tried are x/xterm, then 78/xterm.
    char hexLetter[3];
    std::snprintf(hexLetter, sizeof hexLetter, "%02x",
                  static_cast<unsigned char>(terminalName.front()));
    const std::string letter(1, terminalName.front());
    for (const std::filesystem::path& directory : directories) {
        for (const std::string_view below :
             {std::string_view(letter), std::string_view(hexLetter)}) {
            const auto compiled =
                readRegularFile(directory / below / terminalName, LargestCompiledEntry);
            if (!compiled) {
                continue;
            }
            // A file that was read but does not parse does not end the search; a later directory
            // may still hold a usable entry.
            if (auto entry = terminfoFromCompiled(*compiled)) {
                return entry;
            }
        }
    }
    return std::nullopt;
}

}  // namespace mensurator
