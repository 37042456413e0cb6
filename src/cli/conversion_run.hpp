#pragma once

#include "cli/command_line.hpp"

namespace mensurator::cli {

// mensurator AMOUNT ENTRY [TARGET], and "-" for the lines of standard input: finds the entry
// (and the target row), converts each amount on the result window and prints what was asked
// for; refusals go to standard error. Returns the exit status.
int runConversion(const CommandLine& line, const Streams& streams);

}  // namespace mensurator::cli
