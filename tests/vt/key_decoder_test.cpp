/*
 * Feeds a KeyDecoder the bytes terminals send and checks the PC key codes, host events and
 * terminal replies it hands back. The tables share one parameterized body: feed a row at T0, let a
 * second pass, compare the drained keys. The tests after them take a decoder through several
 * steps, because partial sequences, open pastes, awaited answers and a held Alt are state that
 * outlives a single feed. Time enters only as an argument, so timeouts are tested to the
 * millisecond without sleeping. The last test replaces hand-picked input with random bytes and
 * checks only the form of the keys.
 */
#include "vt/key_decoder.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace mensurator {
namespace {

using namespace std::chrono_literals;
using Keys = std::vector<KeyPress>;
using scan::With;

// ESC is written \033 throughout: unlike \x1b it cannot swallow a digit or letter after it.

KeyPress ch(int code) {
    // Plain keys are strings of one byte. Taking an int lets the tables write code page values
    // such as 0x82 directly; the cast keeps the bit pattern where char is signed.
    return KeyPress(1, static_cast<char>(code));
}
KeyPress key(unsigned char scanCode) {
    // The result is two bytes, a NUL and then the scan code, the form isValidKey checks for below.
    return extendedKey(scanCode);
}
KeyPress fn(int number, With modifier = With::Nothing) {
    return extendedKey(scan::ofFunctionKey(number, modifier));
}
// Alt with a letter or a key of the digit row.
KeyPress alt(char c) {
    // ofLetter yields 0 for anything but a letter, and that sends the character on to the digit
    // row: 'l' takes the first branch, '1' and '-' the second.
    return extendedKey(scan::ofLetter(c) != 0 ? scan::ofLetter(c) : scan::ofAltDigitRow(c));
}

const KeyPress Up = key(scan::Up);
const KeyPress Down = key(scan::Down);
const KeyPress Left = key(scan::Left);
const KeyPress Right = key(scan::Right);
const KeyPress Home = key(scan::Home);
const KeyPress End = key(scan::End);
const KeyPress Ins = key(scan::Ins);
const KeyPress Del = key(scan::Del);
const KeyPress PgUp = key(scan::PgUp);
const KeyPress PgDn = key(scan::PgDn);
const KeyPress ShiftTab = key(scan::ShiftTab);
const KeyPress Enter = ch(EnterKey);
const KeyPress Esc = ch(EscKey);
const KeyPress Backspace = ch(BackspaceKey);
// LF has to differ from Enter's code: the same byte is swallowed behind a CR but is a key of its
// own when it comes alone.
const KeyPress CtrlJ = ch('\n');

const Clock::time_point T0{};

// Empties the key queue, so a second call in the same test sees only what was decoded since the
// first. Replies and host events have their own getters and stay where they are.
Keys drain(KeyDecoder& decoder) {
    Keys keys;
    while (std::optional<KeyPress> key = decoder.nextKey()) {
        keys.push_back(*key);
    }
    return keys;
}

// One table case: bytes a terminal sends, fed at once with any partial input resolved by the
// timeout, and the keys a PC would have given.
struct DecoderCase {
    // Becomes part of the test's name through caseName, so GoogleTest needs it to be alphanumeric
    // and unique within its suite.
    std::string name;
    // Built from a literal, a string ends at the first NUL, which is why the NUL row in the text
    // table constructs its byte with a count instead.
    std::string bytes;
    Keys keys;
    bool kitty = false;
    Charset encoding = Charset::Utf8;
    // Under this default a high character counts as Alt only where the charset leaves no typed
    // letter it could be; Always drops that condition.
    EightBitMeta eightBitMeta = EightBitMeta::WhereNoLetterLies;
};

// GoogleTest finds this overload by argument-dependent lookup. Printing the bytes escaped keeps
// raw control sequences out of the log, where they would act on the terminal showing it.
void PrintTo(const DecoderCase& c, std::ostream* out) {
    *out << c.name << " " << ::testing::PrintToString(c.bytes);
}

// Overwrites the mode and charset of the whole list, so a row passed through here can't choose its
// own; eightBitMeta is left as the row has it.
std::vector<DecoderCase> with(std::vector<DecoderCase> cases, bool kitty, Charset encoding) {
    for (DecoderCase& c : cases) {
        c.kitty = kitty;
        c.encoding = encoding;
    }
    return cases;
}

class Decodes : public ::testing::TestWithParam<DecoderCase> {};

// A second is far beyond the 40 ms Esc timeout, so whatever is still partial gets settled before
// the drain. Without expire, a row ending in a bare ESC O would compare an empty queue with Alt+O.
// Kitty mode is set before the feed because the bytes are decoded under the mode in force when
// they arrive.
TEST_P(Decodes, ToThePcKeys) {
    const DecoderCase& c = GetParam();
    KeyDecoder decoder(c.encoding, c.eightBitMeta);
    decoder.setKittyMode(c.kitty);
    decoder.feed(c.bytes, T0);
    decoder.expire(T0 + 1s);
    EXPECT_EQ(drain(decoder), c.keys) << "input " << ::testing::PrintToString(c.bytes);
}

// Replaces GoogleTest's running index, so a failing row is named in the output and can be picked
// with a filter.
std::string caseName(const ::testing::TestParamInfo<DecoderCase>& info) {
    return info.param.name;
}

// Legacy CSI, SS3 and Linux-console forms, plain and with xterm modifier parameters.
INSTANTIATE_TEST_SUITE_P(
    CursorAndFunctionKeys, Decodes,
    ::testing::ValuesIn(std::vector<DecoderCase>{
        {"CsiUp", "\033[A", {Up}},
        {"CsiDown", "\033[B", {Down}},
        {"CsiRight", "\033[C", {Right}},
        {"CsiLeft", "\033[D", {Left}},
        {"Ss3Up", "\033OA", {Up}},
        {"Ss3Left", "\033OD", {Left}},
        {"CsiHome", "\033[H", {Home}},
        {"CsiEnd", "\033[F", {End}},
        {"Ss3Home", "\033OH", {Home}},
        {"Ss3End", "\033OF", {End}},
        {"Vt220FindIsHome", "\033[1~", {Home}},
        {"RxvtHome", "\033[7~", {Home}},
        {"Vt220SelectIsEnd", "\033[4~", {End}},
        {"RxvtEnd", "\033[8~", {End}},
        {"Insert", "\033[2~", {Ins}},
        {"Delete", "\033[3~", {Del}},
        {"PageUp", "\033[5~", {PgUp}},
        {"PageDown", "\033[6~", {PgDn}},
        {"Ss3F1", "\033OP", {fn(1)}},
        {"Ss3F2", "\033OQ", {fn(2)}},
        {"Ss3F3", "\033OR", {fn(3)}},
        {"Ss3F4", "\033OS", {fn(4)}},
        {"OldXtermF1", "\033[11~", {fn(1)}},
        {"OldXtermF4", "\033[14~", {fn(4)}},
        {"F5", "\033[15~", {fn(5)}},
        {"F6", "\033[17~", {fn(6)}},
        {"F10", "\033[21~", {fn(10)}},
        {"F11", "\033[23~", {fn(11)}},
        {"F12", "\033[24~", {fn(12)}},
        {"LinuxConsoleF1", "\033[[A", {fn(1)}},
        {"LinuxConsoleF5", "\033[[E", {fn(5)}},
        {"CsiBackTab", "\033[Z", {ShiftTab}},
        {"LinuxConsoleBackTab", "\033\t", {ShiftTab}},
        // Modifiers: the PC code where the PC has one; an arrow without one is no PC key,
        // other keys give their plain code.
        {"ShiftUpIsNoPcKey", "\033[1;2A", {}},
        {"CtrlUpIsNoPcKey", "\033[1;5A", {}},
        {"AltDownIsNoPcKey", "\033[1;3B", {}},
        {"AltLeftIsNoPcKey", "\033[1;3D", {}},
        {"ShiftRightIsNoPcKey", "\033[1;2C", {}},
        {"CtrlLeft", "\033[1;5D", {key(scan::CtrlLeft)}},
        {"CtrlRight", "\033[1;5C", {key(scan::CtrlRight)}},
        {"CtrlShiftLeftIsCtrlLeft", "\033[1;6D", {key(scan::CtrlLeft)}},
        {"CtrlEnd", "\033[1;5F", {key(scan::CtrlEnd)}},
        {"CtrlHome", "\033[1;5H", {key(scan::CtrlHome)}},
        {"CtrlPageDown", "\033[6;5~", {key(scan::CtrlPgDn)}},
        {"CtrlPageUp", "\033[5;5~", {key(scan::CtrlPgUp)}},
        {"CtrlDeleteIsDelete", "\033[3;5~", {Del}},
        {"ShiftF1", "\033[1;2P", {fn(1, With::Shift)}},
        {"CtrlF1", "\033[1;5P", {fn(1, With::Ctrl)}},
        {"AltF1", "\033[1;3P", {fn(1, With::Alt)}},
        {"AltCtrlF1IsAltF1", "\033[1;7P", {fn(1, With::Alt)}},
        {"ShiftF10", "\033[21;2~", {fn(10, With::Shift)}},
        {"ShiftF5", "\033[15;2~", {fn(5, With::Shift)}},
        {"ShiftF11", "\033[23;2~", {fn(11, With::Shift)}},
        {"CtrlF12", "\033[24;5~", {fn(12, With::Ctrl)}},
        {"AltF11", "\033[23;3~", {fn(11, With::Alt)}},
        {"ModifiersAfterSs3ShiftF1", "\033O2P", {fn(1, With::Shift)}},
        {"ModifiersAfterSs3CtrlLeft", "\033O5D", {key(scan::CtrlLeft)}},
        {"ModifiersAfterSs3ShiftUpIsNoPcKey", "\033O2A", {}},
        // Linux console and rxvt Shift+F3-F10; rxvt modified arrows and Ctrl+tilde keys.
        {"LinuxConsoleShiftF3", "\033[25~", {fn(3, With::Shift)}},
        {"LinuxConsoleShiftF10", "\033[34~", {fn(10, With::Shift)}},
        {"RxvtShiftUpIsNoPcKey", "\033[a", {}},
        {"RxvtCtrlUpIsNoPcKey", "\033Oa", {}},
        {"RxvtCtrlLeft", "\033Od", {key(scan::CtrlLeft)}},
        {"RxvtCtrlF1", "\033[11^", {fn(1, With::Ctrl)}},
        // Keypad in application mode.
        {"KeypadEnter", "\033OM", {Enter}},
        {"KeypadZero", "\033Op", {ch('0')}},
        {"KeypadNine", "\033Oy", {ch('9')}},
        {"KeypadPoint", "\033On", {ch('.')}},
        {"KeypadMinus", "\033Om", {ch('-')}},
    }),
    caseName);

// ESC and the byte behind it arrive in one feed and form one chord, so a chord without a PC code
// gives nothing at all, not Esc followed by the key. Raw meta is the letter plus 0x80: 0xEC is
// 0x6C, 'l'. Such a byte can also open a three-byte UTF-8 character, so it turns into Alt only
// when no continuation byte follows, at the timeout for the lone \xec and at the x for \xe1x.
INSTANTIATE_TEST_SUITE_P(
    AltAsEscPrefix, Decodes,
    ::testing::ValuesIn(std::vector<DecoderCase>{
        // Either case; the hotkeys L A V C W T S N M.
        {"AltL", "\033l", {alt('l')}},
        {"AltShiftL", "\033L", {alt('l')}},
        {"AltA", "\033a", {alt('a')}},
        {"AltV", "\033v", {alt('v')}},
        {"AltC", "\033c", {alt('c')}},
        {"AltW", "\033w", {alt('w')}},
        {"AltT", "\033t", {alt('t')}},
        {"AltS", "\033s", {alt('s')}},
        {"AltN", "\033n", {alt('n')}},
        {"AltM", "\033m", {alt('m')}},
        {"AltQ", "\033q", {alt('q')}},
        {"AltZ", "\033z", {alt('z')}},
        {"AltOne", "\0331", {alt('1')}},
        {"AltNine", "\0339", {alt('9')}},
        {"AltZero", "\0330", {alt('0')}},
        {"AltMinus", "\033-", {alt('-')}},
        {"AltEquals", "\033=", {alt('=')}},
        // Alt with keys the PC gives no code for: nothing.
        {"AltSemicolonIsNoKey", "\033;", {}},
        {"AltEnterIsNoKey", "\033\r", {}},
        {"AltBackspaceIsNoKey", "\033\x7f", {}},
        {"AltCtrlLIsNoKey", "\033\f", {}},
        {"AltEscIsNoKey", "\033\033", {}},
        {"AltBracketIsNoKey", "\033[", {}},
        {"AltAccentedLetterIsNoKey", "\033\xc3\xa9", {}},
        // At the timeout ESC O is Alt+Shift+O; ESC ESC before a sequence is Alt with it.
        {"EscOAtTheTimeoutIsAltShiftO", "\033O", {alt('o')}},
        {"RxvtAltUpIsNoPcKey", "\033\033[A", {}},
        {"RxvtAltF1", "\033\033OP", {fn(1, With::Alt)}},
        // xterm's raw 8-bit meta, which no UTF-8 character begins with.
        {"RawMetaL", "\xec", {alt('l')}},
        {"RawMetaBeforeText", "\xe1x", {alt('a'), ch('x')}},
    }),
    caseName);

// In the C locale no typed letter lies above 0x7F: such a character is xterm's 8-bit meta.
INSTANTIATE_TEST_SUITE_P(EightBitMetaInTheCLocale, Decodes,
                         ::testing::ValuesIn(with(
                             {
                                 {"Utf8EncodedMetaL", "\xc3\xac", {alt('l')}},
                                 {"Utf8EncodedMetaA", "\xc3\xa1", {alt('a')}},
                                 {"Utf8EncodedMetaShiftL", "\xc3\x8c", {alt('l')}},
                                 {"Utf8EncodedMetaZ", "\xc3\xba", {alt('z')}},
                                 // The price: é (U+00E9) counts as Alt+I.
                                 {"EAcuteIsMetaI", "\xc3\xa9", {alt('i')}},
                                 {"RawMetaL", "\xec", {alt('l')}},
                                 {"RawMetaBeforeText", "\xe1x", {alt('a'), ch('x')}},
                             },
                             false, Charset::Ascii)),
                         caseName);

// Applies EightBitMeta::Always and tags the names with the charset. The tag is needed because both
// lists have a UUmlautStaysALetter row and end up in one suite, where equal names are not allowed.
std::vector<DecoderCase> insideMultiplexer(std::vector<DecoderCase> cases, Charset encoding) {
    for (DecoderCase& c : cases) {
        c.encoding = encoding;
        c.eightBitMeta = EightBitMeta::Always;
        c.name += encoding == Charset::Utf8 ? "InUtf8" : "InLatin1";
    }
    return cases;
}

// Meta adds 0x80 to the letter's code: U+00F3 less 0x80 is 0x73, 's', and U+00D3 gives 0x53, 'S',
// which is the same Alt key. U+00E0 and U+00FC would give 0x60 and 0x7C, which are no letters, so
// they are kept as text.
std::vector<DecoderCase> metaInsideMultiplexers() {
    std::vector<DecoderCase> cases = insideMultiplexer(
        {
            {"Utf8EncodedMetaS", "\xc3\xb3", {alt('s')}},
            {"Utf8EncodedMetaShiftS", "\xc3\x93", {alt('s')}},
            {"Utf8EncodedMetaL", "\xc3\xac", {alt('l')}},
            {"Utf8EncodedMetaA", "\xc3\xa1", {alt('a')}},
            {"Utf8EncodedMetaZ", "\xc3\xba", {alt('z')}},
            // Letters outside the meta range stay letters: U+00E0 and U+00FC.
            {"AGraveStaysALetter", "\xc3\xa0", {ch(0x85)}},
            {"UUmlautStaysALetter", "\xc3\xbc", {ch(0x81)}},
            {"EscPrefixedAltStillAlt", "\033s", {alt('s')}},
        },
        Charset::Utf8);
    // In Latin-1 the same characters are single bytes, so the meta rule has to hold for the raw
    // byte as well as for the decoded UTF-8 character above.
    const std::vector<DecoderCase> latin1 = insideMultiplexer(
        {
            {"RawMetaS", "\xf3", {alt('s')}},
            {"RawMetaShiftS", "\xd3", {alt('s')}},
            {"UUmlautStaysALetter", "\xfc", {ch(0x81)}},
        },
        Charset::Latin1);
    cases.insert(cases.end(), latin1.begin(), latin1.end());
    return cases;
}

// Inside tmux or screen (TERM screen* or tmux*) xterm cannot be asked for ESC-prefixed Alt:
// the 8-bit meta letters it sends are Alt with the letter whatever the charset.
INSTANTIATE_TEST_SUITE_P(EightBitMetaInsideMultiplexers, Decodes,
                         ::testing::ValuesIn(metaInsideMultiplexers()), caseName);

// A UTF-8 terminal types accented letters as themselves: no guessing at meta.
INSTANTIATE_TEST_SUITE_P(AccentedLettersInUtf8, Decodes,
                         ::testing::ValuesIn(std::vector<DecoderCase>{
                             {"AAcute", "\xc3\xa1", {ch(0xA0)}},
                             {"IGraveIsNotAltL", "\xc3\xac", {ch(0x8D)}},
                             {"EAcute", "\xc3\xa9", {ch(0x82)}},
                             {"CapitalEAcute", "\xc3\x89", {ch(0x90)}},
                             {"CapitalIGraveIsNotInTheCodePage", "\xc3\x8c", {}},
                             {"EightBitCsiInUtf8IsCsi",
                              "\xc2\x9b"
                              "B",
                              {Down}},
                         }),
                         caseName);

// Bytes 0x80 to 0x9F are controls here, not letters: 0x9B opens a CSI sequence and 0x85 is dropped
// without taking the A behind it along. Those literals are split because A is a hex digit, and
// \x85A would be read as one escape.
INSTANTIATE_TEST_SUITE_P(Latin1Letters, Decodes,
                         ::testing::ValuesIn(with(
                             {
                                 {"AAcute", "\xe1", {ch(0xA0)}},
                                 {"IGraveIsNotAltL", "\xec", {ch(0x8D)}},
                                 {"Pound", "\xa3", {ch(0x9C)}},
                                 {"OneHalf", "\xbd", {ch(0xAB)}},
                                 {"CurrencySignIsNotInTheCodePage", "\xa4", {}},
                                 {"C1ByteIsNoKey",
                                  "\x85"
                                  "A",
                                  {ch('A')}},
                                 // A terminal set to send 8-bit controls: CSI A is Up.
                                 {"EightBitCsiIsCsi",
                                  "\x9b"
                                  "A",
                                  {Up}},
                                 {"AltAAcuteIsNoKey", "\033\xe1", {}},
                             },
                             false, Charset::Latin1)),
                         caseName);

// The same byte means different characters in the two charsets: 0xA4 is the euro here and the
// currency sign in Latin-1, 0xBD is œ here and one half there. Only the one half has a code in the
// code page, so reading 0xBD as Latin-1 would wrongly give 0xAB.
INSTANTIATE_TEST_SUITE_P(Latin9Letters, Decodes,
                         ::testing::ValuesIn(with(
                             {
                                 {"EAcute", "\xe9", {ch(0x82)}},
                                 {"EuroIsNotInTheCodePage", "\xa4", {}},
                                 {"OeWhereLatin1HasOneHalf", "\xbd", {}},
                             },
                             false, Charset::Latin9)),
                         caseName);

// The modifier field is one more than a bit mask with Shift 1, Alt 2, Ctrl 4 and Caps Lock 64, so
// 5 is Ctrl, 4 is Shift with Alt, and 65 is Caps Lock alone. A number after the colon is the
// event: 2 repeats the key, 3 releases it and yields nothing. Ctrl keeps the low five bits of the
// character: 99 becomes 3, 91 becomes 27, which is Esc, and 104 becomes 8, Backspace. For 64 the
// result is 0, which can't be a key because NUL opens the two-byte form.
INSTANTIATE_TEST_SUITE_P(KittyKeyboardProtocol, Decodes,
                         ::testing::ValuesIn(with(
                             {
                                 {"Esc", "\033[27u", {Esc}},
                                 {"Enter", "\033[13u", {Enter}},
                                 {"Backspace", "\033[127u", {Backspace}},
                                 {"Tab", "\033[9u", {ch('\t')}},
                                 {"ShiftTab", "\033[9;2u", {ShiftTab}},
                                 {"CtrlEnterIsCtrlJ", "\033[13;5u", {CtrlJ}},
                                 {"AltL", "\033[108;3u", {alt('l')}},
                                 {"AltShiftL", "\033[108;4u", {alt('l')}},
                                 {"AltOne", "\033[49;3u", {alt('1')}},
                                 // Ctrl+C, Ctrl+Z, Ctrl+\ as their bytes: job control.
                                 {"CtrlCAsItsByte", "\033[99;5u", {ch(3)}},
                                 {"CtrlZAsItsByte", "\033[122;5u", {ch(26)}},
                                 {"CtrlBackslashAsItsByte", "\033[92;5u", {ch(28)}},
                                 {"CtrlBackslashRepeat", "\033[92;5:2u", {ch(28)}},
                                 {"CtrlBackslashRelease", "\033[92;5:3u", {}},
                                 {"TmuxExtendedCtrlBackslash", "\033[27;5;92~", {ch(28)}},
                                 {"CtrlBracketIsEsc", "\033[91;5u", {Esc}},
                                 {"CtrlCloseBracket", "\033[93;5u", {ch(29)}},
                                 {"CtrlH", "\033[104;5u", {Backspace}},
                                 {"CtrlAtIsNulSoNoKey", "\033[64;5u", {}},
                                 {"CtrlOneHasNoControlByte", "\033[49;5u", {}},
                                 {"TextOfA", "\033[97;1;97u", {ch('a')}},
                                 {"ShiftAWithText", "\033[97;2;65u", {ch('A')}},
                                 {"ShiftAWithoutText", "\033[97;2u", {ch('A')}},
                                 {"ShiftedAlternateKey", "\033[49:33;2u", {ch('!')}},
                                 {"EmptyModifierField", "\033[97;;97u", {ch('a')}},
                                 {"CapsLockBitIgnored", "\033[97;65;97u", {ch('a')}},
                                 {"RepeatIsAPress", "\033[97;1:2;97u", {ch('a')}},
                                 {"ReleaseIsNoKey", "\033[97;1:3u", {}},
                                 {"AccentedTextStaysText", "\033[233;1;233u", {ch(0x82)}},
                                 {"AltEscIsNoKey", "\033[27;3u", {}},
                                 {"AltUpIsNoPcKey", "\033[1;3A", {}},
                                 {"UpReleaseIsNoKey", "\033[1;1:3A", {}},
                                 {"LeftAltPressIsNoKey", "\033[57443;3u", {}},
                                 {"LeftAltReleaseIsNoKey", "\033[57443;1:3u", {}},
                                 {"CapsLockKeyIsNoKey", "\033[57358u", {}},
                                 {"F13IsNoPcKey", "\033[57376u", {}},
                                 {"KeypadZero", "\033[57399u", {ch('0')}},
                                 {"KeypadNine", "\033[57408u", {ch('9')}},
                                 {"KeypadDecimal", "\033[57409u", {ch('.')}},
                                 {"KeypadEnter", "\033[57414u", {Enter}},
                                 {"KeypadUp", "\033[57419u", {Up}},
                                 {"KeypadCtrlLeft", "\033[57417;5u", {key(scan::CtrlLeft)}},
                                 {"KeypadAltUpIsNoPcKey", "\033[57419;3u", {}},
                                 {"KeypadBeginIsNoPcKey", "\033[57427u", {}},
                                 {"F3AsTilde", "\033[13~", {fn(3)}},
                                 {"TmuxExtendedAltL", "\033[27;3;108~", {alt('l')}},
                             },
                             true, Charset::Utf8)),
                         caseName);

// A bad lead byte must not take its neighbour with it: 0xC3 needs a continuation byte, '(' is
// none, so 0xC3 goes and '(' is typed. It isn't taken for Alt+C either, although 0xC3 less 0x80 is
// 'C'. 0xC0 0xAF would be an overlong slash and gives nothing. Characters that decode well but
// have no code in the code page are dropped whole, so no stray bytes of them reach the program.
INSTANTIATE_TEST_SUITE_P(
    TextAndControlBytes, Decodes,
    ::testing::ValuesIn(std::vector<DecoderCase>{
        {"Letter", "a", {ch('a')}},
        {"Number", "12.5", {ch('1'), ch('2'), ch('.'), ch('5')}},
        {"DeleteIsBackspace", "\x7f", {Backspace}},
        {"BackspaceByte", "\b", {Backspace}},
        {"CarriageReturnIsEnter", "\r", {Enter}},
        {"CrLfIsOneEnter", "\r\n", {Enter}},
        {"TwoCarriageReturnsAreTwoEnters", "\r\r", {Enter, Enter}},
        {"LineFeedIsCtrlJ", "\n", {CtrlJ}},
        {"Tab", "\t", {ch('\t')}},
        {"CtrlAAndCtrlC", "\x01\x03", {ch(1), ch(3)}},
        {"CtrlZCtrlBackslashCtrlCloseBracket", "\x1a\x1c\x1d", {ch(26), ch(28), ch(29)}},
        {"NulIsNoKey", std::string(1, '\0'), {}},
        {"CtrlLIsNoKey", "\f", {}},
        {"UUmlaut", "\xc3\xbc", {ch(0x81)}},
        {"Pound", "\xc2\xa3", {ch(0x9C)}},
        {"SuperscriptTwo", "\xc2\xb2", {ch(0xFD)}},
        {"LightShade", "\xe2\x96\x91", {ch(0xB0)}},
        {"EuroIsNotInTheCodePage", "\xe2\x82\xac", {}},
        {"ArrowGlyphIsNeverTypedText", "\xe2\x86\x90", {}},  // its byte would be Esc
        {"Emoji", "\xf0\x9f\x98\x80", {}},
        {"BrokenUtf8DropsOnlyTheBadByte", "\xc3(", {ch('(')}},
        {"StrayBytes", "\x80\xbf\xfe", {}},
        {"OverlongUtf8", "\xc0\xaf", {}},
    }),
    caseName);

// A hundred parameter digits, more than the decoder accepts as a sequence. It still has to follow
// them up to the final A, or the remaining digits would come out as typed text.
const std::string OverlongCsi = "\033[" + std::string(100, '1') + "A";

// The z is a probe: if it arrives alone, the decoder stopped exactly at the sequence's final byte,
// neither leaking parameters nor eating text. A control byte inside a CSI ends it early and counts
// as a key itself, hence the 1 before the z. CSI with final R is a cursor report, while F3 comes
// as SS3 R, so a reply from the terminal can't press F3. With two SS3 fields the modifier is the
// second: 1;5P is Ctrl+F1.
INSTANTIATE_TEST_SUITE_P(
    UnknownAndBrokenSequencesAreSwallowed, Decodes,
    ::testing::ValuesIn(std::vector<DecoderCase>{
        {"UnknownTildeNumber", "\033[99~z", {ch('z')}},
        {"UnknownFinal", "\033[1;2;3;4Xz", {ch('z')}},
        {"SecondaryDeviceAttributes", "\033[>1;2cz", {ch('z')}},
        {"MouseReport", "\033[<0;10;20Mz", {ch('z')}},
        {"CursorReportIsNeverF3", "\033[12;40Rz", {ch('z')}},
        {"Intermediate", "\033[2$~z", {ch('z')}},
        {"FocusIn", "\033[Iz", {ch('z')}},
        {"Ss3UnknownFinal", "\033O~z", {ch('z')}},
        {"LinuxConsoleUnknownLetter", "\033[[Zz", {ch('z')}},
        {"OverlongSs3SkippedWhole", "\033O" + std::string(12, '9') + "Az", {ch('z')}},
        {"OverlongSs3CutOff", "\033O" + std::string(9, '9'), {}},
        {"Ss3WithTwoFields", "\033O1;5Pz", {fn(1, With::Ctrl), ch('z')}},
        {"CsiCutShortByAControlByte", "\033[12\x01z", {ch(1), ch('z')}},
        {"OverlongCsiSkippedWhole", OverlongCsi + "z", {ch('z')}},
        {"OverlongCsiCutOff", OverlongCsi.substr(0, 80), {}},
    }),
    caseName);

// Ctrl+L is the terminal's to repaint; the program never sees it.
TEST(KeyDecoder, CtrlLAsksForARepaint) {
    // Ctrl+L comes in three spellings: the form feed byte, the Kitty form and the one tmux uses,
    // where 108 is 'l' and 5 is Ctrl. The a and b around it show that neighbouring keys keep their
    // place.
    for (const auto& [bytes, kitty] : std::vector<std::pair<std::string, bool>>{
             {"a\fb", false}, {"a\033[108;5ub", true}, {"a\033[27;5;108~b", true}}) {
        KeyDecoder decoder;
        decoder.setKittyMode(kitty);
        decoder.feed(bytes, T0);
        EXPECT_EQ(drain(decoder), (Keys{ch('a'), ch('b')})) << ::testing::PrintToString(bytes);
        EXPECT_EQ(decoder.nextHostEvent(), HostEvent::Repaint);
        EXPECT_EQ(decoder.nextHostEvent(), std::nullopt);
    }
    KeyDecoder decoder;
    // Requests not yet read are merged, so holding Ctrl+L down doesn't pile up repaints.
    decoder.feed("\f\f\033[200~\f\033[201~", T0);
    EXPECT_EQ(decoder.nextHostEvent(), HostEvent::Repaint) << "two presses, one repaint";
    EXPECT_EQ(decoder.nextHostEvent(), std::nullopt) << "a pasted form feed is no key";
}

// Only an LF right behind a CR is the same Enter; Ctrl+J pressed later is a key of its own.
TEST(KeyDecoder, LineFeedLongAfterCarriageReturnIsCtrlJ) {
    KeyDecoder decoder;
    decoder.feed("\r", T0);
    // One second is outside the short span in which an LF counts as the second half of a line
    // ending; 5 ms, tried below, is inside it. The decoder must remember the time of the CR for
    // this, not just the previous byte.
    decoder.feed("\n", T0 + 1s);
    EXPECT_EQ(drain(decoder), (Keys{Enter, CtrlJ}));
    decoder.feed("\r", T0 + 2s);
    decoder.feed("\n", T0 + 2s + 5ms);
    EXPECT_EQ(drain(decoder), Keys{Enter}) << "a CR LF split over two reads is still one Enter";
}

// Inside a paste a high byte is text or nothing, never Alt with a letter, in every charset.
TEST(KeyDecoder, HighByteInAPasteIsNeverAlt) {
    struct Paste {
        Charset encoding;
        std::string text;
        Keys keys;
    };
    // The last two rows are the ones that differ most from typing: typed in the C locale, the
    // bytes C3 AC are Alt+L, but pasted they are ì, code 0x8D. In the first two, 0xEC has no
    // continuation byte and is dropped. The literals are split because \xec2 would be read as a
    // single escape.
    const std::vector<Paste> pastes = {
        {Charset::Utf8,
         "1\xec"
         "2",
         {ch('1'), ch('2')}},
        {Charset::Ascii,
         "1\xec"
         "2",
         {ch('1'), ch('2')}},
        {Charset::Ascii, "\xc3\xac", {ch(0x8D)}},
        {Charset::Latin1, "\xec", {ch(0x8D)}},
    };
    // A new decoder for each row keeps one paste's state out of the next. Both markers and the
    // text go in as one feed, so no timeout takes part.
    for (const Paste& paste : pastes) {
        KeyDecoder decoder(paste.encoding);
        decoder.feed("\033[200~" + paste.text + "\033[201~", T0);
        EXPECT_EQ(drain(decoder), paste.keys) << ::testing::PrintToString(paste.text);
    }
    // Nor inside a multiplexer, where typed meta letters are Alt.
    for (const Paste& paste : pastes) {
        // The expected keys are the same table on purpose: an open paste outranks
        // EightBitMeta::Always.
        KeyDecoder decoder(paste.encoding, EightBitMeta::Always);
        decoder.feed("\033[200~" + paste.text + "\033[201~", T0);
        EXPECT_EQ(drain(decoder), paste.keys) << ::testing::PrintToString(paste.text);
    }
}

TEST(KeyDecoder, LoneEscResolvesAfterTimeout) {
    KeyDecoder decoder;
    decoder.feed("\033", T0);
    // The 40 ms are EscTimeout, counted from the time given to feed.
    EXPECT_EQ(decoder.deadline(), T0 + 40ms);
    EXPECT_TRUE(decoder.hasDeadline());
    // A call before the deadline must change nothing, so a caller that wakes early can't cut a
    // sequence in two. At the deadline itself the byte is settled, as the tests that expire at
    // exactly EscTimeout show.
    decoder.expire(T0 + 39ms);
    EXPECT_EQ(drain(decoder), Keys{});
    decoder.expire(T0 + 41ms);
    EXPECT_EQ(drain(decoder), Keys{Esc});
    // With nothing pending there must be no deadline left, or a caller that sleeps until it would
    // keep waking for nothing.
    EXPECT_EQ(decoder.deadline(), std::nullopt);
    EXPECT_FALSE(decoder.hasDeadline());
}

TEST(KeyDecoder, SplitSequencesWithinTheTimeout) {
    KeyDecoder decoder;
    decoder.feed("\033", T0);
    decoder.feed("[", T0 + 10ms);
    // The second byte came at 10 ms, so the 40 ms start again there and end at 50.
    EXPECT_EQ(decoder.deadline(), T0 + 50ms) << "measured from the last byte";
    // 45 ms is past the first byte's own deadline of 40 but before the renewed one of 50, so the
    // pending ESC [ has to survive this call for the A to complete Up.
    decoder.expire(T0 + 45ms);
    decoder.feed("A", T0 + 45ms);
    EXPECT_EQ(drain(decoder), Keys{Up});
    // ESC and a letter 41 ms apart are two keys even if nobody called expire in between.
    decoder.feed("\033", T0 + 100ms);
    // feed compares its time with the pending deadline before it looks at the new byte: 141 is
    // past 140, so the ESC is settled first. Joining them regardless would turn two separate keys
    // into Alt+L.
    decoder.feed("l", T0 + 141ms);
    EXPECT_EQ(drain(decoder), (Keys{Esc, ch('l')}));
    // A UTF-8 character cut in two waits for its second byte.
    decoder.feed("\xc3", T0 + 200ms);
    // The two bytes are U+00FC, ü, with code 0x81. The second comes 10 ms after the first, within
    // the timeout.
    decoder.feed("\xbc", T0 + 210ms);
    EXPECT_EQ(drain(decoder), Keys{ch(0x81)});
}

TEST(KeyDecoder, PasteIsTextOnly) {
    KeyDecoder decoder;
    // Within the paste the line ending and the tab give no keys, the ESC before l is dropped while
    // the l stays, and the Up sequence disappears whole, without leaving [ or A as text. The last
    // ESC is the first byte of the end marker, cut off by the read.
    decoder.feed("\033[200~12\r\n\033l\t.5\xc3\xa1\033[A\033", T0);
    // The marker must be recognised across the two feeds; the CR behind it is then outside the
    // paste and is Enter again, where the pasted one was not.
    decoder.feed("[201~\r", T0 + 5ms);
    EXPECT_EQ(drain(decoder), (Keys{ch('1'), ch('2'), ch('l'), ch('.'), ch('5'), ch(0xA0), Enter}));
    // A lone ESC inside a paste is dropped, not an Esc key.
    decoder.feed("\033[200~\033", T0 + 10ms);
    decoder.expire(T0 + 100ms);
    decoder.feed("x\033[201~", T0 + 100ms);
    EXPECT_EQ(drain(decoder), Keys{ch('x')});
}

TEST(KeyDecoder, PasteWithoutItsEndStopsWhenTheInputGoesQuiet) {
    KeyDecoder decoder;
    decoder.feed("\033[200~12", T0);
    // An open paste has a deadline of its own although no sequence is partial, since the closing
    // marker may be lost.
    EXPECT_EQ(decoder.deadline(), T0 + KeyDecoder::PasteTimeout);
    EXPECT_TRUE(decoder.hasDeadline());
    decoder.expire(T0 + KeyDecoder::PasteTimeout - 1ms);
    // Fresh text restarts the paste's timer, so the next expiry is counted from 400 ms and not
    // from the opening marker.
    decoder.feed("3", T0 + 400ms);
    decoder.expire(T0 + 400ms + KeyDecoder::PasteTimeout);
    EXPECT_EQ(decoder.deadline(), std::nullopt);
    EXPECT_FALSE(decoder.hasDeadline());
    // Enter and Esc are the proof that the paste is over: inside one, a CR and a lone ESC give no
    // key, and a paste that never ended would leave both keys dead.
    decoder.feed("\r", T0 + 1s);
    decoder.feed("\033", T0 + 2s);
    decoder.expire(T0 + 2s + KeyDecoder::EscTimeout);
    EXPECT_EQ(drain(decoder), (Keys{ch('1'), ch('2'), ch('3'), Enter, Esc}));
}

TEST(KeyDecoder, RepliesInEightBitControlsAreReplies) {
    using Kind = TerminalReply::Kind;
    for (const Charset charset : {Charset::Utf8, Charset::Latin1, Charset::Ascii}) {
        KeyDecoder decoder(charset);
        // 0x9B stands for ESC [ in one byte. It is no valid start of a UTF-8 character, yet it
        // must open a sequence there too, or the digits of the answer would be typed as text.
        decoder.feed("\x9b?62;22c", T0);
        if (charset == Charset::Utf8) {
            // C2 9B is the same control encoded as UTF-8. It is tried only in that charset, since
            // in Latin-1 C2 is a letter by itself.
            decoder.feed("\xc2\x9b?63c", T0);
        }
        EXPECT_EQ(drain(decoder), Keys{}) << "no key typed";
        // Only the first parameter is kept: of 62;22 the reply holds 62. The last field, used for
        // a mode number, stays 0.
        EXPECT_EQ(decoder.nextReply(), (TerminalReply{Kind::DeviceAttributes, 62, 0}));
        if (charset == Charset::Utf8) {
            EXPECT_EQ(decoder.nextReply(), (TerminalReply{Kind::DeviceAttributes, 63, 0}));
        }
    }
}

TEST(KeyDecoder, RepliesToStartupQueries) {
    KeyDecoder decoder;
    // The question mark is what makes these answers: \033[27u is the Esc key, \033[?27u reports
    // flags. The a and b lie before and between the replies to show that the key queue is not
    // disturbed.
    decoder.feed("a\033[?27u\033[?2026;2$yb\033[?64;1;2;6c", T0);
    EXPECT_EQ(drain(decoder), (Keys{ch('a'), ch('b')}));
    using Kind = TerminalReply::Kind;
    EXPECT_EQ(decoder.nextReply(), (TerminalReply{Kind::KittyFlags, 27, 0}));
    // The two fields are stored the other way round than they are sent: the terminal gives mode
    // 2026 and then its setting 2, the reply holds the setting first.
    EXPECT_EQ(decoder.nextReply(), (TerminalReply{Kind::ModeReport, 2, 2026}));
    EXPECT_EQ(decoder.nextReply(), (TerminalReply{Kind::DeviceAttributes, 64, 0}));
    EXPECT_EQ(decoder.nextReply(), std::nullopt);
}

// While an answer is awaited, an answer split anywhere (after its ESC, say) by more than the
// Esc timeout is still an answer; a lone ESC becomes the Esc key once the answer is due.
struct SplitAnswerCase {
    const char* what;
    std::vector<std::string> pieces;  // fed 45 ms apart
    // Compared 45 ms after the last piece, well before the answer is due; keysAtDue then holds
    // only what the due time itself releases.
    Keys keysBeforeDue;
    Keys keysAtDue;
    int replies;
};

TEST(KeyDecoder, AnAnswerAwaitedIsWaitedForWhereverItIsSplit) {
    using Kind = TerminalReply::Kind;
    // An ESC directly before an answer comes out as the Esc key, not as Alt. An ESC behind the
    // answer is still held until the due time, so receiving a reply does not by itself end the
    // waiting.
    const std::vector<SplitAnswerCase> cases = {
        {"after its ESC", {"\033", "[?62;22c"}, {}, {}, 1},
        {"after its CSI", {"\033[", "?62;22c"}, {}, {}, 1},
        {"in its parameters", {"\033[?6", "2;2", "2c"}, {}, {}, 1},
        {"the Esc key, then the answer", {"\033", "\033[?62;22c"}, {Esc}, {}, 1},
        {"the Esc key and the answer at once", {"\033\033[?62;22c"}, {Esc}, {}, 1},
        {"the answer, then the Esc key", {"\033[?62;22c\033"}, {}, {Esc}, 1},
        {"no answer: the Esc key once it is due", {"\033"}, {}, {Esc}, 0},
    };
    for (const SplitAnswerCase& c : cases) {
        KeyDecoder decoder;
        const auto due = T0 + 1s;
        // Until this time a partial sequence is kept beyond the 40 ms; the pieces need at most 135
        // ms, far less than the second allowed.
        decoder.awaitAnswerUntil(due);
        auto at = T0;
        for (const std::string& piece : c.pieces) {
            // Expiring before each feed, at the piece's own time, gives the decoder every chance
            // to settle the previous piece too soon: the gap of 45 ms is longer than the Esc
            // timeout.
            decoder.expire(at);
            decoder.feed(piece, at);
            at += 45ms;
        }
        decoder.expire(at);
        EXPECT_EQ(drain(decoder), c.keysBeforeDue) << c.what;
        // Exactly at the due time the wait is over, and a lone ESC still pending becomes a key.
        decoder.expire(due);
        EXPECT_EQ(drain(decoder), c.keysAtDue) << c.what;
        int replies = 0;
        // Each reply taken is checked and counted, so a split answer that was reported twice, or
        // not at all, shows up in the count.
        while (const auto reply = decoder.nextReply()) {
            EXPECT_EQ(*reply, (TerminalReply{Kind::DeviceAttributes, 62, 0})) << c.what;
            ++replies;
        }
        EXPECT_EQ(replies, c.replies) << c.what;
    }
}

TEST(KeyDecoder, WithNoAnswerAwaitedALoneEscIsTheEscKeyAfterTheTimeout) {
    KeyDecoder decoder;
    // nullopt stands for no answer expected and leaves the plain Esc timeout in force.
    decoder.awaitAnswerUntil(std::nullopt);
    decoder.feed("\033", T0);
    EXPECT_EQ(decoder.deadline(), T0 + KeyDecoder::EscTimeout);
    decoder.expire(T0 + KeyDecoder::EscTimeout);
    EXPECT_EQ(drain(decoder), Keys{Esc});
    // An answer due before the usual timeout changes nothing either.
    decoder.awaitAnswerUntil(T0 + 1s);
    // The later of the two limits wins: the answer is due at 1000 ms, the ESC times out at 990
    // plus 40, so the deadline is 1030 and the key isn't settled early.
    decoder.feed("\033", T0 + 990ms);
    EXPECT_EQ(decoder.deadline(), T0 + 990ms + KeyDecoder::EscTimeout);
}

TEST(KeyDecoder, AltHeldFromKittyEvents) {
    struct Step {
        std::string bytes;
        bool held;
    };
    // The steps run on one decoder, so their order matters. The two Alt keys have to be tracked
    // one by one: the release of the left and the later release of the right carry the same
    // modifier 3, yet Alt is held after the first and not after the second. The modifier bits
    // alone can't decide a press either, since an older terminal sends 1 with it. They do serve to
    // clear a stale state: a letter arriving with modifier 1 shows that Alt is up.
    const std::vector<Step> steps = {
        {"\033[57453;1u", false},    // AltGr (ISO level 3 shift) down is no Alt
        {"\033[113;1;64u", false},   // the @ it types on a German keyboard
        {"\033[57453;1:3u", false},  // AltGr up
        {"\033[57443;3u", true},     // left Alt down (bits show the state after the event)
        {"\033[108;3u", true},       // Alt+L
        {"\033[108;3:3u", true},     // L up
        {"\033[57443;1:3u", false},  // left Alt up
        {"\033[57443;1u", true},     // older terminals: bits show the state before the event
        {"\033[57449;3u", true},     // right Alt too
        {"\033[57443;3:3u", true},   // left up, right still down
        {"\033[57449;3:3u", false},
        {"\033[57449;3u", true},
        {"\033[O", false},  // focus out: the release may never come
        {"\033[57443;3u", true},
        {"\033[97;1;97u", false},  // a key without Alt: the release was lost
    };
    KeyDecoder decoder;
    decoder.setKittyMode(true);
    for (const Step& step : steps) {
        decoder.feed(step.bytes, T0);
        EXPECT_EQ(decoder.altHeld(), step.held) << ::testing::PrintToString(step.bytes);
    }
    decoder.feed("\033[57443;3u", T0);
    // Leaving the mode has to forget a held Alt, because no release event will come to clear it.
    decoder.setKittyMode(false);
    EXPECT_FALSE(decoder.altHeld());
    decoder.feed("\033[57443;3u", T0);
    EXPECT_FALSE(decoder.altHeld()) << "without the protocol nothing tells when Alt goes up";
}

TEST(KeyDecoder, KeyQueueIsBounded) {
    KeyDecoder decoder;
    // Far more keys than the queue holds: the surplus must be dropped without growing the queue or
    // failing.
    decoder.feed(std::string(10000, 'x'), T0);
    EXPECT_EQ(drain(decoder).size(), KeyDecoder::MaxQueuedKeys);
}

// The extended keys of the PC's set, less Ctrl+PrtSc, which no terminal sends.
bool isValidKey(const KeyPress& key) {
    // Built once, on the first call, because the random test asks for each of its keys.
    static const std::set<unsigned char> scanCodes = [] {
        std::set<unsigned char> codes = {
            scan::Up,       scan::Down,     scan::Left,      scan::Right,   scan::Home,
            scan::End,      scan::PgUp,     scan::PgDn,      scan::Ins,     scan::Del,
            scan::ShiftTab, scan::CtrlLeft, scan::CtrlRight, scan::CtrlEnd, scan::CtrlPgDn,
            scan::CtrlHome, scan::CtrlPgUp};
        for (char letter = 'a'; letter <= 'z'; ++letter) {
            codes.insert(scan::ofLetter(letter));
        }
        for (char digitRowKey : std::string_view("1234567890-=")) {
            codes.insert(scan::ofAltDigitRow(digitRowKey));
        }
        // Twelve keys with four modifier states each, as the decoder tables expect a code for F11
        // and F12 too.
        for (int number = 1; number <= 12; ++number) {
            for (With modifier : {With::Nothing, With::Shift, With::Ctrl, With::Alt}) {
                codes.insert(scan::ofFunctionKey(number, modifier));
            }
        }
        return codes;
    }();
    // NUL is excluded as a key by itself because it announces the two-byte form; a reader would
    // wait for a scan code that never comes.
    if (key.size() == 1) {
        return key[0] != '\0';
    }
    return key.size() == 2 && key[0] == '\0' &&
           scanCodes.count(static_cast<unsigned char>(key[1])) == 1;
}

// Random bytes, biased towards the ones sequences are made of, in random chunks and at
// random times: the decoder must survive and yield only keys of the PC forms.
TEST(KeyDecoder, RandomBytesYieldOnlyValidKeys) {
    // The fixed seed makes a failure repeatable with the same standard library.
    std::mt19937 random(4242);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // Repeating ESC, [ and ; raises their share, so that sequences get started often enough to
    // reach the deeper states. C3 and E2 open UTF-8 characters that the next byte may break.
    const std::string alphabet = "\033\033\033[[[O;;:~u0123456789ABCDHPZ?$y\r\n\x7f\xc3\xe2";
    KeyDecoder decoder;
    decoder.setKittyMode(true);
    Clock::time_point now = T0;
    long keys = 0;
    for (long sent = 0; sent < 100'000;) {
        std::string chunk(static_cast<std::size_t>(pick(1, 16)), ' ');
        for (char& c : chunk) {
            // Half of the bytes come from the alphabet and half from the whole range 0 to 255.
            // Both bounds of pick are inclusive, hence the size less one.
            c = pick(0, 1) == 0 ? alphabet[static_cast<std::size_t>(
                                      pick(0, static_cast<int>(alphabet.size()) - 1))]
                                : static_cast<char>(pick(0, 255));
        }
        sent += static_cast<long>(chunk.size());
        // Gaps of 0 to 60 ms lie on both sides of the 40 ms timeout, so some partial sequences
        // expire and others are completed by the next chunk.
        now += std::chrono::milliseconds(pick(0, 60));
        // Expiry goes first, with the same time as the feed, so old bytes are settled before new
        // ones are added.
        decoder.expire(now);
        decoder.feed(chunk, now);
        while (std::optional<KeyPress> key = decoder.nextKey()) {
            ASSERT_TRUE(isValidKey(*key)) << ::testing::PrintToString(*key);
            ++keys;
        }
        // Replies formed by chance are discarded, so they don't collect over the whole run.
        while (decoder.nextReply()) {
        }
        const std::optional<Clock::time_point> due = decoder.deadline();
        // hasDeadline must agree with deadline in whatever state the random bytes have left the
        // decoder.
        ASSERT_EQ(decoder.hasDeadline(), due.has_value());
        if (due) {
            // No answer is awaited here, so a partial sequence may stay pending for at most
            // EscTimeout after the last byte.
            ASSERT_LE(*due, now + KeyDecoder::EscTimeout);
        }
    }
    // Guards against an empty success: a decoder that swallowed nearly everything would pass the
    // checks in the loop.
    EXPECT_GT(keys, 1000);
}

}  // namespace
}  // namespace mensurator
