#pragma once

#include <string>
#include <string_view>

#include "cli/entry_lookup.hpp"

namespace mensurator::cli {

// An amount given on the command line, as the amount field would hand it to the converter,
// or the reason the field would refuse it.
struct CheckedAmount {
    bool accepted = false;
    std::string refusal;     // why not, when not accepted
    std::string amountText;  // what the converter reads (upper case for Roman letters)
    double amountValue = 0.0;
};

// The amount field's own rules: at most 15 characters, only the keys its editor takes for the
// entry (digits and the point; letters for hexadecimal and Roman), then its checks after
// Enter (the digits of the base, Roman letters, at most 3999 for decimal to Roman). A leading
// minus, which the field has no key for, is taken for the temperature entries.
CheckedAmount checkAmount(const EntryRef& entry, std::string_view text);

}  // namespace mensurator::cli
