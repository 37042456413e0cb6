#pragma once

// A tiny terminal for checking the renderer's output: it understands exactly the sequences
// the renderer may send (CUP, CUF, ECH, EL, SGR in 8, 16, 256 and direct colours, the
// synchronized-update brackets, DEC Special Graphics through ESC ( 0 or SO/SI) and text in
// UTF-8 or an 8-bit charset, and records anything else as an error. Autowrap is off, as the
// host sets it: a glyph written past the window's last column is an error rather than a wrap.
// Erases fill with the current background (bce), or, told the terminal has no bce, with the
// default colours, as far as the window reaches: a window wider than the program's 80 columns
// shows what an erase paints beyond them. Which glyph a byte
// shows while the line-drawing set is in force is the terminal's own affair (`AlternateSet`),
// and every cell remembers whether it was drawn in that set.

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
    if ((lead >= 0x80 && lead < 0xC2) || lead > 0xF4 || at + length > text.size()) {
        ++at;
        return std::nullopt;
    }
    char32_t cp = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<std::uint8_t>(text[at + i]);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return std::nullopt;
        }
        cp = (cp << 6) | (next & 0x3F);
    }
    at += length;
    return cp;
}

// The glyphs of DEC Special Graphics for 0x5F-0x7E, as Unicode.
inline char32_t decSpecialGraphic(char c) {
    static constexpr char32_t Glyphs[32] = {
        0x00A0, 0x25C6, 0x2592, 0x2409, 0x240C, 0x240D, 0x240A, 0x00B0,  // _ ` a b c d e f
        0x00B1, 0x2424, 0x240B, 0x2518, 0x2510, 0x250C, 0x2514, 0x253C,  // g h i j k l m n
        0x23BA, 0x23BB, 0x2500, 0x23BC, 0x23BD, 0x251C, 0x2524, 0x2534,  // o p q r s t u v
        0x252C, 0x2502, 0x2264, 0x2265, 0x03C0, 0x2260, 0x00A3, 0x00B7,  // w x y z { | } ~
    };
    return c >= 0x5F && c <= 0x7E ? Glyphs[c - 0x5F] : static_cast<char32_t>(c);
}

// Colours as the model records them: SGR 30-37/90-97 and 40-47 as themselves, a 256-colour
// entry as PaletteBase + n, an RGB value as DirectBase + 0xRRGGBB; -1 is the default.
inline constexpr int PaletteBase = 1000;
inline constexpr int DirectBase = 0x1000000;

struct VtCell {
    char32_t glyph = U'?';
    int foreground = -1;
    int background = -1;
    bool bold = false;
    // Written while the line-drawing set was in force (tmux's capture-pane -e marks such
    // cells with SO and SI).
    bool inLineDrawing = false;
    friend bool operator==(const VtCell&, const VtCell&) = default;
};

// How the model reads bytes outside sequences.
enum class VtCharset { Utf8, Latin1 };

// What a byte of 0x20-0x7E shows while the line-drawing set is in force.
using AlternateSet = char32_t (*)(char);

struct VtWindow {
    int columns = 80;
    int rows = 25;
};

class VtModel {
  public:
    // The program's screen; the window may be larger.
    static constexpr int Rows = 25;
    static constexpr int Columns = 80;

    explicit VtModel(VtCharset charset = VtCharset::Utf8,
                     AlternateSet alternate = decSpecialGraphic, VtWindow window = {})
        : charset_(charset),
          alternate_(alternate),
          window_(window),
          cells_(static_cast<std::size_t>(window.columns * window.rows)) {}

    void apply(std::string_view bytes) {
        std::size_t at = 0;
        while (at < bytes.size()) {
            const auto byte = static_cast<std::uint8_t>(bytes[at]);
            if (byte == 0x1B) {
                at = escape(bytes, at);
            } else if (byte == 0x0E || byte == 0x0F) {
                shiftedOut_ = byte == 0x0E;
                ++at;
            } else if (byte < 0x20 || byte == 0x7F) {
                error("control byte " + std::to_string(byte));
                ++at;
            } else if (charset_ == VtCharset::Latin1) {
                if (byte >= 0x80 && byte < 0xA0) {
                    error("C1 control byte " + std::to_string(byte));
                }
                put(graphicsInForce() && byte < 0x80 ? alternate_(static_cast<char>(byte)) : byte);
                ++at;
            } else if (const std::optional<char32_t> cp = decodeUtf8At(bytes, at)) {
                put(graphicsInForce() && *cp < 0x80 ? alternate_(static_cast<char>(*cp)) : *cp);
            } else {
                error("invalid UTF-8");
            }
        }
    }

    // A terminal without bce: its erases leave the default colours, whatever is set.
    void eraseInDefaultColours() { backColourErase_ = false; }

    const VtCell& at(int row, int column) const { return cells_[indexOf(row, column)]; }
    const VtWindow& window() const { return window_; }
    const std::vector<std::string>& errors() const { return errors_; }
    long glyphsWritten() const { return glyphsWritten_; }
    bool insideSynchronizedUpdate() const { return synchronized_; }
    bool inLineDrawing() const { return graphicsInForce(); }
    // The current colours (as recorded in cells) and the cursor (column 81 past the last).
    int foreground() const { return foreground_; }
    int background() const { return background_; }
    bool bold() const { return bold_; }
    int cursorRow() const { return row_; }
    int cursorColumn() const { return column_; }

  private:
    bool graphicsInForce() const { return shiftedOut_ ? g1Graphics_ : g0Graphics_; }
    std::size_t indexOf(int row, int column) const {
        return static_cast<std::size_t>((row - 1) * window_.columns + (column - 1));
    }

    std::size_t escape(std::string_view bytes, std::size_t at) {
        if (at + 2 < bytes.size() && (bytes[at + 1] == '(' || bytes[at + 1] == ')')) {
            const char set = bytes[at + 2];
            if (set != '0' && set != 'B') {
                error("unexpected character set");
            }
            (bytes[at + 1] == '(' ? g0Graphics_ : g1Graphics_) = set == '0';
            return at + 3;
        }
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
        if (parameters == "?2026" && (final == 'h' || final == 'l')) {
            synchronized_ = final == 'h';
            return;
        }
        const std::vector<int> numbers = split(parameters);
        auto number = [&](std::size_t i, int fallback) {
            return i < numbers.size() && numbers[i] >= 0 ? numbers[i] : fallback;
        };
        switch (final) {
            case 'H':
                row_ = number(0, 1);
                column_ = number(1, 1);
                if (row_ < 1 || row_ > window_.rows || column_ < 1 || column_ > window_.columns) {
                    error("CUP outside the window");
                }
                return;
            case 'C':
                if (column_ > window_.columns) {
                    error("CUF from an unknown column");
                }
                column_ += number(0, 1);
                if (column_ > window_.columns) {
                    error("CUF past the last column");
                }
                return;
            case 'X':
                erase(number(0, 1));
                return;
            case 'K':
                if (!parameters.empty()) {
                    error("EL other than to the line's end");
                }
                erase(window_.columns);
                return;
            case 'm':
                sgrSequence(numbers);
                return;
            default:
                error(std::string("unexpected sequence final ") + final);
        }
    }

    void erase(int count) {
        if (column_ > window_.columns) {
            error("erase from an unknown column");
            return;
        }
        for (int column = column_; column <= window_.columns && column < column_ + count;
             ++column) {
            cells_[indexOf(row_, column)] =
                backColourErase_ ? VtCell{U' ', foreground_, background_, bold_} : VtCell{U' '};
        }
    }

    void sgrSequence(const std::vector<int>& numbers) {
        if (numbers.empty()) {
            sgr(0);
            return;
        }
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const int code = numbers[i];
            if (code == 38 || code == 48) {
                int& target = code == 38 ? foreground_ : background_;
                i = extendedColour(numbers, i + 1, target);
            } else {
                sgr(code < 0 ? 0 : code);
            }
        }
    }

    // The rest of 38;5;n or 38;2;r;g;b from `at`; returns the index of its last number.
    std::size_t extendedColour(const std::vector<int>& numbers, std::size_t at, int& target) {
        auto valid = [&](std::size_t i) {
            return i < numbers.size() && numbers[i] >= 0 && numbers[i] <= 255;
        };
        if (valid(at) && numbers[at] == 5 && valid(at + 1)) {
            target = PaletteBase + numbers[at + 1];
            return at + 1;
        }
        if (valid(at) && numbers[at] == 2 && valid(at + 1) && valid(at + 2) && valid(at + 3)) {
            target =
                DirectBase + (numbers[at + 1] << 16) + (numbers[at + 2] << 8) + numbers[at + 3];
            return at + 3;
        }
        error("malformed extended colour");
        return numbers.size();
    }

    void sgr(int code) {
        if (code == 0) {
            foreground_ = -1;
            background_ = -1;
            bold_ = false;
        } else if (code == 1 || code == 22) {
            bold_ = code == 1;
        } else if ((code >= 30 && code <= 37) || (code >= 90 && code <= 97)) {
            foreground_ = code;
        } else if (code >= 40 && code <= 47) {
            background_ = code;
        } else {
            error("unexpected SGR " + std::to_string(code));
        }
    }

    void put(char32_t glyph) {
        if (column_ > window_.columns) {
            error("glyph written past the last column");
            return;
        }
        if (glyph < 0x20 || (glyph >= 0x7F && glyph < 0xA0)) {
            error("control code point");
        }
        cells_[indexOf(row_, column_)] =
            VtCell{glyph, foreground_, background_, bold_, graphicsInForce()};
        ++column_;  // past the last column: "somewhere at the right margin"
        ++glyphsWritten_;
    }

    static std::vector<int> split(const std::string& parameters) {
        std::vector<int> numbers;
        if (parameters.empty()) {
            return numbers;
        }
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
        numbers.push_back(value);
        return numbers;
    }

    void error(std::string what) { errors_.push_back(std::move(what)); }

    VtCharset charset_;
    AlternateSet alternate_;
    VtWindow window_;
    std::vector<VtCell> cells_;
    int row_ = 1;
    int column_ = 1;
    int foreground_ = -1;
    int background_ = -1;
    bool bold_ = false;
    bool g0Graphics_ = false;
    bool g1Graphics_ = false;
    bool shiftedOut_ = false;
    bool backColourErase_ = true;
    bool synchronized_ = false;
    long glyphsWritten_ = 0;
    std::vector<std::string> errors_;
};

}  // namespace mensurator::testing
