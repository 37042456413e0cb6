#include "cli/command_line.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace mensurator::cli {
namespace {

constexpr HostOption Wide{"--wide", "a host setting"};
const std::vector<HostOption> HostOptions{Wide};

struct Ran {
    int status;
    std::string out;
    std::string err;
};

Ran run(std::vector<std::string_view> arguments) {
    std::ostringstream out;
    std::ostringstream err;
    const CommandLine line = parseCommandLine(arguments, HostOptions);
    const int status = runCommandLine(line, HostOptions, {out, err, Charset::Utf8});
    return {status, out.str(), err.str()};
}

std::size_t lines(const std::string& text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

struct Parsed {
    const char* what;
    std::vector<std::string_view> arguments;
    Action action;
    std::string amount;
    std::string entryName;
};

class ParseCommandLine : public ::testing::TestWithParam<Parsed> {};

TEST_P(ParseCommandLine, Action) {
    const CommandLine line = parseCommandLine(GetParam().arguments, HostOptions);
    EXPECT_EQ(line.action, GetParam().action) << GetParam().what << ": " << line.error;
    EXPECT_EQ(line.amount, GetParam().amount) << GetParam().what;
    EXPECT_EQ(line.entryName, GetParam().entryName) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, ParseCommandLine,
    ::testing::Values(
        Parsed{"nothing runs the program", {}, Action::RunOnTerminal, "", ""},
        Parsed{"a host option alone runs it", {"--wide"}, Action::RunOnTerminal, "", ""},
        Parsed{"amount and entry", {"12", "inch"}, Action::Convert, "12", "inch"},
        Parsed{"entry words are joined", {"30", "us", "mpg"}, Action::Convert, "30", "us mpg"},
        Parsed{"a negative amount is no option",
               {"-40", "celsius"},
               Action::Convert,
               "-40",
               "celsius"},
        Parsed{"-- ends the options", {"--", "-x", "inch"}, Action::Convert, "-x", "inch"},
        Parsed{"help wins", {"12", "--help", "--bogus"}, Action::Help, "", ""},
        Parsed{"-h", {"-h"}, Action::Help, "", ""},
        Parsed{"version", {"--version"}, Action::Version, "", ""},
        Parsed{"list", {"--list"}, Action::List, "", ""},
        Parsed{"an unknown option", {"--bogus"}, Action::UsageError, "", ""},
        Parsed{"a single dash option", {"-x"}, Action::UsageError, "", ""},
        Parsed{"an amount without entry", {"12"}, Action::UsageError, "", ""},
        Parsed{"list with an amount", {"--list", "12", "inch"}, Action::UsageError, "", ""}));

TEST(RunCommandLine, HelpGoesToStandardOutput) {
    const Ran ran = run({"--help"});
    EXPECT_EQ(ran.status, 0);
    EXPECT_NE(ran.out.find("mensurator AMOUNT ENTRY"), std::string::npos);
    EXPECT_NE(ran.out.find("--wide"), std::string::npos) << "host options are listed";
    EXPECT_NE(ran.out.find("XDG_DATA_DIRS"), std::string::npos);
    EXPECT_TRUE(ran.err.empty());
}

TEST(RunCommandLine, VersionGoesToStandardOutput) {
    const Ran ran = run({"--version"});
    EXPECT_EQ(ran.status, 0);
    EXPECT_TRUE(ran.out.starts_with("mensurator ")) << ran.out;
    EXPECT_EQ(lines(ran.out), 1u);
}

TEST(RunCommandLine, UnknownOptionIsOneLineAndTheUsage) {
    const Ran ran = run({"--bogus\x1b[2J"});
    EXPECT_EQ(ran.status, 2);
    EXPECT_TRUE(ran.out.empty());
    EXPECT_EQ(ran.err,
              "mensurator: unknown option \"--bogus\\x1B[2J\"\n"
              "usage: mensurator [--help | --version | --list | AMOUNT ENTRY]\n");
}

TEST(RunCommandLine, ConversionPrintsTheRows) {
    const Ran ran = run({"12", "inch"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(lines(ran.out), 12u);
    EXPECT_NE(ran.out.find("Millimetre                                   304.8000\n"),
              std::string::npos)
        << ran.out;
}

TEST(RunCommandLine, AmbiguousEntryListsTheCandidates) {
    const Ran ran = run({"1", "km/litre"});
    EXPECT_EQ(ran.status, 2);
    EXPECT_TRUE(ran.out.empty());
    EXPECT_EQ(ran.err,
              "mensurator: \"km/litre\" could be any of 2 entries:\n"
              "  Misc: Km/litre \xe2\x86\x92 Mpg US\n"
              "  Misc: Km/litre \xe2\x86\x92 Mpg UK\n");
}

TEST(RunCommandLine, UnknownEntryIsEchoedSafelyAndCut) {
    const Ran ran = run({"1", std::string(1000, 'q') + "\xff"});
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(lines(ran.err), 1u);
    EXPECT_LT(ran.err.size(), 150u);
    EXPECT_EQ(ran.err.find('\xff'), std::string::npos);
}

TEST(RunCommandLine, RefusedAmountSaysWhy) {
    const Ran ran = run({"12a", "inch"});
    EXPECT_EQ(ran.status, 2);
    EXPECT_TRUE(ran.out.empty());
    EXPECT_EQ(ran.err,
              "mensurator: Length: Inch refuses the amount \"12a\": \"a\" cannot be typed into "
              "the amount field here (it takes digits and the point)\n");
}

TEST(RunCommandLine, ListNamesEveryCategoryAndEntry) {
    const Ran ran = run({"--list"});
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(lines(ran.out), 9u + 77u);
    EXPECT_TRUE(ran.out.starts_with("Length\n  Millimetre\n"));
    EXPECT_NE(ran.out.find("  Inch\xc2\xb2\n"), std::string::npos);
}

TEST(RunCommandLine, AsciiLocaleGetsStandIns) {
    std::ostringstream out;
    std::ostringstream err;
    const std::vector<std::string_view> arguments{"1", "us mpg"};
    const int status = runCommandLine(parseCommandLine(arguments, HostOptions), HostOptions,
                                      {out, err, Charset::Ascii});
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(out.str().starts_with("US Mpg > Km/litre ")) << out.str();
}

TEST(RunCommandLine, LatinLocaleGetsItsOwnSuperscriptTwo) {
    std::ostringstream out;
    std::ostringstream err;
    const std::vector<std::string_view> arguments{"1", "inch2"};
    const int status = runCommandLine(parseCommandLine(arguments, HostOptions), HostOptions,
                                      {out, err, Charset::Latin1});
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(out.str().starts_with("Millimetre\xb2 ")) << out.str();
}

TEST(RunCommandLine, UnwritableOutputIsAFailure) {
    std::ostringstream out;
    std::ostringstream err;
    out.setstate(std::ios::badbit);
    const std::vector<std::string_view> arguments{"12", "inch"};
    EXPECT_EQ(runCommandLine(parseCommandLine(arguments, HostOptions), HostOptions,
                             {out, err, Charset::Utf8}),
              1);
}

}  // namespace
}  // namespace mensurator::cli
