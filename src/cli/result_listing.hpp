#pragma once

#include <string>
#include <vector>

#include "cli/entry_lookup.hpp"

namespace mensurator::cli {

// The rows of the result window after the entry's converter has run on the amount, exactly as
// the window shows them: from the column of the labels to the last character written, in code
// page 437, the blank rows above the first and below the last dropped. The window is laid out
// on an in-memory screen by the converter the category visit calls, so the two cannot differ.
std::vector<std::string> resultRows(const EntryRef& entry, const std::string& amountText,
                                    double amountValue);

}  // namespace mensurator::cli
