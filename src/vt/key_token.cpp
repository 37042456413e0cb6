#include "vt/key_token.hpp"

#include <algorithm>

#include "codepage/utf8.hpp"

namespace mensurator {

namespace {

constexpr char Esc = '\x1b';
constexpr std::size_t BodyStart = 2;  // after ESC [ or ESC O
constexpr std::uint8_t EightBitCsi = 0x9B;
constexpr std::string_view EightBitCsiInUtf8 = "\xc2\x9b";

using Kind = KeyToken::Kind;

std::uint8_t byteOf(char c) {
    return static_cast<std::uint8_t>(c);
}
bool isParameterByte(char c) {
    return c >= 0x20 && c <= 0x3F;
}
bool isFinalByte(char c) {
    return c >= 0x40 && c <= 0x7E;
}
bool isSs3Parameter(char c) {
    return (c >= '0' && c <= '9') || c == ';';
}

KeyToken token(Kind kind, std::size_t length, std::string_view body = {}) {
    return KeyToken{kind, false, body, 0, length};
}

// What a token still open at the end of the input is: nothing yet, or, once the input has
// waited past its deadline, `cutOff`.
std::optional<KeyToken> openEnded(const ScanRules& rules, KeyToken cutOff) {
    if (!rules.atDeadline) {
        return std::nullopt;
    }
    return cutOff;
}

// One byte, or one UTF-8 character, starting at the input's first byte.
std::optional<KeyToken> scanText(std::string_view input, const ScanRules& rules) {
    const std::uint8_t lead = byteOf(input.front());
    KeyToken single{Kind::Byte, false, input.substr(0, 1), lead, 1};
    if (lead < 0x80 || !rules.utf8) {
        return single;
    }
    single.kind = Kind::StrayByte;
    const Utf8Character character = decodeUtf8(input);
    switch (character.status) {
        case Utf8Character::Status::Complete:
            return KeyToken{Kind::Character, false, input.substr(0, character.length),
                            character.codePoint, character.length};
        case Utf8Character::Status::Incomplete:
            return openEnded(rules, single);
        case Utf8Character::Status::Invalid:
            break;
    }
    return single;
}

// ESC [ parameters intermediates final (or the same after the 8-bit CSI, whose bytes take
// the place of ESC [: `bodyStart` is where the parameters begin). A byte no sequence can hold
// cuts it off before that byte, which is then a token of its own.
std::optional<KeyToken> scanCsi(std::string_view input, const ScanRules& rules,
                                std::size_t bodyStart = BodyStart) {
    if (input.size() <= bodyStart) {
        return openEnded(rules, token(Kind::Nothing, input.size()));  // Alt+[: no PC key
    }
    // The Linux console's F1-F5 are CSI [ A-E: '[' would be a final byte to a plain parser.
    if (input[bodyStart] == '[') {
        if (input.size() == bodyStart + 1) {
            return openEnded(rules, token(Kind::Nothing, input.size()));
        }
        const char key = input[bodyStart + 1];
        if (!isFinalByte(key)) {
            return token(Kind::Nothing, bodyStart + 1);
        }
        return token(Kind::LinuxFunction, bodyStart + 2, input.substr(bodyStart + 1, 1));
    }
    for (std::size_t at = bodyStart; at < input.size(); ++at) {
        const char c = input[at];
        if (isParameterByte(c)) {
            if (at + 1 - bodyStart > MaxCsiParameters) {
                return token(Kind::Overlong, at + 1);
            }
            continue;
        }
        if (isFinalByte(c)) {
            return token(Kind::Csi, at + 1, input.substr(bodyStart, at + 1 - bodyStart));
        }
        return token(Kind::Nothing, at);
    }
    return openEnded(rules, token(Kind::Nothing, input.size()));
}

// ESC O [digits ; ...] final: application cursor keys, F1-F4, the application keypad; some
// terminals put modifiers after SS3 (ESC O 2 P for Shift+F1).
std::optional<KeyToken> scanSs3(std::string_view input, const ScanRules& rules) {
    std::size_t at = BodyStart;
    while (at < input.size() && at - BodyStart < MaxSs3Parameters && isSs3Parameter(input[at])) {
        ++at;
    }
    if (at < input.size() && isSs3Parameter(input[at])) {
        // Longer than any key's parameters: skipped to its end like an over-long CSI, so the
        // rest of its digits never turns into typed text.
        return token(Kind::Overlong, at);
    }
    if (at == input.size() && !rules.atDeadline) {
        return std::nullopt;
    }
    if (at == input.size() || !isFinalByte(input[at])) {
        // ESC O that nothing completes was Alt+Shift+O; anything longer is broken.
        if (at == BodyStart) {
            return KeyToken{Kind::Byte, true, input.substr(1, 1), 'O', BodyStart};
        }
        return token(Kind::Nothing, at);
    }
    return token(Kind::Ss3, at + 1, input.substr(BodyStart, at + 1 - BodyStart));
}

// The token after an ESC prefix: Alt with a key, or Alt with a whole sequence.
std::optional<KeyToken> withEscPrefix(std::optional<KeyToken> inner) {
    if (inner) {
        if (inner->escPrefix) {
            return token(Kind::Nothing, inner->length + 1);  // Alt twice: no PC key
        }
        inner->escPrefix = true;
        ++inner->length;
    }
    return inner;
}

std::optional<KeyToken> scanEscape(std::string_view input, const ScanRules& rules) {
    if (input.size() == 1) {
        return openEnded(rules, token(rules.inPaste ? Kind::Nothing : Kind::Esc, 1));
    }
    const char second = input[1];
    if (second == '[') {
        return scanCsi(input, rules);
    }
    if (rules.inPaste) {  // a pasted ESC: dropped, the text after it stays text
        return token(Kind::Nothing, 1);
    }
    if (second == 'O') {
        return scanSs3(input, rules);
    }
    if (second == Esc) {
        // ESC ESC [ ... is Alt with a sequence (rxvt); ESC ESC alone is Alt+Esc, no PC key.
        if (input.size() == 2) {
            return openEnded(rules, token(Kind::Nothing, 2));
        }
        const char third = input[2];
        if (third == '[' || third == 'O') {
            const std::string_view rest = input.substr(1);
            return withEscPrefix(third == '[' ? scanCsi(rest, rules) : scanSs3(rest, rules));
        }
        return token(Kind::Nothing, 2);
    }
    return withEscPrefix(scanText(input.substr(1), rules));
}

}  // namespace

std::optional<KeyToken> detail::scanSequenceOrCharacter(std::string_view input, ScanRules rules) {
    if (input.front() == Esc) {
        return scanEscape(input, rules);
    }
    // The 8-bit CSI, as a terminal set to send 8-bit controls answers (a VT220 set up so, xterm
    // with eightBitControls): the byte itself, or its UTF-8 form. Meta with ESC, which its byte
    // also is, is no PC key.
    if (!rules.inPaste && byteOf(input.front()) == EightBitCsi) {
        return scanCsi(input, rules, 1);
    }
    if (!rules.inPaste && rules.utf8 && input.starts_with(EightBitCsiInUtf8)) {
        return scanCsi(input, rules, EightBitCsiInUtf8.size());
    }
    return scanText(input, rules);
}

OverlongRest scanOverlongRest(std::string_view input) {
    std::size_t length = 0;
    while (length < input.size() && isParameterByte(input[length])) {
        ++length;
    }
    if (length == input.size()) {
        return {length, false};
    }
    return {isFinalByte(input[length]) ? length + 1 : length, true};
}

std::optional<CsiParts> splitCsi(std::string_view body) {
    CsiParts parts;
    parts.final = body.back();
    std::string_view parameters = body.substr(0, body.size() - 1);
    if (!parameters.empty() && parameters.front() >= '<' && parameters.front() <= '?') {
        parts.marker = parameters.front();
        parameters.remove_prefix(1);
    }
    std::size_t intermediatesAt = parameters.size();
    while (intermediatesAt > 0 && byteOf(parameters[intermediatesAt - 1]) <= 0x2F) {
        --intermediatesAt;
    }
    parts.intermediates = parameters.substr(intermediatesAt);
    parts.parameters = parameters.substr(0, intermediatesAt);
    const bool onlyDigitsAndSeparators =
        std::all_of(parts.parameters.begin(), parts.parameters.end(),
                    [](char c) { return (c >= '0' && c <= '9') || c == ';' || c == ':'; });
    if (!onlyDigitsAndSeparators) {
        return std::nullopt;
    }
    return parts;
}

}  // namespace mensurator
