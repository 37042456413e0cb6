#pragma once

#include <string>
#include <string_view>

namespace mensurator {

// The text that one poll of the keyboard yields: empty (no key), one character (an ordinary
// key), or the character 0 followed by the scan code of an extended key.
using KeyPress = std::string;

namespace scan {
inline constexpr unsigned char Up = 72;
inline constexpr unsigned char Down = 80;
inline constexpr unsigned char Left = 75;
inline constexpr unsigned char Right = 77;
inline constexpr unsigned char F1 = 59;
inline constexpr unsigned char Home = 71;
inline constexpr unsigned char PgUp = 73;
inline constexpr unsigned char End = 79;
inline constexpr unsigned char PgDn = 81;
inline constexpr unsigned char Ins = 82;
inline constexpr unsigned char Del = 83;
inline constexpr unsigned char ShiftTab = 15;
inline constexpr unsigned char CtrlLeft = 115;
inline constexpr unsigned char CtrlRight = 116;
inline constexpr unsigned char CtrlEnd = 117;
inline constexpr unsigned char CtrlPgDn = 118;
inline constexpr unsigned char CtrlHome = 119;
inline constexpr unsigned char CtrlPgUp = 132;

// The function keys alone and with one modifier: F1-F10 run on from the first code of their
// series, F11 and F12 have a series of their own.
enum class With { Nothing, Shift, Ctrl, Alt };
constexpr unsigned char ofFunctionKey(int number, With modifier = With::Nothing) {
    constexpr unsigned char F1Of[] = {F1, 84, 94, 104};
    constexpr unsigned char F11Of[] = {133, 135, 137, 139};
    const int series = static_cast<int>(modifier);
    if (number >= 1 && number <= 10) {
        return static_cast<unsigned char>(F1Of[series] + number - 1);
    }
    return number == 11 || number == 12 ? static_cast<unsigned char>(F11Of[series] + number - 11)
                                        : 0;
}

// The scan code Alt gives with a key of the digit row (1 to 9, 0, minus, equals), or 0 for
// any other key.
constexpr unsigned char ofAltDigitRow(char key) {
    constexpr char Row[] = "1234567890-=";
    constexpr unsigned char AltOne = 120;
    for (int at = 0; Row[at] != '\0'; ++at) {
        if (Row[at] == key) {
            return static_cast<unsigned char>(AltOne + at);
        }
    }
    return 0;
}

// The scan code of a letter key on the PC's US keyboard (Alt with a letter yields it), or 0
// for anything that is not a letter.
constexpr unsigned char ofLetter(char letter) {
    constexpr unsigned char ByLetter[26] = {
        30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A to M
        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N to Z
    };
    if (letter >= 'a' && letter <= 'z') {
        letter = static_cast<char>(letter - 'a' + 'A');
    }
    return letter >= 'A' && letter <= 'Z' ? ByLetter[letter - 'A'] : 0;
}
}  // namespace scan

inline constexpr char EnterKey = 13;
inline constexpr char EscKey = 27;
inline constexpr char BackspaceKey = 8;

inline KeyPress extendedKey(unsigned char scanCode) {
    return KeyPress{'\0', static_cast<char>(scanCode)};
}

// The last character of a key, or 0 for the empty key; most key tests look only at it.
inline char lastChar(std::string_view key) {
    return key.empty() ? '\0' : key.back();
}

// How many keys a keyboard flush takes and drops (takeWaitingKey, 14 times in a row, as the
// PC program's flush polled). A keyboard that hands out a key only after some empty polls
// (a script) must wait longer than this, or the flush would eat the key.
inline constexpr int KeyboardFlushPolls = 14;

// The seam between the program and whatever delivers keys: a real terminal, or a script.
class Keyboard {
  public:
    virtual ~Keyboard() = default;
    // Takes the next waiting key, or returns the empty text when none is waiting. A keyboard
    // may let an idle program sleep in here until something happens.
    virtual KeyPress pollKey() = 0;
    // The same for a key that is waiting already: never waits for one. What a keyboard flush
    // polls with, so that no key typed after the flush is lost to it.
    virtual KeyPress takeWaitingKey() { return pollKey(); }
    // Whether an Alt key is held down at this moment; takes no key.
    virtual bool isAltHeld() = 0;
};

}  // namespace mensurator
