#include "vt/key_decoder.hpp"

#include <algorithm>
#include <array>

#include "codepage/cp437.hpp"
#include "vt/key_token.hpp"
#include "vt/pc_key_codes.hpp"

namespace mensurator {

namespace {

// A table row whose form names no key of its own.
constexpr std::optional<SpecialKey> NoKey = std::nullopt;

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

// An LF this soon after a CR came in the same burst: the terminal's Enter in newline mode.
constexpr auto CrLfGap = KeyDecoder::EscTimeout;

bool isPrintableAscii(char32_t c) {
    return c >= 0x20 && c < 0x7F;
}

using Kind = KeyToken::Kind;

// The PC code of a special key with the modifiers as the terminal numbers them.
std::optional<KeyPress> specialKey(SpecialKey key, int modifiers) {
    return pcKeyOf(
        key, {(modifiers & ShiftBit) != 0, (modifiers & CtrlBit) != 0, (modifiers & AltBit) != 0});
}

bool isLowerLetter(char32_t c) {
    return c >= U'a' && c <= U'z';
}

// Alt with a letter (either case), a digit-row key, minus or equals; Alt with punctuation is
// no key the program knows.
std::optional<KeyPress> altCharacter(char32_t c) {
    if (c >= 0x80) {
        return std::nullopt;
    }
    const auto ascii = static_cast<char>(c);
    const unsigned char code =
        scan::ofLetter(ascii) != 0 ? scan::ofLetter(ascii) : scan::ofAltDigitRow(ascii);
    if (code == 0) {
        return std::nullopt;
    }
    return extendedKey(code);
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
// encoded (Alt+l = U+00EC) or raw. The decoder's EightBitMeta says when the accented letters
// in that range are taken as Alt+letter.
std::optional<char32_t> eightBitMetaLetter(char32_t c) {
    if ((c >= 0xE1 && c <= 0xFA) || (c >= 0xC1 && c <= 0xDA)) {
        return c - 0x80;
    }
    return std::nullopt;
}

// A control byte as the PC gives it; Alt with one yields nothing the program knows, except
// ESC TAB, the Linux console's Shift+Tab.
std::optional<KeyPress> controlKey(char byte, bool alt) {
    if (alt) {
        return byte == Tab ? specialKey(SpecialKey::ShiftTab, 0) : std::nullopt;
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

// A table of sequences by their final byte, looked up in one step.
template <typename Entry, std::size_t Size>
constexpr std::array<std::uint8_t, 128> indexByFinal(const std::array<Entry, Size>& entries) {
    static_assert(Size < 255);
    std::array<std::uint8_t, 128> index{};
    for (std::size_t at = 0; at < Size; ++at) {
        index[static_cast<unsigned char>(entries[at].final)] = static_cast<std::uint8_t>(at + 1);
    }
    return index;
}

template <typename Entry, std::size_t Size>
const Entry* findByFinal(const std::array<Entry, Size>& entries,
                         const std::array<std::uint8_t, 128>& index, char final) {
    const auto at = static_cast<std::uint8_t>(final);
    if (at >= index.size() || index[at] == 0) {
        return nullptr;
    }
    return &entries[index[at] - 1];
}

// What a CSI sequence is, by its final byte.
enum class CsiForm : std::uint8_t {
    CursorKey,       // CSI [1 ; mods] letter
    RxvtShiftArrow,  // CSI letter with Shift implied
    TildeKey,        // CSI number [; mods] ~
    RxvtCtrlTilde,   // CSI number ^: a tilde key with Ctrl implied
    KittyKey,        // CSI code[:shifted] [; mods[:event] [; text]] u
    BackTab,         // Shift+Tab
    FocusIn,
    FocusOut,  // an Alt release may have gone to another window
};
struct CsiFinal {
    char final;
    CsiForm form;
    std::optional<SpecialKey> key;  // CursorKey and RxvtShiftArrow only
};
constexpr std::array<CsiFinal, 21> CsiFinals = {{
    {'A', CsiForm::CursorKey, SpecialKey::Up},
    {'B', CsiForm::CursorKey, SpecialKey::Down},
    {'C', CsiForm::CursorKey, SpecialKey::Right},
    {'D', CsiForm::CursorKey, SpecialKey::Left},
    {'H', CsiForm::CursorKey, SpecialKey::Home},   // xterm; tmux and the Linux console send CSI 1 ~
    {'F', CsiForm::CursorKey, SpecialKey::End},    // xterm; tmux and the Linux console send CSI 4 ~
    {'E', CsiForm::CursorKey, SpecialKey::Begin},  // keypad 5
    {'P', CsiForm::CursorKey, SpecialKey::F1},     // with modifiers: xterm's SS3 keys turn CSI
    {'Q', CsiForm::CursorKey, SpecialKey::F2},
    {'R', CsiForm::CursorKey, SpecialKey::F3},  // never a cursor report: none is ever requested
    {'S', CsiForm::CursorKey, SpecialKey::F4},
    {'a', CsiForm::RxvtShiftArrow, SpecialKey::Up},
    {'b', CsiForm::RxvtShiftArrow, SpecialKey::Down},
    {'c', CsiForm::RxvtShiftArrow, SpecialKey::Right},
    {'d', CsiForm::RxvtShiftArrow, SpecialKey::Left},
    {'~', CsiForm::TildeKey, NoKey},
    {'^', CsiForm::RxvtCtrlTilde, NoKey},
    {'u', CsiForm::KittyKey, NoKey},
    {'Z', CsiForm::BackTab, SpecialKey::ShiftTab},
    {'I', CsiForm::FocusIn, NoKey},
    {'O', CsiForm::FocusOut, NoKey},
}};
constexpr auto CsiFinalIndex = indexByFinal(CsiFinals);
// The forms that take a row's key find one in every row, so they take it without asking.
constexpr bool csiRowsNameTheirKeys() {
    return std::all_of(CsiFinals.begin(), CsiFinals.end(), [](const CsiFinal& row) {
        const bool readsKey = row.form == CsiForm::CursorKey || row.form == CsiForm::RxvtShiftArrow;
        return !readsKey || row.key.has_value();
    });
}
static_assert(csiRowsNameTheirKeys(), "a CSI row whose form takes a key names none");

// What an SS3 sequence is, by its final byte: the cursor keys and F1-F4 in application
// cursor mode, and the keypad in application keypad mode (a program before us may have left
// either on, and the amount field needs the keypad's digits and point).
enum class Ss3Form : std::uint8_t {
    CursorKey,
    RxvtCtrlArrow,  // rxvt: Ctrl+arrows are SS3 a-d
    KeypadEnter,
    KeypadText,
};
struct Ss3Final {
    char final;
    Ss3Form form;
    std::optional<SpecialKey> key;  // CursorKey and RxvtCtrlArrow
    char text;                      // KeypadText
};
constexpr std::array<Ss3Final, 33> Ss3Finals = {{
    {'A', Ss3Form::CursorKey, SpecialKey::Up, 0},
    {'B', Ss3Form::CursorKey, SpecialKey::Down, 0},
    {'C', Ss3Form::CursorKey, SpecialKey::Right, 0},
    {'D', Ss3Form::CursorKey, SpecialKey::Left, 0},
    {'H', Ss3Form::CursorKey, SpecialKey::Home, 0},
    {'F', Ss3Form::CursorKey, SpecialKey::End, 0},
    {'E', Ss3Form::CursorKey, SpecialKey::Begin, 0},
    {'P', Ss3Form::CursorKey, SpecialKey::F1, 0},
    {'Q', Ss3Form::CursorKey, SpecialKey::F2, 0},
    {'R', Ss3Form::CursorKey, SpecialKey::F3, 0},
    {'S', Ss3Form::CursorKey, SpecialKey::F4, 0},
    {'a', Ss3Form::RxvtCtrlArrow, SpecialKey::Up, 0},
    {'b', Ss3Form::RxvtCtrlArrow, SpecialKey::Down, 0},
    {'c', Ss3Form::RxvtCtrlArrow, SpecialKey::Right, 0},
    {'d', Ss3Form::RxvtCtrlArrow, SpecialKey::Left, 0},
    {'M', Ss3Form::KeypadEnter, NoKey, 0},
    {'j', Ss3Form::KeypadText, NoKey, '*'},
    {'k', Ss3Form::KeypadText, NoKey, '+'},
    {'l', Ss3Form::KeypadText, NoKey, ','},
    {'m', Ss3Form::KeypadText, NoKey, '-'},
    {'n', Ss3Form::KeypadText, NoKey, '.'},
    {'o', Ss3Form::KeypadText, NoKey, '/'},
    {'X', Ss3Form::KeypadText, NoKey, '='},
    {'p', Ss3Form::KeypadText, NoKey, '0'},
    {'q', Ss3Form::KeypadText, NoKey, '1'},
    {'r', Ss3Form::KeypadText, NoKey, '2'},
    {'s', Ss3Form::KeypadText, NoKey, '3'},
    {'t', Ss3Form::KeypadText, NoKey, '4'},
    {'u', Ss3Form::KeypadText, NoKey, '5'},
    {'v', Ss3Form::KeypadText, NoKey, '6'},
    {'w', Ss3Form::KeypadText, NoKey, '7'},
    {'x', Ss3Form::KeypadText, NoKey, '8'},
    {'y', Ss3Form::KeypadText, NoKey, '9'},
}};
constexpr auto Ss3FinalIndex = indexByFinal(Ss3Finals);
constexpr bool ss3RowsNameTheirKeys() {
    return std::all_of(Ss3Finals.begin(), Ss3Finals.end(), [](const Ss3Final& row) {
        const bool readsKey = row.form == Ss3Form::CursorKey || row.form == Ss3Form::RxvtCtrlArrow;
        return !readsKey || row.key.has_value();
    });
}
static_assert(ss3RowsNameTheirKeys(), "an SS3 row whose form takes a key names none");

// CSI number ~ (VT220 style), with the extra modifiers the number itself implies.
struct TildeKey {
    int number;
    SpecialKey key;
    int modifiers;
};
constexpr std::array<TildeKey, 28> TildeKeys = {{
    {1, SpecialKey::Home, 0},  // VT220 Find; Home in tmux, screen, Linux console, PuTTY
    {2, SpecialKey::Ins, 0},
    {3, SpecialKey::Del, 0},
    {4, SpecialKey::End, 0},  // VT220 Select; End in tmux, screen, Linux console, PuTTY
    {5, SpecialKey::PgUp, 0},
    {6, SpecialKey::PgDn, 0},
    {7, SpecialKey::Home, 0},  // rxvt
    {8, SpecialKey::End, 0},   // rxvt
    {11, SpecialKey::F1, 0},   // old xterm, rxvt, PuTTY: F1-F4 as 11-14
    {12, SpecialKey::F2, 0},
    {13, SpecialKey::F3, 0},  // also kitty, whose F3 left CSI R
    {14, SpecialKey::F4, 0},
    {15, SpecialKey::F5, 0},
    {17, SpecialKey::F6, 0},
    {18, SpecialKey::F7, 0},
    {19, SpecialKey::F8, 0},
    {20, SpecialKey::F9, 0},
    {21, SpecialKey::F10, 0},
    {23, SpecialKey::F11, 0},  // also Shift+F1 on the Linux console, which cannot be told apart
    {24, SpecialKey::F12, 0},  // also Shift+F2 on the Linux console
    // Linux console and rxvt: Shift+F3-F10 send the strings of F13-F20.
    {25, SpecialKey::F3, ShiftBit},
    {26, SpecialKey::F4, ShiftBit},
    {28, SpecialKey::F5, ShiftBit},
    {29, SpecialKey::F6, ShiftBit},
    {31, SpecialKey::F7, ShiftBit},
    {32, SpecialKey::F8, ShiftBit},
    {33, SpecialKey::F9, ShiftBit},
    {34, SpecialKey::F10, ShiftBit},
}};

constexpr int PasteStart = 200;
constexpr int PasteEnd = 201;
// tmux's extended keys (xterm modifyOtherKeys format): CSI 27 ; modifiers ; key ~.
constexpr int ModifiedKeyPrefix = 27;

// Kitty keyboard protocol key codes.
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
    char text;                          // a text key of the keypad, or
    std::optional<SpecialKey> special;  // one of its cursor keys
};
constexpr std::array<KeypadKey, 18> Keypad = {{
    {57409, '.', NoKey},
    {57410, '/', NoKey},
    {57411, '*', NoKey},
    {57412, '-', NoKey},
    {57413, '+', NoKey},
    {57415, '=', NoKey},
    {57416, ',', NoKey},
    {57417, 0, SpecialKey::Left},
    {57418, 0, SpecialKey::Right},
    {57419, 0, SpecialKey::Up},
    {57420, 0, SpecialKey::Down},
    {57421, 0, SpecialKey::PgUp},
    {57422, 0, SpecialKey::PgDn},
    {57423, 0, SpecialKey::Home},
    {57424, 0, SpecialKey::End},
    {57425, 0, SpecialKey::Ins},
    {57426, 0, SpecialKey::Del},
    {57427, 0, SpecialKey::Begin},
}};
// A keypad key is its text or, with none, its cursor key.
static_assert(std::all_of(Keypad.begin(), Keypad.end(),
                          [](const KeypadKey& key) { return key.text != 0 || key.special; }),
              "a keypad key with neither text nor a cursor key");
}  // namespace kitty

// ---------------------------------------------------------------------------------------------
// Parameters

// The modifier bits and event type (1 press, 2 repeat, 3 release) of a "mods[:event]" field.
struct Modifiers {
    int bits = 0;
    int eventType = 1;
};

Modifiers modifiersOf(std::string_view field) {
    const int parameter = numberOr(fieldOf(field, 0, ':'), 1);
    return Modifiers{std::max(parameter - 1, 0) & ~LockBits, numberOr(fieldOf(field, 1, ':'), 1)};
}

bool isPasteEnd(const CsiParts& csi) {
    return csi.marker == '\0' && csi.intermediates.empty() && csi.final == '~' &&
           numberOr(fieldOf(csi.parameters, 0, ';'), 0) == PasteEnd;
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

std::optional<TerminalReply> KeyDecoder::nextReply() {
    if (replies_.empty()) {
        return std::nullopt;
    }
    const TerminalReply reply = replies_.front();
    replies_.pop_front();
    return reply;
}

std::optional<HostEvent> KeyDecoder::nextHostEvent() {
    if (!repaintWanted_) {
        return std::nullopt;
    }
    repaintWanted_ = false;
    return HostEvent::Repaint;
}

std::optional<Clock::time_point> KeyDecoder::deadline() const {
    if (!pending_.empty() || skippingSequence_) {
        const Clock::time_point usual = lastByteAt_ + EscTimeout;
        return answerDue_ && *answerDue_ > usual && !pending_.empty() ? *answerDue_ : usual;
    }
    if (state_ == State::Paste) {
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
        state_ = State::Keys;  // the paste's end never came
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

// ---------------------------------------------------------------------------------------------
// Tokens

void KeyDecoder::decode(bool atDeadline) {
    const bool utf8 = !isOneByteCharset(encoding_);
    std::string_view rest = pending_;
    while (!rest.empty()) {
        if (skippingSequence_) {
            const OverlongRest skipped = scanOverlongRest(rest);
            rest.remove_prefix(skipped.length);
            skippingSequence_ = !skipped.ended;
            continue;
        }
        const ScanRules rules{utf8, atDeadline, state_ == State::Paste};
        const std::optional<KeyToken> token = scanToken(rest, rules);
        if (!token) {
            break;
        }
        rest.remove_prefix(token->length);
        if (token->kind == Kind::Overlong) {
            skippingSequence_ = true;
        } else if (state_ == State::Paste) {
            takePasteToken(*token);
        } else {
            takeKeyToken(*token);
        }
    }
    pending_.erase(0, pending_.size() - rest.size());
}

// Inside a paste everything is typed text, even what would be Alt or meta outside it; only
// the paste's end counts among the sequences, and controls are dropped.
void KeyDecoder::takePasteToken(const KeyToken& token) {
    crJustSeen_ = false;
    switch (token.kind) {
        case Kind::Byte:
            if (isPrintableAscii(token.codePoint)) {
                pushTyped(token.codePoint);
            } else if (const std::optional<char32_t> c = characterOfHighByte(
                           encoding_, static_cast<std::uint8_t>(token.codePoint))) {
                pushTyped(*c);  // a byte of 0x80 or more is a Byte only in a one-byte charset
            }
            return;
        case Kind::Character:
            pushTyped(token.codePoint);
            return;
        case Kind::Csi:
            if (const std::optional<CsiParts> csi = splitCsi(token.body); csi && isPasteEnd(*csi)) {
                state_ = State::Keys;
            }
            return;
        default:
            return;
    }
}

void KeyDecoder::takeKeyToken(const KeyToken& token) {
    const bool crBefore = crJustSeen_;
    crJustSeen_ = false;
    const bool alt = token.escPrefix;
    switch (token.kind) {
        case Kind::Byte:
            takeByte(static_cast<std::uint8_t>(token.codePoint), alt, crBefore);
            return;
        case Kind::Character:
            takeCharacter(token.codePoint, alt);
            return;
        case Kind::StrayByte:
            takeStrayByte(static_cast<std::uint8_t>(token.codePoint), alt);
            return;
        case Kind::Esc:
            pushKey(KeyPress(1, EscKey));
            return;
        case Kind::Csi:
            takeCsi(token.body, alt);
            return;
        case Kind::LinuxFunction: {
            const char key = token.body.front();
            if (key >= 'A' && key <= 'E') {
                pushKey(specialKey(functionKey(key - 'A' + 1), alt ? AltBit : 0));
            }
            return;
        }
        case Kind::Ss3:
            takeSs3(token.body, alt);
            return;
        case Kind::Overlong:
        case Kind::Nothing:
            return;
    }
}

// One byte: printable ASCII, a character of a one-byte charset, or a control byte.
void KeyDecoder::takeByte(std::uint8_t byte, bool alt, bool crBefore) {
    if (isPrintableAscii(byte)) {
        takeCharacter(byte, alt);
        return;
    }
    if (byte >= 0x80) {
        if (const std::optional<char32_t> c = characterOfHighByte(encoding_, byte)) {
            takeCharacter(*c, alt);
        }
        return;
    }
    // Terminals in newline mode send CR LF for Enter: one key. A Ctrl+J typed later is its own.
    const bool sameEnter = !alt && byte == LineFeed && crBefore && now_ - crSeenAt_ <= CrLfGap;
    if (sameEnter) {
        return;
    }
    if (!alt && byte == CarriageReturn) {
        crJustSeen_ = true;
        crSeenAt_ = now_;
    }
    takeControl(static_cast<char>(byte), alt);
}

// Ctrl+L asks the terminal host to repaint, as it does in every full-screen terminal program.
void KeyDecoder::takeControl(char byte, bool alt) {
    if (byte == FormFeed && !alt) {
        repaintWanted_ = true;
        return;
    }
    pushKey(controlKey(byte, alt));
}

void KeyDecoder::takeCharacter(char32_t codePoint, bool alt) {
    if (alt) {
        pushKey(altCharacter(codePoint));
        return;
    }
    if (takesEightBitMeta()) {
        if (const std::optional<char32_t> letter = eightBitMetaLetter(codePoint)) {
            pushKey(altCharacter(*letter));
            return;
        }
    }
    pushTyped(codePoint);
}

// A byte of 0x80 or more that is not valid UTF-8: xterm's 8-bit meta (Alt+l = 0xEC) where it
// can be one, otherwise dropped.
void KeyDecoder::takeStrayByte(std::uint8_t byte, bool alt) {
    if (!alt && byte >= 0xE1 && byte <= 0xFA) {
        pushKey(altCharacter(static_cast<char32_t>(byte - 0x80)));
    }
}

// ---------------------------------------------------------------------------------------------
// CSI and SS3 sequences

void KeyDecoder::takeCsi(std::string_view body, bool alt) {
    const std::optional<CsiParts> csi = splitCsi(body);
    if (!csi) {
        return;
    }
    if (csi->marker != '\0') {
        // No key sends a reply's form: an ESC before it was the Esc key, pressed just as the
        // answer came (or held back waiting for it).
        if (alt) {
            pushKey(KeyPress(1, EscKey));
        }
        takeReply(csi->marker, csi->parameters, csi->intermediates, csi->final);
        return;
    }
    if (!csi->intermediates.empty()) {
        return;
    }
    const CsiFinal* entry = findByFinal(CsiFinals, CsiFinalIndex, csi->final);
    if (entry == nullptr) {
        return;
    }
    const std::string_view parameters = csi->parameters;
    const int prefixBits = alt ? AltBit : 0;
    switch (entry->form) {
        case CsiForm::TildeKey:
            takeTildeKey(parameters, prefixBits);
            return;
        case CsiForm::RxvtCtrlTilde:
            takeTildeKey(parameters, prefixBits | CtrlBit);
            return;
        case CsiForm::KittyKey:
            takeKittyKey(parameters, alt);
            return;
        case CsiForm::BackTab:
            pushKey(specialKey(SpecialKey::ShiftTab, 0));
            return;
        case CsiForm::FocusIn:
            return;
        case CsiForm::FocusOut:
            forgetAlt();
            return;
        case CsiForm::CursorKey:
            takeCursorKey(*entry->key, parameters, prefixBits);
            return;
        case CsiForm::RxvtShiftArrow:
            takeCursorKey(*entry->key, parameters, prefixBits | ShiftBit);
            return;
    }
}

// CSI [1 ; modifiers[:event]] letter: a cursor key or F1-F4.
void KeyDecoder::takeCursorKey(SpecialKey key, std::string_view parameters, int extraModifiers) {
    // A first parameter other than 1 is not a key (CSI row ; column R is a cursor report).
    if (numberOr(fieldOf(parameters, 0, ';'), 1) != 1) {
        return;
    }
    const Modifiers modifiers = modifiersOf(fieldOf(parameters, 1, ';'));
    trackAlt(0, modifiers.bits, modifiers.eventType);
    if (modifiers.eventType == KittyRelease) {
        return;
    }
    pushKey(specialKey(key, modifiers.bits | extraModifiers));
}

void KeyDecoder::takeSs3(std::string_view body, bool alt) {
    const char final = body.back();
    const std::string_view parameters = body.substr(0, body.size() - 1);
    const Ss3Final* entry = findByFinal(Ss3Finals, Ss3FinalIndex, final);
    if (entry == nullptr) {
        return;
    }
    // The modifiers, where a terminal puts them, are the last field.
    const std::size_t lastSeparator = parameters.rfind(';');
    const std::string_view modifierField =
        lastSeparator == std::string_view::npos ? parameters : parameters.substr(lastSeparator + 1);
    const int modifiers = modifiersOf(modifierField).bits | (alt ? AltBit : 0);
    switch (entry->form) {
        case Ss3Form::CursorKey:
            pushKey(specialKey(*entry->key, modifiers));
            return;
        case Ss3Form::RxvtCtrlArrow:
            pushKey(specialKey(*entry->key, modifiers | CtrlBit));
            return;
        case Ss3Form::KeypadEnter:
            pushKey(KeyPress(1, EnterKey));
            return;
        case Ss3Form::KeypadText:
            takeCharacter(static_cast<char32_t>(entry->text), alt);
            return;
    }
}

void KeyDecoder::takeReply(char marker, std::string_view parameters, std::string_view intermediates,
                           char final) {
    if (marker != '?' || replies_.size() >= MaxQueuedReplies) {
        return;
    }
    const int first = numberOr(fieldOf(parameters, 0, ';'), 0);
    if (final == 'u' && intermediates.empty()) {
        replies_.push_back({TerminalReply::Kind::KittyFlags, first, 0});
    } else if (final == 'c' && intermediates.empty()) {
        replies_.push_back({TerminalReply::Kind::DeviceAttributes, first, 0});
    } else if (final == 'y' && intermediates == "$") {
        replies_.push_back(
            {TerminalReply::Kind::ModeReport, numberOr(fieldOf(parameters, 1, ';'), 0), first});
    }
}

// CSI number ; modifiers ~: VT220 keys, paste brackets, tmux's extended keys.
void KeyDecoder::takeTildeKey(std::string_view parameters, int extraModifiers) {
    const int number = numberOr(fieldOf(parameters, 0, ';'), 0);
    const Modifiers modifiers = modifiersOf(fieldOf(parameters, 1, ';'));
    if (number == PasteStart) {
        state_ = State::Paste;
        return;
    }
    if (number == ModifiedKeyPrefix) {
        const int keyCode = numberOr(fieldOf(parameters, 2, ';'), 0);
        takeCharacterKey(keyCode, 0, modifiers.bits | extraModifiers, {});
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
void KeyDecoder::takeKittyKey(std::string_view parameters, bool alt) {
    const std::string_view keyField = fieldOf(parameters, 0, ';');
    const int keyCode = numberOr(fieldOf(keyField, 0, ':'), -1);
    if (keyCode < 0) {
        return;  // CSI u without a key: not input
    }
    const Modifiers modifiers = modifiersOf(fieldOf(parameters, 1, ';'));
    trackAlt(keyCode, modifiers.bits, modifiers.eventType);
    if (modifiers.eventType == KittyRelease) {
        return;
    }
    const int bits = modifiers.bits | (alt ? AltBit : 0);
    for (const kitty::KeypadKey& keypad : kitty::Keypad) {
        if (keypad.code == keyCode) {
            if (keypad.text != 0) {
                takeCharacterKey(keypad.text, 0, bits, {});
            } else {
                pushKey(specialKey(*keypad.special, bits));
            }
            return;
        }
    }
    if (keyCode >= kitty::KeypadZero && keyCode < kitty::KeypadZero + 10) {
        takeCharacterKey('0' + (keyCode - kitty::KeypadZero), 0, bits, {});
        return;
    }
    if (keyCode == kitty::KeypadEnter) {
        takeCharacterKey(kitty::Enter, 0, bits, {});
        return;
    }
    takeCharacterKey(keyCode, numberOr(fieldOf(keyField, 1, ':'), 0), bits,
                     fieldOf(parameters, 2, ';'));
}

// A key given by its code point (kitty, tmux extended keys): Esc, Enter, Tab, Backspace or a
// character key; `text` is kitty's associated-text field (code points separated by ':').
void KeyDecoder::takeCharacterKey(int keyCode, int shiftedCode, int modifiers,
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
            pushKey(shift ? specialKey(SpecialKey::ShiftTab, 0) : controlKey(Tab, alt));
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
            takeControl(*byte, false);
        }
    } else if (!text.empty()) {
        for (std::size_t index = 0;; ++index) {
            const std::string_view codePoint = fieldOf(text, index, ':');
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
