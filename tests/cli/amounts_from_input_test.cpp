// "-" as the amount: the lines of standard input, one record each, in order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/line_reader.hpp"
#include "cli/string_streams.hpp"
#include "support/case_names.hpp"

namespace mensurator::cli {
namespace {

using testing::run;

std::size_t count(const std::string& text, char c) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

struct Batch {
    const char* name;
    std::vector<std::string_view> arguments;
    std::string input;
    int status;
    // Output line n answers input line n, so a refused line leaves an empty line here, or null in
    // JSON, and its reason goes to err.
    std::string out;
    std::string err;
};

class AmountsFromInput : public ::testing::TestWithParam<Batch> {};

TEST_P(AmountsFromInput, OneRecordALine) {
    const testing::Ran ran = run(GetParam().arguments, GetParam().input);
    EXPECT_EQ(ran.status, GetParam().status);
    EXPECT_EQ(ran.out, GetParam().out);
    EXPECT_EQ(ran.err, GetParam().err);
}

// The NUL case passes its length, 8, to std::string, because construction from the bare literal
// would stop at the first NUL. Refused lines turn the status to 2 without ending the run: the
// lines after them are still converted.
INSTANTIATE_TEST_SUITE_P(
    Lines, AmountsFromInput,
    ::testing::Values(
        Batch{
            "good lines", {"-", "inch", "mm"}, "1\n2\n10\n", 0, "25.4000\n50.8000\n254.0000\n", ""},
        Batch{"CR LF line ends", {"-", "inch", "mm"}, "1\r\n2\r\n", 0, "25.4000\n50.8000\n", ""},
        Batch{"a last line without its line end",
              {"-", "inch", "mm"},
              "1\n2",
              0,
              "25.4000\n50.8000\n",
              ""},
        Batch{"no input at all", {"-", "inch", "mm"}, "", 0, "", ""},
        Batch{"refused and empty lines keep their places",
              {"-", "inch", "mm"},
              "1\n\n1,5\n2\n",
              2,
              "25.4000\n\n\n50.8000\n",
              "mensurator: line 2: the line is empty\n"
              "mensurator: line 3: Length: Inch refuses the amount \"1,5\": \",\" cannot be typed "
              "into the amount field here (it takes digits and the point)\n"},
        Batch{"NUL bytes and binary",
              {"-", "inch", "mm"},
              std::string("1\0\n\xff\xfe\n2\n", 8),
              2,
              "\n\n50.8000\n",
              "mensurator: line 1: Length: Inch refuses the amount \"1\\x00\": the byte 0x00 "
              "cannot be typed into the amount field here (it takes digits and the point)\n"
              "mensurator: line 2: Length: Inch refuses the amount \"\\xFF\\xFE\": the byte 0xFF "
              "cannot be typed into the amount field here (it takes digits and the point)\n"},
        Batch{"the one row with --value", {"--value", "-", "F"}, "98.6\n-40\n", 0, "37\n-40\n", ""},
        Batch{"JSON Lines, null for a refused line",
              {"--json", "-", "inch", "cm"},
              "1\nx\n",
              2,
              "{\"category\":\"Length\",\"entry\":\"Inch\",\"amount\":\"1\",\"rows\":[{\"unit\":"
              "\"Centimetre\",\"text\":\"2.5400\",\"value\":2.5400}]}\nnull\n",
              "mensurator: line 2: Length: Inch refuses the amount \"x\": \"x\" cannot be typed "
              "into the amount field here (it takes digits and the point)\n"}),
    mensurator::testing::NameOfCase{});

TEST(AmountsFromInput, ListingsAreTheOneAmountListingsBetweenBlankLines) {
    // The empty second line is refused but keeps its place, so two blank lines stand between the
    // listings for the amounts 1 and 2.
    const testing::Ran ran = run({"-", "inch"}, "1\n\n2\n");
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.out, run({"1", "inch"}).out + "\n\n" + run({"2", "inch"}).out);
}

TEST(AmountsFromInput, AHundredThousandLines) {
    std::string input;
    constexpr int Lines = 100000;
    for (int amount = 1; amount <= Lines; ++amount) {
        input += std::to_string(amount) + "\n";
    }
    const testing::Ran ran = run({"-", "in", "cm"}, input);
    EXPECT_EQ(ran.status, 0) << ran.err;
    ASSERT_EQ(count(ran.out, '\n'), static_cast<std::size_t>(Lines));
    std::size_t at = 0;
    for (int amount = 1; amount <= Lines; ++amount) {
        const std::size_t end = ran.out.find('\n', at);
        // Compares a sample with single runs: 1, 998, 1995 and so on up to 99701, then the last
        // line, 102 in all.
        if (amount % 997 == 1 || amount == Lines) {
            EXPECT_EQ(ran.out.substr(at, end + 1 - at),
                      run({std::to_string(amount), "in", "cm"}).out)
                << amount;
        }
        // Moves on for lines outside the sample too, so that at is the start of the next amount's
        // line. The assertion on the count keeps end from being npos, where end + 1 would wrap to
        // 0.
        at = end + 1;
    }
}

TEST(AmountsFromInput, ATenMegabyteLineIsRefusedAndTheNextConverted) {
    // 10 * 1024 * 1024 is the 10485760 of the message, so the line end is not counted in the
    // length.
    const std::string input = std::string(10 * 1024 * 1024, '9') + "\n1\n";
    const testing::Ran ran = run({"-", "inch", "mm"}, input);
    EXPECT_EQ(ran.status, 2);
    EXPECT_EQ(ran.out, "\n25.4000\n");
    EXPECT_EQ(ran.err,
              "mensurator: line 1: the line is 10485760 bytes long, too long for an amount\n");
}

// Output leaves before the program waits for more input, so that it works in a pipeline that
// feeds it one line at a time and waits for each answer.
TEST(AmountsFromInput, WhatIsReadIsAnsweredBeforeTheNextRead) {
    // Two bytes a read hand over one whole line each time, "1\n" first.
    testing::StringSource in("1\n2\n3\n", 2);
    testing::StringSink out;
    std::vector<std::string> seenAtRead;
    // Copies the output as it stands when a read begins. Three reads bring the lines and a fourth
    // finds the end, which makes four entries, the first of them empty.
    in.onRead = [&] { seenAtRead.push_back(out.text); };
    const testing::Ran ran = testing::runWith({"-", "inch", "mm"}, in, out);
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(seenAtRead, (std::vector<std::string>{"", "25.4000\n", "25.4000\n50.8000\n",
                                                    "25.4000\n50.8000\n76.2000\n"}));
}

TEST(AmountsFromInput, AFullOutputEndsTheRunWithOneMessageAndNoPartialRecord) {
    std::string input;
    for (int amount = 1; amount <= 5000; ++amount) {
        input += std::to_string(amount) + "\n";
    }
    testing::StringSource in(input, 3000);
    // Room for 100000 bytes, which 5000 records would fill at 20 bytes each; a JSON record with
    // all its rows is far longer, so the output must run full.
    testing::StringSink out(100000);
    const testing::Ran ran = testing::runWith({"--json", "-", "inch"}, in, out);
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.err, "mensurator: cannot write the output: No space left on device\n");
    ASSERT_FALSE(out.text.empty());
    // A whole JSON record ends in "]}" and a line end. Together with the size below the limit this
    // shows that a record which does not fit is left out entirely.
    EXPECT_TRUE(out.text.ends_with("]}\n"));
    EXPECT_LT(out.text.size(), 100000u);
}

TEST(AmountsFromInput, AnUnreadableInputSaysWhy) {
    testing::StringSource in("1\n2\n", 2);
    in.failAt = 2;
    testing::StringSink out;
    const testing::Ran ran = testing::runWith({"-", "inch", "mm"}, in, out);
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(out.text, "25.4000\n");
    EXPECT_EQ(ran.err, "mensurator: cannot read standard input: Is a directory\n");
}

// Input that never ends is read as it comes, in bounded memory: an endless line is kept only
// in part, however long it grows.
class EndlessLine final : public Source {
  public:
    explicit EndlessLine(std::size_t bytes) : left_(bytes) {}
    std::optional<std::size_t> read(std::span<char> buffer) override {
        const std::size_t count = std::min(left_, buffer.size());
        std::fill_n(buffer.begin(), count, '7');
        left_ -= count;
        // Gives 0 once left_ is used up, which the reader takes for the end of input.
        return count;
    }
    std::string failure() const override { return {}; }

  private:
    std::size_t left_;
};

TEST(LineReader, AnEndlessLineIsKeptInPart) {
    constexpr std::size_t Bytes = 256 * 1024 * 1024;
    EndlessLine source(Bytes);
    LineReader reader(source, [] {});
    const std::optional<InputLine> line = reader.next();
    ASSERT_TRUE(line);
    // text stops at KeptBytes while length goes on counting to 268435456, and cut() must say so.
    EXPECT_EQ(line->text.size(), LineReader::KeptBytes);
    EXPECT_EQ(line->length, Bytes);
    EXPECT_TRUE(line->cut());
    // The input has no line end, so the line is closed by the end of input, and no empty line may
    // follow it.
    EXPECT_FALSE(reader.next());
}

TEST(LineReader, LinesInPiecesOfOneByte) {
    // With one byte a read, the \r and its \n arrive apart, and the \r must still be dropped.
    testing::StringSource source("ab\r\n\ncd", 1);
    int waits = 0;
    LineReader reader(source, [&] { ++waits; });
    std::vector<std::string> lines;
    while (const std::optional<InputLine> line = reader.next()) {
        lines.push_back(std::to_string(line->number) + ":" + line->text);
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"1:ab", "2:", "3:cd"}));
    // The seven bytes of "ab\r\n\ncd" take seven reads, plus one more.
    EXPECT_EQ(waits, 8) << "a wait before each read, the last finding the end";
}

}  // namespace
}  // namespace mensurator::cli
