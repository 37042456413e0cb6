// Reading data.dat into the info lines: where lines end, what is dropped, and the limits.

#include "app/info_text.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app_harness.hpp"
#include "runtime/fault.hpp"

namespace mensurator::testing {
namespace {

std::vector<std::string> readLines(std::string_view bytes) {
    TempDir dir;
    const InfoLines read = loadInfoText(dir.write("data.dat", bytes));
    std::vector<std::string> lines(read.begin(), read.end());
    while (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    return lines;
}

using Lines = std::vector<std::string>;

struct SplitCase {
    const char* what;
    std::string bytes;
    Lines lines;
};

TEST(InfoText, SplitsLinesAtCarriageReturns) {
    const std::vector<SplitCase> cases = {
        {"CR LF line ends", "one\r\ntwo\r\n", {"one", "two"}},
        {"a CR alone ends a line", "one\rtwo", {"one", "two"}},
        {"the last line needs no line end", "one\r\nlast", {"one", "last"}},
        {"line feeds alone stay in the line", "one\ntwo\n", {"one\ntwo\n"}},
        {"a CR after a kept LF stays too", "one\n\rtwo\r\nthree", {"one\n\rtwo", "three"}},
        {"and so after a run of them", "a\n\n\rb\r", {"a\n\n\rb"}},
        {"a CR after that kept CR ends the line", "a\n\r\rb", {"a\n\r", "b"}},
        {"only one LF belongs to the line end", "one\r\n\ntwo", {"one", "\ntwo"}},
        {"empty lines count", "one\r\r\ntwo", {"one", "", "two"}},
        {"NUL bytes are dropped", std::string("o\0n\0e\r\0\ntwo\0", 12), {"one", "two"}},
        {"other control bytes are kept", "a\tb\x0c\x1b\r\n", {"a\tb\x0c\x1b"}},
        {"an empty file has no lines", "", {}},
    };
    for (const SplitCase& c : cases) {
        EXPECT_EQ(readLines(c.bytes), c.lines) << c.what;
    }
}

TEST(InfoText, ReadsAtMost112Lines) {
    std::string bytes;
    for (int k = 1; k <= 115; ++k) {
        bytes += "line " + std::to_string(k) + "\r\n";
    }
    const Lines lines = readLines(bytes);
    ASSERT_EQ(lines.size(), 112u);
    EXPECT_EQ(lines.front(), "line 1");
    EXPECT_EQ(lines.back(), "line 112");
}

TEST(InfoText, KeepsLongLinesWholeUpToTheLineCapacity) {
    const std::string wide(5000, 'w');
    EXPECT_EQ(readLines(wide + "\r\nnext"), (Lines{wide, "next"}));

    // A line beyond the capacity keeps its first part; the rest is skipped to its line end.
    const std::string huge = std::string(InfoLineCapacity, 'a') + std::string(200000, 'b');
    const Lines lines = readLines(huge + "\r\nnext");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(InfoLineCapacity, 'a'));
    EXPECT_EQ(lines[1], "next");
}

// All a file can show is read: 112 lines of the longest kept length with their CR LF. Bytes
// that show nothing (NULs, the rest of an over-long line) count too, so a huge file costs no
// more than that.
TEST(InfoText, ReadsNoFurtherThanTheLongestLinesCouldReach) {
    const std::string longest(InfoLineCapacity, 'x');
    std::string full;
    for (int k = 1; k <= infoCapacity; ++k) {
        full += longest + "\r\n";
    }
    EXPECT_EQ(full.size(), InfoReadLimit);
    EXPECT_EQ(readLines(full), Lines(infoCapacity, longest));

    const std::string line = "within";
    const std::string justWithin = std::string(InfoReadLimit - line.size() - 1, '\0') + line + "\r";
    EXPECT_EQ(readLines(justWithin), Lines{line});
    const std::string justBeyond = std::string(InfoReadLimit - line.size() + 1, '\0') + line;
    EXPECT_EQ(readLines(justBeyond), Lines{"withi"});
    const std::string after = std::string(InfoReadLimit, '\0') + "after\r\n";
    EXPECT_EQ(readLines(after), Lines{});
}

// A host may hand the file over from further in (past a hole): the limit still counts from
// the file's start.
TEST(InfoText, TheLimitCountsFromTheFilesStart) {
    TempDir dir;
    const std::string bytes = std::string(InfoReadLimit - 8, '\0') + "abcdefgh" + "ijk\r";
    const auto path = dir.write("data.dat", bytes);
    for (const long from : {0L, 1000L, static_cast<long>(InfoReadLimit) - 8}) {
        // The temporary folder's name is ASCII: its narrow form opens it on every system.
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(
            std::fopen(path.string().c_str(), "rb"), std::fclose);
        ASSERT_NE(file, nullptr);
        std::fseek(file.get(), from, SEEK_SET);
        const InfoLines lines = loadInfoText(file.get());
        EXPECT_EQ(lines.front(), "abcdefgh") << "from " << from;
    }
}

TEST(InfoText, AMissingOrUnreadableFileGivesTheMessageAsLineOne) {
    TempDir dir;
    const InfoLines missing = loadInfoText(dir.path() / "data.dat");
    EXPECT_EQ(itemAt(missing, 1), "Data.dat file is missing!");
    EXPECT_EQ(itemAt(missing, 2), "");

    // A directory opens, but reading it fails.
    const InfoLines unreadable = loadInfoText(dir.path());
    EXPECT_EQ(itemAt(unreadable, 1), "Data.dat file is missing!");
}

TEST(InfoText, AFolderNamedOutsideAsciiIsReadThroughItsPath) {
    TempDir dir;
    // On Windows the path is wide: a narrow name would be the ANSI code page's.
    const std::filesystem::path folder =
        dir.path() / std::filesystem::path(u8"Donn\u00e9es \u2192");
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "data.dat", std::ios::binary) << "found\r\n";
    const InfoLines read = loadInfoText(folder / "data.dat");
    EXPECT_EQ(itemAt(read, 1), "found");
}

}  // namespace
}  // namespace mensurator::testing

namespace mensurator::testing {
namespace {

// The data.dat that ships with the program: CR LF line ends (a file with line feeds alone
// would read as one line), every line within the 45 columns of the panel.
TEST(InfoText, TheShippedDataFileFitsThePanel) {
    const InfoLines text = loadInfoText("data.dat");
    ASSERT_NE(itemAt(text, 1), "Data.dat file is missing!");
    int lines = 0;
    for (int k = 1; k <= infoCapacity; ++k) {
        const std::string& line = itemAt(text, k);
        EXPECT_LE(line.size(), 45u) << "line " << k;
        for (char c : line) {
            EXPECT_TRUE(c >= 32 && c < 127) << "line " << k;
        }
        lines += line.empty() ? 0 : 1;
    }
    EXPECT_GT(lines, 18);
}

}  // namespace
}  // namespace mensurator::testing
