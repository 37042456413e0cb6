#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/command_line.hpp"
#include "codepage/charset.hpp"

namespace mensurator::cli {

// The completion script of a shell (bash, zsh or fish). Each asks the program itself for the
// candidates (--completion-candidates), so that what it offers follows the program's tables.
std::string completionScript(std::string_view shell);

// The candidates for the last of the words typed after the program's name (the word being
// completed, perhaps empty), one a line, unfiltered (the shell matches them against what is
// typed): options for a word starting with "-"; the shells after --completion; the entries'
// names and symbols after the amount; after the entry, the rows of its window and their
// symbols. Names as --list prints them in the charset.
std::string completionCandidates(std::span<const std::string> typedWords,
                                 std::span<const HostOption> hostOptions, Charset charset);

}  // namespace mensurator::cli
