#pragma once

namespace mensurator {

// The sixteen colours of the PC text screen, by their numbers in an attribute byte.
enum class Colour : int {
    Black = 0,
    Blue = 1,
    Green = 2,
    Cyan = 3,
    Red = 4,
    Magenta = 5,
    Brown = 6,
    Grey = 7,
    DarkGrey = 8,
    LightBlue = 9,
    LightGreen = 10,
    LightCyan = 11,
    LightRed = 12,
    LightMagenta = 13,
    Yellow = 14,
    White = 15,
};

// A blinking foreground is its colour plus 16 in the console's colour call.
enum class Blink : bool { Off = false, On = true };

inline constexpr int BlinkOffset = 16;

constexpr int colourNumber(Colour colour) {
    return static_cast<int>(colour);
}

// The foreground number that the console's colour call takes for a colour and its blink.
constexpr int foregroundNumber(Colour colour, Blink blink) {
    return colourNumber(colour) + (blink == Blink::On ? BlinkOffset : 0);
}

}  // namespace mensurator
