#include "ui/amount_entry.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "console/scripted_keyboard.hpp"
#include "entry_names.hpp"
#include "support/attributes.hpp"
#include "support/screen_text.hpp"
#include "ui/status_line.hpp"

namespace mensurator {
namespace {

using namespace testing::attributes;

using testing::attrAt;
using testing::EntryNames;
using testing::rowText;
using testing::screenDump;
using testing::spanHasAttr;
using testing::textAt;

const KeyPress Enter(1, EnterKey);
const KeyPress Esc(1, EscKey);
const KeyPress Backspace(1, BackspaceKey);

constexpr int DecimalMode = 1;
constexpr int HexadecimalMode = 2;
constexpr int RomanLettersMode = 0;

// Hands out the script's keys; with every Enter it blanks rows 5 and 6 (title, prompt and
// field) when asked to, so a test can tell whether the entry drew them again afterwards.
class WipingKeyboard final : public Keyboard {
  public:
    WipingKeyboard(ScriptedKeyboard& script, TextScreen& screen)
        : script_(script), screen_(screen) {}

    KeyPress pollKey() override {
        KeyPress key = script_.pollKey();
        if (wipeOnEnter && key == Enter) {
            screen_.scrollWindowUp(5, 1, 6, 80, 0, 1, 1);
        }
        return key;
    }
    bool isAltHeld() override { return script_.isAltHeld(); }

    bool wipeOnEnter = false;

  private:
    ScriptedKeyboard& script_;
    TextScreen& screen_;
};

class AmountEntryTest : public ::testing::Test {
  protected:
    AmountEntryTest() {
        screen.setColours(1, 1);
        screen.clearScreen();
        const std::string digits = "0123456789ABCDEF";
        for (std::size_t d = 0; d < digits.size(); ++d) {
            state.HexDigits.at(d) = digits.substr(d, 1);
        }
        open(1, 4, DecimalMode, testing::lengthNames());
    }

    void open(int category, int entry, int mode, const EntryNames& names) {
        state.activeCategory = category;
        state.chosenEntry = entry;
        state.entryMode = mode;
        state.entryNames = names;
    }

    void typeKeys(const std::vector<KeyPress>& pressed) {
        for (const KeyPress& key : pressed) {
            keys.key(key);
        }
    }

    std::string fieldText() const { return rowText(screen, 6, 44, 58); }

    TextScreen screen;
    ScriptedKeyboard keys;
    WipingKeyboard keyboard{keys, screen};
    Console console{screen, keyboard};
    SharedState state;
};

TEST_F(AmountEntryTest, EntryScreenGolden) {
    // Where the previous result left them.
    state.outputRow = 19;
    state.entryColumn = 13;
    keys.idle(ScriptedKeyboard::PollsBeforeKey - 1);
    EXPECT_THROW(enterAmount(console, state), ScriptEnded);

    EXPECT_EQ(rowText(screen, 5, 31, 48), " Metre Conversion ");
    EXPECT_TRUE(spanHasAttr(screen, 5, 31, 48, YellowOnMagenta));
    EXPECT_EQ(rowText(screen, 6, 20, 43), "Enter amount to convert:");
    EXPECT_TRUE(spanHasAttr(screen, 6, 20, 43, WhiteOnMagenta));
    EXPECT_EQ(fieldText(), "_" + std::string(14, ' '));
    EXPECT_EQ(attrAt(screen, 6, 44), BlinkingBlackOnGrey);
    EXPECT_TRUE(spanHasAttr(screen, 6, 46, 58, BlackOnGrey));
    EXPECT_EQ(attrAt(screen, 6, 59), BlueOnBlue);
    EXPECT_EQ(state.outputRow, 6);
    EXPECT_EQ(state.entryColumn, 44);
}

struct EditCase {
    const char* name;
    int mode;
    std::vector<KeyPress> keys;
    std::string text;
    friend void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
};

class EditTest : public AmountEntryTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditTest, EnterKeepsTheEditedText) {
    const EditCase& c = GetParam();
    state.entryMode = c.mode;
    typeKeys(c.keys);
    keys.key(Enter);
    editAmountText(console, state);
    EXPECT_EQ(state.amountText, c.text);
    EXPECT_EQ(state.leaveRequested, 0);
}

const std::string Fifteen = "123456789012345";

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
                  extendedKey(38), "1"},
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
    [](const ::testing::TestParamInfo<EditCase>& tested) {
        return std::string(tested.param.name);
    });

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
    EXPECT_THROW(editAmountText(console, state), ScriptEnded);

    EXPECT_EQ(rowText(screen, 6, 44, 43 + static_cast<int>(c.length)), text);
    EXPECT_TRUE(spanHasAttr(screen, 6, 44, 43 + static_cast<int>(c.length), BlackOnGrey));
    const std::string field = fieldText();
    if (c.markColumn == 0) {
        EXPECT_EQ(field.find('_'), std::string::npos) << field;
    } else {
        EXPECT_EQ(field.find('_'), static_cast<std::size_t>(c.markColumn - 44)) << field;
        EXPECT_EQ(field.rfind('_'), field.find('_')) << field;
        EXPECT_EQ(attrAt(screen, 6, c.markColumn), BlinkingBlackOnGrey);
    }
    EXPECT_EQ(attrAt(screen, 6, 59), BlueOnBlue) << "nothing is written beyond the field";
}

INSTANTIATE_TEST_SUITE_P(Lengths, CursorMarkTest,
                         ::testing::Values(MarkCase{0, 44}, MarkCase{3, 47}, MarkCase{13, 57},
                                           MarkCase{14, 58}, MarkCase{15, 0}));

class LeavingTest : public AmountEntryTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(LeavingTest, EnterLeavesTheTextWithoutTheMark) {
    const std::string text = Fifteen.substr(0, GetParam());
    keys.type(text).key(Enter);
    editAmountText(console, state);
    EXPECT_EQ(fieldText(), text + std::string(15 - text.size(), ' '));
    EXPECT_TRUE(spanHasAttr(screen, 6, 44, 43 + static_cast<int>(text.size()), BlackOnGrey));
    if (text.size() < 15) {
        EXPECT_EQ(attrAt(screen, 6, 44 + static_cast<int>(text.size())), BlackOnGrey);
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, LeavingTest, ::testing::Values(0, 3, 13, 14, 15));

TEST_F(AmountEntryTest, EnterOnAnEmptyFieldGivesZero) {
    state.amountValue = 7;
    keys.key(Enter);
    enterAmount(console, state);
    EXPECT_EQ(state.amountText, "");
    EXPECT_EQ(state.amountValue, 0);
    EXPECT_EQ(state.leaveRequested, 0);
}

struct CheckCase {
    const char* name;
    int category, entry, mode;
    EntryNames names;
    std::string typed;
    bool accepted;
    std::string text;
    double value;
    friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

class CheckTest : public AmountEntryTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckTest, AcceptedOrStartedAgain) {
    const CheckCase& c = GetParam();
    open(c.category, c.entry, c.mode, c.names);
    state.amountValue = -1;
    keyboard.wipeOnEnter = true;
    keys.type(c.typed).key(Enter);

    if (c.accepted) {
        enterAmount(console, state);
        EXPECT_EQ(state.amountText, c.text);
        EXPECT_EQ(state.amountValue, c.value);
        EXPECT_EQ(state.leaveRequested, 0);
        // Accepted at once: title and prompt were not drawn again after Enter.
        EXPECT_TRUE(spanHasAttr(screen, 5, 1, 80, BlueOnBlue));
    } else {
        // The entry starts again and waits for a new text.
        EXPECT_THROW(enterAmount(console, state), ScriptEnded);
        EXPECT_EQ(state.amountText, "");
        EXPECT_EQ(rowText(screen, 6, 20, 43), "Enter amount to convert:");
        EXPECT_EQ(fieldText(), std::string(15, ' '));
        EXPECT_TRUE(spanHasAttr(screen, 6, 44, 58, GreyOnGrey));
        TextScreen titleOnly;
        drawConversionTitle(titleOnly, state);
        EXPECT_EQ(rowText(screen, 5), rowText(titleOnly, 5)) << screenDump(screen);
    }
}

CheckCase numbersCase(const char* name, int entry, std::string typed, bool accepted,
                      std::string text, double value) {
    return {name,
            8,
            entry,
            entry == 4 ? HexadecimalMode : DecimalMode,
            testing::numbersNames(),
            std::move(typed),
            accepted,
            std::move(text),
            value};
}

CheckCase miscCase(const char* name, int entry, std::string typed, bool accepted, std::string text,
                   double value) {
    return {name,
            9,
            entry,
            entry == 8 ? RomanLettersMode : DecimalMode,
            testing::miscNames(),
            std::move(typed),
            accepted,
            std::move(text),
            value};
}

INSTANTIATE_TEST_SUITE_P(
    Entries, CheckTest,
    ::testing::Values(CheckCase{"LengthAnyAmount", 1, 4, DecimalMode, testing::lengthNames(),
                                "12.5", true, "12.5", 12.5},
                      numbersCase("DecimalAnyDigits", 1, "987.6", true, "987.6", 987.6),
                      numbersCase("OctalDigits", 2, "17", true, "17", 17),
                      numbersCase("OctalEight", 2, "18", false, "", 0),
                      numbersCase("OctalPointReadsAsZero", 2, "1.5", true, "1.5", 1.5),
                      numbersCase("BinaryDigits", 3, "101", true, "101", 101),
                      numbersCase("BinaryTwo", 3, "102", false, "", 0),
                      numbersCase("BinaryPoint", 3, "1.1", true, "1.1", 1.1),
                      // The text is kept as typed; its value is what it reads as in decimal.
                      numbersCase("HexadecimalSmallLetters", 4, "ff", true, "ff", 0),
                      numbersCase("HexadecimalDigits", 4, "19", true, "19", 19),
                      numbersCase("HexadecimalG", 4, "aG", false, "", 0),
                      numbersCase("HexadecimalPoint", 4, "1.5", false, "", 0),
                      miscCase("RomanUpperCased", 8, "mcmxc", true, "MCMXC", 0),
                      miscCase("RomanEmpty", 8, "", true, "", 0),
                      miscCase("RomanZ", 8, "MCZ", false, "", 0),
                      miscCase("RomanDigit", 8, "X1", false, "", 0),
                      miscCase("ToRomanLargest", 7, "3999", true, "3999", 3999),
                      miscCase("ToRomanZero", 7, "0", true, "0", 0),
                      miscCase("ToRomanTooLarge", 7, "4000", false, "", 0),
                      miscCase("ToRomanFractionAbove", 7, "3999.5", false, "", 0),
                      miscCase("CelsiusHasNoLimit", 5, "4000", true, "4000", 4000)),
    [](const ::testing::TestParamInfo<CheckCase>& tested) {
        return std::string(tested.param.name);
    });

TEST_F(AmountEntryTest, RetryStartsWithAnEmptyText) {
    open(8, 4, HexadecimalMode, testing::numbersNames());
    keys.type("G").key(Enter).type("ff").key(Enter);
    enterAmount(console, state);
    EXPECT_EQ(state.amountText, "ff");
}

// Hexadecimal digits can spell a decimal exponent: 1E999 is beyond the double range.
TEST_F(AmountEntryTest, HexadecimalTextTooLargeAsDecimalKeepsTheOldValue) {
    open(8, 4, HexadecimalMode, testing::numbersNames());
    state.amountValue = 42;
    keys.type("1E999").key(Enter);
    enterAmount(console, state);
    EXPECT_EQ(state.amountText, "1E999");
    EXPECT_EQ(state.amountValue, 42);
}

TEST_F(AmountEntryTest, RomanTextTooLargeAsDecimalStartsAgain) {
    open(9, 8, RomanLettersMode, testing::miscNames());
    state.amountValue = 42;
    keys.type("1e999").key(Enter).type("xiv").key(Enter);
    enterAmount(console, state);
    EXPECT_EQ(state.amountText, "XIV");
    EXPECT_EQ(state.amountValue, 0);
}

struct EscCase {
    const char* name;
    int category, entry, mode;
    std::string typed;
    friend void PrintTo(const EscCase& c, std::ostream* os) { *os << c.name; }
};

class EscTest : public AmountEntryTest, public ::testing::WithParamInterface<EscCase> {};

TEST_P(EscTest, EscLeavesAtOnceWhateverTheText) {
    const EscCase& c = GetParam();
    open(c.category, c.entry, c.mode,
         c.category == 8   ? testing::numbersNames()
         : c.category == 9 ? testing::miscNames()
                           : testing::lengthNames());
    state.amountValue = 42;
    keys.type(c.typed).key(Esc);
    enterAmount(console, state);
    EXPECT_EQ(state.leaveRequested, 1);
    EXPECT_EQ(state.amountText, c.typed);
    EXPECT_EQ(state.amountValue, 42);
    EXPECT_EQ(fieldText(), c.typed + std::string(15 - c.typed.size(), ' '));
}

INSTANTIATE_TEST_SUITE_P(Texts, EscTest,
                         ::testing::Values(EscCase{"Empty", 1, 4, DecimalMode, ""},
                                           EscCase{"Amount", 1, 4, DecimalMode, "12"},
                                           EscCase{"BadHexadecimal", 8, 4, HexadecimalMode, "G"},
                                           EscCase{"BadRoman", 9, 8, RomanLettersMode, "Z9"},
                                           EscCase{"TooLargeForRoman", 9, 7, DecimalMode, "4000"}),
                         [](const ::testing::TestParamInfo<EscCase>& tested) {
                             return std::string(tested.param.name);
                         });

TEST_F(AmountEntryTest, KeyTypedBeforeTheFieldIsShownIsDiscarded) {
    keys.keyAtOnce("7").type("1").key(Enter);
    enterAmount(console, state);
    EXPECT_EQ(state.amountText, "1");
}

// Only the start of the editing flushes: a key typed while the field is redrawn counts.
TEST_F(AmountEntryTest, KeyTypedWhileTheFieldIsRedrawnIsTaken) {
    keys.type("1").keyAtOnce("2").key(Enter);
    enterAmount(console, state);
    EXPECT_EQ(state.amountText, "12");
}

}  // namespace
}  // namespace mensurator
