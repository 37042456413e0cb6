#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/shared_state.hpp"
#include "console/text_screen.hpp"
#include "support/screen_text.hpp"

namespace mensurator::testing {

inline constexpr std::uint8_t YellowOnMagenta = attributeOf(14, 5);
inline constexpr std::uint8_t WhiteOnMagenta = attributeOf(15, 5);

// A blank screen and the state as the amount entry leaves it: the field on row 6 from
// column 44, the digit table built as at start-up.
class ConverterTest : public ::testing::Test {
  protected:
    ConverterTest() {
        const char* digits = "0123456789ABCDEF";
        for (std::size_t d = 0; d < state.HexDigits.size(); ++d) {
            state.HexDigits[d] = std::string(1, digits[d]);
        }
        state.outputRow = 6;
        state.entryColumn = 44;
    }

    template <std::size_t N>
    void setEntryNames(const char* const (&names)[N]) {
        for (std::size_t k = 0; k < N; ++k) {
            state.entryNames[k + 1] = names[k];
        }
    }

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
    SharedState state;
};

}  // namespace mensurator::testing
