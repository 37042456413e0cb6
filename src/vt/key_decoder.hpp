#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "codepage/charset.hpp"
#include "console/keyboard.hpp"
#include "vt/host_clock.hpp"

namespace mensurator {

// Input the terminal host acts on itself; it never reaches the program.
enum class HostEvent : std::uint8_t {
    Repaint,  // Ctrl+L: the terminal's picture may be spoilt, draw all of it again
};

// An answer of the terminal to a start-up query.
struct TerminalReply {
    enum class Kind {
        KittyFlags,        // CSI ? flags u: value = the keyboard protocol flags in force
        DeviceAttributes,  // CSI ? n ; ... c (DA1): value = n, the first attribute
        ModeReport,        // CSI ? mode ; state $ y (DECRPM): value = state, mode = mode
    };
    Kind kind;
    int value = 0;
    int mode = 0;
    friend bool operator==(const TerminalReply&, const TerminalReply&) = default;
};

struct KeyToken;
enum class SpecialKey : std::uint8_t;

// When a typed U+00C1-U+00DA or U+00E1-U+00FA (0x80 plus an ASCII letter) is Alt with that
// letter, xterm's "eightBitMeta", rather than an accented letter.
enum class EightBitMeta : std::uint8_t {
    // Only where no letter lies there: in the C locale. A program asks xterm itself for
    // ESC-prefixed Alt (mode 1036) instead.
    WhereNoLetterLies,
    // Always: inside tmux or screen, which cannot pass that request on to the terminal outside
    // them. No screen of the program takes an accented letter, so none is lost.
    Always,
};

// Turns the bytes a terminal sends into PC keys (one character, or NUL and a scan code), into
// the replies to start-up queries and into requests for the host itself. It does no I/O and
// reads no clock: bytes come in with the time they arrived, and a sequence cut short (a lone
// ESC may be the Esc key or the start of a sequence still on its way) stays pending until
// expire() is called after deadline(). Every queue is bounded, so no input can grow it.
//
// The input is first cut into tokens (key_token.hpp); this class gives them their meaning.
// Understood: the xterm/VT220 CSI and SS3 key forms with or without modifier parameters, the
// Linux console's CSI [ A..E, rxvt's tilde numbers, tmux's CSI 27 ; mods ; key ~, the kitty
// keyboard protocol (CSI ... u, with Alt tracked from its events), Alt as an ESC prefix,
// xterm's 8-bit meta, UTF-8 or 8-bit text, bracketed paste and focus events.
// Anything else that looks like a sequence is swallowed whole.
class KeyDecoder {
  public:
    static constexpr std::chrono::milliseconds EscTimeout{40};
    // A terminal sends a paste in one burst; a paste whose closing bracket never comes ends
    // once the input has been quiet this long, so Esc and Enter work again.
    static constexpr std::chrono::milliseconds PasteTimeout{500};
    // A flood of input (a runaway paste, a stuck key repeat) is dropped beyond this.
    static constexpr std::size_t MaxQueuedKeys = 4096;
    static constexpr std::size_t MaxQueuedReplies = 64;

    explicit KeyDecoder(Charset encoding = Charset::Utf8,
                        EightBitMeta eightBitMeta = EightBitMeta::WhereNoLetterLies)
        : encoding_(encoding), eightBitMeta_(eightBitMeta) {}

    void feed(std::string_view bytes, Clock::time_point now);
    // The next complete key, if any.
    std::optional<KeyPress> nextKey();
    std::optional<TerminalReply> nextReply();
    // What the host is asked to do itself; several requests before it asks come out as one.
    std::optional<HostEvent> nextHostEvent();
    // While a partial sequence or an open paste is pending: the moment it is to be taken as
    // it stands.
    std::optional<Clock::time_point> deadline() const;
    // Whether deadline() has one: asked on every poll, so it costs no call.
    bool hasDeadline() const {
        return !pending_.empty() || skippingSequence_ || state_ == State::Paste;
    }
    // While an answer to one of the host's requests is awaited (until `due`; nullopt: none),
    // a sequence cut short waits for its rest until then rather than EscTimeout: an answer
    // split after its ESC is still an answer, not the Esc key and typed text.
    void awaitAnswerUntil(std::optional<Clock::time_point> due) { answerDue_ = due; }
    // Takes pending partial input whose deadline has passed as it stands (a lone ESC becomes
    // Esc, a paste without its end is closed).
    void expire(Clock::time_point now);

    // Whether an Alt key is down, as the kitty keyboard protocol reports it (false when the
    // protocol is off: no other input tells when Alt is released).
    bool altHeld() const { return kittyMode_ && (leftAltDown_ || rightAltDown_ || altBit_); }
    // Whether the kitty keyboard protocol is in force; turning it off forgets the Alt state.
    void setKittyMode(bool on);

  private:
    enum class State : std::uint8_t {
        Keys,
        // Inside CSI 200 ~ ... CSI 201 ~: text only, looking for nothing but the closing CSI.
        Paste,
    };

    void decode(bool atDeadline);
    void takeKeyToken(const KeyToken& token);
    void takePasteToken(const KeyToken& token);
    void takeByte(std::uint8_t byte, bool alt, bool crBefore);
    void takeControl(char byte, bool alt);
    void takeCharacter(char32_t codePoint, bool alt);
    void takeStrayByte(std::uint8_t byte, bool alt);
    void takeCsi(std::string_view body, bool alt);
    void takeSs3(std::string_view body, bool alt);
    void takeReply(char marker, std::string_view parameters, std::string_view intermediates,
                   char final);
    void takeCursorKey(SpecialKey key, std::string_view parameters, int extraModifiers);
    void takeTildeKey(std::string_view parameters, int extraModifiers);
    void takeKittyKey(std::string_view parameters, bool alt);
    void takeCharacterKey(int keyCode, int shiftedCode, int modifiers, std::string_view text);
    void trackAlt(int keyCode, int modifiers, int eventType);
    void forgetAlt();
    void pushKey(std::optional<KeyPress> key);
    void pushTyped(char32_t codePoint);

    bool takesEightBitMeta() const {
        return eightBitMeta_ == EightBitMeta::Always || encoding_ == Charset::Ascii;
    }

    Charset encoding_;
    EightBitMeta eightBitMeta_;
    State state_ = State::Keys;
    std::string pending_;
    Clock::time_point lastByteAt_{};
    std::optional<Clock::time_point> answerDue_;
    Clock::time_point now_{};
    // An over-long sequence is being skipped up to its final byte.
    bool skippingSequence_ = false;
    // A CR just arrived: an LF right behind it is the same Enter (terminals in newline mode).
    bool crJustSeen_ = false;
    Clock::time_point crSeenAt_{};
    bool kittyMode_ = false;
    bool leftAltDown_ = false;
    bool rightAltDown_ = false;
    bool altBit_ = false;
    bool repaintWanted_ = false;
    std::deque<KeyPress> keys_;
    std::deque<TerminalReply> replies_;
};

}  // namespace mensurator
