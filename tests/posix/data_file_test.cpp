#include "posix/data_file.hpp"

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
    ::testing::Values(
        SearchOrder{"the defaults",
                    {std::nullopt, "/home/u", std::nullopt, InstallDir, std::nullopt},
                    {"data.dat", "/home/u/.local/share/mensurator/data.dat",
                     "/usr/local/share/mensurator/data.dat", "/usr/share/mensurator/data.dat",
                     InstallDir / "data.dat"}},
        SearchOrder{"the XDG variables",
                    {"/x/home", "/home/u", "/a:/b/", InstallDir, std::nullopt},
                    {"data.dat", "/x/home/mensurator/data.dat", "/a/mensurator/data.dat",
                     "/b/mensurator/data.dat", InstallDir / "data.dat"}},
        SearchOrder{"empty variables take the defaults",
                    {"", "/home/u", "", InstallDir, std::nullopt},
                    {"data.dat", "/home/u/.local/share/mensurator/data.dat",
                     "/usr/local/share/mensurator/data.dat", "/usr/share/mensurator/data.dat",
                     InstallDir / "data.dat"}},
        SearchOrder{"relative and empty directories are ignored",
                    {"relative", std::nullopt, "::rel:/c", InstallDir, std::nullopt},
                    {"data.dat", "/c/mensurator/data.dat", InstallDir / "data.dat"}},
        SearchOrder{"a moved installation is tried after the prefix",
                    {std::nullopt, std::nullopt, "/c", InstallDir, "/stage/share/mensurator"},
                    {"data.dat", "/c/mensurator/data.dat", InstallDir / "data.dat",
                     "/stage/share/mensurator/data.dat"}}));

class ReadableFile : public ::testing::Test {
  protected:
    ReadableFile() {
        static std::atomic<int> counter{0};
        root_ = fs::temp_directory_path() /
                ("mensurator-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(root_);
        // Readable by anyone, so that the unprivileged child below can reach into it.
        fs::permissions(root_, fs::perms::all);
    }
    ~ReadableFile() override {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }

    fs::path file(const std::string& name) {
        fs::path path = root_ / name;
        fs::create_directories(path.parent_path());
        fs::permissions(path.parent_path(), fs::perms::all);
        std::ofstream(path) << "text\r\n";
        return path;
    }
    fs::path directory(const std::string& name) {
        fs::create_directories(root_ / name);
        return root_ / name;
    }

    fs::path root_;
};

TEST_F(ReadableFile, MissingDirectoryAndFifoArePassedOver) {
    const fs::path fifo = root_ / "fifo" / "data.dat";
    fs::create_directories(fifo.parent_path());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path real = file("real/data.dat");
    EXPECT_EQ(firstReadableFile({root_ / "none/data.dat", directory("dir/data.dat"), fifo, real}),
              real);
}

TEST_F(ReadableFile, NoneFound) {
    EXPECT_EQ(firstReadableFile({root_ / "none/data.dat", directory("dir/data.dat")}),
              std::nullopt);
    EXPECT_EQ(firstReadableFile({}), std::nullopt);
}

// Root reads any file: `check` runs in a child that gives up root's privileges first. The
// child's exit status: 0 when the check held, 1 when not, 2 when the privileges could not be
// dropped, -1 when it did not exit at all.
int exitStatusWithoutPrivileges(const std::function<bool()>& check) {
    const pid_t child = ::fork();
    if (child == -1) {
        return -1;
    }
    if (child == 0) {
        constexpr uid_t Nobody = 65534;
        if (::geteuid() == 0 && (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)) {
            ::_exit(2);
        }
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Root reads any file, so the search then runs in a child without privileges.
TEST_F(ReadableFile, UnreadableFileIsPassedOver) {
    const fs::path unreadable = file("locked/data.dat");
    fs::permissions(unreadable, fs::perms::none);
    const fs::path real = file("real/data.dat");
    EXPECT_EQ(exitStatusWithoutPrivileges([&] {
                  return firstReadableFile({unreadable, real}) == real;
              }),
              0)
        << "2: could not drop privileges";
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
                                  root_ / "prefix", root_ / "beside"};
    const std::vector<fs::path> candidates = dataFileCandidates(sources);
    ASSERT_EQ(candidates.size(), 6u);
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
    EXPECT_EQ(exitStatusWithoutPrivileges([&] { return firstReadableFile(elsewhere) == next; }), 0)
        << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    EachPlace, SearchPassesOver,
    ::testing::Values(UnusableAt{"a directory in XDG_DATA_HOME", 1, true},
                      UnusableAt{"an unreadable file in XDG_DATA_HOME", 1, false},
                      UnusableAt{"a directory in the first XDG_DATA_DIRS", 2, true},
                      UnusableAt{"an unreadable file in the first XDG_DATA_DIRS", 2, false},
                      UnusableAt{"a directory in the last XDG_DATA_DIRS", 3, true},
                      UnusableAt{"an unreadable file in the last XDG_DATA_DIRS", 3, false},
                      UnusableAt{"a directory in the install prefix", 4, true},
                      UnusableAt{"an unreadable file in the install prefix", 4, false}));

}  // namespace
}  // namespace mensurator
