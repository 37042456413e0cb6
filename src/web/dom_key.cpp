#include "web/dom_key.hpp"

#include <array>

namespace mensurator {

namespace {

constexpr char FirstPrintable = 32;
constexpr char LastPrintable = 126;

struct NamedKey {
    std::string_view name;
    KeyPress press;
};

// The keys that the browser names rather than spells. F2 to F12 are left to the browser
// (reload, full screen, developer tools), and Tab too, so that the keyboard can leave the
// page: the program does nothing with them.
const std::array<NamedKey, 14>& namedKeys() {
    static const std::array<NamedKey, 14> keys{{
        {"ArrowUp", extendedKey(scan::Up)},
        {"ArrowDown", extendedKey(scan::Down)},
        {"ArrowLeft", extendedKey(scan::Left)},
        {"ArrowRight", extendedKey(scan::Right)},
        {"F1", extendedKey(scan::F1)},
        {"Home", extendedKey(scan::Home)},
        {"End", extendedKey(scan::End)},
        {"PageUp", extendedKey(scan::PgUp)},
        {"PageDown", extendedKey(scan::PgDn)},
        {"Insert", extendedKey(scan::Ins)},
        {"Delete", extendedKey(scan::Del)},
        {"Enter", KeyPress(1, EnterKey)},
        {"Escape", KeyPress(1, EscKey)},
        {"Backspace", KeyPress(1, BackspaceKey)},
    }};
    return keys;
}

std::optional<KeyPress> namedKeyOf(std::string_view name) {
    for (const NamedKey& named : namedKeys()) {
        if (named.name == name) {
            return named.press;
        }
    }
    return std::nullopt;
}

// "KeyA" to "KeyZ": the letter of the physical key.
std::optional<char> letterOfCode(std::string_view code) {
    constexpr std::string_view Prefix = "Key";
    if (code.size() != Prefix.size() + 1 || code.substr(0, Prefix.size()) != Prefix) {
        return std::nullopt;
    }
    const char letter = code.back();
    return letter >= 'A' && letter <= 'Z' ? std::optional<char>(letter) : std::nullopt;
}

bool isPrintableAscii(std::string_view key) {
    return key.size() == 1 && key[0] >= FirstPrintable && key[0] <= LastPrintable;
}

}  // namespace

bool isAltKey(std::string_view key) {
    return key == "Alt";
}

std::optional<KeyPress> keyPressOf(const DomKey& key) {
    // Ctrl+Alt is AltGr on some systems: the character it types is what counts.
    const bool altGraph = key.alt && key.ctrl;
    if (key.meta || (key.ctrl && !altGraph)) {
        return std::nullopt;
    }
    if (key.alt && !altGraph) {
        if (const auto letter = letterOfCode(key.code)) {
            return extendedKey(scan::ofLetter(*letter));
        }
    }
    if (auto named = namedKeyOf(key.key)) {
        return named;
    }
    if (isPrintableAscii(key.key) && (!key.alt || altGraph)) {
        return KeyPress(key.key);
    }
    return std::nullopt;
}

}  // namespace mensurator
