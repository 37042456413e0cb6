#include "vt/capabilities.hpp"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "codepage/quoted_text.hpp"

namespace mensurator {

namespace {

constexpr int DirectColours = 1 << 24;
constexpr int PaletteColours = 256;
constexpr int PcColours = 16;

constexpr char Escape = 0x1b;
constexpr char ShiftOut = 0x0e;
constexpr char ShiftIn = 0x0f;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of terminfo's padding at the start of `text` ($<5>, $<2.5*/>), 0 when there is
// none: a delay that ncurses' tputs waits out and never sends.
std::size_t paddingAt(std::string_view text) {
    if (text.size() < 4 || !text.starts_with("$<") || !(isDigit(text[2]) || text[2] == '.')) {
        return 0;
    }
    for (std::size_t i = 2; i < text.size(); ++i) {
        if (text[i] == '>') {
            return i + 1;
        }
        if (!isDigit(text[i]) && text[i] != '.' && text[i] != '*' && text[i] != '/') {
            return 0;
        }
    }
    return 0;
}

// The length of the control sequence at the start of `text` (ESC, intermediates and a final
// byte; CSI with its parameters; SO or SI), 0 when something else starts there.
std::size_t controlSequenceAt(std::string_view text) {
    if (text.front() == ShiftOut || text.front() == ShiftIn) {
        return 1;
    }
    if (text.size() < 2 || text.front() != Escape) {
        return 0;
    }
    std::size_t i = 1;
    if (text[1] == '[') {
        for (i = 2; i < text.size() && text[i] >= 0x30 && text[i] <= 0x3F; ++i) {
        }
        for (; i < text.size() && text[i] >= 0x20 && text[i] <= 0x2F; ++i) {
        }
        return i < text.size() && text[i] >= 0x40 && text[i] <= 0x7E ? i + 1 : 0;
    }
    for (; i < text.size() && text[i] >= 0x20 && text[i] <= 0x2F; ++i) {
    }
    return i < text.size() && text[i] >= 0x30 && text[i] <= 0x7E ? i + 1 : 0;
}

// What may be sent of an entry's string: its control sequences with the padding taken out,
// or nothing at all when it holds anything else. An entry may lie or be damaged: a C1 byte
// would swallow the frame after it in an 8-bit charset, text or a cursor motion would land
// on the screen, and padding sent as it is shows as "$<2>".
std::optional<std::string> sendableSequence(std::string_view sequence) {
    std::string sendable;
    while (!sequence.empty()) {
        if (const std::size_t padding = paddingAt(sequence); padding > 0) {
            sequence.remove_prefix(padding);
            continue;
        }
        const std::size_t length = controlSequenceAt(sequence);
        if (length == 0) {
            return std::nullopt;
        }
        sendable += sequence.substr(0, length);
        sequence.remove_prefix(length);
    }
    // Whatever is left of a "$<" is no padding ncurses would wait out, nor part of any
    // sequence a terminal knows: the entry is damaged.
    if (sendable.find("$<") != std::string::npos) {
        return std::nullopt;
    }
    return sendable;
}

// The glyphs of DEC Special Graphics that acsc may name: the VT100's own (0x60-0x7E). The
// letters ncurses added for arrows, a block, a board and a lantern are drawn by some terminals
// and only claimed by others (screen's entry names them whatever the terminal outside it
// has), so they are never taken from an entry.
constexpr std::string_view Vt100Glyphs = "`abcdefghijklmnopqrstuvwxyz{|}~";

bool isVt100Glyph(char c) {
    return Vt100Glyphs.find(c) != std::string_view::npos;
}

// A byte a 94-character set can draw with: the space and the controls are no glyphs of any.
bool isGraphicByte(char c) {
    return c > 0x20 && c < 0x7F;
}

// The acsc pairs (VT100 glyph, the byte that draws it in the terminal's set) that can be
// trusted: a glyph given two different bytes, or a byte said to draw two different glyphs,
// says nothing certain about either, and an odd byte at the end pairs with nothing.
std::array<char, 128> glyphsOfAcsc(std::string_view pairs) {
    std::array<char, 128> glyphOf{};
    std::array<bool, 128> doubtful{};
    std::array<char, 128> glyphDrawnBy{};
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        const char vt100 = pairs[i];
        const char drawnBy = pairs[i + 1];
        if (!isVt100Glyph(vt100) || !isGraphicByte(drawnBy)) {
            continue;
        }
        const auto glyph = static_cast<unsigned char>(vt100);
        const auto byte = static_cast<unsigned char>(drawnBy);
        const bool glyphContradicted = glyphOf[glyph] != '\0' && glyphOf[glyph] != drawnBy;
        const bool byteContradicted = glyphDrawnBy[byte] != '\0' && glyphDrawnBy[byte] != vt100;
        if (glyphContradicted) {
            doubtful[glyph] = true;
        }
        if (byteContradicted) {
            doubtful[glyph] = true;
            doubtful[static_cast<unsigned char>(glyphDrawnBy[byte])] = true;
        }
        glyphOf[glyph] = drawnBy;
        glyphDrawnBy[byte] = vt100;
    }
    for (std::size_t glyph = 0; glyph < glyphOf.size(); ++glyph) {
        if (doubtful[glyph]) {
            glyphOf[glyph] = '\0';
        }
    }
    return glyphOf;
}

LineDrawing lineDrawingOf(const TerminfoEntry& entry) {
    LineDrawing drawing;
    const auto enable = sendableSequence(entry.enableAcs);
    const auto enter = sendableSequence(entry.enterAcs);
    const auto exit = sendableSequence(entry.exitAcs);
    if (!enable || !enter || !exit || enter->empty() || exit->empty()) {
        return drawing;
    }
    drawing.enable = *enable;
    drawing.enter = *enter;
    drawing.exit = *exit;
    drawing.glyphOf = glyphsOfAcsc(entry.acsChars);
    return drawing;
}

// A yes-or-no variable's value: the usual words for either, in any case; nullopt for
// anything else. Unset or empty is no.
std::optional<bool> switchValueOf(const char* value) {
    if (value == nullptr) {
        return false;
    }
    std::string word;
    for (const char c : std::string_view{value}) {
        word += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    for (const std::string_view on : OnWords) {
        if (word == on) {
            return true;
        }
    }
    for (const std::string_view off : OffWords) {
        if (word == off) {
            return false;
        }
    }
    return std::nullopt;
}

bool isSwitchedOn(const char* value) {
    return switchValueOf(value).value_or(false);
}

bool announcesDirectColour(std::string_view colourTerm) {
    return colourTerm == "truecolor" || colourTerm == "24bit";
}

bool isMultiplexer(std::string_view terminalName) {
    return terminalName.starts_with("screen") || terminalName.starts_with("tmux");
}

ColourDepth depthOf(const CapabilitySources& sources, bool linuxConsole, bool multiplexer) {
    // The Linux console takes RGB and 256-colour codes but squeezes them into its own sixteen
    // entries, which are the PC's unless someone changed them.
    if (linuxConsole) {
        return ColourDepth::Sixteen;
    }
    // A COLORTERM inside tmux or screen is most often the outer terminal's, inherited: screen
    // 4 has no direct colour at all and drops the codes, and tmux has it only where its entry
    // says so (RGB or its own Tc).
    const TerminfoEntry& entry = *sources.terminfo;
    const bool announced = !multiplexer && announcesDirectColour(sources.colourTerm);
    if (announced || entry.directColour || entry.colours >= DirectColours) {
        return ColourDepth::Direct;
    }
    if (entry.colours >= PaletteColours) {
        return ColourDepth::Palette256;
    }
    return entry.colours >= PcColours ? ColourDepth::Sixteen : ColourDepth::Eight;
}

}  // namespace

TerminalSettings settingsFromOptions(std::span<const std::string_view> given) {
    TerminalSettings settings;
    for (const std::string_view option : given) {
        settings.forceUtf8 = settings.forceUtf8 || option == ForceUtf8Option;
        settings.keepTerminalPalette =
            settings.keepTerminalPalette || option == TerminalPaletteOption;
    }
    return settings;
}

TerminalSettings settingsWithEnvironment(TerminalSettings given,
                                         const EnvironmentLookup& environment) {
    given.forceUtf8 = given.forceUtf8 || isSwitchedOn(environment(ForceUtf8Variable.data()));
    given.keepTerminalPalette =
        given.keepTerminalPalette || isSwitchedOn(environment(TerminalPaletteVariable.data()));
    return given;
}

std::vector<std::string> environmentComplaints(const EnvironmentLookup& environment) {
    std::vector<std::string> complaints;
    for (const std::string_view variable : {ForceUtf8Variable, TerminalPaletteVariable}) {
        const char* value = environment(variable.data());
        if (!switchValueOf(value)) {
            complaints.push_back(std::string(variable) + "=" + quotedText(value) +
                                 " is not understood, so it is off (1, yes, true or on turn "
                                 "it on; 0, no, false or off turn it off)");
        }
    }
    return complaints;
}

TerminalCapabilities capabilitiesFrom(const CapabilitySources& sources) {
    TerminalCapabilities capabilities;
    capabilities.terminalName = sources.terminalName;
    capabilities.charset =
        sources.settings.forceUtf8 ? Charset::Utf8 : charsetOfCodeset(sources.codeset);
    capabilities.linuxConsole = sources.terminalName.starts_with("linux");
    capabilities.insideMultiplexer = isMultiplexer(sources.terminalName);
    capabilities.keepTerminalPalette = sources.settings.keepTerminalPalette;
    if (!sources.terminfo) {
        return capabilities;
    }
    const TerminfoEntry& entry = *sources.terminfo;
    capabilities.canAddressCursor = entry.hasCursorAddress;
    capabilities.colourDepth =
        depthOf(sources, capabilities.linuxConsole, capabilities.insideMultiplexer);
    if (capabilities.keepTerminalPalette) {
        capabilities.colourDepth = std::min(capabilities.colourDepth, ColourDepth::Sixteen);
    }
    capabilities.backColourErase = entry.backColourErase;
    capabilities.eraseCharacters = entry.hasEraseCharacters;
    capabilities.eraseToLineEnd = entry.hasEraseToLineEnd;
    capabilities.lineDrawing = lineDrawingOf(entry);
    capabilities.answersDeviceAttributes =
        sendableSequence(entry.deviceAttributesRequest) == "\x1b[c";
    // tmux and screen present entries of their own that never learnt BE; both take bracketed
    // paste (or ignore it quietly) whatever the terminal outside them does.
    capabilities.bracketedPaste = entry.hasBracketedPaste || capabilities.insideMultiplexer;
    return capabilities;
}

}  // namespace mensurator
