// Where the Windows edition looks for data.dat.

#include "datafile/windows_places.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mensurator {
namespace {

namespace fs = std::filesystem;

// An empty optional stands for a place that is not known, which is different from a path that is
// present but empty.
struct Case {
    std::string what;
    std::optional<fs::path> programDir;
    std::optional<fs::path> localAppData;
    std::vector<fs::path> expected;
};

TEST(WindowsDataPlaces, CurrentDirectoryThenBesideTheProgramThenLocalAppData) {
    // Built on the current directory so that it is absolute on every system; a drive-letter path
    // would count as relative outside Windows.
    const fs::path appData = fs::current_path() / "AppData" / "Local";
    const std::vector<Case> cases = {
        {"every place known",
         fs::path("apps/mensurator-1.0"),
         appData,
         {"data.dat", "apps/mensurator-1.0/data.dat", appData / "mensurator/data.dat"}},
        {"no program path", std::nullopt, appData, {"data.dat", appData / "mensurator/data.dat"}},
        {"LOCALAPPDATA unset", fs::path("apps"), std::nullopt, {"data.dat", "apps/data.dat"}},
        {"LOCALAPPDATA relative",
         fs::path("apps"),
         fs::path("Local"),
         {"data.dat", "apps/data.dat"}},
        {"LOCALAPPDATA empty", fs::path("apps"), fs::path(), {"data.dat", "apps/data.dat"}},
    };
    for (const Case& c : cases) {
        // Comparing whole vectors checks the order and that nothing extra is listed. A relative or
        // empty localAppData adds no candidate, while a relative programDir such as "apps" still
        // does.
        EXPECT_EQ(windowsDataFileCandidates(c.programDir, c.localAppData), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace mensurator
