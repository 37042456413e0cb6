#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/entry_lookup.hpp"
#include "cli/locale_text.hpp"
#include "cli/result_listing.hpp"

namespace mensurator::cli {

// The amounts of one entry as JSON objects, one a line, names in UTF-8:
// {"category":"Length","entry":"Inch","amount":"12","rows":[{"unit":"Millimetre",
// "text":"304.8000","value":304.8000},...]}; value is null where the text shows no number.
// The names are made once, for every amount.
class JsonRecords {
  public:
    explicit JsonRecords(const EntryRef& entry);
    std::string objectOf(std::string_view amount, std::span<const ResultRow> rows,
                         bool plain) const;

  private:
    LocaleText utf8_;
    std::string head_;                                     // up to the amount
    std::vector<std::pair<EntryRef, std::string>> units_;  // each row's "unit" member
};

// A text as a JSON string, quoted, with what JSON requires escaped.
std::string jsonString(std::string_view utf8);

}  // namespace mensurator::cli
