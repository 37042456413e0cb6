// Finding a terminal's entry the way ncurses does (checked against tput where it matters):
// every place in order, past any place that cannot be used, and entries of any size.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "posix/scratch_tree.hpp"
#include "posix/terminfo.hpp"
#include "support/case_names.hpp"

namespace mensurator {
namespace {

namespace fs = std::filesystem;
using testing::ScratchTree;

// The first letter has to agree with Letter and HexLetter below, and passesOver spells the whole
// name out again in its paths, so a change here reaches all of them.
constexpr const char* Name = "mensurator-probe";
// The place under a directory where the entry goes: its first letter, or the letter's code.
constexpr const char* Letter = "m";
// The two hex digits are the ASCII code of 'm', 0x6d.
constexpr const char* HexLetter = "6d";

// Status 0 from the shell means that tic was found on the PATH. The parameterised test skips
// itself otherwise, since it cannot make an entry without tic.
bool haveTic() {
    return std::system("command -v tic >/dev/null 2>&1") == 0;
}

// The entry's source: the colour count tells which place it was read from. A large one has
// long function-key strings and a few hundred extensions: over 8 KB compiled, which tput reads.
std::string sourceOf(int colours, bool large) {
    // Indented lines continue the entry that the name line begins, so the loops below can simply
    // append capabilities. The cup string is needed because the test also demands hasCursorAddress
    // of an entry that is found.
    std::string source = std::string(Name) + "|terminal of the lookup tests,\n  colors#" +
                         std::to_string(colours) + ", cup=\\E[%i%p1%d;%p2%dH,\n";
    if (large) {
        for (int key = 0; key < 64; ++key) {
            // Key 10, for example, gets ESC, "[10;", forty-nine ones and "~", which makes 55
            // characters.
            source += "  kf" + std::to_string(key) + "=\\E[" + std::to_string(key) + ";" +
                      std::string(49, '1') + "~,\n";
        }
        for (int extra = 1; extra <= 270; ++extra) {
            // The Xa names are not standard capabilities, so tic keeps them only because it is run
            // with -x.
            source += "  Xa" + std::to_string(extra) + "=\\E[" + std::to_string(extra) + "m,\n";
        }
    }
    return source;
}

// Compiles the entry with tic into DIRECTORY/m/, or DIRECTORY/6d/ for the other layout.
void compileInto(ScratchTree& tree, const fs::path& directory, int colours, bool large = false,
                 bool hexLayout = false) {
    // The source is named after the colour count, so two entries built in one tree have separate
    // files, such as 8.src and 16.src.
    const fs::path source =
        tree.file("sources/" + std::to_string(colours) + ".src", sourceOf(colours, large));
    // tic picks the letter directory itself, so it writes into a staging directory and the entry
    // is moved from there. That is how one compiled file can end up under either layout.
    const fs::path staging = tree.directory("staging");
    const std::string command =
        "tic -x -o '" + staging.string() + "' '" + source.string() + "' 2>/dev/null";
    // The command goes into the failure message because tic's own complaints are discarded.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const fs::path into = tree.directory(directory / (hexLayout ? HexLetter : Letter));
    fs::rename(staging / Letter / Name, into / Name);
    // Read permission for others matters because the search runs with privileges dropped, perhaps
    // as a user who does not own the file.
    fs::permissions(into / Name,
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // A second call in the same tree then starts from an empty staging directory.
    fs::remove_all(staging);
}

// What a place of the tree is made into, before the search.
enum class Spoil { None, Fifo, ZeroDevice, Unreadable, UnreadableDirectory, Garbage, File };

// One search: build makes the files and environment points at them. Competing entries in a case
// have different colour counts, so the count alone tells which place won.
struct LookupCase {
    const char* what;
    // A value may be a colon-separated list. A part that starts with '/' is kept as it is, which
    // HOME=/dev/null relies on.
    std::map<std::string, std::string> environment;  // values relative to the tree's root
    std::function<void(ScratchTree&)> build;
    std::optional<int> coloursFound;  // which entry was read; nullopt: none
};

// googletest finds this function through the type's namespace and prints the description instead
// of the raw bytes of the struct.
void PrintTo(const LookupCase& lookup, std::ostream* out) {
    *out << lookup.what;
}

class TerminfoLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(TerminfoLookup, FindsTheFirstUsableEntry) {
    if (!haveTic()) {
        GTEST_SKIP() << "tic is not installed";
    }
    ScratchTree tree("terminfo");
    GetParam().build(tree);
    // A fatal assertion in compileInto returns from that helper alone, so it has to be asked for
    // here. Otherwise the search would run on a half-built tree.
    if (::testing::Test::HasFatalFailure()) {
        return;
    }
    // Each directory of a value (a list, for TERMINFO_DIRS) is placed in the tree.
    std::map<std::string, std::string> variables;
    for (const auto& [name, value] : GetParam().environment) {
        std::string placed;
        std::string_view rest = value;
        // With "file:d1" the first pass places "file" and cuts the rest down to "d1"; the second
        // finds no colon, takes all that is left and ends the loop. The starting 0 only lets the
        // loop be entered.
        for (std::size_t colon = 0; colon != std::string_view::npos;) {
            colon = rest.find(':');
            const std::string_view one = rest.substr(0, colon);
            placed += one.starts_with('/') ? std::string(one) : (tree.root() / one).string();
            if (colon != std::string_view::npos) {
                placed += ':';
                rest.remove_prefix(colon + 1);
            }
        }
        variables[name] = placed;
    }
    const EnvironmentLookup environment = [&](const char* name) -> const char* {
        // A null pointer means an unset variable, as with getenv. Otherwise the pointer leads into
        // variables, which must stay alive and unchanged while the search runs.
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
    // Without root's privileges (root reads any file), and with a limit on the time: a place
    // that made the search wait would never end it.
    const int status = testing::exitStatusWithoutPrivileges([&] {
        const std::optional<TerminfoEntry> entry =
            terminfoFor(Name, terminfoDirectories(environment));
        const std::optional<int> colours =
            entry ? std::optional<int>(entry->colours) : std::nullopt;
        // Two empty optionals compare equal, so a case that expects nullopt passes when nothing is
        // found. A true result is expected to come back as status 0.
        return colours == GetParam().coloursFound && (!entry || entry->hasCursorAddress);
    });
    EXPECT_EQ(status, 0) << "1: another entry or none was read, 2: privileges not dropped, 3: "
                            "the search waited";
}

void spoil(ScratchTree& tree, const fs::path& place, Spoil how) {
    switch (how) {
        case Spoil::None:
            break;
        case Spoil::Fifo:
            // Opening a FIFO for reading normally blocks until a writer appears, and none does
            // here.
            tree.fifo(place);
            break;
        case Spoil::ZeroDevice:
            // This opens without trouble but never reaches an end of file, so reading it to the
            // end would not finish.
            tree.symlink(place, "/dev/zero");
            break;
        case Spoil::Unreadable:
            // The file exists, yet opening it fails once privileges are dropped.
            fs::permissions(tree.file(place, "unreadable"), fs::perms::none);
            break;
        case Spoil::UnreadableDirectory:
            // Without search permission on the directory, names below it cannot even be resolved.
            fs::permissions(tree.directory(place), fs::perms::none);
            break;
        case Spoil::Garbage:
            // This one opens and reads like a regular file, so it has to be turned down for its
            // contents.
            tree.file(place, std::string(2000, '\x1a'));
            break;
        case Spoil::File:
            tree.file(place, "not a directory\n");
            break;
    }
}

// An unusable first place (TERMINFO's, in its letter directory), then the entry in ~/.terminfo.
LookupCase passesOver(const char* what, Spoil how, const char* spoiled = "ti/m/mensurator-probe") {
    return {what,
            {{"TERMINFO", "ti"}, {"HOME", "home"}},
            [how, spoiled](ScratchTree& tree) {
                // The lambda runs long after passesOver has returned, so it captures by value. The
                // pointer it copies leads to a string literal, which lives as long as the program.
                spoil(tree, spoiled, how);
                compileInto(tree, "home/.terminfo", 16);
            },
            16};
}

// The last group spoils the place at different depths: the entry itself, its letter directory, or
// the whole TERMINFO directory. The path ending in "/x" creates a directory where the entry's file
// should be.
INSTANTIATE_TEST_SUITE_P(
    Places, TerminfoLookup,
    ::testing::Values(LookupCase{"TERMINFO, under the letter",
                                 {{"TERMINFO", "ti"}},
                                 [](ScratchTree& tree) { compileInto(tree, "ti", 8); },
                                 8},
                      LookupCase{"TERMINFO, under the letter's code",
                                 {{"TERMINFO", "ti"}},
                                 [](ScratchTree& tree) { compileInto(tree, "ti", 8, false, true); },
                                 8},
                      LookupCase{"TERMINFO before ~/.terminfo",
                                 {{"TERMINFO", "ti"}, {"HOME", "home"}},
                                 [](ScratchTree& tree) {
                                     compileInto(tree, "ti", 8);
                                     // Both places hold a good entry, so reading 8 rather than 16
                                     // shows that TERMINFO comes first.
                                     compileInto(tree, "home/.terminfo", 16);
                                 },
                                 8},
                      LookupCase{"~/.terminfo before TERMINFO_DIRS",
                                 {{"HOME", "home"}, {"TERMINFO_DIRS", "d1"}},
                                 [](ScratchTree& tree) {
                                     compileInto(tree, "home/.terminfo", 16);
                                     // This entry is just as usable; 88 would mean that the list
                                     // was searched before the home directory.
                                     compileInto(tree, "d1", 88);
                                 },
                                 16},
                      LookupCase{"the second of TERMINFO_DIRS",
                                 {{"TERMINFO_DIRS", "d1:d2"}},
                                 [](ScratchTree& tree) {
                                     // The first directory exists but is empty, so the search has
                                     // to go on within the list.
                                     tree.directory("d1");
                                     compileInto(tree, "d2", 88);
                                 },
                                 88},
                      LookupCase{"an entry of 8 KB",
                                 {{"TERMINFO", "ti"}},
                                 [](ScratchTree& tree) { compileInto(tree, "ti", 256, true); },
                                 256},
                      LookupCase{"HOME=/dev/null",
                                 {{"HOME", "/dev/null"}, {"TERMINFO_DIRS", "d1"}},
                                 [](ScratchTree& tree) { compileInto(tree, "d1", 88); },
                                 88},
                      LookupCase{"HOME a file",
                                 {{"HOME", "home"}, {"TERMINFO_DIRS", "d1"}},
                                 [](ScratchTree& tree) {
                                     // With a regular file as HOME, the path home/.terminfo fails
                                     // because a component is not a directory.
                                     spoil(tree, "home", Spoil::File);
                                     compileInto(tree, "d1", 88);
                                 },
                                 88},
                      LookupCase{"HOME unreadable",
                                 {{"HOME", "home"}, {"TERMINFO_DIRS", "d1"}},
                                 [](ScratchTree& tree) {
                                     // The .terminfo below it cannot be reached without
                                     // privileges, and that must not end the search.
                                     spoil(tree, "home", Spoil::UnreadableDirectory);
                                     compileInto(tree, "d1", 88);
                                 },
                                 88},
                      LookupCase{"a file among TERMINFO_DIRS",
                                 {{"TERMINFO_DIRS", "file:d1"}},
                                 [](ScratchTree& tree) {
                                     spoil(tree, "file", Spoil::File);
                                     compileInto(tree, "d1", 88);
                                 },
                                 88},
                      LookupCase{"no entry anywhere",
                                 {{"TERMINFO", "ti"}, {"HOME", "home"}, {"TERMINFO_DIRS", "d1"}},
                                 [](ScratchTree& tree) { tree.directory("ti/m"); },
                                 std::nullopt},
                      passesOver("a FIFO", Spoil::Fifo),
                      passesOver("a symbolic link to /dev/zero", Spoil::ZeroDevice),
                      passesOver("an unreadable entry", Spoil::Unreadable),
                      passesOver("an unreadable letter directory", Spoil::UnreadableDirectory,
                                 "ti/m"),
                      passesOver("an unreadable TERMINFO", Spoil::UnreadableDirectory, "ti"),
                      passesOver("a directory where the entry would be", Spoil::UnreadableDirectory,
                                 "ti/m/mensurator-probe/x"),
                      passesOver("no entry but garbage", Spoil::Garbage)),
    [](const ::testing::TestParamInfo<LookupCase>& lookup) {
        // googletest accepts only letters, digits and underscores in a parameter's name, so the
        // free-text description is converted.
        return testing::identifierOf(lookup.param.what);
    });

TEST(TerminfoLookup, TheSearchOrderIsNcursesOwn) {
    const std::map<std::string, std::string> variables = {
        {"TERMINFO", "/t"}, {"HOME", "/h"}, {"TERMINFO_DIRS", "/a::/b"}};
    const EnvironmentLookup environment = [&](const char* name) -> const char* {
        const auto found = variables.find(name);
        return found == variables.end() ? nullptr : found->second.c_str();
    };
    const std::vector<fs::path> directories = terminfoDirectories(environment);
    // This guards the fixed indexes and the begin() + 3 below, which would otherwise run past a
    // short list.
    ASSERT_GE(directories.size(), 5u);
    EXPECT_EQ(directories[0], "/t");
    EXPECT_EQ(directories[1], "/h/.terminfo");
    EXPECT_EQ(directories[2], "/a");
    // The empty one stands for the system's directories, which come again at the end.
    const auto systemStart = std::find(directories.begin() + 3, directories.end(), "/b");
    ASSERT_NE(systemStart, directories.end());
    // A result equal to the end of the searched range means "not found". The first search covers
    // what lies between "/a" and "/b", the second what follows from "/b" on.
    EXPECT_NE(std::find(directories.begin() + 3, systemStart, "/usr/share/terminfo"), systemStart);
    EXPECT_NE(std::find(systemStart, directories.end(), "/usr/share/terminfo"), directories.end());
}

}  // namespace
}  // namespace mensurator
