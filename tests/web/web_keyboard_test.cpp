// The browser host's keyboard: the page's events in, the program's polls out, and when it
// gives the browser its turn.

#include "web/web_keyboard.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace mensurator {
namespace {

// A page whose clock moves only when told and that records what the keyboard asked of it.
class FakePage final : public PageLink {
  public:
    void present() override { ++presents; }
    void waitForEvent() override {
        ++waits;
        if (onWait) {
            onWait();
        }
    }
    void yieldBriefly() override { ++yields; }
    double nowMs() override { return clock; }
    std::optional<KeyPress> keyAtRest() override {
        if (atRest.empty()) {
            return std::nullopt;
        }
        KeyPress key = atRest.front();
        atRest.pop_front();
        return key;
    }

    int presents = 0;
    int waits = 0;
    int yields = 0;
    double clock = 0.0;
    std::function<void()> onWait;
    std::deque<KeyPress> atRest;
};

const DomKey AltDown{"Alt", "AltLeft", true};
const DomKey AltL{"l", "KeyL", true};
const DomKey Digit{"5", "Digit5"};

std::vector<KeyPress> pollAll(WebKeyboard& keyboard) {
    std::vector<KeyPress> keys;
    while (keyboard.waitingKeys() > 0) {
        keys.push_back(keyboard.pollKey());
    }
    return keys;
}

TEST(WebKeyboard, KeysComeOutInTheOrderTheyWentIn) {
    FakePage page;
    WebKeyboard keyboard(page);
    EXPECT_TRUE(keyboard.keyDown(Digit));
    EXPECT_TRUE(keyboard.keyDown({"ArrowDown", "ArrowDown"}));
    EXPECT_TRUE(keyboard.keyDown({"Enter", "Enter"}));
    EXPECT_EQ(pollAll(keyboard),
              (std::vector<KeyPress>{"5", extendedKey(scan::Down), KeyPress(1, EnterKey)}));
    EXPECT_EQ(keyboard.pollKey(), "");
}

TEST(WebKeyboard, AKeyTheProgramDoesNotReadIsLeftToTheBrowser) {
    FakePage page;
    WebKeyboard keyboard(page);
    EXPECT_FALSE(keyboard.keyDown({"v", "KeyV", false, true}));
    EXPECT_EQ(keyboard.waitingKeys(), 0u);
}

TEST(WebKeyboard, AltIsHeldFromItsKeydownToItsKeyup) {
    FakePage page;
    WebKeyboard keyboard(page);
    EXPECT_TRUE(keyboard.keyDown(AltDown));
    EXPECT_TRUE(keyboard.isAltHeld());
    EXPECT_TRUE(keyboard.keyDown(AltL));
    keyboard.keyUp("l", true);
    EXPECT_TRUE(keyboard.isAltHeld());
    keyboard.keyUp("Alt", false);
    EXPECT_FALSE(keyboard.isAltHeld());
    EXPECT_EQ(pollAll(keyboard), (std::vector<KeyPress>{extendedKey(38)}));
}

// AltGr comes as the key AltGraph, on Windows with Ctrl and Alt both down; the characters it
// types come with both flags too. None of it is the PC's Alt.
TEST(WebKeyboard, AltGraphIsNotHeldAsAlt) {
    FakePage page;
    WebKeyboard keyboard(page);
    EXPECT_FALSE(keyboard.keyDown({"AltGraph", "AltRight"}));
    EXPECT_FALSE(keyboard.isAltHeld());
    EXPECT_FALSE(keyboard.keyDown({"AltGraph", "AltRight", true, true}));
    EXPECT_FALSE(keyboard.isAltHeld());
    EXPECT_TRUE(keyboard.keyDown({"@", "KeyQ", true, true}));
    EXPECT_FALSE(keyboard.isAltHeld());
    EXPECT_EQ(pollAll(keyboard), (std::vector<KeyPress>{"@"}));
}

TEST(WebKeyboard, NoAltStaysHeldOnceFocusIsLost) {
    FakePage page;
    WebKeyboard keyboard(page);
    keyboard.keyDown(AltDown);
    keyboard.focusLost();
    EXPECT_FALSE(keyboard.isAltHeld());
}

TEST(WebKeyboard, AnAltReleasedElsewhereIsPutRightByTheNextKey) {
    FakePage page;
    WebKeyboard keyboard(page);
    keyboard.keyDown(AltDown);
    keyboard.keyDown(Digit);  // its event says Alt is up
    EXPECT_FALSE(keyboard.isAltHeld());
}

TEST(WebKeyboard, APasteIsTypedWithoutItsControlCharacters) {
    FakePage page;
    WebKeyboard keyboard(page);
    keyboard.paste("12.5\r\n\x1b[A\t\xc3\xa9;");
    EXPECT_EQ(pollAll(keyboard), (std::vector<KeyPress>{"1", "2", ".", "5", "[", "A", ";"}));
}

TEST(WebKeyboard, TypedTextGivesEnterForALineBreak) {
    FakePage page;
    WebKeyboard keyboard(page);
    keyboard.type("1.5\n7\r\x1b\xc3\xa9");
    EXPECT_EQ(pollAll(keyboard), (std::vector<KeyPress>{"1", ".", "5", KeyPress(1, EnterKey), "7",
                                                        KeyPress(1, EnterKey)}));
}

// The page's keys at rest (a tap's steps) come one by one where the program would sleep,
// after the screen was presented, each followed by a new run of empty polls.
TEST(WebKeyboard, ThePagesKeysAtRestComeWhereTheProgramWouldSleep) {
    FakePage page;
    WebKeyboard keyboard(page);
    page.atRest = {extendedKey(scan::Down), KeyPress(1, EnterKey)};
    for (int poll = 0; poll < WebKeyboard::EmptyPollsBeforeWaiting; ++poll) {
        EXPECT_EQ(keyboard.pollKey(), "");
    }
    EXPECT_EQ(keyboard.pollKey(), extendedKey(scan::Down));
    EXPECT_EQ(page.presents, 1);
    for (int poll = 0; poll < WebKeyboard::EmptyPollsBeforeWaiting; ++poll) {
        EXPECT_EQ(keyboard.pollKey(), "");
    }
    EXPECT_EQ(keyboard.pollKey(), KeyPress(1, EnterKey));
    EXPECT_EQ(page.presents, 2);
    EXPECT_EQ(page.waits, 0);
    page.onWait = [&] { keyboard.keyDown(Digit); };
    for (int poll = 0; poll < WebKeyboard::EmptyPollsBeforeWaiting; ++poll) {
        keyboard.pollKey();
    }
    EXPECT_EQ(keyboard.pollKey(), "5");
    EXPECT_EQ(page.waits, 1);
}

TEST(WebKeyboard, AHugePasteFillsTheBufferAndNoMore) {
    FakePage page;
    WebKeyboard keyboard(page);
    keyboard.paste(std::string(3 * WebKeyboard::QueueCapacity, '7'));
    EXPECT_EQ(keyboard.waitingKeys(), WebKeyboard::QueueCapacity);
    // A key typed now is still the program's, kept from the browser, but dropped.
    EXPECT_TRUE(keyboard.keyDown(Digit));
    EXPECT_EQ(keyboard.waitingKeys(), WebKeyboard::QueueCapacity);
}

// What the program's keyboard flush does with the keyboard.
void flush(Keyboard& keyboard) {
    for (int poll = 0; poll < KeyboardFlushPolls; ++poll) {
        keyboard.takeWaitingKey();
    }
}

TEST(WebKeyboard, AFlushTakesTheWaitingKeysAndNeverPaintsOrSleeps) {
    FakePage page;
    WebKeyboard keyboard(page);
    keyboard.keyDown(Digit);
    keyboard.keyDown(Digit);
    page.clock = WebKeyboard::LongestRunMs;
    flush(keyboard);
    EXPECT_EQ(keyboard.waitingKeys(), 0u);
    EXPECT_EQ(page.presents + page.waits + page.yields, 0);
}

// After a key the program's flush, then the poll that ends the key's pass, then the sleep.
TEST(WebKeyboard, SleepsFromTheSecondEmptyPollAfterAKeyWhateverTheFlush) {
    FakePage page;
    WebKeyboard keyboard(page);
    keyboard.keyDown(Digit);
    EXPECT_EQ(keyboard.pollKey(), "5");
    flush(keyboard);
    EXPECT_EQ(keyboard.pollKey(), "");
    EXPECT_EQ(page.waits, 0);
    page.onWait = [&] { keyboard.keyDown(Digit); };
    EXPECT_EQ(keyboard.pollKey(), "5");
    EXPECT_EQ(page.presents, 1);
    EXPECT_EQ(page.waits, 1);
}

TEST(WebKeyboard, EmptyPollsPaintAndSleepOnlyAfterTheFirst) {
    FakePage page;
    WebKeyboard keyboard(page);
    for (int poll = 0; poll < WebKeyboard::EmptyPollsBeforeWaiting; ++poll) {
        EXPECT_EQ(keyboard.pollKey(), "");
    }
    EXPECT_EQ(page.waits, 0);
    page.onWait = [&] { keyboard.keyDown(Digit); };
    EXPECT_EQ(keyboard.pollKey(), "5");
    EXPECT_EQ(page.presents, 1);
    EXPECT_EQ(page.waits, 1);
}

TEST(WebKeyboard, AKeyResetsTheRunOfEmptyPolls) {
    FakePage page;
    WebKeyboard keyboard(page);
    for (int poll = 0; poll < WebKeyboard::EmptyPollsBeforeWaiting; ++poll) {
        keyboard.pollKey();
    }
    keyboard.keyDown(Digit);
    keyboard.pollKey();
    for (int poll = 0; poll < WebKeyboard::EmptyPollsBeforeWaiting; ++poll) {
        keyboard.pollKey();
    }
    EXPECT_EQ(page.waits, 0);
}

TEST(WebKeyboard, ALongRunOfKeysLetsTheBrowserPaintBetween) {
    FakePage page;
    WebKeyboard keyboard(page);
    keyboard.paste("123456");
    keyboard.pollKey();
    EXPECT_EQ(page.yields, 0);
    page.clock = WebKeyboard::LongestRunMs;
    keyboard.pollKey();
    EXPECT_EQ(page.yields, 1);
    EXPECT_EQ(page.presents, 1);
    keyboard.pollKey();
    EXPECT_EQ(page.yields, 1);
}

}  // namespace
}  // namespace mensurator
