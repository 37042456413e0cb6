// The first readable file of a search, on any system.

#include "datafile/readable_file.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace mensurator {
namespace {

namespace fs = std::filesystem;

class ReadableFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // Naming the directory after the running test keeps the tests apart when they run at the
        // same time.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        dir_ = fs::temp_directory_path() / ("mensurator-readable-" + name);
        // Clears what an interrupted run may have left; a missing directory is no error here.
        fs::remove_all(dir_);
        // Here data.dat is itself a directory, so the path exists without being a file to read.
        fs::create_directories(dir_ / "a directory" / "data.dat");
        fs::create_directories(dir_ / "a file");
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the test body runs.
        std::ofstream(dir_ / "a file" / "data.dat") << "text\r\n";
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

TEST_F(ReadableFile, PassesOverWhatIsMissingOrADirectory) {
    const fs::path missing = dir_ / "nowhere" / "data.dat";
    const fs::path directory = dir_ / "a directory" / "data.dat";
    const fs::path file = dir_ / "a file" / "data.dat";
    EXPECT_EQ(firstReadableFile({missing, directory, file}), file);
    EXPECT_EQ(firstReadableFile({missing, directory}), std::nullopt);
    EXPECT_EQ(firstReadableFile({}), std::nullopt);
}

TEST_F(ReadableFile, ANameOutsideAsciiIsFoundByItsOwnPath) {
    // The u8 literal is converted from UTF-8, whatever the system's narrow encoding.
    const fs::path accented = dir_ / fs::path(u8"donn\u00e9es") / "data.dat";
    fs::create_directories(accented.parent_path());
    std::ofstream(accented) << "text\r\n";
    EXPECT_EQ(firstReadableFile({accented}), accented);
}

}  // namespace
}  // namespace mensurator
