/*
 * Checks the command line at two depths. The first tests call parseCommandLine and look at the
 * CommandLine it returns: the action, the amount, the words after it and the output form. The
 * others use run or runWith, which take the arguments through parsing, lookup and conversion over
 * streams held in strings and give back status, out and err. Status 0 comes with an answer on out,
 * 2 with a refused or wrong command line explained on err, and 1 with output that cannot be
 * written. Many checks are rows of a table, compared with the exact text.
 */
#include "cli/command_line.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/options.hpp"
#include "cli/string_streams.hpp"
#include "support/case_names.hpp"

namespace mensurator::cli {
namespace {

using testing::run;
using testing::TestHostOptions;

// Counts line ends, not lines begun: a text of one unfinished line gives 0, so the counts below
// also depend on the last line being closed.
std::size_t lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

// One command line and what parsing must make of it. amount and words are expected empty for each
// action but Convert.
struct Parsed {
    const char* name;
    std::vector<std::string_view> arguments;
    Action action;
    std::string amount;
    std::vector<std::string> words;
};

class ParseCommandLine : public ::testing::TestWithParam<Parsed> {};

TEST_P(ParseCommandLine, Action) {
    const CommandLine line = parseCommandLine(GetParam().arguments, TestHostOptions);
    EXPECT_EQ(line.action, GetParam().action) << line.error;
    EXPECT_EQ(line.amount, GetParam().amount);
    EXPECT_EQ(line.words, GetParam().words);
}

// A leading dash alone does not make an option: "-40" and "-.5" are amounts, "-" is standard input
// and "->" an entry, while "-x" is an error unless "--" comes before it. --help wins even with an
// unknown option after it, and what follows --completion-candidates fills neither amount nor
// words.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ParseCommandLine,
    ::testing::Values(
        Parsed{"nothing runs the program", {}, Action::RunOnTerminal, "", {}},
        Parsed{"a host option alone runs it", {"--wide"}, Action::RunOnTerminal, "", {}},
        Parsed{"amount and entry", {"12", "inch"}, Action::Convert, "12", {"inch"}},
        Parsed{"entry words", {"30", "us", "mpg"}, Action::Convert, "30", {"us", "mpg"}},
        Parsed{"a target", {"12", "inch", "cm"}, Action::Convert, "12", {"inch", "cm"}},
        Parsed{"a negative amount", {"-40", "celsius"}, Action::Convert, "-40", {"celsius"}},
        Parsed{"a negative fraction", {"-.5", "C"}, Action::Convert, "-.5", {"C"}},
        Parsed{"the arrow as an entry", {"5", "->"}, Action::Convert, "5", {"->"}},
        Parsed{"the arrow's other stand-in", {"5", ">"}, Action::Convert, "5", {">"}},
        Parsed{
            "a dash for standard input", {"-", "inch", "cm"}, Action::Convert, "-", {"inch", "cm"}},
        Parsed{"options anywhere",
               {"12", "--json", "inch", "--plain", "cm"},
               Action::Convert,
               "12",
               {"inch", "cm"}},
        Parsed{"-- ends the options", {"--", "-x", "inch"}, Action::Convert, "-x", {"inch"}},
        Parsed{"a completion script", {"--completion", "bash"}, Action::Completion, "", {}},
        Parsed{"a completion script after =", {"--completion=fish"}, Action::Completion, "", {}},
        Parsed{"a completion without its shell", {"--completion"}, Action::UsageError, "", {}},
        Parsed{"a shell that has none", {"--completion", "tcsh"}, Action::UsageError, "", {}},
        Parsed{"completion candidates",
               {"--completion-candidates", "12", "--json"},
               Action::CompletionCandidates,
               "",
               {}},
        Parsed{"help wins", {"12", "--help", "--bogus"}, Action::Help, "", {}},
        Parsed{"-h", {"-h"}, Action::Help, "", {}},
        Parsed{"version", {"--version"}, Action::Version, "", {}},
        Parsed{"list", {"--list"}, Action::List, "", {}},
        Parsed{"an unknown option", {"--bogus"}, Action::UsageError, "", {}},
        Parsed{"a misspelt option", {"--jsno"}, Action::UsageError, "", {}},
        Parsed{"a single dash option", {"-x"}, Action::UsageError, "", {}},
        Parsed{"an argument to a flag", {"--json=1", "1", "inch"}, Action::UsageError, "", {}},
        Parsed{"an amount without entry", {"12"}, Action::UsageError, "", {}},
        Parsed{"an entry without amount", {"inch"}, Action::UsageError, "", {}},
        Parsed{"list with an amount", {"--list", "12", "inch"}, Action::UsageError, "", {}}),
    mensurator::testing::NameOfCase{});

TEST(ParseCommandLine, OutputFormsAndCompletionWords) {
    // Each option sets its own flag, before or after the amount and entry; parsing does not refuse
    // the three together.
    const std::vector<std::string_view> convert{"--value", "98.6", "F", "--plain", "--json"};
    const CommandLine line = parseCommandLine(convert, TestHostOptions);
    EXPECT_TRUE(line.form.valueOnly && line.form.plain && line.form.json);
    // A dash and an empty word are kept in typedWords unchanged and in order.
    const std::vector<std::string_view> complete{"--completion-candidates", "12", "-", ""};
    EXPECT_EQ(parseCommandLine(complete, TestHostOptions).typedWords,
              (std::vector<std::string>{"12", "-", ""}));
    const std::vector<std::string_view> shell{"--completion=zsh"};
    EXPECT_EQ(parseCommandLine(shell, TestHostOptions).shell, "zsh");
}

struct Told {
    const char* name;
    std::vector<std::string_view> arguments;
    // Only the first line of the message; what may follow it is left open here.
    std::string firstLine;
};

class UsageErrorMessage : public ::testing::TestWithParam<Told> {};

TEST_P(UsageErrorMessage, SaysWhatIsMissing) {
    const testing::Ran ran = run(GetParam().arguments);
    EXPECT_EQ(ran.status, 2);
    EXPECT_TRUE(ran.out.empty());
    // Without a line end, find gives npos and substr takes the whole text, so the comparison still
    // works.
    EXPECT_EQ(ran.err.substr(0, ran.err.find('\n')), GetParam().firstLine);
}

// The escape byte typed after --bogus must come out as the four characters \x1B, so that the
// message cannot clear the screen.
INSTANTIATE_TEST_SUITE_P(
    Messages, UsageErrorMessage,
    ::testing::Values(
        Told{"an entry without amount",
             {"inch"},
             "mensurator: the amount is missing before the entry \"inch\" (mensurator AMOUNT "
             "ENTRY)"},
        Told{"an amount without entry", {"12"}, "mensurator: the amount \"12\" needs an entry"},
        Told{"standard input without entry", {"-"}, "mensurator: the amount \"-\" needs an entry"},
        Told{"an unknown option",
             {"--bogus\x1b[2J"},
             "mensurator: unknown option \"--bogus\\x1B[2J\""},
        Told{"a completion for another shell",
             {"--completion", "tcsh"},
             "mensurator: --completion takes bash, zsh or fish, not \"tcsh\""}),
    mensurator::testing::NameOfCase{});

TEST(RunCommandLine, TheUsageAfterAnErrorListsEveryOption) {
    const testing::Ran ran = run({"--bogus"});
    const std::string usage = ran.err.substr(ran.err.find('\n') + 1);
    EXPECT_TRUE(usage.starts_with("usage: mensurator [--wide]\n")) << usage;
    // Walks the option table itself, so an option added to CliOptions but absent from the usage
    // fails here.
    for (const CliOption& option : CliOptions) {
        EXPECT_NE(usage.find(option.name), std::string::npos) << option.name;
    }
    EXPECT_NE(usage.find("AMOUNT|- ENTRY [TARGET]"), std::string::npos);
}

TEST(RunCommandLine, HelpGoesToStandardOutput) {
    const testing::Ran ran = run({"--help"});
    EXPECT_EQ(ran.status, 0);
    EXPECT_TRUE(ran.err.empty());
    // Each piece is searched for on its own, so the text between may change. Those holding \n also
    // fix where the lines break and where a paragraph has blank lines around it.
    for (const std::string_view said :
         {"mensurator [OPTION]... AMOUNT ENTRY [TARGET]", "  --wide ",
          "\n\ndata.dat is looked for here and there.\n\nExit status",
          "at most 15 characters, the point\ncounted among them", "  4. a part of names",
          "  Length   mm cm dm m km in ft foot yd ftm ch fur mi\n",
          "m is Length: Metre or Time: Minute", "Exit status: 0 done"}) {
        EXPECT_NE(ran.out.find(said), std::string::npos) << said;
    }
}

TEST(RunCommandLine, VersionGoesToStandardOutput) {
    const testing::Ran ran = run({"--version"});
    EXPECT_EQ(ran.status, 0);
    EXPECT_TRUE(ran.out.starts_with("mensurator ")) << ran.out;
    // One line only; the version after the name is left open, so a new release does not break the
    // test.
    EXPECT_EQ(lines(ran.out), 1u);
}

TEST(RunCommandLine, ConversionPrintsTheRows) {
    const testing::Ran ran = run({"12", "inch"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    // One row for each unit of Length, Inch included: mm, cm, dm, m, km, in, ft, yd, ftm, ch, fur
    // and mi.
    EXPECT_EQ(lines(ran.out), 12u);
    EXPECT_TRUE(
        ran.out.starts_with("Millimetre                                   304.8000\n"
                            "Centimetre                                    30.4800\n"))
        << ran.out;
}

struct OneAnswer {
    const char* name;
    std::vector<std::string_view> arguments;
    // The value and its line end without the unit's name, except with --json.
    std::string out;
};

class OneAnswerPrintsTheValue : public ::testing::TestWithParam<OneAnswer> {};

TEST_P(OneAnswerPrintsTheValue, Alone) {
    const testing::Ran ran = run(GetParam().arguments);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, GetParam().out);
    EXPECT_TRUE(ran.err.empty()) << ran.err;
}

// The words are not split by position: in "30 us mpg km/l" two words name the entry and the last
// one the target. A symbol of two categories is settled by the target, so "5 m cm" takes Metre and
// gives 500. The unit's own row is not a copy of the amount: 1000 fathoms come back as 1,000.0465.
INSTANTIATE_TEST_SUITE_P(
    Targets, OneAnswerPrintsTheValue,
    ::testing::Values(
        OneAnswer{"inches in centimetres", {"12", "inch", "cm"}, "30.4800\n"},
        OneAnswer{"a target by its name", {"12", "inch", "Centimetre"}, "30.4800\n"},
        OneAnswer{"symbols in any case with stray blanks", {"12", " IN ", " CM "}, "30.4800\n"},
        OneAnswer{"American spelling", {"12", "inch", "centimeter"}, "30.4800\n"},
        OneAnswer{"separators as the window shows them", {"1", "km", "mm"}, "1,000,000.0000\n"},
        OneAnswer{"plain drops the separators", {"--plain", "1", "km", "mm"}, "1000000.0000\n"},
        OneAnswer{"the unit's own row", {"1000", "fathom", "ftm"}, "1,000.0465\n"},
        OneAnswer{"metre per hour", {"1000", "m/h", "m/h"}, "1,000.0008\n"},
        OneAnswer{"a mile in kilometres", {"1", "mi", "km"}, "1.6093\n"},
        OneAnswer{"decimal in hexadecimal", {"255", "decimal", "hex"}, "FF\n"},
        OneAnswer{"the one row with --value", {"--value", "98.6", "fahrenheit"}, "37\n"},
        OneAnswer{"degrees by symbols", {"98.6", "F", "C"}, "37\n"},
        OneAnswer{"a negative temperature", {"-40", "C", "F"}, "-40\n"},
        OneAnswer{"the entry by its words, then the target", {"30", "us", "mpg", "km/l"}, "12.8\n"},
        OneAnswer{"an entry with the arrow, then the target",
                  {"10", "km/litre -> mpg uk", "mpg"},
                  "28.2\n"},
        OneAnswer{"m as a target in Length", {"1", "km", "m"}, "1,000.0000\n"},
        OneAnswer{"m as a target in Time", {"2", "h", "m"}, "120.0000\n"},
        OneAnswer{"m as the entry, decided by the target", {"5", "m", "cm"}, "500.0000\n"},
        OneAnswer{"Roman numerals to decimal", {"MCMXCVIII", "roman", "dec"}, "1998\n"},
        OneAnswer{"decimal to Roman numerals", {"1998", "english", "roman"}, "MCMXCVIII\n"},
        OneAnswer{"one JSON row",
                  {"--json", "12", "inch", "cm"},
                  "{\"category\":\"Length\",\"entry\":\"Inch\",\"amount\":\"12\",\"rows\":[{"
                  "\"unit\":\"Centimetre\",\"text\":\"30.4800\",\"value\":30.4800}]}\n"}),
    mensurator::testing::NameOfCase{});

// 1 degree Celsius is 1 * 1.8 + 32 = 33.8 degrees Fahrenheit, shown as 34; that number tells the
// temperature entry from any match on "Cubic Foot".
TEST(RunCommandLine, WordsThatNameAnEntryOnlyAsAPartGiveWayToSymbols) {
    // "C F" is a part of "Cubic Foot", but C and F are the temperatures' symbols.
    EXPECT_EQ(run({"1", "C", "F"}).out, "34\n");
    // A target that is only the start of a name does not: "mpg us" is Km/litre -> Mpg US.
    EXPECT_TRUE(run({"1", "mpg", "us"}).out.starts_with("Km/litre \xe2\x86\x92 Mpg US "))
        << run({"1", "mpg", "us"}).out;
}

struct Refusal {
    const char* name;
    std::vector<std::string_view> arguments;
    std::string err;
};

class RefusedConversion : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedConversion, SaysWhyAndExitsWith2) {
    const testing::Ran ran = run(GetParam().arguments);
    EXPECT_EQ(ran.status, 2);
    // Nothing may reach standard output, or a script reading it would take a part for an answer.
    EXPECT_TRUE(ran.out.empty()) << ran.out;
    EXPECT_EQ(ran.err, GetParam().err);
}

// "c" fits both cm and ch, so the candidates are listed instead of one being picked. "km/l mpg"
// stays open because both entries have an mpg row, unlike "5 m cm" above, where the target
// decides. Blanks around an entry name are dropped, so " " counts as empty, but the amount " 12"
// is refused as typed.
INSTANTIATE_TEST_SUITE_P(
    Refusals, RefusedConversion,
    ::testing::Values(
        Refusal{"an ambiguous entry",
                {"1", "km/litre"},
                "mensurator: \"km/litre\" could be any of 2 entries:\n"
                "  Misc: Km/litre \xe2\x86\x92 Mpg US\n"
                "  Misc: Km/litre \xe2\x86\x92 Mpg UK\n"},
        Refusal{"a symbol of two categories and nothing to decide",
                {"5", "m"},
                "mensurator: \"m\" could be any of 2 entries:\n"
                "  Length: Metre\n"
                "  Time: Minute\n"},
        Refusal{"a target two entries could have",
                {"1", "km/l", "mpg"},
                "mensurator: \"km/l\" could be any of 2 entries:\n"
                "  Misc: Km/litre \xe2\x86\x92 Mpg US\n"
                "  Misc: Km/litre \xe2\x86\x92 Mpg UK\n"},
        Refusal{"an ambiguous target",
                {"12", "inch", "c"},
                "mensurator: \"c\" could be any of 2 rows of Length: Inch:\n"
                "  Centimetre (cm)\n"
                "  Chain (ch)\n"},
        Refusal{"no such target",
                {"30", "us mpg", "furlong"},
                "mensurator: Misc: US Mpg \xe2\x86\x92 Km/litre has no row \"furlong\"; its rows:\n"
                "  US Mpg \xe2\x86\x92 Km/litre (km/l kmpl)\n"},
        Refusal{"--value where the window has many rows",
                {"--value", "12", "inch"},
                "mensurator: --value needs a TARGET: Length: Inch lists 12 rows (mensurator "
                "AMOUNT ENTRY TARGET)\n"},
        Refusal{"a blank in the amount",
                {" 12", "inch"},
                "mensurator: Length: Inch refuses the amount \" 12\": blanks are not allowed in "
                "an amount\n"},
        Refusal{"a refused amount",
                {"12a", "inch", "cm"},
                "mensurator: Length: Inch refuses the amount \"12a\": \"a\" cannot be typed into "
                "the amount field here (it takes digits and the point)\n"},
        Refusal{"an empty entry",
                {"1", " "},
                "mensurator: the entry name is empty; mensurator --list shows them all\n"}),
    mensurator::testing::NameOfCase{});

TEST(RunCommandLine, UnknownEntryIsEchoedSafelyAndCut) {
    // 1000 letters and a byte that is never valid in UTF-8, 1001 bytes in all. The message must
    // stay one line of under 150 bytes, so the name can only be echoed in part.
    const std::string name = std::string(1000, 'q') + "\xff";
    const testing::Ran ran = run({"1", name});
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(lines(ran.err), 1u);
    EXPECT_LT(ran.err.size(), 150u);
    EXPECT_EQ(ran.err.find('\xff'), std::string::npos);
}

struct HostileArguments {
    const char* name;
    std::vector<std::string_view> arguments;
};

class MessageOfHostileArguments : public ::testing::TestWithParam<HostileArguments> {};

// DEL, the C0 and C1 controls and an escape sequence in what the user typed: the message
// shows them as text, and not one of their bytes reaches the terminal.
TEST_P(MessageOfHostileArguments, HoldsNoControlByte) {
    const testing::Ran ran = run(GetParam().arguments);
    EXPECT_EQ(ran.status, 2);
    ASSERT_FALSE(ran.err.empty());
    for (const char c : ran.err) {
        // Where char is signed, 0x9B would be printed as -101 instead of 155 without this.
        const auto byte = static_cast<unsigned char>(c);
        // \n ends the message's own lines. All bytes from 0x7F up fail, so a message with an arrow
        // in UTF-8 would not pass here either.
        EXPECT_TRUE(c == '\n' || (byte >= 0x20 && byte < 0x7F))
            << "byte " << int{byte} << " in " << ran.err;
    }
}

// Literals are split after some escapes because \x takes every hexadecimal digit that follows:
// with "ch" directly behind it, \x7f would be read as \x7fc and an h.
INSTANTIATE_TEST_SUITE_P(Messages, MessageOfHostileArguments,
                         ::testing::Values(HostileArguments{"an unknown option",
                                                            {"--x\x7f\x1b[2J\x9b"
                                                             "1m\x07"}},
                                           HostileArguments{"an unknown entry",
                                                            {"1",
                                                             "in\x7f"
                                                             "ch\x1b]0;owned\x07\x85"}},
                                           HostileArguments{"a refused amount",
                                                            {"1\x7f\x08", "inch"}},
                                           HostileArguments{"an amount without an entry",
                                                            {"\x7f"
                                                             "12\r"}}),
                         mensurator::testing::NameOfCase{});

TEST(RunCommandLine, ARefusedDeleteIsNamedByItsCode) {
    // DEL has no visible form, so it appears by its code in both places: as \x7F in the echoed
    // amount and as 0x7F in the reason.
    const testing::Ran ran = run({"1\x7f", "inch"});
    EXPECT_EQ(ran.err,
              "mensurator: Length: Inch refuses the amount \"1\\x7F\": the byte 0x7F cannot be "
              "typed into the amount field here (it takes digits and the point)\n");
}

TEST(RunCommandLine, ListNamesEveryEntryWithItsSymbols) {
    const testing::Ran ran = run({"--list"});
    EXPECT_EQ(ran.status, 0);
    // Nine category headings and 77 entries, one line each.
    EXPECT_EQ(lines(ran.out), 9u + 77u);
    EXPECT_TRUE(ran.out.starts_with("Length\n  Millimetre                mm\n")) << ran.out;
    EXPECT_NE(ran.out.find("\n  Inch\xc2\xb2                     in2 sqin\n"), std::string::npos);
    // An entry without symbols ends right after its name, with no padding behind it.
    EXPECT_NE(ran.out.find("\n  Megalitre\n"), std::string::npos);
    // Padding counts characters, not bytes: the name with its arrow is 20 characters in 22 bytes
    // and gets six blanks to reach the symbols' column at 26, just as the ASCII form with ">"
    // does.
    EXPECT_NE(ran.out.find("\n  Celsius \xe2\x86\x92 Fahrenheit      \xc2\xb0"
                           "C C degC \xe2\x86\x92 "
                           "\xc2\xb0"
                           "F F degF\n"),
              std::string::npos);
}

TEST(RunCommandLine, AsciiLocaleGetsStandIns) {
    const testing::Ran ran = run({"1", "us mpg"}, "", Charset::Ascii);
    EXPECT_EQ(ran.status, 0);
    // In a name the arrow becomes ">", while between the two groups of symbols in the list it
    // becomes "->".
    EXPECT_TRUE(ran.out.starts_with("US Mpg > Km/litre ")) << ran.out;
    const std::string list = run({"--list"}, "", Charset::Ascii).out;
    EXPECT_NE(list.find("  Celsius > Fahrenheit      C degC -> F degF\n"), std::string::npos)
        << "a symbol the charset cannot show is left out";
    // Without the cast a signed char above 0x7F would be negative, pass the comparison and hide
    // the very bytes looked for.
    EXPECT_TRUE(std::all_of(list.begin(), list.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
}

TEST(RunCommandLine, LatinLocaleGetsItsOwnSuperscriptTwo) {
    const testing::Ran ran = run({"1", "inch2"}, "", Charset::Latin1);
    EXPECT_EQ(ran.status, 0);
    // The superscript two is the single byte 0xB2 in Latin-1, not the pair 0xC2 0xB2 of UTF-8.
    EXPECT_TRUE(ran.out.starts_with("Millimetre\xb2 ")) << ran.out;
}

TEST(RunCommandLine, UnwritableOutputSaysWhyOnce) {
    // Conversion as a listing, as a single answer and as JSON, then the list, the help and a
    // completion script: each prints its own text, and each must notice the failed write.
    for (const std::vector<std::string_view>& arguments :
         std::vector<std::vector<std::string_view>>{{"12", "inch"},
                                                    {"12", "inch", "cm"},
                                                    {"--json", "12", "inch"},
                                                    {"--list"},
                                                    {"--help"},
                                                    {"--completion", "bash"}}) {
        testing::StringSource in("");
        // Room for 0 bytes, so the first write already fails.
        testing::StringSink full(0);
        const testing::Ran ran = testing::runWith(arguments, in, full);
        EXPECT_EQ(ran.status, 1) << arguments.front();
        // Equality with the whole of err also proves that the message comes once, however many
        // rows there were to write.
        EXPECT_EQ(ran.err, "mensurator: cannot write the output: No space left on device\n");
    }
}

}  // namespace
}  // namespace mensurator::cli
