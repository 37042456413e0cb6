#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/command_line.hpp"
#include "codepage/charset.hpp"

namespace mensurator::cli {

// The short usage that follows a usage error: every form and every option.
std::string usageText(std::span<const HostOption> hostOptions);

// --help: the forms, the matching rules, the amounts, the symbols, the options, the JSON
// fields, where the host reads data.dat from (its own paragraph) and the exit statuses.
std::string helpText(std::span<const HostOption> hostOptions, std::string_view dataFilePlaces,
                     Charset charset);

// --list: every category, and under it each entry with its symbols (for a Misc entry, its
// result's symbols after an arrow).
std::string listText(Charset charset);

}  // namespace mensurator::cli
