#pragma once

#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codepage/charset.hpp"
#include "codepage/line_drawing.hpp"

namespace mensurator {

// How many colours the frames may use: the terminal's own sixteen-colour palette needs at
// least Sixteen; the PC's exact colours need Palette256 (nearest entries) or Direct (RGB).
enum class ColourDepth { Eight, Sixteen, Palette256, Direct };

// What the terminal can do, read once at start. Plain data: the renderer and the session
// take it as it is, and tests build it from any inputs through capabilitiesFrom().
struct TerminalCapabilities {
    std::string terminalName;  // TERM
    // False for TERM=dumb, an unknown TERM and an entry without cup: the program cannot run.
    bool canAddressCursor = false;
    // The depth the frames use: the terminal's, or Sixteen at most when the user keeps the
    // terminal's own palette.
    ColourDepth colourDepth = ColourDepth::Sixteen;
    bool keepTerminalPalette = false;
    bool backColourErase = false;  // bce: erasing fills with the current background
    bool eraseCharacters = false;  // ech (CSI n X)
    bool eraseToLineEnd = false;   // el (CSI K)
    LineDrawing lineDrawing;
    // The charset of the frames and of typed input.
    Charset charset = Charset::Utf8;
    bool linuxConsole = false;
    // TERM is tmux's or GNU screen's (tmux*, screen*): a terminal inside another, which the
    // program's requests to the outer one (ESC-prefixed Alt) do not reach, and whose
    // COLORTERM may be the outer terminal's, inherited.
    bool insideMultiplexer = false;
    // The entry's u9 is the primary device-attributes request (CSI c): the terminal answers
    // it, so it may be asked what else it knows.
    bool answersDeviceAttributes = false;
    // The entry declares bracketed paste (the BE extension), or the terminal is a multiplexer
    // whose entry predates it.
    bool bracketedPaste = false;
};

// The facts of one terminfo entry that matter here. Strings hold the entry's raw values.
struct TerminfoEntry {
    bool hasCursorAddress = false;
    int colours = -1;           // -1 where the entry gives no number
    bool directColour = false;  // the RGB or Tc extension
    bool backColourErase = false;
    bool hasEraseCharacters = false;
    bool hasEraseToLineEnd = false;
    std::string acsChars;                 // acsc
    std::string enterAcs;                 // smacs
    std::string exitAcs;                  // rmacs
    std::string enableAcs;                // enacs
    std::string deviceAttributesRequest;  // u9
    bool hasBracketedPaste = false;       // the BE extension
};

// The user's say over what the terminal reports: from the command line or the environment.
struct TerminalSettings {
    // The terminal is UTF-8 whatever the locale says (a UTF-8 terminal behind a C locale,
    // the usual case over SSH).
    bool forceUtf8 = false;
    // Colours through the terminal's own sixteen-colour palette, not the PC's RGB values.
    bool keepTerminalPalette = false;
};

inline constexpr std::string_view ForceUtf8Variable = "MENSURATOR_UTF8";
inline constexpr std::string_view TerminalPaletteVariable = "MENSURATOR_TERMINAL_PALETTE";
inline constexpr std::string_view ForceUtf8Option = "--utf8";
inline constexpr std::string_view TerminalPaletteOption = "--terminal-palette";
// What --help says of them.
inline constexpr std::string_view ForceUtf8Help =
    "the terminal reads UTF-8, whatever the locale says";
inline constexpr std::string_view TerminalPaletteHelp =
    "colours from the terminal's own palette, not the PC's";

// The settings the options given on the command line ask for (their names, as given).
TerminalSettings settingsFromOptions(std::span<const std::string_view> given);

// Looks an environment variable up: its value, or nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The words a yes-or-no variable takes, in any case; unset or empty is no.
inline constexpr std::array<std::string_view, 4> OnWords = {"1", "yes", "true", "on"};
inline constexpr std::array<std::string_view, 5> OffWords = {"", "0", "no", "false", "off"};

// The settings the environment asks for (a variable set to one of OnWords turns its setting
// on), added to those already given.
TerminalSettings settingsWithEnvironment(TerminalSettings given,
                                         const EnvironmentLookup& environment);
// One sentence for each of those variables whose value is none of the words, which leaves
// its setting off.
std::vector<std::string> environmentComplaints(const EnvironmentLookup& environment);

// Everything the capabilities are made from.
struct CapabilitySources {
    std::string terminalName;  // TERM
    std::string colourTerm;    // COLORTERM
    std::string codeset;       // nl_langinfo(CODESET) after setlocale(LC_CTYPE, "")
    std::optional<TerminfoEntry> terminfo;
    TerminalSettings settings;
};

TerminalCapabilities capabilitiesFrom(const CapabilitySources& sources);

}  // namespace mensurator
