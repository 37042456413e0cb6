// The command line under arbitrary arguments (split at NUL bytes, the one byte no argument can
// hold) and standard input, in each charset a locale can ask for. Whatever they are, it
// answers with status 0 or 2, and nothing it prints holds a control byte but the line ends
// and tabs, an invalid UTF-8
// sequence, a C1 byte in an 8-bit charset or a byte above 0x7F in ASCII: no argument reaches
// the terminal as a control. And a listing equals, row for row, the result window the program
// shows for the same conversion typed into it: the PC's glyph wherever the charset has it, a
// printable ASCII stand-in elsewhere.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command_line.hpp"
#include "cli/entry_lookup.hpp"
#include "cli/program_window.hpp"
#include "cli/string_streams.hpp"
#include "codepage/cp437.hpp"
#include "fuzz_check.hpp"
#include "support/vt_expectation.hpp"
#include "support/vt_model.hpp"
#include "vt/capabilities.hpp"

namespace mensurator::fuzzing {
namespace {

bool isPrintableAscii(char32_t codePoint) {
    return codePoint >= 0x20 && codePoint <= 0x7E;
}

constexpr std::array Charsets{Charset::Utf8, Charset::Latin1, Charset::Latin9, Charset::Ascii};
constexpr std::size_t MostArguments = 6;

// The terminal host's options, as its entry point offers them.
constexpr std::array<cli::HostOption, 2> HostOptions{{
    {ForceUtf8Option, "the terminal reads UTF-8"},
    {TerminalPaletteOption, "the terminal's own palette"},
}};

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos;
         end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    require(start == text.size(), "every line printed ends in a line feed");
    return lines;
}

// The code points of a printed line; nullopt where a byte is not of the charset.
std::optional<std::u32string> decoded(std::string_view line, Charset charset) {
    std::u32string text;
    for (std::size_t at = 0; at < line.size();) {
        if (charset == Charset::Utf8) {
            const std::optional<char32_t> cp = testing::decodeUtf8At(line, at);
            if (!cp) {
                return std::nullopt;
            }
            text += *cp;
            continue;
        }
        const std::optional<char32_t> cp =
            testing::characterOfByte(static_cast<std::uint8_t>(line[at++]), charset);
        if (!cp) {
            return std::nullopt;
        }
        text += *cp;
    }
    return text;
}

void requireClean(const std::string& printed, Charset charset) {
    for (const std::string& line : linesOf(printed)) {
        const std::optional<std::u32string> text = decoded(line, charset);
        require(text.has_value(), "everything printed is text of the charset");
        for (const char32_t cp : *text) {
            require((cp >= 0x20 || cp == '\t') && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0),
                    "nothing printed is a control");
        }
    }
}

void requireListingIsWindow(const std::vector<std::string>& listing, const cli::EntryRef& entry,
                            std::string_view amount, Charset charset) {
    testing::ProgramRun run;
    require(cli::testing::convertInProgram(run, entry, amount),
            "the conversion can be typed into the program");
    // Each row read as far as the listed one goes (a value may run over the window's border),
    // counted in characters.
    std::vector<std::u32string> listed;
    std::vector<std::string> cells;
    for (const std::string& line : listing) {
        listed.push_back(decoded(line, charset).value_or(U""));
        cells.emplace_back(listed.back().size(), ' ');
    }
    const std::vector<std::string> window =
        cli::testing::windowRows(run.screen, entry.category, cells);
    require(listing.size() == window.size(), "the listing has the window's rows");
    for (std::size_t row = 0; row < window.size(); ++row) {
        require(listed[row].size() == window[row].size(),
                "a listed row is as long as the window's");
        for (std::size_t column = 0; column < listed[row].size(); ++column) {
            const char32_t pc = cp437CodePoint(static_cast<std::uint8_t>(window[row][column]));
            const char32_t shown = listed[row][column];
            require((charset == Charset::Utf8 || testing::charsetHolds(charset, pc))
                        ? shown == pc
                        : isPrintableAscii(shown),
                    "a listed row shows the window's glyphs");
        }
    }
}

}  // namespace
}  // namespace mensurator::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace mensurator;
    using namespace mensurator::fuzzing;
    FuzzInput input(data, size);
    const std::uint8_t choice = input.byte();
    const Charset localeCharset = Charsets[choice % Charsets.size()];
    // With the top bit, the last piece is standard input rather than an argument.
    const bool lastIsInput = (choice & 0x80) != 0;
    const std::string_view rest = input.rest();
    std::vector<std::string_view> pieces;
    for (std::size_t start = 0; start <= rest.size() && pieces.size() <= MostArguments;) {
        const std::size_t end = std::min(rest.find('\0', start), rest.size());
        pieces.push_back(rest.substr(start, end - start));
        start = end + 1;
    }
    std::string standardInput;
    if (lastIsInput && !pieces.empty()) {
        standardInput = pieces.back();
        pieces.pop_back();
    }
    const cli::CommandLine line = cli::parseCommandLine(pieces, HostOptions);
    if (line.action == cli::Action::RunOnTerminal) {
        return 0;
    }
    bool forceUtf8 = false;
    for (const std::string_view option : line.hostOptions) {
        forceUtf8 = forceUtf8 || option == ForceUtf8Option;
    }
    const Charset charset = forceUtf8 ? Charset::Utf8 : localeCharset;
    cli::testing::StringSource in(standardInput, 1 + choice % 64);
    cli::testing::StringSink out;
    cli::testing::StringSink err;
    const int status = cli::runCommandLine(line, HostOptions, {in, out, err, charset});
    require(status == 0 || status == 2, "the status is 0 or 2 when the streams never fail");
    // JSON is UTF-8 whatever the locale.
    requireClean(out.text, line.form.json ? Charset::Utf8 : charset);
    requireClean(err.text, charset);
    // A listing: one amount given (a minus sign is the command line's alone: the field has no
    // key for it), an entry and no target, in the window's own form.
    const bool listing = line.action == cli::Action::Convert && status == 0 &&
                         line.words.size() == 1 && line.amount != cli::AmountsFromInput &&
                         line.amount.find('-') == std::string::npos && !line.form.valueOnly &&
                         !line.form.plain && !line.form.json;
    if (listing) {
        const cli::EntryLookup lookup = cli::lookUpEntry(line.words.front());
        require(lookup.unique(), "a conversion was of one entry");
        requireListingIsWindow(linesOf(out.text), lookup.matches.front(), line.amount, charset);
    }
    return 0;
}
