#include "codepage/glyph_encoding.hpp"

#include <string_view>

#include "codepage/cp437.hpp"

namespace mensurator {

namespace {

// A readable ASCII stand-in for every byte, for a terminal that has neither the glyph in its
// charset nor a line-drawing set: letters without their accents, lines as + - | and =.
constexpr std::string_view AsciiStandIn =
    " oov****#o#mfdd*"   // 0_  ☺☻♥♦♣♠•◘○◙♂♀♪♫☼
    "><|!PS-|^v><L-^v"   // 1_  ►◄↕‼¶§▬↨↑↓→←∟↔▲▼
    " !\"#$%&'()*+,-./"  // 2_
    "0123456789:;<=>?"   // 3_
    "@ABCDEFGHIJKLMNO"   // 4_
    "PQRSTUVWXYZ[\\]^_"  // 5_
    "`abcdefghijklmno"   // 6_
    "pqrstuvwxyz{|}~^"   // 7_  ⌂
    "CueaaaaceeeiiiAA"   // 8_  ÇüéâäàåçêëèïîìÄÅ
    "EeEooouuyOUcLYPf"   // 9_  ÉæÆôöòûùÿÖÜ¢£¥₧ƒ
    "aiounNao?--%%!<>"   // A_  áíóúñÑªº¿⌐¬½¼¡«»
    ":##|++++++|+++++"   // B_  ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
    "++++-++++++++=++"   // C_  └┴┬├─┼╞╟╚╔╩╦╠═╬╧
    "+++++++++++#_||-"   // D_  ╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
    "asGpSsutFOOd8fen"   // E_  αßΓπΣσµτΦΘΩδ∞φε∩
    "=+><||/~o..vn2# ";  // F_  ≡±≥≤⌠⌡÷≈°∙·√ⁿ²■
static_assert(AsciiStandIn.size() == 256);

// The VT100 line-drawing letter nearest to each CP437 box glyph (B0-DF); 0 where there is
// none. Double and mixed lines take the single line of the same shape. The VT100 has no
// blocks (the block some terminals draw for '0' is one others only claim).
constexpr char BoxLetters[] =
    "aaaxuuukkuxkjjjk"        // B_  ░▒▓│┤╡╢╖╕╣║╗╝╜╛┐
    "mvwtqnttmlvwtqnv"        // C_  └┴┬├─┼╞╟╚╔╩╦╠═╬╧
    "vwwmmllnnjl\0\0\0\0\0";  // D_  ╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀
constexpr std::uint8_t FirstBox = 0xB0;
constexpr std::uint8_t LastBox = 0xDF;

// The other glyphs the line-drawing set holds.
struct LetterOf {
    std::uint8_t cp437;
    char letter;
};
constexpr LetterOf SymbolLetters[] = {
    {0x04, '`'},  // ♦
    {0x9C, '}'},  // £
    {0xE3, '{'},  // π
    {0xF1, 'g'},  // ±
    {0xF2, 'z'},  // ≥
    {0xF3, 'y'},  // ≤
    {0xF8, 'f'},  // °
    {0xF9, '~'},  // ∙
    {0xFA, '~'},  // ·
};

char lineDrawingLetter(std::uint8_t byte) {
    if (byte >= FirstBox && byte <= LastBox) {
        return BoxLetters[byte - FirstBox];
    }
    for (const LetterOf& symbol : SymbolLetters) {
        if (symbol.cp437 == byte) {
            return symbol.letter;
        }
    }
    return '\0';
}

bool inLocaleCharset(char32_t codePoint, Charset charset) {
    if (codePoint >= 0x20 && codePoint <= 0x7E) {
        return true;
    }
    return highByteOf(codePoint, charset).has_value();
}

EncodedGlyph singleByte(char byte, GlyphSet set) {
    EncodedGlyph glyph;
    glyph.bytes[0] = byte;
    glyph.length = 1;
    glyph.set = set;
    return glyph;
}

EncodedGlyph utf8Glyph(std::uint8_t cp437) {
    const std::string_view utf8 = cp437ToUtf8(cp437);
    EncodedGlyph glyph;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        glyph.bytes[i] = utf8[i];
    }
    glyph.length = static_cast<std::uint8_t>(utf8.size());
    glyph.set = GlyphSet::Text;
    return glyph;
}

}  // namespace

GlyphEncoding::GlyphEncoding(Charset charset, const LineDrawing& lineDrawing) {
    for (std::size_t byte = 0; byte < glyphs_.size(); ++byte) {
        const auto cp437 = static_cast<std::uint8_t>(byte);
        if (charset == Charset::Utf8) {
            glyphs_[byte] = utf8Glyph(cp437);
            continue;
        }
        const char32_t codePoint = cp437CodePoint(cp437);
        const char letter = lineDrawingLetter(cp437);
        const char drawn =
            lineDrawing.available() && letter != '\0' ? lineDrawing.glyphFor(letter) : '\0';
        if (inLocaleCharset(codePoint, charset)) {
            const auto local = static_cast<char>(codePoint);
            glyphs_[byte] = singleByte(local, GlyphSet::Text);
        } else if (drawn != '\0') {
            glyphs_[byte] = singleByte(drawn, GlyphSet::LineDrawing);
            usesLineDrawing_ = true;
        } else {
            const char standIn = AsciiStandIn[byte];
            glyphs_[byte] = singleByte(standIn, GlyphSet::Text);
        }
    }
}

}  // namespace mensurator
