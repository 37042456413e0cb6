#include "console/pc_palette.hpp"

#include <gtest/gtest.h>

namespace mensurator {
namespace {

// The CGA's rule, written out here rather than read from the table: each of red, green and
// blue is AA where its bit is set (4, 2, 1), intensity (8) adds 55 to all three, and brown (6)
// has its green halved to 55.
Rgb cgaColour(int number) {
    const auto level = [&](int bit) {
        const int base = (number & bit) != 0 ? 0xAA : 0x00;
        return static_cast<std::uint8_t>(base + ((number & 8) != 0 ? 0x55 : 0x00));
    };
    Rgb rgb{level(4), level(2), level(1)};
    if (number == 6) {
        rgb.green = 0x55;
    }
    return rgb;
}

TEST(PcPalette, EveryColourIsTheCgas) {
    for (int number = 0; number < 16; ++number) {
        const Rgb expected = cgaColour(number);
        const Rgb actual = PcRgb[static_cast<std::size_t>(number)];
        EXPECT_EQ(actual.red, expected.red) << "colour " << number;
        EXPECT_EQ(actual.green, expected.green) << "colour " << number;
        EXPECT_EQ(actual.blue, expected.blue) << "colour " << number;
    }
}

}  // namespace
}  // namespace mensurator
