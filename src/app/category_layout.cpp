#include "app/category_layout.hpp"

#include "runtime/fault.hpp"

namespace mensurator {

namespace {

constexpr int NumbersCategory = 8;
constexpr int HexadecimalEntry = 4;
constexpr int MiscCategory = 9;
constexpr int RomanToDecimalEntry = 8;

}  // namespace

const CategoryLayout& layoutOf(int category) {
    if (category < 1 || category > static_cast<int>(categoryLayout.size())) {
        raiseFault(FaultCode::IllegalFunctionCall);
    }
    return categoryLayout[static_cast<std::size_t>(category - 1)];
}

int entryModeFor(int category, int chosenEntry) {
    if (category == NumbersCategory && chosenEntry == HexadecimalEntry) {
        return 2;
    }
    if (category == MiscCategory && chosenEntry == RomanToDecimalEntry) {
        return 0;
    }
    return 1;
}

}  // namespace mensurator
