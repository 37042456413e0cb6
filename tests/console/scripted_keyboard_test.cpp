/*
 * Checks the keyboard double that plays a script of keys, idle polls and Alt changes, moving on as
 * pollKey is called. An ordinary key is held back for fifteen empty polls, so that a keyboard
 * flush made before the program waits does not swallow it, while keyAtOnce skips that delay. A
 * poll past the end throws ScriptEnded, which ends a program loop that would otherwise wait for
 * ever. The helpers flush and waitForKey imitate the two ways of polling.
 */
#include "console/scripted_keyboard.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mensurator {
namespace {

// What the program's keyboard flush does: KeyboardFlushPolls polls, every result dropped.
std::vector<KeyPress> flush(Keyboard& keyboard) {
    std::vector<KeyPress> eaten;
    for (int i = 0; i < KeyboardFlushPolls; ++i) {
        KeyPress key = keyboard.pollKey();
        // An empty key press means that no key was waiting at this poll.
        if (!key.empty()) {
            eaten.push_back(key);
        }
    }
    return eaten;
}

struct Waited {
    KeyPress key;
    int emptyPolls;
};

// Polls until a key comes and counts the empty polls before it, leaving out the poll that
// delivered the key. The script must still hold a key, or ScriptEnded leaves the loop.
Waited waitForKey(Keyboard& keyboard) {
    Waited waited{{}, 0};
    while ((waited.key = keyboard.pollKey()).empty()) {
        ++waited.emptyPolls;
    }
    return waited;
}

TEST(ScriptedKeyboard, AKeyArrivesAfterFifteenEmptyPolls) {
    ScriptedKeyboard keyboard;
    keyboard.key("a").key(extendedKey(scan::Up));
    const Waited first = waitForKey(keyboard);
    EXPECT_EQ(first.key, "a");
    EXPECT_EQ(first.emptyPolls, 15);
    const Waited second = waitForKey(keyboard);
    EXPECT_EQ(second.key, (KeyPress{'\0', 'H'}));
    EXPECT_EQ(second.emptyPolls, 15);
    // Each key takes 15 empty polls and the one that delivers it, so two keys take 2 * 16 = 32.
    EXPECT_EQ(keyboard.pollCount(), 32);
}

// Holds as long as KeyboardFlushPolls is at most 15, since a key is delivered at the sixteenth
// poll. The second flush shows that the delay starts anew for each typed character.
TEST(ScriptedKeyboard, AFlushNeverEatsAScriptedKey) {
    ScriptedKeyboard keyboard;
    keyboard.type("12");
    EXPECT_TRUE(flush(keyboard).empty());
    EXPECT_EQ(waitForKey(keyboard).key, "1");
    EXPECT_TRUE(flush(keyboard).empty());
    EXPECT_EQ(waitForKey(keyboard).key, "2");
}

TEST(ScriptedKeyboard, AKeyTypedWhileDrawingIsEatenByTheFlush) {
    ScriptedKeyboard keyboard;
    // The flush takes "x" at its first poll, and its other polls use up part of the delay before
    // "a".
    keyboard.keyAtOnce("x").key("a");
    EXPECT_EQ(flush(keyboard), std::vector<KeyPress>{"x"});
    EXPECT_EQ(waitForKey(keyboard).key, "a");
}

TEST(ScriptedKeyboard, KeyAtOnceArrivesAtTheNextPoll) {
    ScriptedKeyboard keyboard;
    keyboard.keyAtOnce(extendedKey(scan::ofLetter('L')));
    EXPECT_EQ(keyboard.pollKey(), (KeyPress{'\0', '&'}));
}

TEST(ScriptedKeyboard, AltChangesWhenTheScriptReachesIt) {
    ScriptedKeyboard keyboard;
    // Alt changes take effect during a poll, not when scripted. The first poll presses Alt and
    // uses one idle step, the next two use the rest, and the fourth releases Alt and is already
    // part of the wait for "q".
    keyboard.altDown().idle(3).altUp().key("q");
    EXPECT_FALSE(keyboard.isAltHeld());
    EXPECT_EQ(keyboard.pollKey(), "");
    EXPECT_TRUE(keyboard.isAltHeld());
    EXPECT_EQ(keyboard.pollKey(), "");
    EXPECT_EQ(keyboard.pollKey(), "");
    EXPECT_TRUE(keyboard.isAltHeld());
    EXPECT_EQ(keyboard.pollKey(), "");
    EXPECT_FALSE(keyboard.isAltHeld());
    EXPECT_EQ(waitForKey(keyboard).key, "q");
}

TEST(ScriptedKeyboard, IdleGivesThatManyEmptyPolls) {
    ScriptedKeyboard keyboard;
    keyboard.idle(5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(keyboard.pollKey(), "");
    }
    // The idle steps are used up after five polls, so the sixth finds the script at its end.
    EXPECT_THROW(keyboard.pollKey(), ScriptEnded);
}

TEST(ScriptedKeyboard, AnExhaustedScriptEndsTheRun) {
    ScriptedKeyboard keyboard;
    EXPECT_TRUE(keyboard.exhausted());
    EXPECT_THROW(keyboard.pollKey(), ScriptEnded);

    // A script that has run out can be extended and played on, even after it has thrown.
    keyboard.key(KeyPress(1, EnterKey));
    EXPECT_FALSE(keyboard.exhausted());
    EXPECT_EQ(waitForKey(keyboard).key, "\r");
    EXPECT_TRUE(keyboard.exhausted());
    EXPECT_THROW(keyboard.pollKey(), ScriptEnded);
    EXPECT_THROW(keyboard.pollKey(), ScriptEnded);
}

TEST(KeyPress, LastCharIsWhatMostKeyTestsLookAt) {
    EXPECT_EQ(lastChar(""), '\0');
    EXPECT_EQ(lastChar("P"), 'P');
    // The Down key ends in the same character as a typed P, so lastChar alone cannot tell them
    // apart; the leading NUL of an extended key does.
    EXPECT_EQ(lastChar(extendedKey(scan::Down)), 'P');
    EXPECT_EQ(lastChar(extendedKey(scan::F1)), ';');
}

}  // namespace
}  // namespace mensurator
