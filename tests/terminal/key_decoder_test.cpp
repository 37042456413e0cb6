#include "terminal/key_decoder.hpp"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

namespace mensurator {
namespace {

using namespace std::chrono_literals;
using Keys = std::vector<KeyPress>;

KeyPress ext(int scanCode) {
    return extendedKey(static_cast<unsigned char>(scanCode));
}
KeyPress ch(int code) {
    return KeyPress(1, static_cast<char>(code));
}

const Clock::time_point T0{};

Keys drain(KeyDecoder& decoder) {
    Keys keys;
    while (std::optional<KeyPress> key = decoder.nextKey()) {
        keys.push_back(*key);
    }
    return keys;
}

// All keys of the bytes, fed at once, with any partial input resolved by the timeout.
Keys decode(std::string_view bytes, bool kitty = false,
            InputEncoding encoding = InputEncoding::Utf8) {
    KeyDecoder decoder(encoding);
    decoder.setKittyMode(kitty);
    decoder.feed(bytes, T0);
    decoder.expire(T0 + 1s);
    return drain(decoder);
}

struct Case {
    std::string bytes;
    Keys keys;
};

void expectKeys(const std::vector<Case>& cases, bool kitty = false,
                InputEncoding encoding = InputEncoding::Utf8) {
    for (const Case& c : cases) {
        EXPECT_EQ(decode(c.bytes, kitty, encoding), c.keys)
            << "input " << ::testing::PrintToString(c.bytes);
    }
}

// Legacy CSI, SS3 and Linux-console forms, plain and with xterm modifier parameters.
TEST(KeyDecoder, CursorAndFunctionKeys) {
    expectKeys({
        {"\x1b[A", {ext(72)}},
        {"\x1b[B", {ext(80)}},
        {"\x1b[C", {ext(77)}},
        {"\x1b[D", {ext(75)}},
        {"\x1bOA", {ext(72)}},
        {"\x1bOD", {ext(75)}},
        {"\x1b[H", {ext(71)}},
        {"\x1b[F", {ext(79)}},
        {"\x1bOH", {ext(71)}},
        {"\x1bOF", {ext(79)}},
        {"\x1b[1~", {ext(71)}},
        {"\x1b[7~", {ext(71)}},
        {"\x1b[4~", {ext(79)}},
        {"\x1b[8~", {ext(79)}},
        {"\x1b[2~", {ext(82)}},
        {"\x1b[3~", {ext(83)}},
        {"\x1b[5~", {ext(73)}},
        {"\x1b[6~", {ext(81)}},
        {"\x1bOP", {ext(59)}},
        {"\x1bOQ", {ext(60)}},
        {"\x1bOR", {ext(61)}},
        {"\x1bOS", {ext(62)}},
        {"\x1b[11~", {ext(59)}},
        {"\x1b[14~", {ext(62)}},
        {"\x1b[15~", {ext(63)}},
        {"\x1b[17~", {ext(64)}},
        {"\x1b[21~", {ext(68)}},
        {"\x1b[23~", {ext(133)}},
        {"\x1b[24~", {ext(134)}},
        {"\x1b[[A", {ext(59)}},
        {"\x1b[[E", {ext(63)}},
        {"\x1b[Z", {ext(15)}},
        {"\x1b\t", {ext(15)}},
        // Modifiers: the PC code where the PC has one, otherwise the plain key.
        {"\x1b[1;2A", {ext(72)}},
        {"\x1b[1;5A", {ext(72)}},
        {"\x1b[1;3B", {ext(80)}},
        {"\x1b[1;5D", {ext(115)}},
        {"\x1b[1;5C", {ext(116)}},
        {"\x1b[1;5F", {ext(117)}},
        {"\x1b[1;5H", {ext(119)}},
        {"\x1b[6;5~", {ext(118)}},
        {"\x1b[5;5~", {ext(132)}},
        {"\x1b[3;5~", {ext(83)}},
        {"\x1b[1;2P", {ext(84)}},
        {"\x1b[1;5P", {ext(94)}},
        {"\x1b[1;3P", {ext(104)}},
        {"\x1b[1;7P", {ext(104)}},
        {"\x1b[21;2~", {ext(93)}},
        {"\x1b[15;2~", {ext(88)}},
        {"\x1b[23;2~", {ext(135)}},
        {"\x1b[24;5~", {ext(138)}},
        {"\x1b[23;3~", {ext(139)}},
        {"\x1bO2P", {ext(84)}},
        {"\x1bO5D", {ext(115)}},
        // Linux console and rxvt Shift+F3-F10; rxvt modified arrows and Ctrl+tilde keys.
        {"\x1b[25~", {ext(86)}},
        {"\x1b[34~", {ext(93)}},
        {"\x1b[a", {ext(72)}},
        {"\x1bOd", {ext(115)}},
        {"\x1b[11^", {ext(94)}},
        // Keypad in application mode.
        {"\x1bOM", {ch(13)}},
        {"\x1bOp", {ch('0')}},
        {"\x1bOy", {ch('9')}},
        {"\x1bOn", {ch('.')}},
        {"\x1bOm", {ch('-')}},
    });
}

TEST(KeyDecoder, AltAndMeta) {
    expectKeys({
        // ESC prefix, either case; the hotkeys L A V C W T S N M.
        {"\x1bl", {ext(38)}},
        {"\x1bL", {ext(38)}},
        {"\x1b"
         "a",
         {ext(30)}},
        {"\x1bv", {ext(47)}},
        {"\x1b"
         "c",
         {ext(46)}},
        {"\x1bw", {ext(17)}},
        {"\x1bt", {ext(20)}},
        {"\x1bs", {ext(31)}},
        {"\x1bn", {ext(49)}},
        {"\x1bm", {ext(50)}},
        {"\x1bq", {ext(16)}},
        {"\x1bz", {ext(44)}},
        {"\x1b"
         "1",
         {ext(120)}},
        {"\x1b"
         "9",
         {ext(128)}},
        {"\x1b"
         "0",
         {ext(129)}},
        {"\x1b-", {ext(130)}},
        {"\x1b=", {ext(131)}},
        // Alt with keys the PC gives no code for: nothing.
        {"\x1b;", {}},
        {"\x1b\r", {}},
        {"\x1b\x7f", {}},
        {"\x1b\x1b", {}},
        {"\x1b[", {}},
        {"\x1b\xc3\xa9", {}},
        // At the timeout ESC O is Alt+Shift+O; ESC ESC before a sequence is Alt with it.
        {"\x1bO", {ext(24)}},
        {"\x1b\x1b[A", {ext(72)}},
        {"\x1b\x1bOP", {ext(104)}},
        // xterm's raw 8-bit meta.
        {"\xec", {ext(38)}},
        {"\xe1x", {ext(30), ch('x')}},
    });
}

TEST(KeyDecoder, EightBitMetaInTheCLocale) {
    expectKeys(
        {
            // xterm's 8-bit meta, UTF-8 encoded (Alt+l = U+00EC) or raw.
            {"\xc3\xac", {ext(38)}},
            {"\xc3\xa1", {ext(30)}},
            {"\xc3\x8c", {ext(38)}},
            {"\xc3\xba", {ext(44)}},
            // The price: typed letters in that range (é is U+00E9) count as Alt+letter too.
            {"\xc3\xa9", {ext(23)}},
            {"\xec", {ext(38)}},
            {"\xe1x", {ext(30), ch('x')}},
        },
        false, InputEncoding::Ascii);
}

TEST(KeyDecoder, AccentedLettersTypedInUtf8) {
    expectKeys({
        {"\xc3\xa1", {ch(0xA0)}},  // á
        {"\xc3\xac", {ch(0x8D)}},  // ì, not Alt+L
        {"\xc3\xa9", {ch(0x82)}},  // é
        {"\xc3\x89", {ch(0x90)}},  // É
        {"\xc3\x8c", {}},          // Ì: not in the code page
    });
}

TEST(KeyDecoder, LatinCharsetsTypeTheirLetters) {
    expectKeys(
        {
            {"\xe1", {ch(0xA0)}},  // á
            {"\xec", {ch(0x8D)}},  // ì, not Alt+L
            {"\xa3", {ch(0x9C)}},  // £
            {"\xa4", {}},          // ¤ has no glyph
            {"\x9b"
             "A",
             {ch('A')}},       // a C1 byte is no key
            {"\x1b\xe1", {}},  // Alt+á: no PC key
        },
        false, InputEncoding::Latin1);
    expectKeys(
        {
            {"\xe9", {ch(0x82)}},  // é
            {"\xa4", {}},          // €: not in the code page
            {"\xbd", {}},          // œ
        },
        false, InputEncoding::Latin9);
}

// Ctrl+L is the terminal's to repaint; the program never sees it.
TEST(KeyDecoder, CtrlLAsksForARepaint) {
    for (const auto& [bytes, kitty] : std::vector<std::pair<std::string, bool>>{
             {"a\fb", false}, {"a\x1b[108;5ub", true}, {"a\x1b[27;5;108~b", true}}) {
        KeyDecoder decoder;
        decoder.setKittyMode(kitty);
        decoder.feed(bytes, T0);
        EXPECT_EQ(drain(decoder), (Keys{ch('a'), ch('b')})) << ::testing::PrintToString(bytes);
        EXPECT_EQ(decoder.nextHostEvent(), HostEvent::Repaint);
        EXPECT_EQ(decoder.nextHostEvent(), std::nullopt);
    }
    KeyDecoder decoder;
    decoder.feed("\f\f\x1b[200~\f\x1b[201~", T0);
    EXPECT_EQ(decoder.nextHostEvent(), HostEvent::Repaint) << "two presses, one repaint";
    EXPECT_EQ(decoder.nextHostEvent(), std::nullopt) << "a pasted form feed is no key";
}

TEST(KeyDecoder, KittyKeyboardProtocol) {
    expectKeys(
        {
            {"\x1b[27u", {ch(27)}},
            {"\x1b[13u", {ch(13)}},
            {"\x1b[127u", {ch(8)}},
            {"\x1b[9u", {ch(9)}},
            {"\x1b[9;2u", {ext(15)}},
            {"\x1b[13;5u", {ch(10)}},
            {"\x1b[108;3u", {ext(38)}},
            {"\x1b[108;4u", {ext(38)}},
            {"\x1b[49;3u", {ext(120)}},
            {"\x1b[99;5u", {ch(3)}},  // Ctrl+C, Ctrl+Z, Ctrl+\\ as their bytes: job control
            {"\x1b[122;5u", {ch(26)}},
            {"\x1b[92;5u", {ch(28)}},
            {"\x1b[92;5:2u", {ch(28)}},
            {"\x1b[92;5:3u", {}},
            {"\x1b[27;5;92~", {ch(28)}},  // tmux extended
            {"\x1b[91;5u", {ch(27)}},     // Ctrl+[ is Esc, Ctrl+] 29
            {"\x1b[93;5u", {ch(29)}},
            {"\x1b[104;5u", {ch(8)}},  // Ctrl+H
            {"\x1b[64;5u", {}},        // Ctrl+@ is NUL: no key
            {"\x1b[49;5u", {}},        // Ctrl+1 has no control byte
            {"\x1b[97;1;97u", {ch('a')}},
            {"\x1b[97;2;65u", {ch('A')}},
            {"\x1b[97;2u", {ch('A')}},
            {"\x1b[49:33;2u", {ch('!')}},
            {"\x1b[97;;97u", {ch('a')}},
            {"\x1b[97;65;97u", {ch('a')}},  // Caps Lock bit
            {"\x1b[97;1:2;97u", {ch('a')}},
            {"\x1b[97;1:3u", {}},             // repeat, release
            {"\x1b[233;1;233u", {ch(0x82)}},  // é stays é: no 8-bit meta guess here
            {"\x1b[27;3u", {}},
            {"\x1b[1;3A", {ext(72)}},
            {"\x1b[1;1:3A", {}},
            {"\x1b[57443;3u", {}},
            {"\x1b[57443;1:3u", {}},
            {"\x1b[57358u", {}},
            {"\x1b[57376u", {}},
            {"\x1b[57399u", {ch('0')}},
            {"\x1b[57408u", {ch('9')}},
            {"\x1b[57409u", {ch('.')}},
            {"\x1b[57414u", {ch(13)}},
            {"\x1b[57419u", {ext(72)}},
            {"\x1b[57417;5u", {ext(115)}},
            {"\x1b[57427u", {}},
            {"\x1b[13~", {ext(61)}},
            {"\x1b[27;3;108~", {ext(38)}},  // tmux extended
        },
        true);
}

TEST(KeyDecoder, TextAndControlBytes) {
    expectKeys({
        {"a", {ch('a')}},
        {"12.5", {ch('1'), ch('2'), ch('.'), ch('5')}},
        {"\x7f", {ch(8)}},
        {"\x08", {ch(8)}},
        {"\r", {ch(13)}},
        {"\r\n", {ch(13)}},
        {"\r\r", {ch(13), ch(13)}},
        {"\n", {ch(10)}},
        {"\t", {ch(9)}},
        {"\x01\x03", {ch(1), ch(3)}},
        {"\x1a\x1c\x1d", {ch(26), ch(28), ch(29)}},
        {std::string(1, '\0'), {}},
        {"\xc3\xbc", {ch(0x81)}},      // ü
        {"\xc2\xa3", {ch(0x9C)}},      // £
        {"\xc2\xb2", {ch(0xFD)}},      // ²
        {"\xe2\x96\x91", {ch(0xB0)}},  // ░
        {"\xe2\x82\xac", {}},          // € is not in the code page
        {"\xe2\x86\x90", {}},          // ← would be byte 27: never typed text
        {"\xf0\x9f\x98\x80", {}},      // emoji
        {"\xc3(", {ch('(')}},          // broken UTF-8: the bad byte only
        {"\x80\xbf\xfe", {}},          // stray bytes
        {"\xc0\xaf", {}},              // overlong
    });
}

TEST(KeyDecoder, LoneEscResolvesAfterTimeout) {
    KeyDecoder decoder;
    decoder.feed("\x1b", T0);
    EXPECT_EQ(decoder.deadline(), T0 + 40ms);
    decoder.expire(T0 + 39ms);
    EXPECT_EQ(drain(decoder), Keys{});
    decoder.expire(T0 + 41ms);
    EXPECT_EQ(drain(decoder), Keys{ch(27)});
    EXPECT_EQ(decoder.deadline(), std::nullopt);
}

TEST(KeyDecoder, SplitSequencesWithinTheTimeout) {
    KeyDecoder decoder;
    decoder.feed("\x1b", T0);
    decoder.feed("[", T0 + 10ms);
    EXPECT_EQ(decoder.deadline(), T0 + 50ms) << "measured from the last byte";
    decoder.expire(T0 + 45ms);
    decoder.feed("A", T0 + 45ms);
    EXPECT_EQ(drain(decoder), Keys{ext(72)});
    // ESC and a letter 41 ms apart are two keys even if nobody called expire in between.
    decoder.feed("\x1b", T0 + 100ms);
    decoder.feed("l", T0 + 141ms);
    EXPECT_EQ(drain(decoder), (Keys{ch(27), ch('l')}));
    // A UTF-8 character cut in two waits for its second byte.
    decoder.feed("\xc3", T0 + 200ms);
    decoder.feed("\xbc", T0 + 210ms);
    EXPECT_EQ(drain(decoder), Keys{ch(0x81)});
}

TEST(KeyDecoder, PasteIsTextOnly) {
    KeyDecoder decoder;
    decoder.feed("\x1b[200~12\r\n\x1bl\t.5\xc3\xa1\x1b[A\x1b", T0);
    decoder.feed("[201~\r", T0 + 5ms);
    EXPECT_EQ(drain(decoder),
              (Keys{ch('1'), ch('2'), ch('l'), ch('.'), ch('5'), ch(0xA0), ch(13)}));
    // A lone ESC inside a paste is dropped, not an Esc key.
    decoder.feed("\x1b[200~\x1b", T0 + 10ms);
    decoder.expire(T0 + 100ms);
    decoder.feed("x\x1b[201~", T0 + 100ms);
    EXPECT_EQ(drain(decoder), Keys{ch('x')});
}

TEST(KeyDecoder, PasteWithoutItsEndStopsWhenTheInputGoesQuiet) {
    KeyDecoder decoder;
    decoder.feed("\x1b[200~12", T0);
    EXPECT_EQ(decoder.deadline(), T0 + KeyDecoder::PasteTimeout);
    decoder.expire(T0 + KeyDecoder::PasteTimeout - 1ms);
    decoder.feed("3", T0 + 400ms);
    decoder.expire(T0 + 400ms + KeyDecoder::PasteTimeout);
    EXPECT_EQ(decoder.deadline(), std::nullopt);
    decoder.feed("\r", T0 + 1s);
    decoder.feed("\x1b", T0 + 2s);
    decoder.expire(T0 + 2s + KeyDecoder::EscTimeout);
    EXPECT_EQ(drain(decoder), (Keys{ch('1'), ch('2'), ch('3'), ch(13), ch(27)}));
}

TEST(KeyDecoder, UnknownAndBrokenSequencesAreSwallowed) {
    const std::string overlong = "\x1b[" + std::string(100, '1') + "A";
    expectKeys({
        {"\x1b[99~z", {ch('z')}},
        {"\x1b[1;2;3;4Xz", {ch('z')}},
        {"\x1b[>1;2cz", {ch('z')}},      // DA2 reply
        {"\x1b[<0;10;20Mz", {ch('z')}},  // mouse report
        {"\x1b[12;40Rz", {ch('z')}},     // cursor report, never F3
        {"\x1b[2$~z", {ch('z')}},
        {"\x1b[Iz", {ch('z')}},  // focus in
        {"\x1bO~z", {ch('z')}},
        {"\x1b[[Zz", {ch('z')}},
        {"\x1bO" + std::string(12, '9') + "Az", {ch('z')}},  // over-long SS3, skipped whole
        {"\x1bO" + std::string(9, '9'), {}},
        {"\x1bO1;5Pz", {ext(94), ch('z')}},
        {"\x1b[12\x01z", {ch(1), ch('z')}},  // cut short by a control byte
        {overlong + "z", {ch('z')}},
        {overlong.substr(0, 80), {}},
    });
}

TEST(KeyDecoder, RepliesToStartupQueries) {
    KeyDecoder decoder;
    decoder.feed("a\x1b[?27u\x1b[?2026;2$yb\x1b[?64;1;2;6c", T0);
    EXPECT_EQ(drain(decoder), (Keys{ch('a'), ch('b')}));
    using Kind = TerminalReply::Kind;
    EXPECT_EQ(decoder.nextReply(), (TerminalReply{Kind::KittyFlags, 27, 0}));
    EXPECT_EQ(decoder.nextReply(), (TerminalReply{Kind::ModeReport, 2, 2026}));
    EXPECT_EQ(decoder.nextReply(), (TerminalReply{Kind::DeviceAttributes, 64, 0}));
    EXPECT_EQ(decoder.nextReply(), std::nullopt);
}

TEST(KeyDecoder, AltHeldFromKittyEvents) {
    struct Step {
        std::string bytes;
        bool held;
    };
    const std::vector<Step> steps = {
        {"\x1b[57443;3u", true},     // left Alt down (bits show the state after the event)
        {"\x1b[108;3u", true},       // Alt+L
        {"\x1b[108;3:3u", true},     // L up
        {"\x1b[57443;1:3u", false},  // left Alt up
        {"\x1b[57443;1u", true},     // older terminals: bits show the state before the event
        {"\x1b[57449;3u", true},     // right Alt too
        {"\x1b[57443;3:3u", true},   // left up, right still down
        {"\x1b[57449;3:3u", false},
        {"\x1b[57449;3u", true},
        {"\x1b[O", false},  // focus out: the release may never come
        {"\x1b[57443;3u", true},
        {"\x1b[97;1;97u", false},  // a key without Alt: the release was lost
    };
    KeyDecoder decoder;
    decoder.setKittyMode(true);
    for (const Step& step : steps) {
        decoder.feed(step.bytes, T0);
        EXPECT_EQ(decoder.altHeld(), step.held) << ::testing::PrintToString(step.bytes);
    }
    decoder.feed("\x1b[57443;3u", T0);
    decoder.setKittyMode(false);
    EXPECT_FALSE(decoder.altHeld());
    decoder.feed("\x1b[57443;3u", T0);
    EXPECT_FALSE(decoder.altHeld()) << "without the protocol nothing tells when Alt goes up";
}

TEST(KeyDecoder, KeyQueueIsBounded) {
    KeyDecoder decoder;
    decoder.feed(std::string(10000, 'x'), T0);
    EXPECT_EQ(drain(decoder).size(), KeyDecoder::MaxQueuedKeys);
}

bool isValidKey(const KeyPress& key) {
    static const std::set<int> scanCodes = [] {
        std::set<int> codes = {15, 71, 72, 73, 75, 77, 79, 80, 81, 82, 83};
        for (int code : {16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 30, 31, 32,
                         33, 34, 35, 36, 37, 38, 44, 45, 46, 47, 48, 49, 50}) {
            codes.insert(code);
        }
        for (int code = 59; code <= 68; ++code) {
            codes.insert(code);
        }
        for (int code = 84; code <= 140; ++code) {
            codes.insert(code);
        }
        codes.erase(114);  // Ctrl+PrtSc: no terminal sends it
        return codes;
    }();
    if (key.size() == 1) {
        return key[0] != '\0';
    }
    return key.size() == 2 && key[0] == '\0' &&
           scanCodes.count(static_cast<unsigned char>(key[1])) == 1;
}

// Random bytes, biased towards the ones sequences are made of, in random chunks and at
// random times: the decoder must survive and yield only keys of the PC forms.
TEST(KeyDecoder, RandomBytesYieldOnlyValidKeys) {
    std::mt19937 random(4242);
    auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    const std::string alphabet = "\x1b\x1b\x1b[[[O;;:~u0123456789ABCDHPZ?$y\r\n\x7f\xc3\xe2";
    KeyDecoder decoder;
    decoder.setKittyMode(true);
    Clock::time_point now = T0;
    long keys = 0;
    for (long sent = 0; sent < 100'000;) {
        std::string chunk(static_cast<std::size_t>(pick(1, 16)), ' ');
        for (char& c : chunk) {
            c = pick(0, 1) == 0 ? alphabet[static_cast<std::size_t>(
                                      pick(0, static_cast<int>(alphabet.size()) - 1))]
                                : static_cast<char>(pick(0, 255));
        }
        sent += static_cast<long>(chunk.size());
        now += std::chrono::milliseconds(pick(0, 60));
        decoder.expire(now);
        decoder.feed(chunk, now);
        while (std::optional<KeyPress> key = decoder.nextKey()) {
            ASSERT_TRUE(isValidKey(*key)) << ::testing::PrintToString(*key);
            ++keys;
        }
        while (decoder.nextReply()) {
        }
        if (const std::optional<Clock::time_point> due = decoder.deadline()) {
            ASSERT_LE(*due, now + KeyDecoder::EscTimeout);
        }
    }
    EXPECT_GT(keys, 1000);
}

}  // namespace
}  // namespace mensurator
