#include "app/category_visit.hpp"

namespace mensurator {

// Until the lists exist, opening the menu closes it again at once.
void runCategoryVisit(Console& /*console*/, SharedState& state) {
    state.activeCategory = 0;
}

}  // namespace mensurator
