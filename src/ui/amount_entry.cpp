#include "ui/amount_entry.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "runtime/fault.hpp"
#include "runtime/number_text.hpp"
#include "runtime/text_ops.hpp"
#include "ui/keyboard_flush.hpp"
#include "ui/status_line.hpp"

namespace mensurator {

namespace {

constexpr int FieldRow = 6;
constexpr int FieldColumn = 44;
constexpr std::size_t FieldWidth = 15;
constexpr int FieldFg = 0;
constexpr int FieldBg = 7;
// Foregrounds from 16 on blink.
constexpr int MarkFg = FieldFg + 16;
constexpr std::string_view CursorMark = "_";

constexpr int PromptRow = 6;
constexpr int PromptColumn = 20;
constexpr std::string_view Prompt = "Enter amount to convert:";

constexpr int DecimalMode = 1;
constexpr int RomanLettersMode = 0;

constexpr int NumbersCategory = 8;
constexpr int MiscCategory = 9;
constexpr int OctalEntry = 2;
constexpr int BinaryEntry = 3;
constexpr int HexadecimalEntry = 4;
constexpr int DecimalToRomanEntry = 7;

constexpr std::string_view RomanLetters = "IVXLCDM";
constexpr double LargestRomanAmount = 3999;

std::string fieldBlanks() {
    return std::string(FieldWidth, ' ');
}

void blankField(TextScreen& screen, const SharedState& state) {
    screen.moveCursor(state.outputRow, state.entryColumn);
    screen.setColours(7, 7);
    screen.putLine(fieldBlanks());
}

// Title, prompt and an empty field: the start of every entry, and of every retry.
void drawEntry(TextScreen& screen, SharedState& state) {
    drawConversionTitle(screen, state);
    screen.moveCursor(PromptRow, PromptColumn);
    screen.setColours(15, 5);
    screen.putLine(Prompt);
    state.outputRow = FieldRow;
    state.entryColumn = FieldColumn;
    blankField(screen, state);
}

// The mark follows the text while there is room for it; with 14 characters it takes the last
// cell, with 15 it is not shown. Nothing is written beyond the field.
void drawField(TextScreen& screen, const SharedState& state) {
    const std::string& text = state.amountText;
    screen.moveCursor(state.outputRow, state.entryColumn);
    screen.setColours(FieldFg, FieldBg);
    screen.putLine(fieldBlanks());
    screen.moveCursor(state.outputRow, state.entryColumn);
    screen.putText(text);
    if (text.size() == FieldWidth - 1) {
        screen.setColours(MarkFg, FieldBg);
        screen.putLine(CursorMark);
    } else if (text.size() == FieldWidth) {
        screen.moveCursor(state.outputRow, state.entryColumn);
        screen.setColours(FieldFg, FieldBg);
        screen.putLine(text);
    } else {
        screen.moveCursor(state.outputRow, state.entryColumn);
        screen.setColours(FieldFg, FieldBg);
        screen.putText(text);
        screen.setColours(MarkFg, FieldBg);
        screen.putText(CursorMark);
        screen.putLine(" ");
    }
}

// The text once more in the field colours with a blank after it, over the mark.
void drawFieldWithoutMark(TextScreen& screen, const SharedState& state) {
    screen.setColours(FieldFg, FieldBg);
    if (state.amountText.size() < FieldWidth) {
        screen.moveCursor(state.outputRow, state.entryColumn);
        screen.putText(state.amountText);
        screen.putLine(" ");
    }
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Signs, commas and blanks are never taken, so no negative amount can be typed; extended
// keys are two characters long and are never taken either.
bool isAcceptedKey(const KeyPress& key, int entryMode) {
    if (key.size() != 1) {
        return false;
    }
    const char c = key.front();
    if (c == BackspaceKey || c == '.' || isDigit(c)) {
        return true;
    }
    return entryMode != DecimalMode && isLetter(c);
}

void applyEditKey(std::string& text, char key) {
    if (key == BackspaceKey) {
        if (!text.empty()) {
            text.pop_back();
        }
    } else if (text.size() < FieldWidth) {
        text += key;
    }
}

double valueOfCharacter(char c) {
    return parseNumber(std::string(1, c));
}

bool isHexDigit(const SharedState& state, char c) {
    const std::string upper = upperCase(std::string(1, c));
    return std::find(state.HexDigits.begin(), state.HexDigits.end(), upper) !=
           state.HexDigits.end();
}

// A point reads as 0, so it passes as an octal or binary digit.
bool fitsChosenBase(const SharedState& state) {
    const std::string& text = state.amountText;
    switch (state.chosenEntry) {
        case HexadecimalEntry:
            return std::all_of(text.begin(), text.end(),
                               [&](char c) { return isHexDigit(state, c); });
        case OctalEntry:
            return std::all_of(text.begin(), text.end(), [](char c) {
                const double value = valueOfCharacter(c);
                return value >= 0 && value <= 7;
            });
        case BinaryEntry:
            return std::all_of(text.begin(), text.end(), [](char c) {
                const double value = valueOfCharacter(c);
                return value == 0 || value == 1;
            });
        default:
            return true;
    }
}

bool isRomanNumeralText(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return RomanLetters.find(c) != std::string_view::npos; });
}

// Hexadecimal text such as 1E999 reads as a decimal number too large for a double; amountValue
// then keeps its old value, which is harmless: the hexadecimal converter reads amountText.
void takeValueOfText(SharedState& state) {
    faultPolicy([&] { state.amountValue = parseNumber(state.amountText); });
}

// The checks after Enter; false sends the entry back to its start.
bool amountAccepted(TextScreen& screen, SharedState& state) {
    if (state.activeCategory == NumbersCategory && !fitsChosenBase(state)) {
        return false;
    }
    takeValueOfText(state);
    if (state.activeCategory != MiscCategory) {
        return true;
    }
    if (state.entryMode == RomanLettersMode) {
        state.amountText = upperCase(state.amountText);
        return isRomanNumeralText(state.amountText);
    }
    takeValueOfText(state);
    if (state.chosenEntry == DecimalToRomanEntry && state.amountValue > LargestRomanAmount) {
        blankField(screen, state);
        state.amountText.clear();
        return false;
    }
    return true;
}

}  // namespace

void editAmountText(Console& console, SharedState& state) {
    state.keyText.clear();
    flushKeyboard(console.keyboard);
    for (;;) {
        drawField(console.screen, state);
        state.keyText = waitForKey(console.keyboard);
        if (state.keyText.front() == EscKey) {
            state.leaveRequested = 1;
            break;
        }
        if (state.keyText == KeyPress(1, EnterKey)) {
            break;
        }
        if (isAcceptedKey(state.keyText, state.entryMode)) {
            applyEditKey(state.amountText, state.keyText.front());
        }
    }
    drawFieldWithoutMark(console.screen, state);
}

void enterAmount(Console& console, SharedState& state) {
    do {
        drawEntry(console.screen, state);
        state.amountText.clear();
        editAmountText(console, state);
        if (state.leaveRequested == 1) {
            return;
        }
    } while (!amountAccepted(console.screen, state));
}

}  // namespace mensurator
