/*
 * Drives the amount entry with scripted keys and reads the result back from the text screen, cell
 * by cell. The fixture's enter() runs the whole dialogue of title, prompt, field and the caller's
 * rule, while editAmountText runs the field alone. A script that runs out before the dialogue is
 * over throws ScriptEnded, which leaves the screen as it stood at that moment for the checks. The
 * field fills columns 44 to 58 of row 6, so it holds 15 characters, and column 59 is the first
 * cell beyond it.
 */
#include "ui/amount_entry.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/attributes.hpp"
#include "support/case_names.hpp"
#include "support/screen_text.hpp"
#include "ui/amount_entry_fixture.hpp"

namespace mensurator::testing {
namespace {

using namespace attributes;

TEST_F(AmountEntryTest, EntryScreenGolden) {
    // Without a key the script still has to last past the flush at the start of editing, or it
    // would end before the mark is drawn.
    keys.idle(ScriptedKeyboard::PollsBeforeKey - 1);
    EXPECT_THROW(enter(), ScriptEnded);

    EXPECT_EQ(rowText(screen, 5, 31, 48), " Metre Conversion ");
    EXPECT_TRUE(spanHasAttr(screen, 5, 31, 48, YellowOnMagenta));
    EXPECT_EQ(rowText(screen, 6, 20, 43), "Enter amount to convert:");
    EXPECT_TRUE(spanHasAttr(screen, 6, 20, 43, WhiteOnMagenta));
    EXPECT_EQ(fieldText(), "_" + std::string(14, ' '));
    EXPECT_EQ(attrAt(screen, 6, 44), BlinkingBlackOnGrey);
    EXPECT_TRUE(spanHasAttr(screen, 6, 46, 58, BlackOnGrey));
    EXPECT_EQ(attrAt(screen, 6, 59), BlueOnBlue);
}

// Keys to type in a given mode and the text the field must hold after them. PrintTo keeps failure
// messages to the name, where GoogleTest would otherwise fall back on a dump of the bytes.
struct EditCase {
    const char* name;
    EntryMode mode;
    std::vector<KeyPress> keys;
    std::string text;
    friend void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
};

class EditTest : public AmountEntryTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditTest, EnterKeepsTheEditedText) {
    const EditCase& c = GetParam();
    typeKeys(c.keys);
    keys.key(Enter);
    EXPECT_EQ(editAmountText(console, c.mode), c.text);
}

// As long as the field; the shorter texts of the length tests are cut from its front.
const std::string Fifteen = "123456789012345";

constexpr EntryMode DecimalMode = EntryMode::Decimal;
constexpr EntryMode HexadecimalMode = EntryMode::Hexadecimal;
constexpr EntryMode RomanLettersMode = EntryMode::RomanLetters;

// In the sixteen-key case the last 6 finds 15 characters in place and is dropped, so a Backspace
// after it takes away the 5 and leaves 14 characters. Hexadecimal mode takes G as well: the editor
// lets letters in without asking whether they are digits.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditTest,
    ::testing::Values(
        EditCase{"Digits", DecimalMode, {"1", "2", ".", "5"}, "12.5"},
        EditCase{"BackspaceTwice", DecimalMode, {"1", "2", "3", Backspace, Backspace}, "1"},
        EditCase{"BackspaceToEmpty", DecimalMode, {"7", Backspace}, ""},
        EditCase{"BackspaceOnEmpty", DecimalMode, {Backspace, Backspace}, ""},
        EditCase{"LettersIgnoredInDecimalMode", DecimalMode, {"A", "1", "b"}, "1"},
        EditCase{"LettersTakenInHexadecimalMode", HexadecimalMode, {"a", "1", "G"}, "a1G"},
        EditCase{"LettersTakenInRomanMode", RomanLettersMode, {"m", "c", "X"}, "mcX"},
        EditCase{"SignsCommaAndBlankNeverTaken", RomanLettersMode, {"-", "+", ",", " ", "5"}, "5"},
        EditCase{"ControlCharactersIgnored", DecimalMode, {"\t", "\n", "1"}, "1"},
        EditCase{"ExtendedKeysIgnored",
                 HexadecimalMode,
                 {extendedKey(scan::Left), extendedKey(scan::Up), extendedKey(scan::F1),
                  extendedKey(scan::ofLetter('L')), "1"},
                 "1"},
        EditCase{"SixteenthKeyDropped",
                 DecimalMode,
                 {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "2", "3", "4", "5", "6"},
                 Fifteen},
        EditCase{"BackspaceOnAFullField",
                 DecimalMode,
                 {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "2", "3", "4", "5", "6",
                  Backspace},
                 "12345678901234"}),
    NameOfCase{});

// The mark stands just behind the text, at column 44 + length: 13 characters put it at 57. At
// length 15 that would be column 59, outside the field, so no mark is expected.
struct MarkCase {
    std::size_t length;
    int markColumn;  // 0: no mark
    friend void PrintTo(const MarkCase& c, std::ostream* os) { *os << c.length << " characters"; }
};

class CursorMarkTest : public AmountEntryTest, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(CursorMarkTest, MarkFollowsTheTextWithinTheField) {
    const MarkCase& c = GetParam();
    const std::string text = Fifteen.substr(0, c.length);
    keys.type(text);
    if (text.empty()) {
        keys.idle(ScriptedKeyboard::PollsBeforeKey - 1);  // past the flush to the first wait
    }
    EXPECT_THROW(editAmountText(console, EntryMode::Decimal), ScriptEnded);

    // For length 0 the span is 44 to 43, an empty one, which has to match the empty text.
    EXPECT_EQ(rowText(screen, 6, 44, 43 + static_cast<int>(c.length)), text);
    EXPECT_TRUE(spanHasAttr(screen, 6, 44, 43 + static_cast<int>(c.length), BlackOnGrey));
    const std::string field = fieldText();
    if (c.markColumn == 0) {
        EXPECT_EQ(field.find('_'), std::string::npos) << field;
    } else {
        // Position 0 of the field text is column 44, so a mark at column 47 is found at position
        // 3. Searching from both ends and landing on the same place proves that there is only one.
        EXPECT_EQ(field.find('_'), static_cast<std::size_t>(c.markColumn - 44)) << field;
        EXPECT_EQ(field.rfind('_'), field.find('_')) << field;
        EXPECT_EQ(attrAt(screen, 6, c.markColumn), BlinkingBlackOnGrey);
    }
    EXPECT_EQ(attrAt(screen, 6, 59), BlueOnBlue) << "nothing is written beyond the field";
}

INSTANTIATE_TEST_SUITE_P(Lengths, CursorMarkTest,
                         ::testing::Values(MarkCase{0, 44}, MarkCase{3, 47}, MarkCase{13, 57},
                                           MarkCase{14, 58}, MarkCase{15, 0}),
                         namedBy([](const MarkCase& c) {
                             return std::to_string(c.length) + " characters";
                         }));

class LeavingTest : public AmountEntryTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(LeavingTest, EnterLeavesTheTextWithoutTheMark) {
    const std::string text = Fifteen.substr(0, GetParam());
    keys.type(text).key(Enter);
    EXPECT_EQ(editAmountText(console, EntryMode::Decimal), text);
    // The padding is computed unsigned, so a length above 15 would wrap round; the cases stop at
    // 15.
    EXPECT_EQ(fieldText(), text + std::string(15 - text.size(), ' '));
    EXPECT_TRUE(spanHasAttr(screen, 6, 44, 43 + static_cast<int>(text.size()), BlackOnGrey));
    // Where the mark stood there must now be a plain cell that no longer blinks. A full field has
    // no such cell, as the column after its text is already 59.
    if (text.size() < 15) {
        EXPECT_EQ(attrAt(screen, 6, 44 + static_cast<int>(text.size())), BlackOnGrey);
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, LeavingTest, ::testing::Values(0, 3, 13, 14, 15),
                         namedBy([](std::size_t length) {
                             return std::to_string(length) + " characters";
                         }));
TEST_F(AmountEntryTest, EnterOnAnEmptyFieldGivesZero) {
    keys.key(Enter);
    EXPECT_EQ(enter(), (Amount{"", 0}));
}

TEST_F(AmountEntryTest, TheAcceptedAmountIsTheTextAndItsDecimalValue) {
    keys.type("12.5").key(Enter);
    EXPECT_EQ(enter(), (Amount{"12.5", 12.5}));
}

// The caller's rule decides; a refused amount starts the entry again from its title.
TEST_F(AmountEntryTest, ARefusedAmountStartsAgainWithAnEmptyField) {
    // Records what the rule is shown, to prove that it is asked once for each Enter and in the
    // order typed.
    std::vector<std::string> checked;
    rule = [&](Amount& amount) {
        checked.push_back(amount.amountText);
        return amount.amountText != "7";
    };
    // Wiping the screen on Enter removes the first title, so a title found afterwards must have
    // been drawn again.
    keyboard.wipeOnEnter = true;
    keys.type("7").key(Enter).type("8").key(Enter);
    EXPECT_EQ(enter(), (Amount{"8", 8}));
    EXPECT_EQ(checked, (std::vector<std::string>{"7", "8"}));
    EXPECT_EQ(rowText(screen, 5, 31, 48), std::string(18, ' ')) << "wiped on the second Enter";

    // This run stops after the refusal: the script is used up once the 7 is turned down, with the
    // title back and the field cleared but its mark not yet drawn.
    keys.type("7").key(Enter);
    EXPECT_THROW(enter(), ScriptEnded);
    EXPECT_EQ(rowText(screen, 5, 31, 48), " Metre Conversion ") << "drawn again after Enter";
    EXPECT_EQ(fieldText(), std::string(15, ' '));
    EXPECT_TRUE(spanHasAttr(screen, 6, 44, 58, GreyOnGrey));
}

TEST_F(AmountEntryTest, TheRuleMayRewriteTheAcceptedText) {
    mode = EntryMode::RomanLetters;
    // The rule gets the amount by reference, so its new text reaches the caller. It leaves the
    // number alone, and the 0 is what the entry itself gave for the letters.
    rule = [](Amount& amount) {
        amount.amountText = "rewritten";
        return true;
    };
    keys.type("xiv").key(Enter);
    EXPECT_EQ(enter(), (Amount{"rewritten", 0}));
}

TEST_F(AmountEntryTest, EscGivesNoAmountAndLeavesTheTextInTheField) {
    // A call of the rule would throw and fail the test, which proves that Esc skips it.
    rule = [](Amount&) -> bool { throw std::logic_error("no check after Esc"); };
    keys.type("12").key(Esc);
    EXPECT_EQ(enter(), std::nullopt);
    EXPECT_EQ(fieldText(), "12" + std::string(13, ' '));
}

TEST_F(AmountEntryTest, KeyTypedBeforeTheFieldIsShownIsDiscarded) {
    // The 7 already waits when the entry starts and falls to the flush; the 1 comes later and is
    // kept.
    keys.keyAtOnce("7").type("1").key(Enter);
    EXPECT_EQ(enter(), (Amount{"1", 1}));
}

// Only the start of the editing flushes: a key typed while the field is redrawn counts.
TEST_F(AmountEntryTest, KeyTypedWhileTheFieldIsRedrawnIsTaken) {
    // The 2 is there as soon as the 1 has been read. A flush on each redraw would drop it and give
    // 1 instead of 12.
    keys.type("1").keyAtOnce("2").key(Enter);
    EXPECT_EQ(enter(), (Amount{"12", 12}));
}

}  // namespace
}  // namespace mensurator::testing
