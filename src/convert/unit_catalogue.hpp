#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mensurator {

// The nine categories, numbered in menu-bar order as `activeCategory` holds them; the only
// place these numbers are written down.
namespace category {
inline constexpr int Length = 1;
inline constexpr int Area = 2;
inline constexpr int Volume = 3;
inline constexpr int Cubic = 4;
inline constexpr int Weight = 5;
inline constexpr int Time = 6;
inline constexpr int Speed = 7;
inline constexpr int Numbers = 8;
inline constexpr int Misc = 9;
inline constexpr int Count = 9;
}  // namespace category

// How many entries each category lists, category 1 first: the size of its table in the
// catalogue, and the rows its result window must hold. For what is fixed when the program is
// built; UnitCatalogue::entryCount answers at run time.
inline constexpr std::array<int, category::Count> EntryCounts{12, 11, 14, 7, 9, 6, 6, 4, 8};
consteval int entryCountOf(int category) {
    return EntryCounts[static_cast<std::size_t>(category - 1)];
}

// One unit of a unit category. An amount in the unit becomes the base unit as
// (amount x toBase) / toBaseDivisor; a base value is listed in the unit as
// (base x listMultiplier) / listDivisor. The two directions are separate constants, many of
// them single-precision values widened to double, and are deliberately not reciprocals.
struct UnitDef {
    std::string_view name;
    double toBase;
    double toBaseDivisor;
    double listMultiplier;
    double listDivisor;
};

// The built-in, constant data of the categories: the menu title each shows while its list is
// open, its entry names (code page 437 bytes) and, for the seven unit categories, its units.
// A category outside 1-9 or an entry outside 1-n raises Fault(IllegalFunctionCall).
class UnitCatalogue {
  public:
    static std::string_view title(int category);
    static int entryCount(int category);
    static std::string_view entryName(int category, int entry);
    // The units of a unit category in list order; empty for Numbers and Misc.
    static std::span<const UnitDef> units(int category);
    static const UnitDef& unit(int category, int entry);
};

// The `entryNames` of a category, entry 1 first, as its list shows them; a category outside
// 1-9 is a fault.
std::vector<std::string> entryNamesOf(int category);

}  // namespace mensurator
