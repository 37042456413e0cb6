#include "web/shown_entry.hpp"

#include <string_view>

#include "app/category_layout.hpp"
#include "app/menu_bar.hpp"
#include "convert/unit_catalogue.hpp"

namespace mensurator {

std::optional<ShownEntry> shownEntry(const ScreenView& view) {
    if (!view.result || view.openTitle < 1 ||
        view.openTitle > static_cast<int>(hotkeyCategory.size())) {
        return std::nullopt;
    }
    const int category = hotkeyCategory[static_cast<std::size_t>(view.openTitle - 1)].category;
    // The window's title is the entry's name and a word after it; of names that start it
    // alike, the longest is the entry's.
    const std::string_view title = view.result->title;
    std::optional<ShownEntry> shown;
    std::size_t longest = 0;
    for (int entry = 1; entry <= UnitCatalogue::entryCount(category); ++entry) {
        const std::string_view name = UnitCatalogue::entryName(category, entry);
        if (title.size() > name.size() && title.substr(0, name.size()) == name &&
            title[name.size()] == ' ' && name.size() > longest) {
            shown = ShownEntry{category, entry};
            longest = name.size();
        }
    }
    return shown;
}

EntryMode shownEntryMode(const ScreenView& view) {
    const auto shown = shownEntry(view);
    return shown ? entryModeFor(shown->category, shown->entry) : EntryMode::Decimal;
}

}  // namespace mensurator
