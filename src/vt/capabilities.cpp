#include "vt/capabilities.hpp"

#include <algorithm>
#include <array>
#include <string_view>

namespace mensurator {

namespace {

constexpr int DirectColours = 1 << 24;
constexpr int PaletteColours = 256;
constexpr int PcColours = 16;

// A byte that a terminal reading an 8-bit charset would take as a C1 control.
bool isC1Control(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0x80 && byte <= 0x9F;
}

// An entry may lie or be damaged: a switch sequence with a C1 byte in it would swallow the
// frame after it, so such an entry is taken to have no line drawing at all.
bool safeToSend(std::string_view sequence) {
    return std::none_of(sequence.begin(), sequence.end(), isC1Control);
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
    if (entry.enterAcs.empty() || entry.exitAcs.empty() || !safeToSend(entry.enterAcs) ||
        !safeToSend(entry.exitAcs) || !safeToSend(entry.enableAcs)) {
        return drawing;
    }
    drawing.enable = entry.enableAcs;
    drawing.enter = entry.enterAcs;
    drawing.exit = entry.exitAcs;
    drawing.glyphOf = glyphsOfAcsc(entry.acsChars);
    return drawing;
}

bool isTruthy(const char* value) {
    return value != nullptr && std::string_view{value} == "1";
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

TerminalSettings settingsWithEnvironment(TerminalSettings given,
                                         const EnvironmentLookup& environment) {
    given.forceUtf8 = given.forceUtf8 || isTruthy(environment(ForceUtf8Variable.data()));
    given.keepTerminalPalette =
        given.keepTerminalPalette || isTruthy(environment(TerminalPaletteVariable.data()));
    return given;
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
    capabilities.answersDeviceAttributes = entry.deviceAttributesRequest == "\x1b[c";
    // tmux and screen present entries of their own that never learnt BE; both take bracketed
    // paste (or ignore it quietly) whatever the terminal outside them does.
    capabilities.bracketedPaste = entry.hasBracketedPaste || capabilities.insideMultiplexer;
    return capabilities;
}

}  // namespace mensurator
