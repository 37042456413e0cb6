// Compiled terminfo entries of arbitrary bytes, read as the host reads them, made into the
// capabilities for each kind of locale, and a frame of every glyph drawn with them. Nothing
// the program would send holds a NUL or terminfo's padding ($<...>); its line-drawing
// switches are control sequences alone; and where the locale's charset is not UTF-8, no byte
// of 0x80-0x9F (a C1 control there) is sent at all, nor any byte above 0x7F in ASCII.

#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "console/text_screen.hpp"
#include "fuzz_check.hpp"
#include "posix/terminfo.hpp"
#include "runtime/fault.hpp"
#include "vt/capabilities.hpp"
#include "vt/frame_renderer.hpp"

namespace mensurator::fuzzing {
namespace {

struct Locale {
    const char* codeset;
    Charset charset;
};
constexpr Locale Locales[] = {{"UTF-8", Charset::Utf8},
                              {"ISO-8859-1", Charset::Latin1},
                              {"ISO-8859-15", Charset::Latin9},
                              {"ANSI_X3.4-1968", Charset::Ascii}};
// The names whose capabilities differ from their entry's: the Linux console, the multiplexers.
constexpr const char* Names[] = {"xterm-fuzz", "linux", "screen-fuzz", "tmux-fuzz"};

// Every glyph of code page 437, in every colour pair, blinking or not.
const TextScreen& everyGlyph() {
    static const TextScreen screen = [] {
        TextScreen s;
        for (int byte = 0; byte < 256; ++byte) {
            oneStep([&] {
                s.setColours(byte % 32, (byte / 32) % 8);
                s.putText(std::string(1, static_cast<char>(byte)));
            });
        }
        return s;
    }();
    return screen;
}

bool isC1(unsigned char byte) {
    return byte >= 0x80 && byte <= 0x9F;
}

// ESC with intermediates and a final byte, CSI with its parameters, SO or SI: the length of
// the one at the start, 0 for anything else.
std::size_t controlSequenceAt(std::string_view text) {
    if (text[0] == '\x0e' || text[0] == '\x0f') {
        return 1;
    }
    if (text.size() < 2 || text[0] != '\x1b') {
        return 0;
    }
    std::size_t i = 1;
    const bool csi = text[1] == '[';
    if (csi) {
        for (i = 2; i < text.size() && text[i] >= 0x30 && text[i] <= 0x3F; ++i) {
        }
    }
    for (; i < text.size() && text[i] >= 0x20 && text[i] <= 0x2F; ++i) {
    }
    const char low = csi ? 0x40 : 0x30;
    return i < text.size() && text[i] >= low && text[i] <= 0x7E ? i + 1 : 0;
}

void requireOnlyControlSequences(std::string_view sequence) {
    while (!sequence.empty()) {
        const std::size_t length = controlSequenceAt(sequence);
        require(length > 0, "a line-drawing switch is control sequences alone");
        sequence.remove_prefix(length);
    }
}

void requireSendable(std::string_view bytes, Charset charset) {
    require(bytes.find('\0') == std::string_view::npos, "nothing sent holds a NUL");
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        require(charset == Charset::Utf8 || !isC1(byte), "no C1 byte in an 8-bit charset");
        require(charset != Charset::Ascii || byte < 0x80, "nothing above 0x7F in ASCII");
    }
}

void requireSwitch(std::string_view sequence, Charset charset) {
    requireSendable(sequence, charset);
    require(sequence.find("$<") == std::string_view::npos, "no padding is sent");
    for (const char c : sequence) {
        require(!isC1(static_cast<unsigned char>(c)),
                "no C1 byte in a switch, whatever the charset");
    }
    requireOnlyControlSequences(sequence);
}

}  // namespace
}  // namespace mensurator::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mensurator;
    using namespace mensurator::fuzzing;
    const std::string_view compiled(reinterpret_cast<const char*>(data), size);
    const std::optional<TerminfoEntry> entry = terminfoFromCompiled(compiled);
    if (!entry) {
        return 0;
    }
    for (const Locale& locale : Locales) {
        for (std::size_t which = 0; which < std::size(Names); ++which) {
            CapabilitySources sources;
            sources.terminalName = Names[which];
            // Half of them keep the terminal's own palette.
            sources.settings.keepTerminalPalette = which % 2 == 1;
            sources.codeset = locale.codeset;
            sources.terminfo = entry;
            const TerminalCapabilities capabilities = capabilitiesFrom(sources);
            require(capabilities.charset == locale.charset, "the charset is the locale's");
            const LineDrawing& drawing = capabilities.lineDrawing;
            requireSwitch(drawing.enable, locale.charset);
            requireSwitch(drawing.enter, locale.charset);
            requireSwitch(drawing.exit, locale.charset);
            require(drawing.available() || (drawing.enter.empty() && drawing.exit.empty()),
                    "line drawing has both switches or none");
            FrameRenderer renderer;
            renderer.setOptions(renderOptionsFor(capabilities));
            requireSendable(renderer.render(everyGlyph(), true), locale.charset);
            requireSendable(renderer.render(everyGlyph(), false), locale.charset);
        }
    }
    return 0;
}
