#pragma once

#include <string>

#include "console/text_screen.hpp"
#include "web/screen_view.hpp"

namespace mensurator {

// The screen in words, for a screen reader: its rows as text, what the screen shows in a
// phrase, and what changed from one screen at rest to the next. Texts are UTF-8.

// A row as Unicode text, with frames and shadows as blanks and no blanks at its end.
std::string mirrorRow(const TextScreen::Page& page, const ScreenView& view, int row);

// What the screen shows, in a phrase: "Main screen", "Length menu, Inch, 6 of 12", "Inch
// Conversion, Enter amount to convert: 12".
std::string screenPhrase(const ScreenView& view);

// The page's title: the open category's, then the program's name.
std::string pageTitle(const ScreenView& view, std::string_view programName);

// What a screen reader should say about the change from one screen at rest to the next, or
// the empty text for a change it need not mention (the panel scrolled, a key typed).
std::string announcementOf(const ScreenView& before, const ScreenView& now);

}  // namespace mensurator
