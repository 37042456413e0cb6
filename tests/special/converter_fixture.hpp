#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "console/result_area.hpp"
#include "console/text_screen.hpp"
#include "support/attributes.hpp"
#include "support/entry_names.hpp"
#include "support/screen_text.hpp"

namespace mensurator::testing {

using attributes::WhiteOnMagenta;
using attributes::YellowOnMagenta;

// A blank screen and the result area as the amount entry leaves it: the field on row 6 from
// column 44.
class ConverterTest : public ::testing::Test {
  protected:
    static constexpr ResultArea Area = AmountFieldArea;

    // The non-blank stretch of a row between the given columns, and where it starts.
    struct Placed {
        int column = 0;
        std::string text;
        friend bool operator==(const Placed&, const Placed&) = default;
        friend std::ostream& operator<<(std::ostream& out, const Placed& placed) {
            return out << "\"" << placed.text << "\" at column " << placed.column;
        }
    };
    Placed placedText(int row, int first, int last) const {
        const std::string span = rowText(screen, row, first, last);
        const auto begin = span.find_first_not_of(' ');
        if (begin == std::string::npos) {
            return {};
        }
        const auto end = span.find_last_not_of(' ');
        return {first + static_cast<int>(begin), span.substr(begin, end - begin + 1)};
    }

    TextScreen screen;
};

}  // namespace mensurator::testing
