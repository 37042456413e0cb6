/*
 * Works out what the terminal can do from its terminfo entry, the environment and the locale.
 * readCapabilitySources gathers the raw facts, and capabilitiesFrom turns them into decisions
 * without reading the environment itself, so it can be run on made-up sources. A terminfo entry is
 * copied into a plain TerminfoEntry before the library's handle is freed. Without an entry, just
 * the name, charset, Linux console and palette answers are filled in.
 */
#include "terminal/capabilities.hpp"

#include <langinfo.h>
extern "C" {
#include <unibilium.h>
}

#include <algorithm>
#include <cctype>
#include <clocale>
#include <memory>

namespace mensurator {

namespace {

constexpr int DirectColours = 1 << 24;
constexpr int PaletteColours = 256;
constexpr int PcColours = 16;

// Lets unique_ptr free the library's handle on every return path; unique_ptr does not call it for
// a null pointer, as after a failed load.
struct UnibiDeleter {
    void operator()(unibi_term* term) const { unibi_destroy(term); }
};
using UnibiTerm = std::unique_ptr<unibi_term, UnibiDeleter>;

// Copies the text, because the pointer belongs to the term and dies with it. A missing capability
// becomes an empty string, which callers treat as "not there".
std::string stringOf(const unibi_term* term, unibi_string which) {
    const char* value = unibi_get_str(term, which);
    return value == nullptr ? std::string{} : std::string{value};
}

// Extended capabilities have no fixed index in terminfo, so they are searched for by name. A flag
// that is listed but switched off does not count.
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

// Like hasExtendedFlag: a listed name without a value counts as missing.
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
    // Only a positive answer means yes; zero or a negative result is taken as no.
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

// Brings the spellings of a codeset to one form: with '-' dropped, "ISO-8859-15" and "iso8859-15"
// both become "iso885915". Other punctuation stays.
std::string lowercaseWithout(std::string_view text, char dropped) {
    std::string result;
    for (char c : text) {
        if (c != dropped) {
            result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return result;
}

// A byte that a terminal reading an 8-bit charset would take as a C1 control.
bool isC1Control(char c) {
    // Where plain char is signed, a byte such as 0x9B is negative and would fail both comparisons
    // as intended, hence the cast.
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 && byte <= 0x9F;
}

bool isPrintableAscii(char c) {
    return c >= 0x20 && c <= 0x7E;
}

// An entry may lie or be damaged: a switch sequence with a C1 byte in it would swallow the
// frame after it, so such an entry is taken to have no line drawing at all.
bool safeToSend(std::string_view sequence) {
    return std::none_of(sequence.begin(), sequence.end(), isC1Control);
}

LineDrawing lineDrawingOf(const TerminfoEntry& entry) {
    LineDrawing drawing;
    // Both switches are required, since entering the set without a way back would garble later
    // text. `enableAcs` may be empty: safeToSend accepts an empty sequence, and nothing needs
    // sending then.
    if (entry.enterAcs.empty() || entry.exitAcs.empty() || !safeToSend(entry.enterAcs) ||
        !safeToSend(entry.exitAcs) || !safeToSend(entry.enableAcs)) {
        return drawing;
    }
    drawing.enable = entry.enableAcs;
    drawing.enter = entry.enterAcs;
    drawing.exit = entry.exitAcs;
    const std::string& pairs = entry.acsChars;
    // acsChars holds pairs, the VT100 character and then the byte that shows it: "q-x|" maps q to
    // '-' and x to '|'. A last character without a partner is ignored, and a repeated key takes
    // its later value.
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        const char vt100 = pairs[i];
        const char shown = pairs[i + 1];
        // Also bounds the index into glyphOf to 0x20 to 0x7E and keeps control bytes from being
        // sent as glyphs.
        if (isPrintableAscii(vt100) && isPrintableAscii(shown)) {
            drawing.glyphOf[static_cast<unsigned char>(vt100)] = shown;
        }
    }
    return drawing;
}

// Only the exact text "1" switches a setting on; "true", "yes" or an empty value leaves it off.
bool isTruthy(const char* value) {
    return value != nullptr && std::string_view{value} == "1";
}

bool announcesDirectColour(std::string_view colourTerm) {
    return colourTerm == "truecolor" || colourTerm == "24bit";
}

// Reads `*sources.terminfo`, so the caller must have checked that there is an entry. The tests run
// from most colours to fewest: 256 colours with COLORTERM "truecolor" gives Direct, 256 alone
// gives Palette256, and 88 gives Sixteen.
ColourDepth depthOf(const CapabilitySources& sources, bool linuxConsole) {
    // The Linux console takes RGB and 256-colour codes but squeezes them into its own sixteen
    // entries, which are the PC's unless someone changed them.
    if (linuxConsole) {
        return ColourDepth::Sixteen;
    }
    const TerminfoEntry& entry = *sources.terminfo;
    if (announcesDirectColour(sources.colourTerm) || entry.directColour ||
        entry.colours >= DirectColours) {
        return ColourDepth::Direct;
    }
    if (entry.colours >= PaletteColours) {
        return ColourDepth::Palette256;
    }
    // A missing colour count is negative in terminfo, so it ends at Eight as well.
    return entry.colours >= PcColours ? ColourDepth::Sixteen : ColourDepth::Eight;
}

}  // namespace

// The cast keeps a byte above 0x7F from becoming a negative index; a byte past the table's end
// gives '\0' instead of a read outside it.
char LineDrawing::glyphFor(char vt100) const {
    const auto index = static_cast<unsigned char>(vt100);
    return index < glyphOf.size() ? glyphOf[index] : '\0';
}

// Parses an entry already held in memory; data that the library cannot parse gives no entry.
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

// The environment can switch a setting on but not off: one that is already true stays true, and
// its variable is not even looked up.
TerminalSettings settingsWithEnvironment(TerminalSettings given,
                                         const EnvironmentLookup& environment) {
    given.forceUtf8 = given.forceUtf8 || isTruthy(environment(ForceUtf8Variable.data()));
    given.keepTerminalPalette =
        given.keepTerminalPalette || isTruthy(environment(TerminalPaletteVariable.data()));
    return given;
}

// Any other codeset counts as ASCII, such as "ANSI_X3.4-1968", which glibc reports for the C
// locale.
Charset charsetOfCodeset(std::string_view codeset) {
    const std::string name = lowercaseWithout(codeset, '-');
    if (name == "utf8") {
        return Charset::Utf8;
    }
    if (name == "iso88591") {
        return Charset::Latin1;
    }
    if (name == "iso885915") {
        return Charset::Latin9;
    }
    return Charset::Ascii;
}

TerminalCapabilities capabilitiesFrom(const CapabilitySources& sources) {
    TerminalCapabilities capabilities;
    capabilities.terminalName = sources.terminalName;
    // The forced setting wins over the locale, for a terminal that shows UTF-8 although the locale
    // says otherwise.
    capabilities.charset =
        sources.settings.forceUtf8 ? Charset::Utf8 : charsetOfCodeset(sources.codeset);
    capabilities.linuxConsole = sources.terminalName.starts_with("linux");
    capabilities.keepTerminalPalette = sources.settings.keepTerminalPalette;
    // The values below all need the entry, and depthOf dereferences it; without one they keep
    // their defaults.
    if (!sources.terminfo) {
        return capabilities;
    }
    const TerminfoEntry& entry = *sources.terminfo;
    capabilities.canAddressCursor = entry.hasCursorAddress;
    capabilities.colourDepth = depthOf(sources, capabilities.linuxConsole);
    if (capabilities.keepTerminalPalette) {
        // Keeping the terminal's palette means using its own sixteen entries, so deeper modes are
        // cut to Sixteen while Eight stays. std::min relies on ColourDepth being declared from
        // fewest colours to most.
        capabilities.colourDepth = std::min(capabilities.colourDepth, ColourDepth::Sixteen);
    }
    capabilities.backColourErase = entry.backColourErase;
    capabilities.eraseCharacters = entry.hasEraseCharacters;
    capabilities.eraseToLineEnd = entry.hasEraseToLineEnd;
    capabilities.lineDrawing = lineDrawingOf(entry);
    // Only the exact three bytes ESC [ c count; an absent request or a different one leaves this
    // false.
    capabilities.answersDeviceAttributes = entry.deviceAttributesRequest == "\x1b[c";
    // tmux and screen present entries of their own that never learnt BE; both take bracketed
    // paste (or ignore it quietly) whatever the terminal outside them does.
    capabilities.bracketedPaste = entry.hasBracketedPaste ||
                                  sources.terminalName.starts_with("screen") ||
                                  sources.terminalName.starts_with("tmux");
    return capabilities;
}

// The locale must be set before the codeset is asked for: a program starts in the "C" locale, and
// nl_langinfo would report that one. setlocale changes the whole process.
CapabilitySources readCapabilitySources(const EnvironmentLookup& environment,
                                        TerminalSettings settings) {
    CapabilitySources sources;
    const char* term = environment("TERM");
    const char* colourTerm = environment("COLORTERM");
    sources.terminalName = term == nullptr ? "" : term;
    sources.colourTerm = colourTerm == nullptr ? "" : colourTerm;
    // A locale that does not exist leaves LC_CTYPE at "C", as setlocale does.
    std::setlocale(LC_CTYPE, "");
    const char* codeset = ::nl_langinfo(CODESET);
    sources.codeset = codeset == nullptr ? "" : codeset;
    sources.terminfo = terminfoFor(sources.terminalName);
    sources.settings = settingsWithEnvironment(settings, environment);
    return sources;
}

}  // namespace mensurator
