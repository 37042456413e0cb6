#include "wincon/key_event.hpp"

#include "codepage/cp437.hpp"
#include "vt/pc_key_codes.hpp"

namespace mensurator {

namespace {

constexpr std::uint32_t AnyAlt = keystate::LeftAlt | keystate::RightAlt;
constexpr std::uint32_t AnyCtrl = keystate::LeftCtrl | keystate::RightCtrl;
constexpr char16_t Delete = 0x7F;

bool has(std::uint32_t state, std::uint32_t bits) {
    return (state & bits) != 0;
}

// Windows reports AltGr as Right Alt together with a Left Ctrl of its own making.
bool isAltGr(std::uint32_t state) {
    return has(state, keystate::RightAlt) && has(state, keystate::LeftCtrl);
}

PcModifiers modifiersOf(std::uint32_t state) {
    if (isAltGr(state)) {
        return {has(state, keystate::Shift), false, false};
    }
    return {has(state, keystate::Shift), has(state, AnyCtrl), has(state, AnyAlt)};
}

bool isModifierOrLock(std::uint16_t key) {
    switch (key) {
        case vk::Shift:
        case vk::Control:
        case vk::Menu:
        case vk::Capital:
        case vk::NumLock:
        case vk::Scroll:
        case vk::LeftWin:
        case vk::RightWin:
        case vk::Apps:
            return true;
        default:
            return key >= vk::LeftShift && key <= vk::RightMenu;
    }
}

struct SpecialVirtualKey {
    std::uint16_t virtualKey;
    SpecialKey key;
};

// The console gives the keypad's keys without Num Lock the same virtual keys as the grey
// block beside them (only the Enhanced bit differs), and the PC the same codes.
constexpr SpecialVirtualKey SpecialKeys[] = {
    {vk::Up, SpecialKey::Up},       {vk::Down, SpecialKey::Down},   {vk::Left, SpecialKey::Left},
    {vk::Right, SpecialKey::Right}, {vk::Home, SpecialKey::Home},   {vk::End, SpecialKey::End},
    {vk::Prior, SpecialKey::PgUp},  {vk::Next, SpecialKey::PgDn},   {vk::Insert, SpecialKey::Ins},
    {vk::Delete, SpecialKey::Del},  {vk::Clear, SpecialKey::Begin},  // keypad 5
};

constexpr int FunctionKeys = 12;

std::optional<SpecialKey> specialKeyOf(std::uint16_t virtualKey) {
    for (const SpecialVirtualKey& special : SpecialKeys) {
        if (special.virtualKey == virtualKey) {
            return special.key;
        }
    }
    if (virtualKey >= vk::F1 && virtualKey < vk::F1 + FunctionKeys) {
        return functionKey(virtualKey - vk::F1 + 1);
    }
    return std::nullopt;
}

// Alt with a letter, a digit-row key, minus or equals: the key's own scan code, read from the
// virtual key, so that a layout that types another letter there still gives the PC key.
std::optional<KeyPress> altKeyOf(std::uint16_t virtualKey) {
    char key = '\0';
    if (virtualKey >= vk::LetterA && virtualKey < vk::LetterA + 26) {
        key = static_cast<char>('A' + (virtualKey - vk::LetterA));
    } else if (virtualKey >= vk::Digit0 && virtualKey < vk::Digit0 + 10) {
        key = static_cast<char>('0' + (virtualKey - vk::Digit0));
    } else if (virtualKey == vk::OemMinus) {
        key = '-';
    } else if (virtualKey == vk::OemPlus) {
        key = '=';
    }
    const unsigned char code = key == '\0'  ? 0
                               : key >= 'A' ? scan::ofLetter(key)
                                            : scan::ofAltDigitRow(key);
    return code == 0 ? std::nullopt : std::optional<KeyPress>(extendedKey(code));
}

bool isSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDFFF;
}

// The character a key typed: a control code as the PC gives it (Enter 13, Ctrl+Enter 10,
// Tab 9, Ctrl+C 3, Ctrl+Backspace 127), anything else as its code-page-437 byte. Characters
// the code page lacks, and halves of characters outside the BMP (none of which it has), are
// dropped; so are the symbols that code page 437 keeps on control bytes (a typed arrow would
// be Esc).
std::optional<KeyPress> characterKeyOf(char16_t character) {
    if (character == 0 || isSurrogate(character)) {
        return std::nullopt;
    }
    if (character < 0x20 || character == Delete) {
        return KeyPress(1, static_cast<char>(character));
    }
    const std::optional<std::uint8_t> byte = cp437FromCodePoint(character);
    if (!byte || *byte < 0x20 || *byte == Delete) {
        return std::nullopt;
    }
    return KeyPress(1, static_cast<char>(*byte));
}

}  // namespace

std::optional<KeyPress> pcKeyOf(const ConsoleKeyEvent& event) {
    if (!event.keyDown) {
        // Alt and keypad digits: the character comes with the release of Alt.
        return event.virtualKey == vk::Menu ? characterKeyOf(event.character) : std::nullopt;
    }
    if (isModifierOrLock(event.virtualKey)) {
        return std::nullopt;
    }
    const PcModifiers modifiers = modifiersOf(event.controlKeys);
    if (const auto special = specialKeyOf(event.virtualKey)) {
        return pcKeyOf(*special, modifiers);
    }
    if (event.virtualKey == vk::Tab && modifiers.shift) {
        return pcKeyOf(SpecialKey::ShiftTab, modifiers);
    }
    if (modifiers.alt) {
        return altKeyOf(event.virtualKey);
    }
    return characterKeyOf(event.character);
}

bool altHeldAfter(const ConsoleKeyEvent& event) {
    if (event.virtualKey == vk::Menu && !event.keyDown) {
        return false;
    }
    return modifiersOf(event.controlKeys).alt;
}

int repeatsOf(const ConsoleKeyEvent& event) {
    return event.repeatCount == 0 ? 1 : event.repeatCount;
}

}  // namespace mensurator
