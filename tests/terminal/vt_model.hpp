/*
 * Replays output bytes into a grid of cells that tests can inspect. apply() walks the bytes:
 * sequence() cuts out an escape sequence and control() carries it out, while put() stores decoded
 * text at the cursor in the current colours. Cursor, colours, cells and errors carry over from one
 * apply() to the next, but a sequence or character split between two calls counts as an error.
 * Errors do not stop the walk, so a test has to look at errors() as well as the cells.
 */
#pragma once

// A tiny terminal for checking the renderer's output: it understands exactly the sequences
// the renderer may send (CUP, CUF, SGR with the 16 colours, synchronized-update brackets) and
// UTF-8 text, and records anything else as an error. Autowrap is off, as the host sets it:
// a glyph written past column 80 is an error rather than a wrap.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mensurator::testing {

// Decodes one UTF-8 character at `at`, advancing it; nullopt (and one byte skipped) if invalid.
inline std::optional<char32_t> decodeUtf8At(std::string_view text, std::size_t& at) {
    const auto lead = static_cast<std::uint8_t>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    // Refuses continuation bytes and C0/C1 as a lead, leads above F4, which would pass U+10FFFF,
    // and characters cut off by the end of the text.
    if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || at + length > text.size()) {
        ++at;
        return std::nullopt;
    }
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For E2 96
    // 91 the value goes 0x2, 0x96, 0x2591.
    char32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            // Skips the lead only, because the byte that broke the character may start a new one:
            // C3 28 gives one failure, then '('.
            ++at;
            return std::nullopt;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    at += length;
    return cp;
}

struct VtCell {
    // A cell never written shows '?', which tells it apart from a space the renderer drew.
    char32_t glyph = U'?';
    int foreground = -1;  // SGR number, -1 = the terminal's default
    int background = -1;
    friend bool operator==(const VtCell&, const VtCell&) = default;
};

class VtModel {
  public:
    static constexpr int Rows = 25;
    static constexpr int Columns = 80;

    void apply(std::string_view bytes) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            const auto byte = static_cast<std::uint8_t>(bytes[at]);
            if (byte == 0x1B) {
                at = sequence(bytes, at);
            } else if (byte < 0x20 || byte == 0x7F) {
                error("control byte " + std::to_string(byte));
                ++at;
            } else if (const std::optional<char32_t> cp = decodeUtf8At(bytes, at)) {
                put(*cp);
            } else {
                // decodeUtf8At has already skipped a byte, so the loop still moves on.
                error("invalid UTF-8");
            }
        }
    }

    const VtCell& at(int row, int column) const {
        // Rows and columns count from 1, as in CUP, and must lie on the screen: (1, 1) is index 0
        // and (25, 80) is index 1999.
        return cells_[static_cast<std::size_t>((row - 1) * Columns + (column - 1))];
    }
    const std::vector<std::string>& errors() const { return errors_; }
    long glyphsWritten() const { return glyphsWritten_; }
    bool insideSynchronizedUpdate() const { return synchronized_; }

  private:
    // Takes the index of the ESC and returns the index where apply() goes on. After an ESC without
    // '[' that is the very next byte, which is then read as ordinary input.
    std::size_t sequence(std::string_view bytes, std::size_t at) {
        if (at + 1 >= bytes.size() || bytes[at + 1] != '[') {
            error("ESC not followed by [");
            return at + 1;
        }
        std::size_t end = at + 2;
        while (end < bytes.size() && bytes[end] >= 0x20 && bytes[end] <= 0x3F) {
            ++end;
        }
        if (end >= bytes.size()) {
            error("unfinished sequence");
            return end;
        }
        const std::string parameters(bytes.substr(at + 2, end - at - 2));
        control(parameters, bytes[end]);
        return end + 1;
    }

    void control(const std::string& parameters, char final) {
        // Compared before split(), which would turn the '?' into a junk entry.
        if (parameters == "?2026" && (final == 'h' || final == 'l')) {
            synchronized_ = final == 'h';
            return;
        }
        const std::vector<int> numbers = split(parameters);
        auto number = [&](std::size_t i, int fallback) {
            // Omitted parameters are negative or beyond the end, and both take the fallback: "5;"
            // with final H means row 5, column 1.
            return i < numbers.size() && numbers[i] >= 0 ? numbers[i] : fallback;
        };
        switch (final) {
            case 'H':
                row_ = number(0, 1);
                column_ = number(1, 1);
                if (row_ < 1 || row_ > Rows || column_ < 1 || column_ > Columns) {
                    error("CUP outside the screen");
                }
                return;
            case 'C':
                // Column 81 stands for the state after a glyph in column 80, where a relative move
                // has no dependable start; a CUP has to come first.
                if (column_ > Columns) {
                    error("CUF from an unknown column");
                }
                column_ += number(0, 1);
                if (column_ > Columns) {
                    error("CUF past the last column");
                }
                return;
            case 'm':
                // Runs at least once, so a sequence without parameters acts as code 0, a reset.
                // Codes apply from left to right: "0;34" resets first and then sets the
                // foreground.
                for (std::size_t i = 0; i < std::max<std::size_t>(numbers.size(), 1); ++i) {
                    sgr(number(i, 0));
                }
                return;
            default:
                error(std::string("unexpected sequence final ") + final);
        }
    }

    void sgr(int code) {
        if (code == 0) {
            foreground_ = -1;
            background_ = -1;
        } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
            foreground_ = code;
        } else if (code >= 40 && code <= 47) {
            background_ = code;
        } else {
            error("unexpected SGR " + std::to_string(code));
        }
    }

    void put(char32_t glyph) {
        if (column_ > Columns) {
            error("glyph written past the last column");
            return;
        }
        // Catches C1 controls that arrive as valid UTF-8, such as C2 9B, which the byte test in
        // apply() lets through. The cell is still written.
        if (glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) {
            error("control code point");
        }
        cells_[static_cast<std::size_t>((row_ - 1) * Columns + (column_ - 1))] =
            VtCell{glyph, foreground_, background_};
        ++column_;  // to 81 after the last column: "somewhere at the right margin"
        ++glyphsWritten_;
    }

    static std::vector<int> split(const std::string& parameters) {
        std::vector<int> numbers;
        if (parameters.empty()) {
            return numbers;
        }
        // -1 means no digit seen yet, which keeps an omitted parameter distinct from 0: "5;;7"
        // gives 5, -1, 7.
        int value = -1;
        for (char c : parameters) {
            if (c == ';') {
                numbers.push_back(value);
                value = -1;
            } else if (c >= '0' && c <= '9') {
                value = (value < 0 ? 0 : value * 10) + (c - '0');
            } else {
                numbers.push_back(-2);  // marks junk such as a private marker
            }
        }
        // The last parameter has no ';' after it, so it is added here.
        numbers.push_back(value);
        return numbers;
    }

    void error(std::string what) { errors_.push_back(std::move(what)); }

    std::array<VtCell, Rows * Columns> cells_{};
    int row_ = 1;
    int column_ = 1;
    int foreground_ = -1;
    int background_ = -1;
    bool synchronized_ = false;
    long glyphsWritten_ = 0;
    std::vector<std::string> errors_;
};

}  // namespace mensurator::testing
