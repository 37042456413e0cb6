#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/streams.hpp"
#include "codepage/charset.hpp"

namespace mensurator::cli {

// What the program was asked to do.
enum class Action {
    RunOnTerminal,
    Help,
    Version,
    List,
    Convert,
    Completion,
    CompletionCandidates,
    UsageError
};

// An option of the terminal host (a setting of the full-screen run), offered by the program's
// start; the command line takes it anywhere and lists it in --help.
struct HostOption {
    std::string_view name;
    std::string_view help;
};

// How a conversion's results are printed.
struct OutputForm {
    bool valueOnly = false;  // --value
    bool plain = false;      // --plain
    bool json = false;       // --json
};

// The amount that stands for the lines of standard input.
inline constexpr std::string_view AmountsFromInput = "-";

struct CommandLine {
    Action action = Action::RunOnTerminal;
    std::string amount;              // Convert: the amount, or "-" for standard input's lines
    std::vector<std::string> words;  // Convert: the words after it: ENTRY, or ENTRY TARGET
    OutputForm form;
    std::string shell;                          // Completion: bash, zsh or fish
    std::vector<std::string> typedWords;        // CompletionCandidates: the words so far
    std::vector<std::string_view> hostOptions;  // the host options given, by name
    std::string error;                          // UsageError: what was wrong, one line
};

// The arguments after the program's name, as UTF-8. Options are taken anywhere and "--" ends
// them; an argument is an option only when it starts with "--" and a letter, or is "-" and
// letters, so that "-40", "->", ">" and "-" are amounts and entries.
CommandLine parseCommandLine(std::span<const std::string_view> arguments,
                             std::span<const HostOption> hostOptions);
bool looksLikeOption(std::string_view argument);

// The command line's streams and the charset it prints in (the locale's, or UTF-8 when the
// user says so; JSON is UTF-8 always).
struct Streams {
    Source& in;
    Sink& out;
    Sink& err;
    Charset charset;
    // Where the host looks for data.dat, a paragraph of --help (lines ending in '\n').
    std::string_view dataFilePlaces = {};
};

// Everything the command line does without a terminal (all but RunOnTerminal): returns the
// exit status: 0 done, 1 the output could not be written or the input read, 2 a usage error,
// an unknown or ambiguous entry or target, or a refused amount (any line of "-").
int runCommandLine(const CommandLine& line, std::span<const HostOption> hostOptions,
                   const Streams& streams);

// The message of a start without a terminal, ending in a pointer to --help.
std::string notATerminalMessage();

}  // namespace mensurator::cli
