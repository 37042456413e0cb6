/*
 * Puts the screen into words: a plain text copy of a row, a phrase for the current state, a page
 * title, and what to announce when one view follows another. Texts held in code page 437 are
 * converted to UTF-8 on the way out. An open list takes precedence over a result window, and that
 * over the main screen, in both the phrase and the announcement. No state is kept here; the caller
 * supplies the earlier view.
 */
#include "web/screen_speech.hpp"

#include <string_view>

#include "codepage/cp437.hpp"
#include "ui/framed_window.hpp"

namespace mensurator {

namespace {

constexpr int MenuBarRow = 1;

std::string unicodeOf(std::string_view cp437) {
    std::string text;
    for (const char ch : cp437) {
        // The cast keeps codes above 127 from becoming negative where char is signed.
        text += cp437ToUtf8(static_cast<std::uint8_t>(ch));
    }
    return text;
}

// Compares with the glyphs of both border styles, whatever the cell's position, so such a
// character is blanked inside a window too.
bool isBorderGlyph(std::uint8_t ch) {
    for (const BorderStyle style : {BorderStyle::Single, BorderStyle::Double}) {
        const BorderGlyphs g = bordersFor(style);
        for (const char glyph :
             {g.topLeft, g.topRight, g.bottomLeft, g.bottomRight, g.horizontal, g.vertical}) {
            if (ch == static_cast<std::uint8_t>(glyph)) {
                return true;
            }
        }
    }
    return false;
}

// A shadow darkens what lies under it to a black background; the only other black cells the
// program draws are the highlighted title on the menu bar and the bar of an open list.
bool isShadow(const Cell& cell, const ScreenView& view, int row, int column) {
    // Row 1 is exempt because its highlighted title is black as well; without this the open menu's
    // name would vanish from the mirrored text.
    if (backgroundOfAttribute(cell.attr) != static_cast<int>(Colour::Black) || row == MenuBarRow) {
        return false;
    }
    return !(view.list && view.list->frame.holds(row, column));
}

std::string entryPhrase(const OpenList& list) {
    const int count = static_cast<int>(list.entries.size());
    // The highlight counts from 1: 3 of 12 reads entries[2]. A value outside the list, such as 0
    // for an empty one, gives no phrase.
    if (list.highlighted < 1 || list.highlighted > count) {
        return {};
    }
    return unicodeOf(list.entries[static_cast<std::size_t>(list.highlighted - 1)]) + ", " +
           std::to_string(list.highlighted) + " of " + std::to_string(count);
}

// Needs view.list to be set. With twelve entries and the third highlighted it ends in "12 entries.
// ", the entry's name and ", 3 of 12".
std::string listOpened(const ScreenView& view) {
    const OpenList& list = *view.list;
    return unicodeOf(view.openTitleText()) + " menu, " + std::to_string(list.entries.size()) +
           " entries. " + entryPhrase(list);
}

// "Enter amount to convert:" as a request.
std::string promptPhrase(const ResultWindow& window) {
    std::string prompt = unicodeOf(window.prompt);
    if (!prompt.empty() && prompt.back() == ':') {
        prompt.pop_back();
    }
    return prompt;
}

std::string windowOpened(const ResultWindow& window) {
    const std::string prompt = promptPhrase(window);
    return unicodeOf(window.title) + (prompt.empty() ? "" : ". " + prompt);
}

std::string results(const ResultWindow& window) {
    std::string text;
    for (const std::string& row : window.resultRows) {
        text += (text.empty() ? "" : ", ") + unicodeOf(row);
    }
    return text;
}

}  // namespace

std::string mirrorRow(const TextScreen::Page& page, const ScreenView& view, int row) {
    std::string text;
    // Length in bytes up to the last visible glyph. Counting bytes, not columns, matters because a
    // glyph may take several in UTF-8, and the final cut must not split one.
    std::size_t kept = 0;
    for (int column = 1; column <= TextScreen::Columns; ++column) {
        const Cell& cell = cellOf(page, row, column);
        if (isBorderGlyph(cell.ch) || isShadow(cell, view, row, column)) {
            text += ' ';
            continue;
        }
        const std::string_view glyph = cp437ToUtf8(cell.ch);
        text += glyph;
        if (glyph != " ") {
            kept = text.size();
        }
    }
    text.resize(kept);
    return text;
}

std::string screenPhrase(const ScreenView& view) {
    if (view.list) {
        return unicodeOf(view.openTitleText()) + " menu, " + entryPhrase(*view.list);
    }
    if (view.result) {
        const ResultWindow& window = *view.result;
        std::string phrase = unicodeOf(window.title);
        if (window.field) {
            phrase += ", " + unicodeOf(window.prompt) + " " + unicodeOf(window.fieldText);
        }
        // An empty field leaves the separating space at the end, and a field's text may end in
        // blanks; neither belongs in the phrase.
        while (!phrase.empty() && phrase.back() == ' ') {
            phrase.pop_back();
        }
        return phrase;
    }
    return view.onMainScreen() ? "Main screen" : "";
}

std::string pageTitle(const ScreenView& view, std::string_view programName) {
    const std::string category = unicodeOf(view.openTitleText());
    return category.empty() ? std::string(programName)
                            : category + " \xE2\x80\x94 " + std::string(programName);
}

std::string announcementOf(const ScreenView& before, const ScreenView& now) {
    if (now.list) {
        // Moving straight from one menu to another changes openTitle while a list stays open, so
        // the new list is introduced in full.
        if (!before.list || before.openTitle != now.openTitle) {
            return listOpened(now);
        }
        // Within the same list only the new entry is spoken; an unchanged highlight gives an empty
        // text, which the caller does not announce.
        return before.list->highlighted != now.list->highlighted ? entryPhrase(*now.list) : "";
    }
    if (now.result) {
        const ResultWindow& window = *now.result;
        // Windows are told apart by title alone: the same title counts as the same window, and
        // only its changes are spoken.
        if (!before.result || before.result->title != window.title) {
            return windowOpened(window);
        }
        // Rows that were merely cleared are not read out; that case goes on to the field check
        // below.
        if (before.result->resultRows != window.resultRows && !window.resultRows.empty()) {
            return results(window);
        }
        // The same results again, or a text the entry refused: the field starts afresh.
        if (!before.result->fieldText.empty() && window.fieldText.empty()) {
            return promptPhrase(window);
        }
        return {};
    }
    // Spoken on arrival only, so repeated rests on the main screen stay silent.
    if (now.onMainScreen() && !before.onMainScreen()) {
        return "Main screen. " + unicodeOf(now.statusLine);
    }
    return {};
}

}  // namespace mensurator
