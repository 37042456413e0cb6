#include "app/main_screen.hpp"

#include <array>
#include <string>
#include <string_view>

#include "app/info_panel.hpp"
#include "runtime/fault.hpp"
#include "ui/framed_window.hpp"

namespace mensurator {

namespace {

constexpr int Blue = 1;
constexpr int Cyan = 3;
constexpr int Magenta = 5;
constexpr int Grey = 7;
constexpr int Yellow = 14;
constexpr int Black = 0;
constexpr int HorizontalLine = 196;

struct PlacedText {
    int row;
    int column;
    std::string_view text;
};

constexpr std::array<PlacedText, 8> Verses{{
    {13, 59, "This abomination"},
    {14, 59, "was born in the"},
    {15, 59, "year MCMXCVIII."},
    {17, 60, "Please give it"},
    {18, 59, "to whomever you"},
    {19, 58, "like for whatever"},
    {20, 58, "purpose you like."},
    {21, 59, "'cos it's FREE!"},
}};

void at(TextScreen& screen, int row, int column) {
    faultPolicy([&] { screen.moveCursor(row, column); });
}

void colours(TextScreen& screen, int foreground, int background) {
    faultPolicy([&] { screen.setColours(foreground, background); });
}

void text(TextScreen& screen, std::string_view written) {
    faultPolicy([&] { screen.putText(written); });
}

void line(TextScreen& screen, std::string_view written) {
    faultPolicy([&] { screen.putLine(written); });
}

void window(TextScreen& screen, int top, int height, int left, int width) {
    faultPolicy(
        [&] { drawFramedWindow(screen, top, height, left, width, Blue, Cyan, SingleBorder); });
}

const std::string Blanks(TextScreen::Columns, ' ');

void fillBackground(TextScreen& screen) {
    colours(screen, Blue, Blue);
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        at(screen, row, 1);
        text(screen, Blanks);
    }
}

void paintMenuRow(TextScreen& screen) {
    at(screen, 1, 1);
    colours(screen, Grey, Grey);
    line(screen, Blanks);
}

// Written one blank at a time: the last cell of the screen must not make a line end, which
// would scroll the screen.
void paintStatusRow(TextScreen& screen) {
    at(screen, TextScreen::Rows, 1);
    colours(screen, Grey, Grey);
    for (int column = 1; column <= TextScreen::Columns; ++column) {
        text(screen, " ");
    }
    at(screen, TextScreen::Rows, 1);
    colours(screen, Black, Grey);
    text(screen, "  Press F1 or ALT for Menu");
}

void paintInfoPanel(TextScreen& screen, SharedState& state) {
    window(screen, 3, 20, 2, 49);
    // The hint replaces the window's own caption on the bottom border.
    at(screen, 22, 14);
    line(screen, " Use cursor keys to scroll ");
    faultPolicy([&] { fillInfoPanel(screen, state); });
}

// The small panels keep a plain bottom border: line characters over the window's caption.
void coverCaption(TextScreen& screen, int row) {
    at(screen, row, 61);
    line(screen, std::string(12, static_cast<char>(HorizontalLine)));
}

void writeLine(TextScreen& screen, int row, int column, int foreground, std::string_view what) {
    colours(screen, foreground, Cyan);
    at(screen, row, column);
    line(screen, what);
}

void paintAboutPanel(TextScreen& screen) {
    window(screen, 3, 7, 56, 20);
    coverCaption(screen, 9);
    writeLine(screen, 4, 62, Yellow, "MENSURATOR");
    writeLine(screen, 5, 63, Magenta, "Freeware");
    writeLine(screen, 6, 66, Magenta, "by");
    writeLine(screen, 7, 63, Magenta, "Zandorvik");
    writeLine(screen, 8, 58, Magenta, AuthorAddress);
}

void paintVersesPanel(TextScreen& screen) {
    window(screen, 12, 11, 56, 20);
    coverCaption(screen, 22);
    for (const PlacedText& verse : Verses) {
        writeLine(screen, verse.row, verse.column, Magenta, verse.text);
    }
}

}  // namespace

void paintMainScreen(TextScreen& screen, SharedState& state) {
    fillBackground(screen);
    paintMenuRow(screen);
    paintStatusRow(screen);
    paintInfoPanel(screen, state);
    paintAboutPanel(screen);
    paintVersesPanel(screen);
}

}  // namespace mensurator
