#pragma once

#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "codepage/charset.hpp"

namespace mensurator::cli {

// What the program was asked to do.
enum class Action { RunOnTerminal, Help, Version, List, Convert, UsageError };

// An option of the terminal host (a setting of the full-screen run), offered by the program's
// start; the command line takes it anywhere and lists it in --help.
struct HostOption {
    std::string_view name;
    std::string_view help;
};

struct CommandLine {
    Action action = Action::RunOnTerminal;
    std::string amount;     // Convert
    std::string entryName;  // Convert: the words after the amount, joined by blanks
    std::vector<std::string_view> hostOptions;  // the host options given, by name
    std::string error;                          // UsageError: what was wrong, one line
};

// The arguments after the program's name. "--" ends the options; an argument that starts
// with a minus and then a digit or a point is an amount, not an option.
CommandLine parseCommandLine(std::span<const std::string_view> arguments,
                             std::span<const HostOption> hostOptions);

// Everything the command line does without a terminal (all but RunOnTerminal): writes to out
// or err and returns the exit status: 0 done, 1 the output could not be written, 2 a usage
// error, an unknown or ambiguous entry, or a refused amount.
struct Output {
    std::ostream& out;
    std::ostream& err;
    Charset charset;  // of the locale, or UTF-8 when the user says so
};
int runCommandLine(const CommandLine& line, std::span<const HostOption> hostOptions,
                   const Output& output);

// The message of a start without a terminal, ending in a pointer to --help.
std::string notATerminalMessage();

}  // namespace mensurator::cli
