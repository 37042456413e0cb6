// The screen in words for screen readers: its rows as text without frames and shadows, its
// phrase and the page's title, the announcements of a visit, what the field on it takes, and
// the report the page gets with each frame.

#include "web/screen_speech.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/app_harness.hpp"
#include "convert/unit_catalogue.hpp"
#include "web/page_report.hpp"
#include "web/person_keys.hpp"
#include "web/shown_entry.hpp"

namespace mensurator::testing {
namespace {

ScreenView viewAfter(const std::vector<std::string>& keys) {
    return viewOf(screenAfterKeys(keys).page(0));
}

std::string mirrorAfter(const std::vector<std::string>& keys, int row) {
    const TextScreen screen = screenAfterKeys(keys);
    return mirrorRow(screen.page(0), viewOf(screen.page(0)), row);
}

// The text of a row written at the columns given, blanks between.
std::string rowOf(std::initializer_list<std::pair<int, std::string>> pieces) {
    std::string row;
    for (const auto& [column, text] : pieces) {
        row.resize(static_cast<std::size_t>(column - 1), ' ');
        row += text;
    }
    return row;
}

const std::vector<std::string> Inch{"alt+L", "down", "down", "down", "down", "down", "enter"};

std::vector<std::string> with(std::vector<std::string> keys,
                              std::initializer_list<std::string> more) {
    keys.insert(keys.end(), more);
    return keys;
}

TEST(ScreenSpeech, RowsAreTextWithoutFramesOrShadows) {
    // Row 4 of the main screen: the info panel's first line and the about panel's name, the
    // frames around them blank.
    EXPECT_EQ(mirrorAfter({}, 4), rowOf({{5, "MENSURATOR test text, line 1"}, {62, "MENSURATOR"}}));
    // Row 22: the info panel's bottom border with its caption, and the verses' border.
    EXPECT_EQ(mirrorAfter({}, 22), rowOf({{15, "Use cursor keys to scroll"}}));
    // Length's list over the info panel: an entry, then the panel's line beyond the list's
    // margin and the two columns of its shadow.
    EXPECT_EQ(mirrorAfter({"alt+L", "down"}, 4),
              rowOf({{5, "Centimetre"}, {21, "text, line 1"}, {62, "MENSURATOR"}}));
    EXPECT_EQ(mirrorAfter({"alt+L"}, 8), rowOf({{5, "Inch"}, {58, "(zand@example.org)"}}));
    // The list's bottom shadow row: the line 13 it darkens is not read.
    EXPECT_EQ(mirrorAfter({"alt+L"}, 16), "");
    EXPECT_EQ(mirrorAfter({"alt+L"}, 25),
              "  Press \xE2\x86\x90\xE2\x86\x91\xE2\x86\x93\xE2\x86\x92 to Select");
    // The highlighted title is read like the others.
    EXPECT_EQ(mirrorAfter({"alt+L"}, 1).substr(0, 17), "  Length   Area  ");
}

TEST(ScreenSpeech, APhraseAndATitleForEveryScreen) {
    EXPECT_EQ(screenPhrase(viewAfter({})), "Main screen");
    EXPECT_EQ(pageTitle(viewAfter({}), "M"), "M");
    EXPECT_EQ(screenPhrase(viewAfter({"alt+L", "down"})), "Length menu, Centimetre, 2 of 12");
    EXPECT_EQ(pageTitle(viewAfter({"alt+L"}), "M"), "Length \xE2\x80\x94 M");
    EXPECT_EQ(screenPhrase(viewAfter(with(Inch, {"12"}))),
              "Inch Conversion, Enter amount to convert: 12");
    EXPECT_EQ(screenPhrase(viewAfter({"alt+M", "down", "down", "down", "down", "enter"})),
              "Celsius \xE2\x86\x92 Fahrenheit Conversion, Enter amount to convert:");
}

struct Step {
    std::vector<std::string> keys;
    std::string announcement;
};

// A visit, one screen at rest after the other: what each change is announced as.
TEST(ScreenSpeech, AVisitIsAnnouncedStepByStep) {
    const std::vector<Step> steps{
        {{"alt+L"}, "Length menu, 12 entries. Millimetre, 1 of 12"},
        {{"alt+L", "down"}, "Centimetre, 2 of 12"},
        {Inch, "Inch Conversion. Enter amount to convert"},
        {with(Inch, {"1"}), ""},
        {with(Inch, {"12"}), ""},
        {with(Inch, {"12", "enter"}),
         "Millimetre 304.8000, Centimetre 30.4800, Decimetre 3.0480, Metre 0.3048, Kilometre "
         "0.0003, Inch 12.0000, Feet 1.0000, Yard 0.3333, Fathom 0.1667, Chain 0.0152, Furlong "
         "0.0015, Mile 0.0002"},
        {with(Inch, {"12", "enter", "12"}), ""},
        // The same amount again: the same results, and the field afresh.
        {with(Inch, {"12", "enter", "12", "enter"}), "Enter amount to convert"},
        {with(Inch, {"12", "enter", "esc"}), "Length menu, 12 entries. Millimetre, 1 of 12"},
        {with(Inch, {"12", "enter", "esc", "left"}),
         "Misc menu, 8 entries. US Mpg \xE2\x86\x92 Km/litre, 1 of 8"},
        {with(Inch, {"12", "enter", "esc", "left", "esc"}),
         "Main screen. Press F1 or ALT for Menu"},
        {with(Inch, {"12", "enter", "esc", "left", "esc", "down"}), ""},
    };
    ScreenView before = viewAfter({});
    for (const Step& step : steps) {
        const ScreenView now = viewAfter(step.keys);
        EXPECT_EQ(announcementOf(before, now), step.announcement) << step.keys.back();
        before = now;
    }
}

TEST(ShownEntry, TheFieldTakesWhatItsEntryTakes) {
    EXPECT_EQ(shownEntry(viewAfter(Inch)), (ShownEntry{category::Length, 6}));
    EXPECT_EQ(shownEntryMode(viewAfter(Inch)), EntryMode::Decimal);
    EXPECT_EQ(shownEntryMode(viewAfter({"alt+N", "down", "down", "down", "enter"})),
              EntryMode::Hexadecimal);
    const auto roman =
        viewAfter({"alt+M", "down", "down", "down", "down", "down", "down", "down", "enter"});
    EXPECT_EQ(shownEntry(roman), (ShownEntry{category::Misc, 8}));
    EXPECT_EQ(shownEntryMode(roman), EntryMode::RomanLetters);
    // English Numbers to Roman takes a decimal amount, though its name starts like no other.
    EXPECT_EQ(shownEntryMode(
                  viewAfter({"alt+M", "down", "down", "down", "down", "down", "down", "enter"})),
              EntryMode::Decimal);
    EXPECT_EQ(shownEntry(viewAfter({"alt+L"})), std::nullopt);
}

std::vector<std::string> reportLines(const TextScreen& screen) {
    std::vector<std::string> lines;
    std::istringstream in(frameReport(screen.page(0)));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST(PageReport, TellsThePageTheTitlesTheFieldThePhrasesAndTheRows) {
    const std::vector<std::string> lines =
        reportLines(screenAfterKeys({"alt+N", "down", "down", "down", "enter", "f"}));
    ASSERT_EQ(lines.size(), 4u + 25u);
    EXPECT_EQ(lines[0], "titles\tLength\tArea\tVolume\tCubic\tWeight\tTime\tSpeed\tNumbers\tMisc");
    EXPECT_EQ(lines[1], "field\t6\t44\t58\thexadecimal");
    EXPECT_EQ(lines[2], "phrase\tHexadecimal Conversion, Enter amount to convert: f");
    EXPECT_EQ(lines[3], "title\tNumbers \xE2\x80\x94 MENSURATOR");
    EXPECT_EQ(lines[4],
              "row\t  Length   Area   Volume   Cubic   Weight   Time   Speed   Numbers       Misc");
    EXPECT_EQ(lines.back(), "row\t  Press F1 or ALT for Menu");
    // No field line while no field shows.
    const std::vector<std::string> main = reportLines(screenAfterKeys({}));
    EXPECT_EQ(main.size(), 3u + 25u);
    EXPECT_EQ(main[1], "phrase\tMain screen");
}

}  // namespace
}  // namespace mensurator::testing
