#include "app/main_screen.hpp"

#include <array>
#include <string>
#include <string_view>

#include "app/info_panel.hpp"
#include "console/step_screen.hpp"
#include "runtime/fault.hpp"
#include "ui/framed_window.hpp"

namespace mensurator {

namespace {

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

// The panels are windows as a whole: a fault abandons the rest of that window.
void window(TextScreen& screen, int top, int height, int left, int width) {
    oneStep([&] {
        drawFramedWindow(screen, top, height, left, width, Colour::Blue, Colour::Cyan,
                         BorderStyle::Single);
    });
}

const std::string Blanks(TextScreen::Columns, ' ');

void fillBackground(StepScreen& out) {
    out.setColours(Colour::Blue, Colour::Blue);
    for (int row = 1; row <= TextScreen::Rows; ++row) {
        out.moveCursor(row, 1);
        out.putText(Blanks);
    }
}

void paintMenuRow(StepScreen& out) {
    out.moveCursor(1, 1);
    out.setColours(Colour::Grey, Colour::Grey);
    out.putLine(Blanks);
}

// Written one blank at a time: the last cell of the screen must not make a line end, which
// would scroll the screen.
void paintStatusRow(StepScreen& out) {
    out.moveCursor(TextScreen::Rows, 1);
    out.setColours(Colour::Grey, Colour::Grey);
    for (int column = 1; column <= TextScreen::Columns; ++column) {
        out.putText(" ");
    }
    out.moveCursor(TextScreen::Rows, 1);
    out.setColours(Colour::Black, Colour::Grey);
    out.putText("  Press F1 or ALT for Menu");
}

void paintInfoPanel(StepScreen& out, const InfoLines& lines) {
    window(out.raw(), 3, 20, 2, 49);
    // The hint replaces the window's own caption on the bottom border.
    out.moveCursor(22, 14);
    out.putLine(" Use cursor keys to scroll ");
    fillInfoPanel(out.raw(), lines);
}

// The small panels keep a plain bottom border: line characters over the window's caption.
void coverCaption(StepScreen& out, int row) {
    out.moveCursor(row, 61);
    out.putLine(std::string(12, static_cast<char>(HorizontalLine)));
}

void writeLine(StepScreen& out, int row, int column, Colour foreground, std::string_view what) {
    out.setColours(foreground, Colour::Cyan);
    out.moveCursor(row, column);
    out.putLine(what);
}

void paintAboutPanel(StepScreen& out) {
    window(out.raw(), 3, 7, 56, 20);
    coverCaption(out, 9);
    writeLine(out, 4, 62, Colour::Yellow, "MENSURATOR");
    writeLine(out, 5, 63, Colour::Magenta, "Freeware");
    writeLine(out, 6, 66, Colour::Magenta, "by");
    writeLine(out, 7, 63, Colour::Magenta, "Zandorvik");
    writeLine(out, 8, 58, Colour::Magenta, AuthorAddress);
}

void paintVersesPanel(StepScreen& out) {
    window(out.raw(), 12, 11, 56, 20);
    coverCaption(out, 22);
    for (const PlacedText& verse : Verses) {
        writeLine(out, verse.row, verse.column, Colour::Magenta, verse.text);
    }
}

}  // namespace

void paintMainScreen(TextScreen& screen, const InfoLines& lines) {
    StepScreen out(screen);
    fillBackground(out);
    paintMenuRow(out);
    paintStatusRow(out);
    paintInfoPanel(out, lines);
    paintAboutPanel(out);
    paintVersesPanel(out);
}

}  // namespace mensurator
