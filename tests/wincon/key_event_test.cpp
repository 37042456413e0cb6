// The Windows console's key records as the PC keys the program reads. Virtual keys, scan codes
// and control-key bits are written as Windows documents them (winuser.h, wincon.h); the PC
// codes as the PC BIOS gives them.

#include "wincon/key_event.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace mensurator {
namespace {

// dwControlKeyState bits, from wincon.h.
constexpr std::uint32_t RightAlt = 0x0001;
constexpr std::uint32_t LeftAlt = 0x0002;
constexpr std::uint32_t RightCtrl = 0x0004;
constexpr std::uint32_t LeftCtrl = 0x0008;
constexpr std::uint32_t ShiftDown = 0x0010;
constexpr std::uint32_t NumLockOn = 0x0020;
// Set for the grey block's keys and clear for the same keys on the numeric keypad, so a key must
// be recognised with it or without it.
constexpr std::uint32_t Enhanced = 0x0100;

// A key of one character. The parentheses matter: braces would list two characters, 1 and the
// code.
KeyPress ch(char code) {
    return KeyPress(1, code);
}

// An extended key: NUL, then the code. The cast is needed because codes reach 140, beyond a signed
// char, and braces refuse a narrowing int.
KeyPress ext(int scanCode) {
    return KeyPress{'\0', static_cast<char>(scanCode)};
}

// A key going down once. The arguments run virtual key, scan code, character, state; a character
// of 0 means the key types nothing.
ConsoleKeyEvent down(std::uint16_t virtualKey, std::uint16_t scanCode, char16_t character,
                     std::uint32_t state = 0) {
    return {true, 1, virtualKey, scanCode, character, state};
}

ConsoleKeyEvent up(std::uint16_t virtualKey, std::uint16_t scanCode, char16_t character,
                   std::uint32_t state = 0) {
    return {false, 1, virtualKey, scanCode, character, state};
}

struct Case {
    std::string what;
    ConsoleKeyEvent event;
    // Empty when the record must give the program no key at all.
    std::optional<KeyPress> press;
};

void expectAll(const std::vector<Case>& cases) {
    // A failed case is reported by its name and the rest still run.
    for (const Case& c : cases) {
        EXPECT_EQ(pcKeyOf(c.event), c.press) << c.what;
    }
}

// Keys without a character are told by the key itself, the others by what they type. Tab is the
// exception: it carries character 9 with or without Shift, so Shift has to be looked at before the
// character, or Shift+Tab would come out as 9 and not as extended 15.
TEST(ConsoleKey, KeysTheProgramReads) {
    expectAll({
        {"Up (grey block)", down(0x26, 0x48, 0, Enhanced), ext(72)},
        {"Down (grey block)", down(0x28, 0x50, 0, Enhanced), ext(80)},
        {"Left (grey block)", down(0x25, 0x4B, 0, Enhanced), ext(75)},
        {"Right (grey block)", down(0x27, 0x4D, 0, Enhanced), ext(77)},
        {"F1", down(0x70, 0x3B, 0), ext(59)},
        {"Esc", down(0x1B, 0x01, 0x1B), ch(27)},
        {"Enter", down(0x0D, 0x1C, 0x0D), ch(13)},
        {"keypad Enter", down(0x0D, 0x1C, 0x0D, Enhanced), ch(13)},
        {"Backspace", down(0x08, 0x0E, 0x08), ch(8)},
        {"a digit", down(0x37, 0x08, u'7'), ch('7')},
        {"the point", down(0xBE, 0x34, u'.'), ch('.')},
        {"a small letter", down(0x50, 0x19, u'p'), ch('p')},
        {"a capital letter", down(0x50, 0x19, u'P', ShiftDown), ch('P')},
        {"a semicolon", down(0xBA, 0x27, u';'), ch(';')},
        {"Tab", down(0x09, 0x0F, 0x09), ch(9)},
        {"Shift+Tab", down(0x09, 0x0F, 0x09, ShiftDown), ext(15)},
    });
}

// F1 to F10 add 25 for Shift, 35 for Ctrl and 45 for Alt to the plain code, so F1's 59 becomes 84,
// 94 and 104. F11 and F12 cannot use their own scan codes: F11 is 0x57, or 87, but its PC code is
// 133. There each modifier adds 2 more: Shift+F12 is 134 + 2, Ctrl+F11 133 + 4, Alt+F12 134 + 6.
TEST(ConsoleKey, TheRestOfThePcsExtendedKeys) {
    expectAll({
        {"F2", down(0x71, 0x3C, 0), ext(60)},
        {"F10", down(0x79, 0x44, 0), ext(68)},
        {"F11", down(0x7A, 0x57, 0), ext(133)},
        {"F12", down(0x7B, 0x58, 0), ext(134)},
        {"Shift+F1", down(0x70, 0x3B, 0, ShiftDown), ext(84)},
        {"Ctrl+F1", down(0x70, 0x3B, 0, LeftCtrl), ext(94)},
        {"Alt+F1", down(0x70, 0x3B, 0, LeftAlt), ext(104)},
        {"Shift+F12", down(0x7B, 0x58, 0, ShiftDown), ext(136)},
        {"Ctrl+F11", down(0x7A, 0x57, 0, RightCtrl), ext(137)},
        {"Alt+F12", down(0x7B, 0x58, 0, LeftAlt), ext(140)},
        {"Home", down(0x24, 0x47, 0, Enhanced), ext(71)},
        {"End", down(0x23, 0x4F, 0, Enhanced), ext(79)},
        {"PgUp", down(0x21, 0x49, 0, Enhanced), ext(73)},
        {"PgDn", down(0x22, 0x51, 0, Enhanced), ext(81)},
        {"Ins", down(0x2D, 0x52, 0, Enhanced), ext(82)},
        {"Del", down(0x2E, 0x53, 0, Enhanced), ext(83)},
        {"Ctrl+Left", down(0x25, 0x4B, 0, LeftCtrl | Enhanced), ext(115)},
        {"Ctrl+Right", down(0x27, 0x4D, 0, RightCtrl | Enhanced), ext(116)},
        {"Ctrl+End", down(0x23, 0x4F, 0, LeftCtrl | Enhanced), ext(117)},
        {"Ctrl+PgDn", down(0x22, 0x51, 0, LeftCtrl | Enhanced), ext(118)},
        {"Ctrl+Home", down(0x24, 0x47, 0, LeftCtrl | Enhanced), ext(119)},
        {"Ctrl+PgUp", down(0x21, 0x49, 0, LeftCtrl | Enhanced), ext(132)},
    });
}

// Keypad 8 has scan code 0x48 in both Num Lock states, so the scan code cannot tell Up from a
// digit. The virtual key (0x26 or 0x68) and the character do. Without Enhanced these keys must
// still match the grey block's.
TEST(ConsoleKey, TheNumericKeypad) {
    expectAll({
        {"keypad 8 without Num Lock is Up", down(0x26, 0x48, 0), ext(72)},
        {"keypad 2 without Num Lock is Down", down(0x28, 0x50, 0), ext(80)},
        {"keypad 7 without Num Lock is Home", down(0x24, 0x47, 0), ext(71)},
        {"keypad point without Num Lock is Del", down(0x2E, 0x53, 0), ext(83)},
        {"keypad 5 without Num Lock is no PC key", down(0x0C, 0x4C, 0), std::nullopt},
        {"keypad 8 with Num Lock types 8", down(0x68, 0x48, u'8', NumLockOn), ch('8')},
        {"keypad point with Num Lock", down(0x6E, 0x53, u'.', NumLockOn), ch('.')},
        {"keypad minus", down(0x6D, 0x4A, u'-', NumLockOn), ch('-')},
        {"Ctrl+keypad 4 without Num Lock is Ctrl+Left", down(0x25, 0x4B, 0, LeftCtrl), ext(115)},
    });
}

// The code comes from the virtual key, not from the record's scan code: on the French keyboard W
// arrives with scan code 0x2C, 44, yet must give 17, W's place on the PC's keyboard. The digit row
// is 118 above its scan codes, so 1 (2) gives 120 and 0 (11) gives 129. The typed character never
// comes through as a fallback, hence no key for Alt+Enter or Alt+semicolon.
TEST(ConsoleKey, AltWithAKeyIsThatKeysScanCodeWhateverTheLayoutTypes) {
    expectAll({
        {"Alt+L", down(0x4C, 0x26, u'l', LeftAlt), ext(38)},
        {"Alt+A", down(0x41, 0x1E, u'a', LeftAlt), ext(30)},
        {"Alt+M with Shift", down(0x4D, 0x32, u'M', LeftAlt | ShiftDown), ext(50)},
        {"Right Alt on a layout without AltGr", down(0x56, 0x2F, u'v', RightAlt), ext(47)},
        {"Alt+W on a French keyboard (the Z key types w)", down(0x57, 0x2C, u'w', LeftAlt),
         ext(17)},
        {"Alt+1", down(0x31, 0x02, u'1', LeftAlt), ext(120)},
        {"Alt+0", down(0x30, 0x0B, u'0', LeftAlt), ext(129)},
        {"Alt+minus", down(0xBD, 0x0C, u'-', LeftAlt), ext(130)},
        {"Alt+equals", down(0xBB, 0x0D, u'=', LeftAlt), ext(131)},
        {"Alt+Enter is no key the program knows", down(0x0D, 0x1C, 0x0D, LeftAlt), std::nullopt},
        {"Alt+Esc", down(0x1B, 0x01, 0x1B, LeftAlt), std::nullopt},
        {"Alt+semicolon", down(0xBA, 0x27, u';', LeftAlt), std::nullopt},
        {"Alt+Left has a PC key of its own", down(0x25, 0x4B, 0, LeftAlt | Enhanced), std::nullopt},
    });
}

// AltGr shows as right Alt and left Ctrl together. That pair cancels both modifiers, so the typed
// character counts, and Down stays plain Down although Ctrl+Down gives no key. A character without
// a code page 437 byte gives nothing rather than a substitute.
TEST(ConsoleKey, AltGrTypesItsCharacterAndIsNoAlt) {
    expectAll({
        {"AltGr+Q on a German keyboard", down(0x51, 0x10, u'@', RightAlt | LeftCtrl), ch('@')},
        {"AltGr+E typing the euro sign, which code page 437 lacks",
         down(0x45, 0x12, u'\u20AC', RightAlt | LeftCtrl), std::nullopt},
        {"AltGr+2 typing the superscript two", down(0x32, 0x03, u'\u00B2', RightAlt | LeftCtrl),
         ch('\xFD')},
        {"AltGr with Down", down(0x28, 0x50, 0, RightAlt | LeftCtrl | Enhanced), ext(80)},
    });
    // Even the Alt key's own key-down does not count as held while the pair is set.
    EXPECT_FALSE(altHeldAfter(down(0x12, 0x38, 0, RightAlt | LeftCtrl | Enhanced)));
    EXPECT_FALSE(altHeldAfter(down(0x51, 0x10, u'@', RightAlt | LeftCtrl)));
}

// With Ctrl the record's control character passes through as it is, except NUL, which is also the
// first half of every extended key. Shift or Ctrl with an arrow must not decay to the plain arrow
// where the PC had a separate key; Shift+Home had none and stays Home.
TEST(ConsoleKey, ControlKeysAsThePcGivesThem) {
    expectAll({
        {"Ctrl+C", down(0x43, 0x2E, 0x03, LeftCtrl), ch(3)},
        {"Ctrl+Enter", down(0x0D, 0x1C, 0x0A, LeftCtrl), ch(10)},
        {"Ctrl+Backspace", down(0x08, 0x0E, 0x7F, LeftCtrl), ch(127)},
        {"Ctrl+2 gives NUL, outside the program's keys", down(0x32, 0x03, 0, LeftCtrl),
         std::nullopt},
        {"Shift+Up has a PC key of its own", down(0x26, 0x48, 0, ShiftDown | Enhanced),
         std::nullopt},
        {"Ctrl+Down has a PC key of its own", down(0x28, 0x50, 0, LeftCtrl | Enhanced),
         std::nullopt},
        {"Shift+Home is Home", down(0x24, 0x47, 0, ShiftDown | Enhanced), ext(71)},
    });
}

// A record carries a single UTF-16 unit, so each half of a surrogate pair arrives alone and is
// dropped. The arrow U+2190 sits at byte 27 of code page 437; converted like other text it would
// act as Esc.
TEST(ConsoleKey, RecordsThatAreNoKey) {
    expectAll({
        {"Alt alone, down", down(0x12, 0x38, 0, LeftAlt), std::nullopt},
        {"Alt alone, up", up(0x12, 0x38, 0), std::nullopt},
        {"Shift alone", down(0x10, 0x2A, 0, ShiftDown), std::nullopt},
        {"Left Shift by its own virtual key", down(0xA0, 0x2A, 0, ShiftDown), std::nullopt},
        {"Ctrl alone", down(0x11, 0x1D, 0, LeftCtrl), std::nullopt},
        {"Caps Lock", down(0x14, 0x3A, 0), std::nullopt},
        {"the Windows key", down(0x5B, 0x5B, 0, Enhanced), std::nullopt},
        {"a letter's key-up", up(0x4C, 0x26, u'l'), std::nullopt},
        {"an Up key-up", up(0x26, 0x48, 0, Enhanced), std::nullopt},
        {"F13", down(0x7C, 0x64, 0), std::nullopt},
        {"zero virtual key, no character", down(0, 0, 0), std::nullopt},
        {"a character outside code page 437", down(0, 0, u'\u0416'), std::nullopt},
        {"a high surrogate", down(0, 0, 0xD83D), std::nullopt},
        {"a low surrogate", down(0, 0, 0xDE00), std::nullopt},
        {"a typed arrow symbol, which code page 437 keeps on Esc's byte", down(0, 0, u'\u2190'),
         std::nullopt},
    });
}

// Text can arrive with virtual key 0, so the character alone must be enough. Alt's release is the
// one key-up here that gives a key, and only because it carries a character: 0178 is U+00B2, byte
// 0xFD.
TEST(ConsoleKey, TypedTextBecomesItsCodePageByte) {
    expectAll({
        {"e acute", down(0, 0, u'\u00E9'), ch('\x82')},
        {"pasted digit with no virtual key", down(0, 0, u'5'), ch('5')},
        {"Alt and keypad 0178: the character with Alt's release", up(0x12, 0x38, u'\u00B2'),
         ch('\xFD')},
    });
}

// For the Alt key itself the direction decides, so its key-up ends the hold even if the state
// still has the Alt bit. For any other key, going down or up, the state decides, which also
// corrects a release that was never seen.
TEST(ConsoleKey, AltHeldFollowsTheAltKeyAndTheStateOfEveryRecord) {
    EXPECT_TRUE(altHeldAfter(down(0x12, 0x38, 0, LeftAlt)));
    EXPECT_TRUE(altHeldAfter(down(0x12, 0x38, 0, RightAlt | Enhanced)));
    EXPECT_FALSE(altHeldAfter(up(0x12, 0x38, 0, LeftAlt)));
    EXPECT_TRUE(altHeldAfter(down(0x4C, 0x26, u'l', LeftAlt)));
    EXPECT_FALSE(altHeldAfter(down(0x4C, 0x26, u'l')));
    EXPECT_TRUE(altHeldAfter(up(0x4C, 0x26, u'l', LeftAlt)));
}

// A count of 0 still stands for one press. 65535 is the most a record's 16-bit count can hold and
// must not turn negative.
TEST(ConsoleKey, RepeatCountsAtLeastOne) {
    ConsoleKeyEvent held = down(0x28, 0x50, 0);
    held.repeatCount = 3;
    EXPECT_EQ(repeatsOf(held), 3);
    held.repeatCount = 0;
    EXPECT_EQ(repeatsOf(held), 1);
    held.repeatCount = 65535;
    EXPECT_EQ(repeatsOf(held), 65535);
}

}  // namespace
}  // namespace mensurator
