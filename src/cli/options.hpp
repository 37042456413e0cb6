#pragma once

#include <array>
#include <string_view>

namespace mensurator::cli {

enum class OptionId { Help, Version, List, Value, Plain, Json, Completion, CompletionCandidates };

// An option of the command line: its name, a short name where it has one, the argument it
// takes (empty for none) and what it does, as --help shows it. The parser, the usage, --help,
// the man page's test and the shell completions read this table.
struct CliOption {
    OptionId id;
    std::string_view name;
    std::string_view shortName;
    std::string_view argument;
    std::string_view help;
    bool shapesOutput = false;  // goes with AMOUNT ENTRY: how the results are printed
};

inline constexpr std::array<CliOption, 8> CliOptions{{
    {OptionId::Value, "--value", "", "", "the value alone, where ENTRY's window has one row", true},
    {OptionId::Plain, "--plain", "", "", "no thousands separators (1,000.0465 as 1000.0465)", true},
    {OptionId::Json, "--json", "", "", "one JSON object per amount (JSON Lines with -)", true},
    {OptionId::List, "--list", "", "", "every category and entry, with their symbols"},
    {OptionId::Help, "--help", "-h", "", "this help"},
    {OptionId::Version, "--version", "", "", "the version"},
    {OptionId::Completion, "--completion", "", "bash|zsh|fish",
     "the completion script of that shell"},
    {OptionId::CompletionCandidates, "--completion-candidates", "", "WORD...",
     "what the completion scripts offer after WORDs"},
}};

// The shells a completion script is written for, by the names --completion takes.
inline constexpr std::array<std::string_view, 3> CompletionShells{"bash", "zsh", "fish"};

}  // namespace mensurator::cli
