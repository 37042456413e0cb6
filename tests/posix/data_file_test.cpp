#include "posix/data_file.hpp"

#include "posix/scratch_tree.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace mensurator {
namespace {

namespace fs = std::filesystem;
using testing::exitStatusWithoutPrivileges;
using testing::ScratchTree;

const fs::path InstallDir = "/opt/mensurator/share/mensurator";

struct SearchOrder {
    const char* what;
    DataFileSources sources;
    std::vector<fs::path> candidates;
};

class DataFileCandidates : public ::testing::TestWithParam<SearchOrder> {};

TEST_P(DataFileCandidates, InOrder) {
    EXPECT_EQ(dataFileCandidates(GetParam().sources), GetParam().candidates) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    FromTheEnvironment, DataFileCandidates,
    ::testing::Values(SearchOrder{"the defaults",
                                  {std::nullopt, "/home/u", std::nullopt, InstallDir},
                                  {"data.dat", "/home/u/.local/share/mensurator/data.dat",
                                   "/usr/local/share/mensurator/data.dat",
                                   "/usr/share/mensurator/data.dat", InstallDir / "data.dat"}},
                      SearchOrder{
                          "the XDG variables",
                          {"/x/home", "/home/u", "/a:/b/", InstallDir},
                          {"data.dat", "/x/home/mensurator/data.dat", "/a/mensurator/data.dat",
                           "/b/mensurator/data.dat", InstallDir / "data.dat"}},
                      SearchOrder{"empty variables take the defaults",
                                  {"", "/home/u", "", InstallDir},
                                  {"data.dat", "/home/u/.local/share/mensurator/data.dat",
                                   "/usr/local/share/mensurator/data.dat",
                                   "/usr/share/mensurator/data.dat", InstallDir / "data.dat"}},
                      SearchOrder{"relative and empty directories are ignored",
                                  {"relative", std::nullopt, "::rel:/c", InstallDir},
                                  {"data.dat", "/c/mensurator/data.dat", InstallDir / "data.dat"}},
                      SearchOrder{"no installation where the program cannot tell where it is",
                                  {std::nullopt, std::nullopt, "/c", std::nullopt},
                                  {"data.dat", "/c/mensurator/data.dat"}}));

// The installation's data directory is the one beside the running program, whatever prefix
// it was installed to.
TEST(DataDirBesideProgram, IsTheWayFromBinTakenFromTheProgramsOwnDirectory) {
#if defined(__linux__)
    const fs::path program = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(dataDirBesideProgram("../share/mensurator"),
              program.parent_path().parent_path() / "share" / "mensurator");
#else
    GTEST_SKIP() << "the program's own path is read from /proc/self/exe";
#endif
}

// Where the search found a file, having opened it; what it read from it (the first line).
struct Found {
    std::optional<fs::path> path;
    std::string firstLine;
    friend bool operator==(const Found&, const Found&) = default;
};

Found foundAmong(const std::vector<fs::path>& candidates) {
    const std::optional<OpenDataFile> found = openFirstDataFile(candidates);
    if (!found) {
        return {};
    }
    char line[64] = {};
    const char* got = std::fgets(line, sizeof line, found->file.get());
    return {found->path, got == nullptr ? "" : line};
}

class ReadableFile : public ::testing::Test {
  protected:
    fs::path file(const std::string& name) { return tree_.file(name, "text of " + name + "\n"); }
    fs::path directory(const std::string& name) { return tree_.directory(name); }
    // In a child without root's privileges, which would read any file, and with a time limit,
    // since a search that opened a FIFO would wait for good.
    void expectFound(const std::vector<fs::path>& candidates, const std::optional<fs::path>& at) {
        const Found expected{
            at, at ? "text of " + fs::relative(*at, tree_.root()).string() + "\n" : std::string{}};
        EXPECT_EQ(exitStatusWithoutPrivileges([&] { return foundAmong(candidates) == expected; }),
                  0)
            << "1: another file or none was found, 2: privileges not dropped, 3: the search waited";
    }

    ScratchTree tree_{"data"};
    const fs::path& root_ = tree_.root();
};

TEST_F(ReadableFile, MissingDirectoryFifoAndDevicesArePassedOverUnopened) {
    const fs::path fifo = tree_.fifo("fifo/data.dat");
    const fs::path zero = tree_.symlink("zero/data.dat", "/dev/zero");
    const fs::path real = file("real/data.dat");
    expectFound({root_ / "none/data.dat", directory("dir/data.dat"), fifo, zero, "/dev/null",
                 "/dev/tty", real},
                real);
}

TEST_F(ReadableFile, ALinkToARegularFileIsTaken) {
    const fs::path real = file("real/data.dat");
    const fs::path link = tree_.symlink("link/data.dat", real);
    const Found found = foundAmong({link});
    EXPECT_EQ(found.path, link);
    EXPECT_EQ(found.firstLine, "text of real/data.dat\n");
}

// A hole at the start of a sparse file is passed over rather than read (NULs, which show
// nothing): the file is handed over from its first data, or from its end.
TEST_F(ReadableFile, ALeadingHoleIsPassedOver) {
    struct SparseCase {
        const char* what;
        long holeBytes;
        std::string text;
        long handedOverAt;
    };
    const std::vector<SparseCase> cases = {
        {"no hole", 0, "text\r\n", 0},
        {"text after a hole of 1 MB", 1L << 20, "text\r\n", 1L << 20},
        {"nothing but a hole of 2 GB", 2L << 30, "", 2L << 30},
    };
    for (const SparseCase& c : cases) {
        const fs::path path = tree_.file("sparse-" + std::to_string(c.holeBytes), "");
        {
            std::ofstream out(path, std::ios::binary);
            out.seekp(c.holeBytes);
            out << c.text;
        }
        fs::resize_file(path, static_cast<std::uintmax_t>(c.holeBytes) + c.text.size());
        const std::optional<OpenDataFile> found = openFirstDataFile({path});
        ASSERT_TRUE(found.has_value()) << c.what;
        // File systems keep holes in blocks of their own size: the data starts no later.
        EXPECT_LE(std::ftell(found->file.get()), c.handedOverAt) << c.what;
        EXPECT_GT(std::ftell(found->file.get()), c.handedOverAt - (64L << 10)) << c.what;
    }
}

TEST_F(ReadableFile, NoneFound) {
    expectFound({root_ / "none/data.dat", directory("dir/data.dat")}, std::nullopt);
    expectFound({}, std::nullopt);
}

TEST_F(ReadableFile, UnreadableFileIsPassedOver) {
    const fs::path unreadable = file("locked/data.dat");
    fs::permissions(unreadable, fs::perms::none);
    expectFound({unreadable, file("real/data.dat")}, root_ / "real/data.dat");
}

// Each place of the search after the current directory, holding a data.dat that cannot be
// used: the search goes on to the next place. The search runs as an unprivileged child, since
// root reads any file.
struct UnusableAt {
    const char* what;
    std::size_t place;  // index into the candidates
    bool asDirectory;   // a directory named data.dat, else a file nobody may read
};

class SearchPassesOver : public ReadableFile, public ::testing::WithParamInterface<UnusableAt> {};

TEST_P(SearchPassesOver, ToTheNextPlace) {
    const DataFileSources sources{(root_ / "home").string(), std::nullopt,
                                  (root_ / "dirs1").string() + ":" + (root_ / "dirs2").string(),
                                  root_ / "installed"};
    const std::vector<fs::path> candidates = dataFileCandidates(sources);
    ASSERT_EQ(candidates.size(), 5u);
    const std::size_t place = GetParam().place;
    const fs::path& unusable = candidates[place];
    if (GetParam().asDirectory) {
        directory(fs::relative(unusable, root_).string());
    } else {
        fs::permissions(file(fs::relative(unusable, root_).string()), fs::perms::none);
    }
    const fs::path next = file(fs::relative(candidates[place + 1], root_).string());
    // The current directory's data.dat is the test's own working directory's: left out.
    const std::vector<fs::path> elsewhere(candidates.begin() + 1, candidates.end());
    SCOPED_TRACE(GetParam().what);
    expectFound(elsewhere, next);
}

INSTANTIATE_TEST_SUITE_P(
    EachPlace, SearchPassesOver,
    ::testing::Values(UnusableAt{"a directory in XDG_DATA_HOME", 1, true},
                      UnusableAt{"an unreadable file in XDG_DATA_HOME", 1, false},
                      UnusableAt{"a directory in the first XDG_DATA_DIRS", 2, true},
                      UnusableAt{"an unreadable file in the first XDG_DATA_DIRS", 2, false},
                      UnusableAt{"a directory in the last XDG_DATA_DIRS", 3, true},
                      UnusableAt{"an unreadable file in the last XDG_DATA_DIRS", 3, false}));

}  // namespace
}  // namespace mensurator
