// Taps as keys: the program driven by taps and swipes through the browser keyboard ends on the
// screen that the same program draws for the keys a person would press instead.

#include "web/tap_plan.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <variant>
#include <vector>

#include "app/app_harness.hpp"
#include "support/case_names.hpp"
#include "support/screen_text.hpp"
#include "web/person_keys.hpp"
#include "web/web_keyboard.hpp"

namespace mensurator::testing {
namespace {

struct Tap {
    int row;
    int column;
};
struct Swipe {
    int row;
    int column;
    int rows;
};
struct Typed {
    std::string text;
};
struct Letter {  // a letter of the key bar
    int title;
};
using PageEvent = std::variant<Tap, Swipe, Typed, Letter>;

// The page as the browser keyboard sees it: each event arrives when the program waits, and a
// tap's plan hands over its keys while the program is at rest.
class TappingPage final : public PageLink {
  public:
    TappingPage(const TextScreen& screen, std::vector<PageEvent> events)
        : screen_(screen), events_(events.begin(), events.end()) {}

    void attach(WebKeyboard& keyboard) { keyboard_ = &keyboard; }

    void present() override {}
    void waitForEvent() override {
        if (events_.empty()) {
            throw ScriptEnded{};
        }
        const PageEvent event = events_.front();
        events_.pop_front();
        const ScreenView view = viewOf(screen_.page(0));
        if (const auto* tap = std::get_if<Tap>(&event)) {
            plan_ = TapPlan::ofTap(view, tap->row, tap->column);
        } else if (const auto* swipe = std::get_if<Swipe>(&event)) {
            plan_ = TapPlan::ofSwipe(view, swipe->row, swipe->column, swipe->rows);
        } else if (const auto* letter = std::get_if<Letter>(&event)) {
            plan_ = TapPlan::openingTitle(letter->title);
        } else {
            keyboard_->type(std::get<Typed>(event).text);
        }
    }
    void yieldBriefly() override {}
    double nowMs() override { return 0.0; }
    std::optional<KeyPress> keyAtRest() override {
        return plan_.finished() ? std::nullopt : plan_.nextKey(viewOf(screen_.page(0)));
    }

  private:
    const TextScreen& screen_;
    std::deque<PageEvent> events_;
    WebKeyboard* keyboard_ = nullptr;
    TapPlan plan_;
};

TextScreen screenAfterEvents(const std::vector<PageEvent>& events) {
    TextScreen screen;
    TappingPage page(screen, events);
    WebKeyboard keyboard(page);
    page.attach(keyboard);
    Console console{screen, keyboard};
    AppState state;
    try {
        runProgram(console, state, fixturePath("golden_info.dat"));
    } catch (const ScriptEnded&) {
    }
    return screen;
}

struct TapCase {
    const char* name;
    std::vector<PageEvent> events;
    std::vector<std::string> keys;
};

// Cells: Length's word is row 1, columns 3-8; Inch is the list's sixth row (row 8); the result
// window's " ESC to end " is on row 20, columns 34-45; rows 23 and 24 are blank.
const std::vector<TapCase>& tapCases() {
    static const std::vector<TapCase> cases{
        {"LengthTitle", {Tap{1, 5}}, {"alt+L"}},
        {"MiscTitle", {Tap{1, 76}}, {"alt+M"}},
        {"StatusLine", {Tap{25, 10}}, {"f1"}},
        {"ListRowDown",
         {Tap{1, 5}, Tap{8, 6}},
         {"alt+L", "down", "down", "down", "down", "down", "enter"}},
        // A typed P moves the bar down as the Down key does; the tap then goes up to its row.
        {"ListRowUp",
         {Tap{1, 5}, Typed{"P"}, Typed{"P"}, Typed{"P"}, Tap{4, 6}},
         {"alt+L", "P", "P", "P", "up", "up", "enter"}},
        {"WholeConversionAndOut",
         {Tap{1, 5}, Tap{8, 6}, Typed{"12\r"}, Tap{20, 40}, Tap{23, 40}},
         {"alt+L", "down", "down", "down", "down", "down", "enter", "12", "enter", "esc", "esc"}},
        {"NeighbourTitleLeft", {Tap{1, 5}, Tap{1, 75}}, {"alt+L", "left"}},
        {"FarTitleTheShorterWay", {Tap{1, 5}, Tap{1, 53}}, {"alt+L", "left", "left", "left"}},
        {"TitleFromTheResultWindow",
         {Tap{1, 5}, Tap{3, 6}, Tap{1, 13}},
         {"alt+L", "enter", "esc", "right"}},
        {"OwnTitleFromTheResultWindow",
         {Tap{1, 5}, Tap{3, 6}, Tap{1, 5}},
         {"alt+L", "enter", "esc"}},
        {"OwnTitleClosesTheList", {Tap{1, 5}, Tap{1, 5}}, {"alt+L", "esc"}},
        {"KeyBarLetter", {Letter{8}}, {"alt+N"}},
        {"KeyBarLetterFromAList", {Letter{1}, Letter{2}}, {"alt+L", "right"}},
        {"SwipeUpOnThePanel", {Swipe{10, 20, 3}}, {"down", "down", "down"}},
        {"SwipeDownOnThePanel",
         {Swipe{10, 20, 3}, Swipe{12, 10, -2}},
         {"down", "down", "down", "up", "up"}},
        // Taps that ask for nothing leave the screen as it was.
        {"BlankOfTheMainScreen", {Tap{23, 40}}, {}},
        {"SwipeBesideThePanel", {Swipe{15, 60, 4}}, {}},
        {"ListFrame", {Tap{1, 5}, Tap{2, 3}, Tap{9, 16}, Tap{15, 8}}, {"alt+L"}},
        {"ListShadow", {Tap{1, 5}, Tap{16, 10}, Tap{7, 18}}, {"alt+L"}},
        {"BetweenTitles", {Tap{1, 10}}, {}},
        {"ResultWindowInside",
         {Tap{1, 5}, Tap{3, 6}, Tap{10, 30}, Tap{6, 50}, Tap{23, 40}},
         {"alt+L", "enter"}},
        {"SwipeInAList", {Tap{1, 5}, Swipe{5, 6, 3}}, {"alt+L"}},
        {"OutsideTheScreen", {Tap{0, 0}, Tap{26, 81}, Tap{-5, 200}}, {}},
    };
    return cases;
}

void PrintTo(const TapCase& c, std::ostream* out) {
    *out << c.name;
}

class TapsAsKeys : public ::testing::TestWithParam<TapCase> {};

TEST_P(TapsAsKeys, EndOnTheScreenOfTheEquivalentKeys) {
    const TapCase& c = GetParam();
    const TextScreen tapped = screenAfterEvents(c.events);
    const TextScreen typed = screenAfterKeys(c.keys);
    EXPECT_TRUE(samePage(tapped, typed)) << screenDump(tapped) << "\ninstead of\n"
                                         << screenDump(typed);
}

INSTANTIATE_TEST_SUITE_P(Taps, TapsAsKeys, ::testing::ValuesIn(tapCases()), NameOfCase{});

TEST(TapPlan, AimsAreReadFromTheScreenTapped) {
    const ScreenView main = viewOf(screenAfterKeys({}).page(0));
    EXPECT_EQ(TapPlan::ofTap(main, 1, 3).aim(), TapPlan::Aim::OpenTitle);
    EXPECT_EQ(TapPlan::ofTap(main, 10, 20).aim(), TapPlan::Aim::Nothing);
    const ScreenView field = viewOf(screenAfterKeys({"alt+L", "enter"}).page(0));
    EXPECT_EQ(TapPlan::ofTap(field, 6, 44).aim(), TapPlan::Aim::Field);
    EXPECT_EQ(TapPlan::ofTap(field, 6, 58).aim(), TapPlan::Aim::Field);
    EXPECT_EQ(TapPlan::ofTap(field, 6, 59).aim(), TapPlan::Aim::Nothing);
    EXPECT_EQ(TapPlan::ofTap(field, 20, 34).aim(), TapPlan::Aim::Nothing);  // the caption's blank
    EXPECT_EQ(TapPlan::ofTap(field, 20, 35).aim(), TapPlan::Aim::OneKey);
    const ScreenView list = viewOf(screenAfterKeys({"alt+L"}).page(0));
    EXPECT_EQ(TapPlan::ofTap(list, 3, 4).aim(), TapPlan::Aim::ChooseEntry);
    EXPECT_EQ(TapPlan::ofTap(list, 14, 15).aim(), TapPlan::Aim::ChooseEntry);
    EXPECT_EQ(TapPlan::ofTap(list, 14, 16).aim(), TapPlan::Aim::Nothing);  // the border
    EXPECT_EQ(TapPlan::ofTap(list, 16, 19).aim(), TapPlan::Aim::Nothing);  // the shadow's corner
    EXPECT_EQ(TapPlan::ofTap(list, 16, 20).aim(), TapPlan::Aim::OneKey);   // beyond it
}

// A plan whose screen goes away under it stops instead of pressing on.
TEST(TapPlan, EndsWhenTheScreenIsNotTheOneItNeeds) {
    const ScreenView list = viewOf(screenAfterKeys({"alt+L"}).page(0));
    TapPlan plan = TapPlan::ofTap(list, 8, 6);
    EXPECT_EQ(plan.nextKey(list), extendedKey(scan::Down));
    const ScreenView main = viewOf(screenAfterKeys({}).page(0));
    EXPECT_EQ(plan.nextKey(main), std::nullopt);
    EXPECT_TRUE(plan.finished());
    EXPECT_EQ(plan.nextKey(list), std::nullopt);
}

// On a screen that never changes the way it should, a plan still ends.
TEST(TapPlan, SendsAtMostItsLimitOfKeys) {
    const ScreenView list = viewOf(screenAfterKeys({"alt+L"}).page(0));
    TapPlan plan = TapPlan::openingTitle(5);
    int keys = 0;
    while (plan.nextKey(list)) {
        ++keys;
    }
    EXPECT_EQ(keys, TapPlan::MostKeys);
}

}  // namespace
}  // namespace mensurator::testing
