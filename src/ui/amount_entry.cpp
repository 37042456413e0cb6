#include "ui/amount_entry.hpp"

#include <string>
#include <string_view>
#include <utility>

#include "runtime/fault.hpp"
#include "runtime/number_text.hpp"
#include "ui/keyboard_flush.hpp"
#include "ui/status_line.hpp"

namespace mensurator {

namespace {

constexpr int FieldRow = AmountFieldArea.outputRow;
constexpr int FieldColumn = AmountFieldArea.entryColumn;
constexpr std::size_t FieldWidth = AmountFieldWidth;
constexpr Colour FieldFg = Colour::Black;
constexpr Colour FieldBg = Colour::Grey;
constexpr std::string_view CursorMark = "_";

constexpr int PromptRow = FieldRow;
constexpr int PromptColumn = 20;
constexpr std::string_view Prompt = "Enter amount to convert:";

std::string fieldBlanks() {
    return std::string(FieldWidth, ' ');
}

void blankField(TextScreen& screen) {
    screen.moveCursor(FieldRow, FieldColumn);
    screen.setColours(Colour::Grey, Colour::Grey);
    screen.putLine(fieldBlanks());
}

// Title, prompt and an empty field: the start of every entry, and of every retry.
void drawEntry(TextScreen& screen, std::string_view entryName) {
    drawConversionTitle(screen, entryName);
    screen.moveCursor(PromptRow, PromptColumn);
    screen.setColours(Colour::White, Colour::Magenta);
    screen.putLine(Prompt);
    blankField(screen);
}

// The mark follows the text while there is room for it; with 14 characters it takes the last
// cell, with 15 it is not shown. Nothing is written beyond the field.
void drawField(TextScreen& screen, const std::string& text) {
    screen.moveCursor(FieldRow, FieldColumn);
    screen.setColours(FieldFg, FieldBg);
    screen.putLine(fieldBlanks());
    screen.moveCursor(FieldRow, FieldColumn);
    screen.putText(text);
    if (text.size() == FieldWidth - 1) {
        screen.setColours(FieldFg, FieldBg, Blink::On);
        screen.putLine(CursorMark);
    } else if (text.size() == FieldWidth) {
        screen.moveCursor(FieldRow, FieldColumn);
        screen.setColours(FieldFg, FieldBg);
        screen.putLine(text);
    } else {
        screen.moveCursor(FieldRow, FieldColumn);
        screen.setColours(FieldFg, FieldBg);
        screen.putText(text);
        screen.setColours(FieldFg, FieldBg, Blink::On);
        screen.putText(CursorMark);
        screen.putLine(" ");
    }
}

// The text once more in the field colours with a blank after it, over the mark.
void drawFieldWithoutMark(TextScreen& screen, const std::string& text) {
    screen.setColours(FieldFg, FieldBg);
    if (text.size() < FieldWidth) {
        screen.moveCursor(FieldRow, FieldColumn);
        screen.putText(text);
        screen.putLine(" ");
    }
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Extended keys are two characters long and are never taken.
bool isAcceptedKey(const KeyPress& key, EntryMode mode) {
    if (key.size() != 1) {
        return false;
    }
    const char c = key.front();
    return c == BackspaceKey || takesCharacter(c, mode);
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

}  // namespace

bool takesCharacter(char c, EntryMode mode) {
    if (c == '.' || isDigit(c)) {
        return true;
    }
    return mode != EntryMode::Decimal && isLetter(c);
}

// Hexadecimal text such as 1E999 reads as a decimal number too large for a double; only the
// texts of the letter modes can, and their converters read the text, not the value.
Amount amountOfText(std::string text) {
    double value = 0.0;
    oneStep([&] { value = parseNumber(text); });
    return {std::move(text), value};
}

std::optional<std::string> editAmountText(Console& console, EntryMode mode) {
    std::string text;
    flushKeyboard(console.keyboard);
    bool escaped = false;
    for (;;) {
        drawField(console.screen, text);
        const KeyPress key = waitForKey(console.keyboard);
        if (key.front() == EscKey) {
            escaped = true;
            break;
        }
        if (key == KeyPress(1, EnterKey)) {
            break;
        }
        if (isAcceptedKey(key, mode)) {
            applyEditKey(text, key.front());
        }
    }
    drawFieldWithoutMark(console.screen, text);
    if (escaped) {
        return std::nullopt;
    }
    return text;
}

std::optional<Amount> enterAmount(Console& console, std::string_view entryName, EntryMode mode,
                                  const AmountRule& rule) {
    for (;;) {
        drawEntry(console.screen, entryName);
        std::optional<std::string> text = editAmountText(console, mode);
        if (!text) {
            return std::nullopt;
        }
        Amount amount = amountOfText(std::move(*text));
        if (!rule || rule(amount)) {
            return amount;
        }
    }
}

}  // namespace mensurator
