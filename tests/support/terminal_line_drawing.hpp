#pragma once

// Real terminals' line-drawing sets, for checking what a frame looks like on each: the acsc,
// smacs, rmacs and enacs of its terminfo entry (ncurses 6.4, as Debian 12 ships it) and what
// the terminal itself draws for each byte while the set is in force (from its own source:
// rxvt-unicode's screen.C and st's st.c draw A-G as arrows, a block, a checkerboard and a
// snowman; tmux's tty-acs.c, GNU screen's encoding.c and the Linux console's GRAF_MAP add
// arrows and a block on + , - . 0; mlterm, as seen under Xvfb, draws every byte outside the
// VT100's own range as an empty box, the space too). Kept apart from the encoder, which must
// never be the source of what a test expects.

#include <array>
#include <string_view>

#include "support/vt_model.hpp"

namespace mensurator::testing {

// The VT100's own set (0x5F-0x7E), which every one of these terminals draws alike, save the
// blank at 0x5F.
inline char32_t vt100Graphic(char c) {
    return decSpecialGraphic(c);
}

// A byte drawn as something of the terminal's own, or the VT100 glyph.
struct Redrawn {
    char byte;
    char32_t glyph;
};

template <std::size_t N>
constexpr char32_t redrawnOr(const std::array<Redrawn, N>& table, char c) {
    for (const Redrawn& entry : table) {
        if (entry.byte == c) {
            return entry.glyph;
        }
    }
    return decSpecialGraphic(c);
}

// rxvt-unicode and st: A-G, and a space at 0x5F.
inline char32_t rxvtGraphic(char c) {
    static constexpr std::array<Redrawn, 8> Table = {{{'A', U'↑'},
                                                      {'B', U'↓'},
                                                      {'C', U'→'},
                                                      {'D', U'←'},
                                                      {'E', U'█'},
                                                      {'F', U'▚'},
                                                      {'G', U'☃'},
                                                      {'_', U' '}}};
    return redrawnOr(Table, c);
}

// tmux: the arrows and a solid square on + , - . 0.
inline char32_t tmuxGraphic(char c) {
    static constexpr std::array<Redrawn, 5> Table = {
        {{'+', U'→'}, {',', U'←'}, {'-', U'↑'}, {'.', U'↓'}, {'0', U'▮'}}};
    return redrawnOr(Table, c);
}

// GNU screen: a solid square at 0x5F, and what its entry claims for + , - . 0 (shown as the
// terminal outside it has them; arrows and a block in the terminals tried).
inline char32_t screenGraphic(char c) {
    static constexpr std::array<Redrawn, 6> Table = {
        {{'+', U'→'}, {',', U'←'}, {'-', U'↑'}, {'.', U'↓'}, {'0', U'█'}, {'_', U'▮'}}};
    return redrawnOr(Table, c);
}

// The Linux console and kitty: arrows and a full block on + , - . 0, a light shade for the
// board (h).
inline char32_t linuxGraphic(char c) {
    static constexpr std::array<Redrawn, 6> Table = {
        {{'+', U'→'}, {',', U'←'}, {'-', U'↑'}, {'.', U'↓'}, {'0', U'█'}, {'h', U'░'}}};
    return redrawnOr(Table, c);
}

// mlterm: nothing but the VT100's own glyphs; anything else, the space included, a box.
inline char32_t mltermGraphic(char c) {
    return c >= 0x5F && c <= 0x7E ? decSpecialGraphic(c) : U'▯';
}

struct TerminalLineDrawing {
    const char* name;  // the terminfo entry's
    std::string_view acsc;
    std::string_view smacs;
    std::string_view rmacs;
    std::string_view enacs;
    AlternateSet draws;
};

inline constexpr std::string_view RxvtAcsc =
    "+C,D-A.B0E``aaffgghFiGjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";
inline constexpr std::string_view MultiplexerAcsc =
    "++,,--..00``aaffgghhiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~";

inline const std::array<TerminalLineDrawing, 8>& terminalsWithLineDrawing() {
    static const std::array<TerminalLineDrawing, 8> Terminals = {{
        {"xterm-256color", "``aaffggiijjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x1b(0",
         "\x1b(B", "", vt100Graphic},
        {"rxvt-unicode-256color", RxvtAcsc, "\x1b(0", "\x1b(B", "", rxvtGraphic},
        {"st-256color", RxvtAcsc, "\x1b(0", "\x1b(B", "\x1b)0", rxvtGraphic},
        {"tmux-256color", MultiplexerAcsc, "\x0e", "\x0f", "\x1b(B\x1b)0", tmuxGraphic},
        {"screen", MultiplexerAcsc, "\x0e", "\x0f", "\x1b(B\x1b)0", screenGraphic},
        {"xterm-kitty", MultiplexerAcsc, "\x1b(0", "\x1b(B", "", linuxGraphic},
        {"linux", MultiplexerAcsc, "\x0e", "\x0f", "\x1b)0", linuxGraphic},
        {"mlterm", "00``aaffgghhjjkkllmmnnooppqqrrssttuuvvwwxxyyzz{{||}}~~", "\x1b(0", "\x1b(B", "",
         mltermGraphic},
    }};
    return Terminals;
}

// What a person must see for a code-page-437 glyph on a terminal with line drawing, where it
// is not the ASCII character itself: the box glyphs as the single lines of their shape, the
// shades as the checkerboard, and the few signs the VT100 set holds. U'\0' where an ASCII
// stand-in is wanted instead.
inline char32_t wantedThroughLineDrawing(std::uint8_t cp437) {
    static constexpr std::array<char32_t, 0x30> Boxes = {
        U'▒', U'▒', U'▒', U'│', U'┤', U'┤', U'┤', U'┐',  // ░▒▓│┤╡╢╖
        U'┐', U'┤', U'│', U'┐', U'┘', U'┘', U'┘', U'┐',  // ╕╣║╗╝╜╛┐
        U'└', U'┴', U'┬', U'├', U'─', U'┼', U'├', U'├',  // └┴┬├─┼╞╟
        U'└', U'┌', U'┴', U'┬', U'├', U'─', U'┼', U'┴',  // ╚╔╩╦╠═╬╧
        U'┴', U'┬', U'┬', U'└', U'└', U'┌', U'┌', U'┼',  // ╨╤╥╙╘╒╓╫
        U'┼', U'┘', U'┌', 0,    0,    0,    0,    0,     // ╪┘┌█▄▌▐▀
    };
    if (cp437 >= 0xB0 && cp437 <= 0xDF) {
        return Boxes[cp437 - 0xB0];
    }
    switch (cp437) {
        case 0x04:  // ♦
            return U'◆';
        case 0x9C:  // £
            return U'£';
        case 0xE3:  // π
            return U'π';
        case 0xF1:  // ±
            return U'±';
        case 0xF2:  // ≥
            return U'≥';
        case 0xF3:  // ≤
            return U'≤';
        case 0xF8:  // °
            return U'°';
        case 0xF9:  // ∙
        case 0xFA:  // ·
            return U'·';
        default:
            return 0;
    }
}

}  // namespace mensurator::testing
