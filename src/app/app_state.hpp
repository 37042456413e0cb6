#pragma once

#include "app/info_panel.hpp"
#include "app/info_text.hpp"

namespace mensurator {

// What the application keeps between its screens; the widgets and converters below it are
// handed what they need and return what happened.
struct AppState {
    // 1 Length ... 9 Misc (see category::); 0 when no list is to be opened.
    int activeCategory = 0;
    InfoLines InfoText{};
    // The next info line that a forward scroll brings in (19 to 113).
    int nextInfoLine = info_panel::FirstHiddenLine;
};

}  // namespace mensurator
