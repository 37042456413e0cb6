#include "terminal/key_decoder.hpp"

#include <algorithm>
#include <array>

#include "terminal/cp437.hpp"

namespace mensurator {

namespace {

constexpr char Esc = '\x1b';
constexpr char CarriageReturn = '\r';
constexpr char LineFeed = '\n';
constexpr char Tab = '\t';
constexpr char Delete = '\x7f';
constexpr char BackspaceByte = '\b';
constexpr char FormFeed = '\f';  // Ctrl+L

// Modifier bits as xterm and kitty number them (the parameter is 1 + bits).
constexpr int ShiftBit = 1;
constexpr int AltBit = 2;
constexpr int CtrlBit = 4;
// Kitty reports Caps Lock and Num Lock as modifiers too; they change no key here.
constexpr int LockBits = 64 | 128;

constexpr int KittyRelease = 3;

// ---------------------------------------------------------------------------------------------
// PC key codes

enum class Special : std::uint8_t {
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PgUp,
    PgDn,
    Ins,
    Del,
    Begin,
    ShiftTab,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};

// The scan codes a PC keyboard gives for a key, plain and with one modifier (0: none, so the
// key gives its plain code). With several modifiers the BIOS order Alt, Ctrl, Shift decides.
struct PcCodes {
    std::uint8_t plain, shift, ctrl, alt;
};
constexpr std::array<PcCodes, 24> PcCodesOf = {{
    {72, 0, 0, 0},         // Up
    {80, 0, 0, 0},         // Down
    {75, 0, 115, 0},       // Left
    {77, 0, 116, 0},       // Right
    {71, 0, 119, 0},       // Home
    {79, 0, 117, 0},       // End
    {73, 0, 132, 0},       // PgUp
    {81, 0, 118, 0},       // PgDn
    {82, 0, 0, 0},         // Ins
    {83, 0, 0, 0},         // Del
    {0, 0, 0, 0},          // Begin (keypad 5): no PC key
    {15, 0, 0, 0},         // Shift+Tab
    {59, 84, 94, 104},     // F1
    {60, 85, 95, 105},     // F2
    {61, 86, 96, 106},     // F3
    {62, 87, 97, 107},     // F4
    {63, 88, 98, 108},     // F5
    {64, 89, 99, 109},     // F6
    {65, 90, 100, 110},    // F7
    {66, 91, 101, 111},    // F8
    {67, 92, 102, 112},    // F9
    {68, 93, 103, 113},    // F10
    {133, 135, 137, 139},  // F11
    {134, 136, 138, 140},  // F12
}};
static_assert(PcCodesOf.size() == static_cast<std::size_t>(Special::F12) + 1);

Special functionKey(int number) {  // 1-12
    return static_cast<Special>(static_cast<int>(Special::F1) + number - 1);
}

std::optional<KeyPress> specialKey(Special key, int modifiers) {
    const PcCodes& codes = PcCodesOf[static_cast<std::size_t>(key)];
    std::uint8_t code = codes.plain;
    if ((modifiers & AltBit) != 0 && codes.alt != 0) {
        code = codes.alt;
    } else if ((modifiers & CtrlBit) != 0 && codes.ctrl != 0) {
        code = codes.ctrl;
    } else if ((modifiers & ShiftBit) != 0 && codes.shift != 0) {
        code = codes.shift;
    }
    if (code == 0) {
        return std::nullopt;
    }
    return extendedKey(code);
}

// Scan codes of the letter keys a-z, which Alt+letter gives whatever the case.
constexpr std::array<std::uint8_t, 26> LetterScanCodes = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // a-m
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // n-z
};
// Alt with the digit row 1-9, 0, then minus and equals.
constexpr std::uint8_t AltDigitOne = 120;
constexpr std::uint8_t AltZero = 129;
constexpr std::uint8_t AltMinus = 130;
constexpr std::uint8_t AltEquals = 131;

bool isLowerLetter(char32_t c) {
    return c >= U'a' && c <= U'z';
}
bool isUpperLetter(char32_t c) {
    return c >= U'A' && c <= U'Z';
}

std::optional<KeyPress> altCharacter(char32_t c) {
    if (isLowerLetter(c)) {
        return extendedKey(LetterScanCodes[c - U'a']);
    }
    if (isUpperLetter(c)) {
        return extendedKey(LetterScanCodes[c - U'A']);
    }
    if (c >= U'1' && c <= U'9') {
        return extendedKey(static_cast<unsigned char>(AltDigitOne + (c - U'1')));
    }
    switch (c) {
        case U'0':
            return extendedKey(AltZero);
        case U'-':
            return extendedKey(AltMinus);
        case U'=':
            return extendedKey(AltEquals);
        default:
            return std::nullopt;  // Alt with punctuation: no key the program knows
    }
}

// Typed text becomes the code-page-437 byte of its glyph. Glyphs that live on control bytes
// (a typed arrow would be ESC) are dropped, so text can never act as Enter, Esc or Backspace.
std::optional<KeyPress> typedCharacter(char32_t c) {
    const std::optional<std::uint8_t> byte = cp437FromCodePoint(c);
    if (!byte || *byte < 0x20 || *byte == 0x7F) {
        return std::nullopt;
    }
    return KeyPress(1, static_cast<char>(*byte));
}

// xterm's default "eightBitMeta": Alt sets bit 7 of the key's byte, which then arrives UTF-8
// encoded (Alt+l = U+00EC). The program needs only digits, sign and point as text, so the
// accented letters in that range are taken as Alt+letter rather than as typed characters.
std::optional<char32_t> eightBitMetaLetter(char32_t c) {
    if ((c >= 0xE1 && c <= 0xFA) || (c >= 0xC1 && c <= 0xDA)) {
        return c - 0x80;
    }
    return std::nullopt;
}

bool isEightBit(InputEncoding encoding) {
    return encoding == InputEncoding::Latin1 || encoding == InputEncoding::Latin9;
}

// ISO-8859-15 is ISO-8859-1 with eight signs replaced.
struct Latin9Change {
    std::uint8_t byte;
    char32_t codePoint;
};
constexpr std::array<Latin9Change, 8> Latin9Changes = {{
    {0xA4, 0x20AC},  // euro sign
    {0xA6, 0x0160},  // S caron
    {0xA8, 0x0161},  // s caron
    {0xB4, 0x017D},  // Z caron
    {0xB8, 0x017E},  // z caron
    {0xBC, 0x0152},  // OE
    {0xBD, 0x0153},  // oe
    {0xBE, 0x0178},  // Y diaeresis
}};

char32_t latinCodePoint(InputEncoding encoding, std::uint8_t byte) {
    if (encoding == InputEncoding::Latin9) {
        for (const Latin9Change& change : Latin9Changes) {
            if (change.byte == byte) {
                return change.codePoint;
            }
        }
    }
    return byte;
}

// A control byte as the PC gives it; Alt with one yields nothing the program knows, except
// ESC TAB, the Linux console's Shift+Tab.
std::optional<KeyPress> controlKey(char byte, bool alt) {
    if (alt) {
        return byte == Tab ? specialKey(Special::ShiftTab, 0) : std::nullopt;
    }
    switch (byte) {
        case Delete:
        case BackspaceByte:  // some terminals, and Ctrl+Backspace in xterm
            return KeyPress(1, BackspaceKey);
        case '\0':  // Ctrl+Space: the PC gives an extended key the program drops
            return std::nullopt;
        default:  // CR 13, LF 10 (Ctrl+Enter on the PC), TAB 9, Ctrl+A 1 ...
            return KeyPress(1, byte);
    }
}

// Ctrl with a key as the legacy byte has it, so that a terminal with the kitty protocol gives
// the same keys as one without: Ctrl+C 3, Ctrl+Z 26, Ctrl+\ 28 (the job-control keys), Ctrl+[
// Esc. Ctrl with a key that has no control byte gives nothing.
std::optional<char> controlByteOf(char32_t c) {
    const bool hasControlByte = isLowerLetter(c) || (c >= U'@' && c <= U'_');
    if (!hasControlByte) {
        return std::nullopt;
    }
    return static_cast<char>(c & 0x1F);
}

// ---------------------------------------------------------------------------------------------
// Sequence tables

// CSI and SS3 sequences that end in a letter (xterm: SS3 in application cursor mode, CSI
// otherwise and whenever modifiers are given).
struct LetterKey {
    char final;
    Special key;
};
constexpr std::array<LetterKey, 11> LetterKeys = {{
    {'A', Special::Up},
    {'B', Special::Down},
    {'C', Special::Right},
    {'D', Special::Left},
    {'H', Special::Home},   // xterm; tmux and the Linux console send CSI 1 ~
    {'F', Special::End},    // xterm; tmux and the Linux console send CSI 4 ~
    {'E', Special::Begin},  // keypad 5
    {'P', Special::F1},
    {'Q', Special::F2},
    {'R', Special::F3},  // never confused with a cursor report: none is ever requested
    {'S', Special::F4},
}};

std::optional<Special> letterKey(char final) {
    for (const LetterKey& entry : LetterKeys) {
        if (entry.final == final) {
            return entry.key;
        }
    }
    return std::nullopt;
}

// rxvt: Shift+arrows are CSI a-d, Ctrl+arrows SS3 a-d.
std::optional<Special> rxvtArrow(char final) {
    switch (final) {
        case 'a':
            return Special::Up;
        case 'b':
            return Special::Down;
        case 'c':
            return Special::Right;
        case 'd':
            return Special::Left;
        default:
            return std::nullopt;
    }
}

// CSI number ~ (VT220 style), with the extra modifiers the number itself implies.
struct TildeKey {
    int number;
    Special key;
    int modifiers;
};
constexpr std::array<TildeKey, 28> TildeKeys = {{
    {1, Special::Home, 0},  // VT220 Find; Home in tmux, screen, Linux console, PuTTY
    {2, Special::Ins, 0},
    {3, Special::Del, 0},
    {4, Special::End, 0},  // VT220 Select; End in tmux, screen, Linux console, PuTTY
    {5, Special::PgUp, 0},
    {6, Special::PgDn, 0},
    {7, Special::Home, 0},  // rxvt
    {8, Special::End, 0},   // rxvt
    {11, Special::F1, 0},   // old xterm, rxvt, PuTTY: F1-F4 as 11-14
    {12, Special::F2, 0},
    {13, Special::F3, 0},  // also kitty, whose F3 left CSI R
    {14, Special::F4, 0},
    {15, Special::F5, 0},
    {17, Special::F6, 0},
    {18, Special::F7, 0},
    {19, Special::F8, 0},
    {20, Special::F9, 0},
    {21, Special::F10, 0},
    {23, Special::F11, 0},  // also Shift+F1 on the Linux console, which cannot be told apart
    {24, Special::F12, 0},  // also Shift+F2 on the Linux console
    // Linux console and rxvt: Shift+F3-F10 send the strings of F13-F20.
    {25, Special::F3, ShiftBit},
    {26, Special::F4, ShiftBit},
    {28, Special::F5, ShiftBit},
    {29, Special::F6, ShiftBit},
    {31, Special::F7, ShiftBit},
    {32, Special::F8, ShiftBit},
    {33, Special::F9, ShiftBit},
    {34, Special::F10, ShiftBit},
}};

constexpr int PasteStart = 200;
constexpr int PasteEnd = 201;
// tmux's extended keys (xterm modifyOtherKeys format): CSI 27 ; modifiers ; key ~.
constexpr int ModifiedKeyPrefix = 27;

// SS3 keys of the keypad in application keypad mode (a program before us may have left it
// on, and the amount field needs the keypad's digits and point).
struct KeypadKey {
    char final;
    char text;
};
constexpr std::array<KeypadKey, 17> ApplicationKeypad = {{
    {'j', '*'},
    {'k', '+'},
    {'l', ','},
    {'m', '-'},
    {'n', '.'},
    {'o', '/'},
    {'X', '='},
    {'p', '0'},
    {'q', '1'},
    {'r', '2'},
    {'s', '3'},
    {'t', '4'},
    {'u', '5'},
    {'v', '6'},
    {'w', '7'},
    {'x', '8'},
    {'y', '9'},
}};

// Kitty keyboard protocol key numbers. All its functional keys (lock, modifier, media and
// keypad keys, F13-F35) are numbered in the private-use area from 57344 on.
namespace kitty {
constexpr int Escape = 27;
constexpr int Enter = 13;
constexpr int Tab = 9;
constexpr int Backspace = 127;
constexpr int KeypadZero = 57399;  // 57399-57408: keypad digits
constexpr int KeypadEnter = 57414;
constexpr int LeftAlt = 57443;
constexpr int RightAlt = 57449;
constexpr int FirstPrivateUse = 0xE000;
constexpr int LastPrivateUse = 0xF8FF;

// The other keypad keys: a text key, or one of its cursor keys (text 0).
struct KeypadKey {
    int code;
    char text;        // a text key of the keypad, or
    Special special;  // one of its cursor keys
};
constexpr std::array<KeypadKey, 18> Keypad = {{
    {57409, '.', Special::Begin},
    {57410, '/', Special::Begin},
    {57411, '*', Special::Begin},
    {57412, '-', Special::Begin},
    {57413, '+', Special::Begin},
    {57415, '=', Special::Begin},
    {57416, ',', Special::Begin},
    {57417, 0, Special::Left},
    {57418, 0, Special::Right},
    {57419, 0, Special::Up},
    {57420, 0, Special::Down},
    {57421, 0, Special::PgUp},
    {57422, 0, Special::PgDn},
    {57423, 0, Special::Home},
    {57424, 0, Special::End},
    {57425, 0, Special::Ins},
    {57426, 0, Special::Del},
    {57427, 0, Special::Begin},
}};
}  // namespace kitty

// ---------------------------------------------------------------------------------------------
// Parameters

// A decimal parameter, capped so that a run of digits cannot overflow.
int numberOr(std::string_view text, int fallback) {
    if (text.empty()) {
        return fallback;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return fallback;
        }
        value = std::min(value * 10 + (c - '0'), 9'999'999);
    }
    return value;
}

// Piece `index` of a text split at `separator` (empty when there are fewer pieces).
std::string_view piece(std::string_view text, std::size_t index, char separator) {
    for (; index > 0; --index) {
        const std::size_t at = text.find(separator);
        if (at == std::string_view::npos) {
            return {};
        }
        text.remove_prefix(at + 1);
    }
    return text.substr(0, text.find(separator));
}

bool onlyDigitsAndSeparators(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == ';' || c == ':'; });
}

// The modifier bits and event type (1 press, 2 repeat, 3 release) of a "mods[:event]" field.
struct Modifiers {
    int bits = 0;
    int eventType = 1;
};

Modifiers modifiersOf(std::string_view field) {
    const int parameter = numberOr(piece(field, 0, ':'), 1);
    return Modifiers{std::max(parameter - 1, 0) & ~LockBits, numberOr(piece(field, 1, ':'), 1)};
}

bool isParameterByte(char c) {
    return c >= 0x20 && c <= 0x3F;
}
bool isFinalByte(char c) {
    return c >= 0x40 && c <= 0x7E;
}
std::uint8_t byteOf(char c) {
    return static_cast<std::uint8_t>(c);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Input, output, time

void KeyDecoder::feed(std::string_view bytes, Clock::time_point now) {
    if (bytes.empty()) {
        return;
    }
    // Input that waited past its deadline is resolved before the new bytes can extend it.
    expire(now);
    now_ = now;
    lastByteAt_ = now;
    pending_.append(bytes);
    decode(false);
}

std::optional<KeyPress> KeyDecoder::nextKey() {
    if (keys_.empty()) {
        return std::nullopt;
    }
    KeyPress key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

std::optional<HostEvent> KeyDecoder::nextHostEvent() {
    if (!repaintWanted_) {
        return std::nullopt;
    }
    repaintWanted_ = false;
    return HostEvent::Repaint;
}

std::optional<TerminalReply> KeyDecoder::nextReply() {
    if (replies_.empty()) {
        return std::nullopt;
    }
    const TerminalReply reply = replies_.front();
    replies_.pop_front();
    return reply;
}

std::optional<Clock::time_point> KeyDecoder::deadline() const {
    if (!pending_.empty() || skippingSequence_) {
        return lastByteAt_ + EscTimeout;
    }
    if (pasting_) {
        return lastByteAt_ + PasteTimeout;
    }
    return std::nullopt;
}

void KeyDecoder::expire(Clock::time_point now) {
    const std::optional<Clock::time_point> due = deadline();
    if (!due || now < *due) {
        return;
    }
    now_ = now;
    if (pending_.empty() && !skippingSequence_) {
        pasting_ = false;
        return;
    }
    skippingSequence_ = false;
    decode(true);
}

void KeyDecoder::setKittyMode(bool on) {
    kittyMode_ = on;
    forgetAlt();
}

void KeyDecoder::pushKey(std::optional<KeyPress> key) {
    if (key && keys_.size() < MaxQueuedKeys) {
        keys_.push_back(std::move(*key));
    }
}

void KeyDecoder::pushTyped(char32_t codePoint) {
    pushKey(typedCharacter(codePoint));
}

// Ctrl+L asks the terminal host to repaint, as it does in every full-screen terminal program.
void KeyDecoder::pushControl(char byte, bool alt) {
    if (byte == FormFeed && !alt) {
        repaintWanted_ = true;
        return;
    }
    pushKey(controlKey(byte, alt));
}

// ---------------------------------------------------------------------------------------------
// Tokens

void KeyDecoder::decode(bool forced) {
    std::size_t position = 0;
    while (position < pending_.size()) {
        std::size_t consumed = 0;
        const std::string_view rest = std::string_view(pending_).substr(position);
        if (decodeOne(rest, forced, consumed) == Parse::Partial) {
            break;
        }
        position += consumed;
    }
    pending_.erase(0, position);
}

KeyDecoder::Parse KeyDecoder::decodeOne(std::string_view input, bool forced,
                                        std::size_t& consumed) {
    if (skippingSequence_) {
        skipSequence(input, consumed);
        if (consumed > 0) {
            return Parse::Complete;
        }
    }
    const bool crBefore = crJustSeen_;
    crJustSeen_ = false;
    const char first = input.front();
    if (first == Esc) {
        return decodeEscape(input, forced, consumed);
    }
    if (byteOf(first) >= 0x80 && isEightBit(encoding_)) {
        consumed = 1;
        decodeEightBit(byteOf(first), false);
        return Parse::Complete;
    }
    if (byteOf(first) >= 0x80) {
        return decodeUtf8(input, forced, consumed, false);
    }
    consumed = 1;
    // Terminals in newline mode send CR LF for Enter: one key.
    if (first == LineFeed && crBefore && now_ - crSeenAt_ <= EscTimeout) {
        return Parse::Complete;
    }
    if (first == CarriageReturn && !pasting_) {
        crJustSeen_ = true;
        crSeenAt_ = now_;
    }
    decodeAsciiByte(byteOf(first), false);
    return Parse::Complete;
}

// Drops the rest of an over-long CSI sequence, up to and including its final byte.
void KeyDecoder::skipSequence(std::string_view input, std::size_t& consumed) {
    consumed = 0;
    while (consumed < input.size() && isParameterByte(input[consumed])) {
        ++consumed;
    }
    if (consumed < input.size()) {
        skippingSequence_ = false;
        if (isFinalByte(input[consumed])) {
            ++consumed;
        }
    }
}

KeyDecoder::Parse KeyDecoder::decodeEscape(std::string_view input, bool forced,
                                           std::size_t& consumed) {
    if (input.size() == 1) {
        if (!forced) {
            return Parse::Partial;
        }
        consumed = 1;
        if (!pasting_) {
            pushKey(KeyPress(1, EscKey));
        }
        return Parse::Complete;
    }
    const char second = input[1];
    if (second == '[') {
        return decodeCsi(input, forced, consumed, false);
    }
    if (pasting_) {  // a pasted ESC: dropped, the text after it stays text
        consumed = 1;
        return Parse::Complete;
    }
    if (second == 'O') {
        return decodeSs3(input, forced, consumed, false);
    }
    if (second == Esc) {
        // ESC ESC [ ... is Alt with a sequence (rxvt); ESC ESC alone is Alt+Esc, no PC key.
        const char third = input.size() > 2 ? input[2] : '\0';
        if (input.size() == 2 && !forced) {
            return Parse::Partial;
        }
        if (third == '[' || third == 'O') {
            std::size_t inner = 0;
            const Parse parse = third == '[' ? decodeCsi(input.substr(1), forced, inner, true)
                                             : decodeSs3(input.substr(1), forced, inner, true);
            consumed = 1 + inner;
            return parse;
        }
        consumed = 2;
        return Parse::Complete;
    }
    if (byteOf(second) >= 0x80 && isEightBit(encoding_)) {
        consumed = 2;
        decodeEightBit(byteOf(second), true);
        return Parse::Complete;
    }
    if (byteOf(second) >= 0x80) {
        std::size_t inner = 0;
        const Parse parse = decodeUtf8(input.substr(1), forced, inner, true);
        consumed = 1 + inner;
        return parse;
    }
    consumed = 2;
    decodeAsciiByte(byteOf(second), true);
    return Parse::Complete;
}

// ESC [ parameters intermediates final. Broken or unfinished sequences are dropped whole; an
// over-long one is skipped to its end.
KeyDecoder::Parse KeyDecoder::decodeCsi(std::string_view input, bool forced, std::size_t& consumed,
                                        bool alt) {
    constexpr std::size_t BodyStart = 2;
    if (input.size() <= BodyStart) {
        if (!forced) {
            return Parse::Partial;
        }
        consumed = input.size();  // ESC [ alone is Alt+[: no PC key
        return Parse::Complete;
    }
    // The Linux console's F1-F5 are CSI [ A-E: '[' would be a final byte to a plain parser.
    if (input[BodyStart] == '[') {
        if (input.size() == BodyStart + 1) {
            if (!forced) {
                return Parse::Partial;
            }
            consumed = input.size();
            return Parse::Complete;
        }
        const char key = input[BodyStart + 1];
        consumed = isFinalByte(key) ? BodyStart + 2 : BodyStart + 1;
        if (key >= 'A' && key <= 'E' && !pasting_) {
            pushKey(specialKey(functionKey(key - 'A' + 1), alt ? AltBit : 0));
        }
        return Parse::Complete;
    }
    for (std::size_t at = BodyStart; at < input.size(); ++at) {
        const char c = input[at];
        if (isParameterByte(c)) {
            if (at + 1 - BodyStart > MaxSequenceParameters) {
                skippingSequence_ = true;
                consumed = at + 1;
                return Parse::Complete;
            }
            continue;
        }
        if (isFinalByte(c)) {
            consumed = at + 1;
            dispatchCsi(input.substr(BodyStart, at + 1 - BodyStart), alt);
        } else {
            consumed = at;  // a byte no sequence can hold: drop up to it, then decode it
        }
        return Parse::Complete;
    }
    if (!forced) {
        return Parse::Partial;
    }
    consumed = input.size();
    return Parse::Complete;
}

// ESC O [digits ; ...] final: application cursor keys, F1-F4, the application keypad.
KeyDecoder::Parse KeyDecoder::decodeSs3(std::string_view input, bool forced, std::size_t& consumed,
                                        bool alt) {
    constexpr std::size_t BodyStart = 2;
    constexpr std::size_t MaxParameters = 8;
    const auto isSs3Parameter = [](char c) { return (c >= '0' && c <= '9') || c == ';'; };
    std::size_t at = BodyStart;
    while (at < input.size() && at - BodyStart < MaxParameters && isSs3Parameter(input[at])) {
        ++at;
    }
    if (at < input.size() && isSs3Parameter(input[at])) {
        // Longer than any key's parameters: skipped to its end like an over-long CSI, so the
        // rest of its digits never turns into typed text.
        skippingSequence_ = true;
        consumed = at;
        return Parse::Complete;
    }
    if (at == input.size() && !forced) {
        return Parse::Partial;
    }
    if (at == input.size() || !isFinalByte(input[at])) {
        // ESC O that nothing completes was Alt+Shift+O; anything longer is broken.
        consumed = at;
        if (at == BodyStart && !alt) {
            pushKey(altCharacter(U'O'));
        }
        return Parse::Complete;
    }
    consumed = at + 1;
    const char final = input[at];
    const std::string_view parameters = input.substr(BodyStart, at - BodyStart);
    // Some terminals put the modifiers after SS3 (ESC O 2 P for Shift+F1).
    const std::size_t lastSeparator = parameters.rfind(';');
    const std::string_view modifierField =
        lastSeparator == std::string_view::npos ? parameters : parameters.substr(lastSeparator + 1);
    const int modifiers = modifiersOf(modifierField).bits | (alt ? AltBit : 0);
    if (const std::optional<Special> key = letterKey(final)) {
        pushKey(specialKey(*key, modifiers));
    } else if (const std::optional<Special> arrow = rxvtArrow(final)) {
        pushKey(specialKey(*arrow, modifiers | CtrlBit));
    } else if (final == 'M') {  // keypad Enter
        pushKey(KeyPress(1, EnterKey));
    } else {
        for (const KeypadKey& keypad : ApplicationKeypad) {
            if (keypad.final == final) {
                decodeCharacter(static_cast<char32_t>(keypad.text), alt);
            }
        }
    }
    return Parse::Complete;
}

KeyDecoder::Parse KeyDecoder::decodeUtf8(std::string_view input, bool forced, std::size_t& consumed,
                                         bool alt) {
    const std::uint8_t lead = byteOf(input.front());
    consumed = 1;
    std::size_t length = 0;
    char32_t codePoint = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        decodeStrayByte(lead, alt);
        return Parse::Complete;
    }
    for (std::size_t at = 1; at < length; ++at) {
        if (at == input.size()) {
            if (!forced) {
                return Parse::Partial;
            }
            decodeStrayByte(lead, alt);
            return Parse::Complete;
        }
        const std::uint8_t next = byteOf(input[at]);
        if ((next & 0xC0) != 0x80) {
            decodeStrayByte(lead, alt);
            return Parse::Complete;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    constexpr std::array<char32_t, 5> SmallestOfLength = {0, 0, 0x80, 0x800, 0x10000};
    const bool overlong = codePoint < SmallestOfLength[length];
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (overlong || surrogate || codePoint > 0x10FFFF) {
        decodeStrayByte(lead, alt);
        return Parse::Complete;
    }
    consumed = length;
    decodeCharacter(codePoint, alt);
    return Parse::Complete;
}

// A byte of 0x80 or more that is not valid UTF-8: xterm's 8-bit meta in a non-UTF-8 locale
// (Alt+l = 0xEC) where it can be one, otherwise dropped.
void KeyDecoder::decodeStrayByte(std::uint8_t byte, bool alt) {
    if (!pasting_ && !alt && byte >= 0xE1 && byte <= 0xFA) {
        pushKey(altCharacter(static_cast<char32_t>(byte - 0x80)));
    }
}

// A byte of a one-byte character set: 0xA0-0xFF are characters, 0x80-0x9F the C1 controls.
void KeyDecoder::decodeEightBit(std::uint8_t byte, bool alt) {
    if (byte >= 0xA0) {
        decodeCharacter(latinCodePoint(encoding_, byte), alt);
    }
}

void KeyDecoder::decodeAsciiByte(std::uint8_t byte, bool alt) {
    const char c = static_cast<char>(byte);
    if (byte >= 0x20 && byte < 0x7F) {
        decodeCharacter(byte, alt);
    } else if (!pasting_) {
        pushControl(c, alt);
    }
}

void KeyDecoder::decodeCharacter(char32_t codePoint, bool alt) {
    // Inside a paste everything is typed text, even what would be Alt or meta outside it.
    if (!pasting_) {
        if (alt) {
            pushKey(altCharacter(codePoint));
            return;
        }
        const std::optional<char32_t> letter =
            encoding_ == InputEncoding::Ascii ? eightBitMetaLetter(codePoint) : std::nullopt;
        if (letter) {
            pushKey(altCharacter(*letter));
            return;
        }
    }
    pushTyped(codePoint);
}

// ---------------------------------------------------------------------------------------------
// CSI sequences

// `body` is everything after ESC [: private marker, parameters, intermediates, final byte.
void KeyDecoder::dispatchCsi(std::string_view body, bool alt) {
    const char final = body.back();
    std::string_view parameters = body.substr(0, body.size() - 1);
    char marker = '\0';
    if (!parameters.empty() && parameters.front() >= '<' && parameters.front() <= '?') {
        marker = parameters.front();
        parameters.remove_prefix(1);
    }
    std::size_t intermediatesAt = parameters.size();
    while (intermediatesAt > 0 && byteOf(parameters[intermediatesAt - 1]) <= 0x2F) {
        --intermediatesAt;
    }
    const std::string_view intermediates = parameters.substr(intermediatesAt);
    parameters = parameters.substr(0, intermediatesAt);
    if (!onlyDigitsAndSeparators(parameters)) {
        return;
    }
    if (pasting_) {  // inside a paste only its end counts
        if (marker == '\0' && intermediates.empty() && final == '~' &&
            numberOr(piece(parameters, 0, ';'), 0) == PasteEnd) {
            pasting_ = false;
        }
        return;
    }
    if (marker != '\0') {
        dispatchReply(marker, parameters, intermediates, final);
        return;
    }
    if (!intermediates.empty()) {
        return;
    }
    const Modifiers modifiers = modifiersOf(piece(parameters, 1, ';'));
    const int bits = modifiers.bits | (alt ? AltBit : 0);
    switch (final) {
        case '~':
            dispatchTilde(parameters, alt ? AltBit : 0);
            return;
        case '^':  // rxvt: Ctrl with a tilde key
            dispatchTilde(parameters, (alt ? AltBit : 0) | CtrlBit);
            return;
        case 'u':
            dispatchKittyKey(parameters, alt);
            return;
        case 'Z':
            pushKey(specialKey(Special::ShiftTab, 0));
            return;
        case 'I':  // focus in
            return;
        case 'O':  // focus out: an Alt release may go to another window
            forgetAlt();
            return;
        default:
            break;
    }
    const std::optional<Special> key = letterKey(final);
    const std::optional<Special> rxvtShifted = rxvtArrow(final);
    if (!key && !rxvtShifted) {
        return;
    }
    // A first parameter other than 1 is not a key (CSI row ; column R is a cursor report).
    if (numberOr(piece(parameters, 0, ';'), 1) != 1) {
        return;
    }
    trackAlt(0, modifiers.bits, modifiers.eventType);
    if (modifiers.eventType == KittyRelease) {
        return;
    }
    pushKey(key ? specialKey(*key, bits) : specialKey(*rxvtShifted, bits | ShiftBit));
}

void KeyDecoder::dispatchReply(char marker, std::string_view parameters,
                               std::string_view intermediates, char final) {
    if (marker != '?' || replies_.size() >= MaxQueuedReplies) {
        return;
    }
    const int first = numberOr(piece(parameters, 0, ';'), 0);
    if (final == 'u' && intermediates.empty()) {
        replies_.push_back({TerminalReply::Kind::KittyFlags, first, 0});
    } else if (final == 'c' && intermediates.empty()) {
        replies_.push_back({TerminalReply::Kind::DeviceAttributes, first, 0});
    } else if (final == 'y' && intermediates == "$") {
        replies_.push_back(
            {TerminalReply::Kind::ModeReport, numberOr(piece(parameters, 1, ';'), 0), first});
    }
}

// CSI number ; modifiers ~: VT220 keys, paste brackets, tmux's extended keys.
void KeyDecoder::dispatchTilde(std::string_view parameters, int extraModifiers) {
    const int number = numberOr(piece(parameters, 0, ';'), 0);
    const Modifiers modifiers = modifiersOf(piece(parameters, 1, ';'));
    if (number == PasteStart) {
        pasting_ = true;
        return;
    }
    if (number == ModifiedKeyPrefix) {
        const int keyCode = numberOr(piece(parameters, 2, ';'), 0);
        dispatchCharacterKey(keyCode, 0, modifiers.bits | extraModifiers, {});
        return;
    }
    trackAlt(0, modifiers.bits, modifiers.eventType);
    if (modifiers.eventType == KittyRelease) {
        return;
    }
    for (const TildeKey& entry : TildeKeys) {
        if (entry.number == number) {
            pushKey(specialKey(entry.key, modifiers.bits | entry.modifiers | extraModifiers));
            return;
        }
    }
}

// CSI keycode[:shifted[:base]] ; modifiers[:event] ; text u
void KeyDecoder::dispatchKittyKey(std::string_view parameters, bool alt) {
    const std::string_view keyField = piece(parameters, 0, ';');
    const int keyCode = numberOr(piece(keyField, 0, ':'), -1);
    if (keyCode < 0) {
        return;  // CSI u without a key: not input
    }
    const Modifiers modifiers = modifiersOf(piece(parameters, 1, ';'));
    trackAlt(keyCode, modifiers.bits, modifiers.eventType);
    if (modifiers.eventType == KittyRelease) {
        return;
    }
    const int bits = modifiers.bits | (alt ? AltBit : 0);
    for (const kitty::KeypadKey& keypad : kitty::Keypad) {
        if (keypad.code == keyCode) {
            if (keypad.text != 0) {
                dispatchCharacterKey(keypad.text, 0, bits, {});
            } else {
                pushKey(specialKey(keypad.special, bits));
            }
            return;
        }
    }
    if (keyCode >= kitty::KeypadZero && keyCode < kitty::KeypadZero + 10) {
        dispatchCharacterKey('0' + (keyCode - kitty::KeypadZero), 0, bits, {});
        return;
    }
    if (keyCode == kitty::KeypadEnter) {
        dispatchCharacterKey(kitty::Enter, 0, bits, {});
        return;
    }
    dispatchCharacterKey(keyCode, numberOr(piece(keyField, 1, ':'), 0), bits,
                         piece(parameters, 2, ';'));
}

// A key given by its code point (kitty, tmux extended keys): Esc, Enter, Tab, Backspace or a
// character key; `text` is kitty's associated-text field (code points separated by ':').
void KeyDecoder::dispatchCharacterKey(int keyCode, int shiftedCode, int modifiers,
                                      std::string_view text) {
    const bool alt = (modifiers & AltBit) != 0;
    const bool ctrl = (modifiers & CtrlBit) != 0;
    const bool shift = (modifiers & ShiftBit) != 0;
    switch (keyCode) {
        case kitty::Escape:
            pushKey(alt ? std::nullopt : std::optional<KeyPress>(KeyPress(1, EscKey)));
            return;
        case kitty::Enter:
            pushKey(controlKey(ctrl ? LineFeed : CarriageReturn, alt));
            return;
        case kitty::Tab:
            pushKey(shift ? specialKey(Special::ShiftTab, 0) : controlKey(Tab, alt));
            return;
        case kitty::Backspace:
        case BackspaceByte:
            pushKey(controlKey(Delete, alt));
            return;
        default:
            break;
    }
    const bool functional = keyCode >= kitty::FirstPrivateUse && keyCode <= kitty::LastPrivateUse;
    if (keyCode < 0x20 || keyCode == 0x7F || functional || keyCode > 0x10FFFF) {
        return;  // lock, modifier, media and F13-F35 keys, and nonsense
    }
    const auto c = static_cast<char32_t>(keyCode);
    if (alt) {
        pushKey(altCharacter(c));
    } else if (ctrl) {
        if (const std::optional<char> byte = controlByteOf(c)) {
            pushControl(*byte, false);
        }
    } else if (!text.empty()) {
        for (std::size_t index = 0;; ++index) {
            const std::string_view codePoint = piece(text, index, ':');
            if (codePoint.empty()) {
                break;
            }
            pushTyped(static_cast<char32_t>(numberOr(codePoint, 0)));
        }
    } else if (shift && shiftedCode > 0) {
        pushTyped(static_cast<char32_t>(shiftedCode));
    } else if (shift && isLowerLetter(c)) {
        pushTyped(c - U'a' + U'A');
    } else {
        pushTyped(c);
    }
}

// ---------------------------------------------------------------------------------------------
// Alt state

// Every kitty event carries the modifier state; the Alt keys' own events are tracked per key
// as well, because terminals differ in whether their modifier bits show the state before or
// after the event (kitty before 0.32, Ghostty).
void KeyDecoder::trackAlt(int keyCode, int modifiers, int eventType) {
    if (!kittyMode_) {
        return;
    }
    const bool down = eventType != KittyRelease;
    if (keyCode == kitty::LeftAlt) {
        leftAltDown_ = down;
        altBit_ = false;
    } else if (keyCode == kitty::RightAlt) {
        rightAltDown_ = down;
        altBit_ = false;
    } else {
        altBit_ = (modifiers & AltBit) != 0;
        if (!altBit_) {
            leftAltDown_ = false;
            rightAltDown_ = false;
        }
    }
}

void KeyDecoder::forgetAlt() {
    leftAltDown_ = false;
    rightAltDown_ = false;
    altBit_ = false;
}

}  // namespace mensurator
