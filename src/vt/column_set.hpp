#pragma once

#include <array>
#include <bit>
#include <cstdint>

namespace mensurator {

// A set of the columns 1-80 of one row, held as bits, so that the next or the last member
// from any column is found in a step or two however far away it is.
class ColumnSet {
  public:
    static constexpr int Columns = 80;

    constexpr void insert(int column) {
        const unsigned bit = bitOf(column);
        words_[bit / WordBits] |= std::uint64_t{1} << (bit % WordBits);
    }
    // Sixteen columns at once, from `firstColumn` (1, 17, 33...) on: bit 0 of `members` for
    // the first. A group of sixteen never straddles two words.
    constexpr void insertSixteen(int firstColumn, unsigned members) {
        const unsigned bit = bitOf(firstColumn);
        words_[bit / WordBits] |= std::uint64_t{members & 0xFFFFU} << (bit % WordBits);
    }
    // The columns of a row as bits: column 1 is bit 0 of `columns1To64`, column 65 bit 0 of
    // `columns65To80`.
    static constexpr ColumnSet ofBits(std::uint64_t columns1To64, std::uint16_t columns65To80) {
        static_assert(Words == 2, "a row's columns are one word and sixteen bits");
        ColumnSet set;
        set.words_ = {columns1To64, columns65To80};
        return set;
    }
    constexpr bool contains(int column) const {
        const unsigned bit = bitOf(column);
        return ((words_[bit / WordBits] >> (bit % WordBits)) & 1U) != 0;
    }
    // The first member at or after `column`; Columns + 1 when there is none.
    constexpr int firstFrom(int column) const { return firstFrom(column, 0); }
    // The first column at or after `column` that is no member; Columns + 1 when there is none.
    constexpr int firstAbsentFrom(int column) const { return firstFrom(column, ~std::uint64_t{0}); }
    // The last member at or before `column`; 0 when there is none.
    constexpr int lastUpTo(int column) const {
        if (column < 1) {
            return 0;
        }
        const unsigned bit = bitOf(column > Columns ? Columns : column);
        for (unsigned word = bit / WordBits + 1; word-- > 0;) {
            const std::uint64_t upTo =
                word == bit / WordBits
                    ? lowBits(bit % WordBits) | (std::uint64_t{1} << (bit % WordBits))
                    : ~std::uint64_t{0};
            const std::uint64_t members = words_[word] & upTo;
            if (members != 0) {
                return columnOf(word,
                                WordBits - 1 - static_cast<unsigned>(std::countl_zero(members)));
            }
        }
        return 0;
    }

  private:
    static constexpr unsigned WordBits = 64;

    // The search of both: the words read through `flip` (all ones to look for non-members).
    // Two words hold a row; written out for them, as renderers search a row hundreds of times
    // a frame.
    constexpr int firstFrom(int column, std::uint64_t flip) const {
        if (column > Columns) {
            return Columns + 1;
        }
        const unsigned bit = bitOf(column < 1 ? 1 : column);
        const bool inLowWord = bit < WordBits;
        const std::uint64_t low = inLowWord ? (words_[0] ^ flip) & ~lowBits(bit) : 0;
        if (low != 0) {
            return columnOf(0, static_cast<unsigned>(std::countr_zero(low)));
        }
        const std::uint64_t fromHigh = inLowWord ? ~std::uint64_t{0} : ~lowBits(bit - WordBits);
        const std::uint64_t high = (words_[1] ^ flip) & fromHigh & lowBits(Columns - WordBits);
        return high != 0 ? columnOf(1, static_cast<unsigned>(std::countr_zero(high))) : Columns + 1;
    }

    static constexpr unsigned Words = 2;
    static_assert(Columns > WordBits && Columns <= Words * WordBits, "a row is two words");

    static constexpr unsigned bitOf(int column) { return static_cast<unsigned>(column - 1); }
    static constexpr int columnOf(unsigned word, unsigned bit) {
        return static_cast<int>(word * WordBits + bit) + 1;
    }
    // The bits below `bit`.
    static constexpr std::uint64_t lowBits(unsigned bit) { return (std::uint64_t{1} << bit) - 1; }

    std::array<std::uint64_t, Words> words_{};
};

}  // namespace mensurator
