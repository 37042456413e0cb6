// The browser's keydown events as the PC keys the program reads.

#include "web/dom_key.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mensurator {
namespace {

// Character keys carry their code as the second argument, while arrows and function keys are made
// with extendedKey from a scan code.
KeyPress ch(char code) {
    return KeyPress(1, code);
}

// An empty press means that the program is given no key. In the braces of a DomKey the first
// string is what the key types or is called, the second its place on the keyboard; the flags after
// them are Alt, Ctrl and Meta, in that order.
struct Case {
    std::string what;
    DomKey key;
    std::optional<KeyPress> press;
};

// Without modifiers the first string decides: both Enter keys give the same press, and Numpad9
// reported as "PageUp" is PageUp rather than the digit 9.
TEST(DomKey, KeysTheProgramReads) {
    const std::vector<Case> cases = {
        {"up arrow", {"ArrowUp", "ArrowUp"}, extendedKey(scan::Up)},
        {"down arrow", {"ArrowDown", "ArrowDown"}, extendedKey(scan::Down)},
        {"left arrow", {"ArrowLeft", "ArrowLeft"}, extendedKey(scan::Left)},
        {"right arrow", {"ArrowRight", "ArrowRight"}, extendedKey(scan::Right)},
        {"F1", {"F1", "F1"}, extendedKey(scan::F1)},
        {"Esc", {"Escape", "Escape"}, ch(EscKey)},
        {"Enter", {"Enter", "Enter"}, ch(EnterKey)},
        {"keypad Enter", {"Enter", "NumpadEnter"}, ch(EnterKey)},
        {"Backspace", {"Backspace", "Backspace"}, ch(BackspaceKey)},
        {"a digit", {"7", "Digit7"}, ch('7')},
        {"the point", {".", "Period"}, ch('.')},
        {"a semicolon", {";", "Semicolon"}, ch(';')},
        {"a small letter", {"p", "KeyP"}, ch('p')},
        {"a capital letter", {"P", "KeyP"}, ch('P')},
        {"Home", {"Home", "Home"}, extendedKey(scan::Home)},
        {"End", {"End", "End"}, extendedKey(scan::End)},
        {"PageUp", {"PageUp", "PageUp"}, extendedKey(scan::PgUp)},
        {"PageDown", {"PageDown", "PageDown"}, extendedKey(scan::PgDn)},
        {"Insert", {"Insert", "Insert"}, extendedKey(scan::Ins)},
        {"Delete", {"Delete", "Delete"}, extendedKey(scan::Del)},
        {"keypad PageUp, Num Lock off", {"PageUp", "Numpad9"}, extendedKey(scan::PgUp)},
    };
    // A failed case doesn't stop the loop, and its description is printed to tell which one it
    // was.
    for (const Case& c : cases) {
        EXPECT_EQ(keyPressOf(c.key), c.press) << c.what;
    }
}

// With Alt held the second string decides instead. "KeyZ" gives scan code 44 although the French
// layout types "w" there, and "KeyL" gives 38 even when the typed character isn't ASCII.
TEST(DomKey, AltWithALetterIsTheLetterKeysScanCodeWhateverTheLayout) {
    const std::vector<Case> cases = {
        {"Alt+L", {"l", "KeyL", true}, extendedKey(38)},
        {"Alt+M", {"m", "KeyM", true}, extendedKey(50)},
        {"Alt+W on a French keyboard (the Z key)", {"w", "KeyZ", true}, extendedKey(44)},
        {"Alt+L on a Mac, which types a character", {"\xc2\xac", "KeyL", true}, extendedKey(38)},
        {"Alt with a digit is nothing the program knows", {"1", "Digit1", true}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyPressOf(c.key), c.press) << c.what;
    }
}

// Ctrl or Meta alone with a letter gives no press, so the browser's own shortcuts keep working.
// The accented character sits on "Digit2", yet it must not turn into a "2": a character that can't
// be used isn't replaced by the key's place.
TEST(DomKey, KeysLeftToTheBrowser) {
    const std::vector<Case> cases = {
        {"Alt alone", {"Alt", "AltLeft", true}, std::nullopt},
        {"Shift alone", {"Shift", "ShiftLeft"}, std::nullopt},
        {"Ctrl+V, the paste", {"v", "KeyV", false, true}, std::nullopt},
        {"Ctrl+R, the reload", {"r", "KeyR", false, true}, std::nullopt},
        {"Meta+C", {"c", "KeyC", false, false, true}, std::nullopt},
        {"F5", {"F5", "F5"}, std::nullopt},
        {"F12", {"F12", "F12"}, std::nullopt},
        {"Tab, which moves the focus", {"Tab", "Tab"}, std::nullopt},
        {"a character outside ASCII", {"\xc3\xa9", "Digit2"}, std::nullopt},
        {"a dead key", {"Dead", "BracketLeft"}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyPressOf(c.key), c.press) << c.what;
    }
}

// AltGraph arrives as Alt and Ctrl together. That pair has to be told from either flag alone, or
// "@" on the Q key would be taken for Alt+Q or dropped as a Ctrl shortcut.
TEST(DomKey, AltGraphTypesItsCharacter) {
    EXPECT_EQ(keyPressOf({"@", "KeyQ", true, true}), ch('@'));
    EXPECT_EQ(keyPressOf({";", "Comma", true, true}), ch(';'));
}

// Pressing AltGraph by itself sends no key, and it must not count as the Alt key going down, even
// though both flags are set.
TEST(DomKey, AltGraphIsNoAltKey) {
    EXPECT_TRUE(isAltKey("Alt"));
    EXPECT_FALSE(isAltKey("AltGraph"));
    EXPECT_EQ(keyPressOf({"AltGraph", "AltRight", true, true}), std::nullopt);
}

}  // namespace
}  // namespace mensurator
